#pragma once
// Windowless image: shows a shared picture at its natural size, or scaled to
// the image's rectangle when Stretch is on.

#include "StdPicture.h"
#include "WindowlessControl.h"

namespace crt {

class Image : public WindowlessControl {
    Q_OBJECT
public:
    explicit Image(QWidget* host) : WindowlessControl(host) {}

    PictureRef picture() const { return m_picture; }
    void setPicture(PictureRef picture) { m_picture = std::move(picture); update(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; update(); }

    void paint(QPainter& painter) const override;
    QRect paintedRect() const override;

private:
    const QImage& drawn() const;

    PictureRef m_picture;
    bool m_stretch = false;
    // An opaque picture in the screen's pixel format, made once: drawn by
    // copying instead of converting on every paint.
    mutable QImage m_drawn;
    mutable qint64 m_drawnFrom = 0;
};

}
