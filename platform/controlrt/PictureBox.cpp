/*
 * Keeps a persistent 96-dpi QImage that TwipsCanvas draws into through beginDraw and endDraw. The
 * painter stays open across a batch, and the touched rectangles merge into one update when the
 * outermost batch ends. paintEvent composes the picture, the drawing or BackColor, and then the
 * border. Align follows the parent's resizes through an event filter on the parent. Mouse
 * positions are taken relative to the inside of the border.
 */
#include "PictureBox.h"

#include "ErrorBoundary.h"
#include "Label.h"
#include "RuntimeError.h"
#include "Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace crt {

namespace {
// 96 dots per inch is about 3780 dots per metre (96 / 0.0254).
constexpr int DotsPerMeter96Dpi = 3780;  // the image measures text like the screen does

QImage imageAt96Dpi(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter96Dpi);
    image.setDotsPerMeterY(DotsPerMeter96Dpi);
    return image;
}
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), TwipsPlacement(this)
{
    // One-pixel margins match the default BorderStyle of 1, and setBorderStyle keeps them equal to
    // the style.
    setContentsMargins(1, 1, 1, 1);
    // paintEvent covers every pixel: nothing under the box needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFont(StdFont::create());
}

PictureBox::~PictureBox() = default;

// The picture keeps what a shrink hid, unless keeping it would pass the
// picture bound: then only the shown part is kept. A picture of the box's
// own size past the bound, or one that cannot be allocated, is 7.
QSize PictureBox::drawingSize() const
{
    // With an inside of 200x100 and an image of 300x80, need is 300x100; if pictureFits rejects
    // that, the result is 200x100 and the hidden columns are lost.
    const QSize shown = contentsRect().size().expandedTo(QSize(1, 1));
    const QSize need = shown.expandedTo(m_image.size());
    return pictureFits(need.width(), need.height()) ? need : shown;
}

void PictureBox::ensureImageSize()
{
    const QSize need = drawingSize();
    // An unchanged size returns at once, so the calls from paintEvent keep the image and the open
    // painter.
    if (need == m_image.size())
        return;
    if (!pictureFits(need.width(), need.height()))
        throw RuntimeError(err::OutOfMemory);
    QImage grown = imageAt96Dpi(need);
    if (grown.isNull())
        throw RuntimeError(err::OutOfMemory);
    grown.fill(toQColor(m_backColor));
    // The old drawing is copied at the top-left, and any newly exposed area keeps the BackColor
    // fill.
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    // The painter is ended before m_image is replaced, so no painter stays bound to the discarded
    // image; the next beginDraw opens a new one.
    m_painter.reset();
    m_image = grown;
}

void PictureBox::Cls()
{
    m_painter.reset();
    if (!m_image.isNull())
        m_image.fill(toQColor(m_backColor));
    setCurrentX(0);
    setCurrentY(0);
    // Inside a batch the whole box is marked and the repaint waits for endBatch.
    if (m_batchDepth > 0)
        m_batchTouched = rect();
    else
        update();
}

void PictureBox::beginBatch()
{
    // Only the outermost begin resets the touched area.
    if (m_batchDepth++ == 0)
        m_batchTouched = QRect();
}

void PictureBox::endBatch()
{
    // An unmatched endBatch is ignored. After begin, begin and end the depth is 1 and nothing
    // happens; the next end releases the painter and repaints.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    m_painter.reset();
    if (!m_batchTouched.isEmpty())
        update(m_batchTouched);
}

OleColor PictureBox::Point(double x, double y) const
{
    const QPoint at(toPixels(x), toPixels(y));
    const QRect inner(QPoint(), contentsRect().size());
    // Before any drawing, a point inside reports BackColor resolved to plain RGB.
    if (m_image.isNull())
        return inner.contains(at) ? fromQColor(toQColor(m_backColor)) : OleColor(-1);
    // valid() covers an image smaller than the inside after a growth that has not yet resized it.
    if (!m_image.valid(at) || !inner.contains(at))
        return OleColor(-1);
    return fromQColor(m_image.pixelColor(at));
}

void PictureBox::setDrawing(const QImage& image)
{
    m_painter.reset();
    m_image = image;
    if (m_batchDepth > 0)
        m_batchTouched = rect();
    else
        update();
}

void PictureBox::setBackColor(OleColor color)
{
    // Clears the drawing, since Cls runs after the colour is stored.
    checkColor(color);
    m_backColor = color;
    Cls();
}

void PictureBox::setBorderStyle(qint16 style)
{
    if (style < 0 || style > 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_borderStyle = style;
    setContentsMargins(style, style, style, style);
    // The inside changed, so an existing image is resized; a box never drawn on stays without an
    // image.
    if (!m_image.isNull())
        ensureImageSize();
    update();
}

void PictureBox::setAlign(qint16 align)
{
    if (align < 0 || align > 4)
        throw RuntimeError(err::InvalidPropertyValue);
    // The filter is installed only when leaving 0 and removed on returning to 0.
    if (parentWidget() && m_align == 0 && align != 0)
        parentWidget()->installEventFilter(this);
    else if (parentWidget() && align == 0)
        parentWidget()->removeEventFilter(this);
    m_align = align;
    applyAlign();
}

void PictureBox::applyAlign()
{
    QWidget* p = parentWidget();
    if (!p || m_align == 0)
        return;
    const QRect area = p->contentsRect();
    QRect r = geometry();
    switch (m_align) {
    case 1: r = QRect(area.left(), area.top(), area.width(), r.height()); break;
    // With a parent inside of 400x300 at (0, 0) and a 50-pixel-high box, y = 299 + 1 - 50 = 250
    // and the width becomes 400.
    case 2: r = QRect(area.left(), area.bottom() + 1 - r.height(), area.width(), r.height()); break;
    case 3: r = QRect(area.left(), area.top(), r.width(), area.height()); break;
    case 4: r = QRect(area.right() + 1 - r.width(), area.top(), r.width(), area.height()); break;
    }
    setGeometry(r);
}

bool PictureBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        applyAlign();
    // The base result, not true, is returned, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void PictureBox::setPicture(PictureRef picture)
{
    m_picture = std::move(picture);
    update();
}

void PictureBox::setFont(FontRef font)
{
    TwipsCanvas::setFont(font);
    // The old font's connection is dropped, so only the current font's changes repaint.
    disconnect(m_fontConnection);
    m_fontConnection = connect(font.get(), &StdFont::changed, this, [this] { update(); });
}

QPaintDevice* PictureBox::metricsDevice()
{
    // Text is measured against the image once it exists, otherwise against a shared 1x1 image at
    // the same dpi, so measurements match the drawing.
    if (!m_image.isNull())
        return &m_image;
    static QImage measure = imageAt96Dpi(QSize(1, 1));
    return &measure;
}

double PictureBox::scaleWidth() const { return toTwips(contentsRect().width()); }
double PictureBox::scaleHeight() const { return toTwips(contentsRect().height()); }

QPainter* PictureBox::beginDraw()
{
    if (m_painter) {
        // In a batch each draw starts from the painter's first state.
        m_painter->save();
        return m_painter.get();
    }
    ensureImageSize();  // a hidden box gets its resize event only when shown
    if (m_image.isNull())
        throw RuntimeError(err::OutOfMemory);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->save();
    return m_painter.get();
}

void PictureBox::endDraw(const QRectF& touched)
{
    m_painter->restore();
    // The touched area is in image pixels and is shifted by the border to widget coordinates for
    // update.
    const QRect area = touched.toAlignedRect().translated(contentsRect().topLeft());
    if (m_batchDepth > 0) {
        // The painter stays open until the batch ends.
        m_batchTouched |= area;
        return;
    }
    m_painter.reset();
    update(area);
}

bool PictureBox::event(QEvent* event)
{
    return eventDroppingErrors([&] { return QWidget::event(event); });
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = event->rect();
    const QRect inner = contentsRect();
    if (m_picture)
        p.drawImage(inner.topLeft(), m_picture->image());
    if (m_image.isNull()) {
        p.fillRect(inner, toQColor(m_backColor));
    } else {
        // Catches up a resize that happened while the box was hidden. Only the part matching the
        // inside is painted; the rest of the image is kept.
        ensureImageSize();
        p.drawImage(inner.topLeft(), m_image, QRect(QPoint(), inner.size()));
    }
    // The border is repainted only when the update area reaches outside the inside.
    if (m_borderStyle == 1 && !inner.contains(area)) {
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    if (!m_image.isNull())
        ensureImageSize();
    QWidget::resizeEvent(event);
    emit Resize();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    MouseArgs a = mouseArgs(*event, contentsRect().topLeft());
    emit MouseDown(a.button, a.shift, a.x, a.y);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    MouseArgs a = mouseArgs(*event, contentsRect().topLeft());
    emit MouseUp(a.button, a.shift, a.x, a.y);
    // The release that follows a double click raises no Click. Press, release (Click), double
    // click (DblClick), release (no Click).
    const bool wasDouble = m_afterDouble;
    m_afterDouble = false;
    // Click needs the release inside the box's whole rectangle, border included.
    if (!wasDouble && rect().contains(event->position().toPoint()))
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    m_afterDouble = true;
    emit DblClick();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so moves with no button held are reported too, with a button value of
    // 0.
    MouseArgs a = mouseArgs(*event, contentsRect().topLeft());
    emit MouseMove(a.button, a.shift, a.x, a.y);
}

}
