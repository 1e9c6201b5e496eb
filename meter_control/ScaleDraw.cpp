/*
 * Replays a ScaleDiv onto the picture in stroke order, choosing each line's colour by its kind and
 * centring each major tick's label on its own point.
 */
#include "ScaleDraw.h"

#include <PictureBox.h>

namespace Dialvo {

void ScaleDraw::draw(const ScaleDiv &div, crt::PictureBox &picture, const ScaleColours &colours)
{
    const crt::PictureBox::Batch batch(picture);
    picture.Cls();
    for (const ScaleStroke &stroke : div.strokes) {
        // The pen width is set for every stroke, so it ends as the last stroke's width: 1 after a
        // minor tick, 2 otherwise.
        picture.setDrawWidth(qint16(stroke.lineWidth));
        const crt::OleColor colour = stroke.kind == ScaleStroke::Arc     ? colours.scale
                                     : stroke.kind == ScaleStroke::Major ? colours.majorDiv
                                                                         : colours.minorDiv;
        picture.Line(stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y, colour);
        if (stroke.kind != ScaleStroke::Major)
            continue;
        const QString text = QString::number(stroke.labelValue);
        // The position is moved back by half the text's width and height, so that Print places the
        // text centred on labelCentre.
        picture.setCurrentX(stroke.labelCentre.x - picture.TextWidth(text) / 2);
        picture.setCurrentY(stroke.labelCentre.y - picture.TextHeight(text) / 2);
        picture.Print(text);
    }
}

} // namespace Dialvo
