/*
 * Keeps up to 16 drawings, latest first, in one function-local list shared by every call. A match
 * on all drawing inputs is moved to the front, and its image, current position and pen width are
 * put back on the picture. Otherwise the scale is divided and drawn, and the result is stored
 * unless its image is over 1 MiB. Past 16 drawings, the oldest is dropped.
 */
#include "ScaleDrawCache.h"

#include "ScaleEngine.h"

#include <PictureBox.h>

#include <QFont>
#include <QImage>

#include <list>
#include <optional>

namespace Dialvo {

namespace {

// Everything the drawing depends on; colours as the painter gets them.
struct DrawingInputs {
    ScaleSettings settings;
    QRgb scale = 0;
    QRgb majorDiv = 0;
    QRgb minorDiv = 0;
    QRgb back = 0;
    QRgb fore = 0;
    qint16 drawStyle = 0;
    bool fontTransparent = true;
    QFont font;
    QSize size;
    // Defaulted equality compares every field, so any change to settings, colours, draw style,
    // font transparency, font or size misses the cache.
    bool operator==(const DrawingInputs &) const = default;
};

DrawingInputs inputsOf(const ScaleSettings &settings, const crt::PictureBox &picture, const ScaleColours &colours)
{
    DrawingInputs in;
    in.settings = settings;
    in.scale = crt::toQColor(colours.scale).rgba();
    in.majorDiv = crt::toQColor(colours.majorDiv).rgba();
    in.minorDiv = crt::toQColor(colours.minorDiv).rgba();
    in.back = crt::toQColor(picture.backColor()).rgba();
    in.fore = crt::toQColor(picture.foreColor()).rgba();
    in.drawStyle = picture.drawStyle();
    in.fontTransparent = picture.fontTransparent();
    in.font = picture.font()->qfont();
    in.size = picture.drawingSize();
    return in;
}

struct Drawing {
    DrawingInputs inputs;
    QImage image;
    double currentX = 0;
    double currentY = 0;
    // Set only when the division has strokes, because ScaleDraw::draw sets the width per stroke
    // and an empty division leaves the picture's width as it was.
    std::optional<qint16> drawWidth;  // none: nothing was drawn, the pen width stays
};

// Latest first.
std::list<Drawing> &drawings()
{
    static std::list<Drawing> kept;
    return kept;
}

constexpr std::size_t KeptDrawings = 16;
constexpr qsizetype LargestKeptBytes = 1 << 20;

} // namespace

void ScaleDrawCache::draw(const ScaleSettings &settings, crt::PictureBox &picture, const ScaleColours &colours)
{
    DrawingInputs inputs = inputsOf(settings, picture, colours);
    std::list<Drawing> &kept = drawings();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->inputs == inputs) {
            // splice moves the matched node to the front without copying it, keeping the list
            // ordered by last use.
            kept.splice(kept.begin(), kept, it);
            picture.setDrawing(it->image);
            picture.setCurrentX(it->currentX);
            picture.setCurrentY(it->currentY);
            if (it->drawWidth)
                picture.setDrawWidth(*it->drawWidth);
            return;
        }
    }
    const ScaleDiv div = ScaleEngine::divide(settings);
    ScaleDraw::draw(div, picture, colours);
    const QImage &image = picture.drawing();
    // An oversized image is still drawn on the picture, only not kept.
    if (image.sizeInBytes() > LargestKeptBytes)
        return;
    std::optional<qint16> drawWidth;
    if (!div.strokes.empty())
        drawWidth = picture.drawWidth();
    kept.push_front({std::move(inputs), image, picture.currentX(), picture.currentY(), drawWidth});
    if (kept.size() > KeptDrawings)
        kept.pop_back();
}

void ScaleDrawCache::clear()
{
    drawings().clear();
}

} // namespace Dialvo
