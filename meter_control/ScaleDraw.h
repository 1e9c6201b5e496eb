#pragma once
// Paints a divided scale into the dial picture's persistent image: arc steps,
// ticks and whole-number labels in the picture's font and fore colour.

#include "ScaleDiv.h"

#include <OleColor.h>

namespace crt {
class PictureBox;
}

namespace Dialvo {

struct ScaleColours {
    crt::OleColor scale = 0;
    crt::OleColor majorDiv = 0;
    crt::OleColor minorDiv = 0;
};

class ScaleDraw
{
public:
    // Clears the picture first; the picture keeps what is drawn and repaints
    // from it by itself.
    static void draw(const ScaleDiv &div, crt::PictureBox &picture, const ScaleColours &colours);
};

} // namespace Dialvo
