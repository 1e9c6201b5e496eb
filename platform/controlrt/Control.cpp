/*
 * Base widget that keeps its size in twips beside the widget's pixel size, draws an optional
 * one-pixel border held as contents margins, and maps MousePointer codes onto Qt cursors. Each
 * standard event goes out twice: first as its Qt signal, then through raiseEvent as a ControlEvent
 * with number, dispatch-table name and arguments. Argument changes made by eventRaised handlers
 * are copied back into the caller's list, and for mouse events into the reference parameters.
 */
#include "Control.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include "ErrorBoundary.h"
#include "MouseArgs.h"
#include "WindowlessLayer.h"

#include <QEvent>
#include <QPainter>

namespace crt {

Control::Control(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    WindowlessLayer::of(this);
}

void Control::ReadProperties(PropertyBag&) {}
void Control::WriteProperties(PropertyBag&) {}

void Control::PropertyChanged(const QString& name)
{
    if (m_site)
        m_site->propertyChanged(*this, name);
}

// A site's font is cloned, not shared; with no site, or a null site font, a new StdFont::create()
// is returned.
FontRef Control::AmbientFont() const
{
    if (m_site) {
        if (const FontRef f = m_site->ambientFont())
            return f->clone();
    }
    return StdFont::create();
}

void Control::setSizeTwips(double width, double height)
{
    // Both checks run before anything is stored.
    checkSizeTwips(width, height);
    checkPictureSizeTwips(width, height);
    // Compared before the store, so a call with the same twips and pixels does nothing past the
    // checks.
    const bool twipsChanged = width != m_widthTwips || height != m_heightTwips;
    m_widthTwips = width;
    m_heightTwips = height;
    const QSize pixels(toPixels(width), toPixels(height));
    if (pixels != size()) {
        resize(pixels);
    } else if (twipsChanged) {
        // Same pixels, other twips: controls lay out in twips, so they must hear of it.
        QResizeEvent event(pixels, pixels);
        QCoreApplication::sendEvent(this, &event);
    }
}

double Control::scaleWidth() const
{
    const QMargins m = contentsMargins();
    return widthTwips() - toTwips(m.left() + m.right());
}

double Control::scaleHeight() const
{
    const QMargins m = contentsMargins();
    return heightTwips() - toTwips(m.top() + m.bottom());
}

double Control::widthTwips() const
{
    // Stored twips are returned while the widget still has the pixel width they round to; once it
    // has another width, that width converted to twips is the answer.
    return width() == toPixels(m_widthTwips) ? m_widthTwips : toTwips(width());
}

double Control::heightTwips() const
{
    return height() == toPixels(m_heightTwips) ? m_heightTwips : toTwips(height());
}

void Control::setBorderStyle(qint16 style)
{
    if (style != 0 && style != 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_borderStyle = style;
    // Style 1 reserves one pixel on each side, which scaleWidth and scaleHeight subtract and
    // paintEvent draws into; style 0 removes it.
    setContentsMargins(style, style, style, style);
    update();
}

bool Control::event(QEvent* event)
{
    // Each event handled, paint and mouse included, runs inside eventDroppingErrors, with
    // QWidget::event's result passed back.
    return eventDroppingErrors([&] { return QWidget::event(event); });
}

void Control::paintEvent(QPaintEvent*)
{
    if (m_borderStyle == 1) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Control::setMousePointer(qint16 code)
{
    if ((code < 0 || code > 15) && code != 99)
        throw RuntimeError(err::InvalidPropertyValue);
    m_mousePointer = code;
    applyCursor();
}

void Control::setMouseIcon(PictureRef icon)
{
    m_mouseIcon = std::move(icon);
    applyCursor();
}

void Control::applyCursor()
{
    // Indexed by MousePointer 0..15; 0, 1 and 4 all give the arrow, and entry 0 is never read
    // because 0 unsets the cursor.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor, Qt::IBeamCursor, Qt::ArrowCursor,
        Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
        Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor,
        Qt::BusyCursor, Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // Code 99 without an icon falls back to the inherited cursor, as 0 does.
    if (m_mousePointer == 0)
        unsetCursor();
    else if (m_mousePointer == 99)
        m_mouseIcon ? setCursor(QCursor(QPixmap::fromImage(m_mouseIcon->image()))) : unsetCursor();
    else
        setCursor(shapes[m_mousePointer]);
}

qint32 Control::hWnd() const
{
    // winId is not const in Qt, hence the cast; the id is cut to 32 bits.
    return qint32(const_cast<Control*>(this)->winId());
}

WindowlessLayer& Control::windowless()
{
    return WindowlessLayer::of(this);
}

void Control::raiseEvent(qint32 number, QVariantList& args)
{
    ControlEvent event;
    event.number = number;
    // A number missing from the dispatch table still goes out, with an empty name.
    if (const EventInfo* info = dispatchTable().findEvent(number))
        event.name = info->name;
    event.args = args;
    emit eventRaised(event);
    // Copies back what eventRaised handlers left in the by-reference arguments.
    args = event.args;
}

void Control::raiseEvent(qint32 number)
{
    QVariantList none;
    raiseEvent(number, none);
}

void Control::raiseClick()
{
    // The Qt signal goes first, so directly connected handlers run before eventRaised listeners.
    emit Click();
    raiseEvent(stdevent::Click);
}

void Control::raiseDblClick()
{
    emit DblClick();
    raiseEvent(stdevent::DblClick);
}

void Control::raiseChange()
{
    emit Change();
    raiseEvent(stdevent::Change);
}

void Control::raiseMouse(qint32 number, qint16& button, qint16& shift, float& x, float& y)
{
    // Packed after the Qt signal ran, so eventRaised listeners see any changes direct handlers
    // made.
    QVariantList args{QVariant::fromValue(button), QVariant::fromValue(shift), QVariant::fromValue(x),
                      QVariant::fromValue(y)};
    raiseEvent(number, args);
    // Handlers may have changed the by-reference arguments; values that no
    // longer convert are left as they were.
    try {
        // Converted one at a time: if y fails, y keeps its value but button, shift and x have
        // already taken theirs.
        button = coerce(args.value(0), VarType::Int16).value<qint16>();
        shift = coerce(args.value(1), VarType::Int16).value<qint16>();
        x = coerce(args.value(2), VarType::Single).toFloat();
        y = coerce(args.value(3), VarType::Single).toFloat();
    } catch (const RuntimeError&) {
    }
}

void Control::raiseMouseDown(qint16& button, qint16& shift, float& x, float& y)
{
    emit MouseDown(button, shift, x, y);
    raiseMouse(stdevent::MouseDown, button, shift, x, y);
}

void Control::raiseMouseMove(qint16& button, qint16& shift, float& x, float& y)
{
    emit MouseMove(button, shift, x, y);
    raiseMouse(stdevent::MouseMove, button, shift, x, y);
}

void Control::raiseMouseUp(qint16& button, qint16& shift, float& x, float& y)
{
    emit MouseUp(button, shift, x, y);
    raiseMouse(stdevent::MouseUp, button, shift, x, y);
}

}
