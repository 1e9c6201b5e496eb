#pragma once
// The standard picture object: an image shared by reference. Pictures are
// never changed once made, so PictureRef points to a const object and any
// number of holders can share it; nullptr is "no picture" (Nothing). Sizes
// in twips count 15 twips per pixel of the image.

#include <QImage>
#include <QMetaType>
#include <QString>

#include <memory>

namespace crt {

class StdPicture;
using PictureRef = std::shared_ptr<const StdPicture>;

class StdPicture {
public:
    explicit StdPicture(QImage image) : m_image(std::move(image)) {}

    static PictureRef fromImage(const QImage& image);
    static PictureRef load(const QString& path);       // error 481 "Invalid picture" when unreadable
    static PictureRef fromPng(const QByteArray& png);  // nullptr when the bytes are no image

    const QImage& image() const { return m_image; }
    double widthTwips() const { return m_image.width() * 15.0; }
    double heightTwips() const { return m_image.height() * 15.0; }
    QByteArray toPng() const;

private:
    QImage m_image;
};

bool samePicture(const PictureRef& a, const PictureRef& b);  // both none, or equal images

}

Q_DECLARE_METATYPE(crt::PictureRef)
