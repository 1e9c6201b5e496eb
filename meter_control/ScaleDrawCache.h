#pragma once
// Scales drawn before, for meters that show the same scale. What
// ScaleDraw::draw leaves in the dial picture (its image and the picture's
// current position and pen width) follows from the scale settings, the
// colours, the picture's own colours, pen style, font and image size alone:
// a drawing made from the same of all these is taken instead of drawing it
// again. The picture shares the image until it is drawn on. A few of the
// latest drawings are kept, small ones only.

#include "ScaleDraw.h"
#include "ScaleSettings.h"

namespace Dialvo {

class ScaleDrawCache
{
public:
    // Does what ScaleDraw::draw(ScaleEngine::divide(settings), picture,
    // colours) does, for settings that divide the scale.
    static void draw(const ScaleSettings &settings, crt::PictureBox &picture, const ScaleColours &colours);
    static void clear();
};

} // namespace Dialvo
