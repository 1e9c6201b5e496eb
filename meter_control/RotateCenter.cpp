/*
 * Computes the needle's pivot and scale radius from the dial size, the reading box height and a
 * placement code from 0 to 8, and the hub's top-left corner from a pivot.
 */
#include "RotateCenter.h"

namespace Dialvo {

DialPivot CalcRotateCenter(const RotateCenterInput &in, const DialPivot &previous)
{
    DialPivot pivot = previous;
    // Manual mode keeps the pivot and only sets the radius to 90% of the needle length, so a
    // length of 1000 gives a radius of 900.
    if (in.manualAdjustment) {
        pivot.dialRadius = float(in.needleLength * 0.9);
        return pivot;
    }

    // Single-precision steps throughout, as the layout always computed them.
    const float f = in.labelOutside ? 0.8f : 0.9f;
    const float w = in.width;
    const float h = in.height;
    const float t = in.readingHeight;
    // m is the smaller of the width and the height left above the reading box.
    const float m = (h - t > w) ? w : h - t;
    const float left = 200.0f;
    const float right = w - 200.0f;
    const float top = t + 200.0f;
    const float bottom = h - (t + 200.0f);
    const float middle = (h - (t + 200.0f)) * 0.5f + 200.0f;
    const float corner = f * (m - 200.0f);
    const float sideRadius = f * (h - (t + 200.0f)) * 0.5f;

    switch (in.rotateCenter) {
    // With W 2160, H 1500, t 315 and f 0.9: m = 1185, the corner radius is 0.9 × 985 = 886.5, and
    // the pivot is (200, 515).
    case 0: pivot = {left, top, corner}; break;
    case 1: pivot = {right, top, corner}; break;
    case 2: pivot = {w * 0.5f, (h - t) * 0.5f + 200.0f, f * (h - t) * 0.5f}; break;
    case 3: pivot = {left, bottom, corner}; break;
    case 4: pivot = {right, bottom, corner}; break;
    case 5: pivot = {w * 0.5f, top, f * w * 0.5f}; break;
    case 6: pivot = {w * 0.5f, bottom, f * w * 0.5f}; break;
    case 7: pivot = {left, middle, sideRadius}; break;
    case 8: pivot = {right, middle, sideRadius}; break;
    default: break;
    }
    return pivot;
}

TwipPoint hubTopLeft(const DialPivot &pivot, float hubWidth, float hubHeight)
{
    return {pivot.xmid - hubWidth / 2, pivot.ymid - hubHeight / 2};
}

} // namespace Dialvo
