/*
 * Makes shared, unchangeable pictures from an image, a file or PNG bytes, and writes them back as
 * PNG. An unreadable file throws InvalidPicture, while bad PNG bytes only yield nullptr.
 */
#include "StdPicture.h"

#include "RuntimeError.h"

#include <QBuffer>

namespace crt {

PictureRef StdPicture::fromImage(const QImage& image)
{
    return std::make_shared<const StdPicture>(image);
}

PictureRef StdPicture::load(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        throw RuntimeError(err::InvalidPicture);
    return fromImage(image);
}

PictureRef StdPicture::fromPng(const QByteArray& png)
{
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return nullptr;
    return fromImage(image);
}

QByteArray StdPicture::toPng() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_image.save(&buffer, "PNG");
    return bytes;
}

bool samePicture(const PictureRef& a, const PictureRef& b)
{
    if (!a || !b)
        return !a && !b;
    // Two set pictures are equal when they are the same object or hold equal pixel content.
    return a == b || a->image() == b->image();
}

}
