#include "FaceLayout.h"

namespace Dialvo {

FaceLayoutResult layoutFace(const FaceLayoutInput &in)
{
    FaceLayoutResult out;
    out.title = in.title;
    out.reading = in.reading;
    out.panel = in.panel;
    out.alarmIcon = in.alarmIcon;
    out.logo = in.logo;

    if (in.controlWidth <= 1000) {
        out.widenTo = 1000;
        return out;
    }

    // The dial picture spans the control's width and, from here on, its height.
    const float w = in.controlWidth;
    const float s = w - in.dialBorder;
    const float h = in.controlInnerHeight;
    out.dialHeight = h;
    out.dialInnerWidth = s;

    // The box refuses a negative width and keeps its own.
    const float readingWidth = in.controlWidth > 1495 ? 1000.0f : s - in.logo.width - 40.0f;
    if (readingWidth >= 0)
        out.reading.width = readingWidth;
    if (!in.manualAdjustment)
        out.needleLength = std::int32_t(roundHalfEven(double(w) * 0.5));
    out.title.width = w;
    out.panel.width = w;
    out.panel.top = h - out.panel.height;

    TwipRect &icon = out.alarmIcon;
    icon.top = out.panel.top + (out.panel.height - icon.height) * 0.5f;
    icon.left = (s - icon.width) * 0.5f;
    out.reading.top = out.panel.top + 5.0f;
    out.logo.top = out.panel.top + (out.panel.height - out.logo.height) * 0.5f;
    out.reading.left = s - out.reading.width;

    // An icon over the reading moves left of it only when logo, a 30-twip gap
    // and the icon all fit there; otherwise it stays centred.
    if (icon.left + icon.width > out.reading.left
        && out.logo.width + 30.0f + icon.width < out.reading.left)
        icon.left = out.reading.left - icon.width;
    return out;
}

} // namespace Dialvo
