#include "TextBox.h"

#include "ErrorBoundary.h"
#include "Label.h"
#include "RuntimeError.h"
#include "ViewClip.h"
#include "WindowlessLayer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>

namespace crt {

TextBox::TextBox(QWidget* parent, bool multiLine) : QWidget(parent), TwipsPlacement(this)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (multiLine) {
        m_multi = new QPlainTextEdit(this);
        // Tab and Shift+Tab go on to the next or previous control, as in a dialog.
        m_multi->setTabChangesFocus(true);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { dropErrors([this] { emit Change(); }); });
        layout->addWidget(m_multi);
    } else {
        m_single = new LineEdit(this);
        connect(m_single, &QLineEdit::textChanged, this, [this] {
            if (!m_flushing)
                dropErrors([this] { emit Change(); });
        });
        layout->addWidget(m_single);
    }
    editor()->installEventFilter(this);
    if (m_multi)
        m_multi->viewport()->installEventFilter(this);
    setFont(StdFont::create());
    applyLook();
}

QWidget* TextBox::editor() const
{
    flushText();
    return m_single ? static_cast<QWidget*>(m_single) : m_multi;
}

// A text set while folded reaches the editor when anything else does (its
// Change was raised when it was set).
void TextBox::flushText() const
{
    if (!m_pending)
        return;
    m_pending = false;
    m_flushing = true;
    m_single->setText(m_pendingText);
    m_single->setCursorPosition(0);
    m_flushing = false;
    m_pendingText.clear();
}

// The multi-line editor keeps paragraphs, not line ends: a text set by code
// reads back as it was set while it is shown unchanged, and lines the user
// makes end with CR LF, as the old editor's did.
QString TextBox::text() const
{
    if (m_single)
        return m_pending ? m_pendingText : m_single->text();
    const QString shown = m_multi->toPlainText();
    QString set = m_setText;
    if (set.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n') == shown)
        return m_setText;
    return QString(shown).replace(u'\n', QLatin1String("\r\n"));
}

void TextBox::setText(const QString& text)
{
    if (text == this->text())
        return;
    // Out of view nothing of the box is shown: the parent's paint shows the
    // new text when the box comes into view.
    // Through the layer, so a value change's one repaint takes it in.
    if (m_folded && parentWidget() && !outOfView(*this)) {
        if (WindowlessLayer* layer = WindowlessLayer::find(parentWidget()))
            layer->update(geometry());
        else
            parentWidget()->update(geometry());
    }
    if (m_folded && m_look.show(text)) {
        // Only the folded paint shows it until anything else reaches the box.
        m_pendingText = text;
        m_pending = true;
        dropErrors([this] { emit Change(); });
        return;
    }
    if (m_single) {
        flushText();
        m_single->setText(text);
        m_single->setCursorPosition(0);  // shown from its start
        if (m_folded) {
            unfold();
            update();
            m_single->update();
        }
    } else {
        m_setText = text;
        m_multi->setPlainText(text);
    }
}

void TextBox::setAlignment(qint16 alignment)
{
    if (alignment < 0 || alignment > 2)
        throw RuntimeError(err::InvalidPropertyValue);
    m_alignment = alignment;
    applyLook();
}

void TextBox::setBorderStyle(qint16 style)
{
    if (style < 0 || style > 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_borderStyle = style;
    applyLook();
}

void TextBox::setBackColor(OleColor color) { checkColor(color); m_backColor = color; applyLook(); }
void TextBox::setForeColor(OleColor color) { checkColor(color); m_foreColor = color; applyLook(); }

void TextBox::setFont(FontRef font)
{
    if (!font)
        throw RuntimeError(err::ObjectRequired);
    disconnect(m_fontConnection);
    m_font = std::move(font);
    m_fontConnection = connect(m_font.get(), &StdFont::changed, this, [this] { applyLook(); });
    applyLook();
}

bool TextBox::locked() const
{
    return m_single ? m_single->isReadOnly() : m_multi->isReadOnly();
}

void TextBox::setLocked(bool on)
{
    unfold();
    if (m_single)
        m_single->setReadOnly(on);
    else
        m_multi->setReadOnly(on);
}

void TextBox::setToolTipText(const QString& text)
{
    setToolTip(text);
    editor()->setToolTip(text);
}

// Only what differs from the editor's look is set: each setting costs the
// editor a new layout or palette.
void TextBox::applyLook()
{
    unfold();
    QWidget* e = editor();
    const QFont font = m_font->qfont();
    if (!e->testAttribute(Qt::WA_SetFont) || e->font() != font)
        e->setFont(font);
    const QColor base = toQColor(m_backColor), text = toQColor(m_foreColor);
    if (!e->testAttribute(Qt::WA_SetPalette) || e->palette().color(QPalette::Base) != base
        || e->palette().color(QPalette::Text) != text) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        e->setPalette(p);
    }
    e->setAutoFillBackground(!m_paintedWithHost);
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (m_single) {
        if (m_single->hasFrame() != (m_borderStyle == 1))
            m_single->setFrame(m_borderStyle == 1);
        const Qt::Alignment alignment = aligns[m_alignment] | Qt::AlignVCenter;
        if (m_single->alignment() != alignment)
            m_single->setAlignment(alignment);
    } else {
        m_multi->setFrameShape(m_borderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
        QTextOption option = m_multi->document()->defaultTextOption();
        option.setAlignment(aligns[m_alignment]);
        m_multi->document()->setDefaultTextOption(option);
    }
}

void TextBox::setPaintedWithHost(bool on)
{
    m_paintedWithHost = on;
    applyLook();
}

void TextBox::foldRepaints()
{
    if (m_folded || !m_single || !isVisible() || !m_look.begin(*m_single) || !m_look.show(m_single->text()))
        return;
    m_folded = true;
    m_foldedGeometry = geometry();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    m_single->setAttribute(Qt::WA_UpdatesDisabled, true);
}

// What the box showed stays right: the parent painted it as it was. Only a
// move, resize or hide went by without the repaint of the areas it left.
void TextBox::unfold()
{
    if (!m_folded)
        return;
    flushText();
    m_folded = false;
    m_look.forget();
    setAttribute(Qt::WA_UpdatesDisabled, false);
    m_single->setAttribute(Qt::WA_UpdatesDisabled, false);
    if ((geometry() != m_foldedGeometry || !isVisible()) && parentWidget())
        parentWidget()->update(QRegion(m_foldedGeometry) + geometry());
}

void TextBox::paintFolded(const QRect& area)
{
    if (!m_folded || !parentWidget())
        return;
    const QPoint at = pos() + m_single->pos();
    const QRect inEditor = area.translated(-at) & m_single->rect();
    if (inEditor.isEmpty())
        return;
    QPainter p(parentWidget());
    p.translate(at);
    m_look.paint(p, *m_single, inEditor);
}

bool TextBox::event(QEvent* event)
{
    if (m_folded && event->type() != QEvent::Paint)
        unfold();
    return QWidget::event(event);
}

bool TextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_folded && event->type() != QEvent::Paint)
        unfold();
    if (event->type() == QEvent::Paint && m_paintedWithHost && watched == editor()) {
        // What the background fill would have painted.
        QPainter p(editor());
        p.fillRect(static_cast<QPaintEvent*>(event)->rect(), editor()->palette().brush(editor()->backgroundRole()));
        return false;
    }
    return eventDroppingErrors([&] { return filter(event); });
}

bool TextBox::filter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        qint16 code = 0;
        if (ke->key() == Qt::Key_Backspace) code = 8;
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) code = 13;
        else if (ke->key() == Qt::Key_Escape) code = 27;
        else if (ke->text().size() == 1 && ke->text()[0].unicode() >= 32 && ke->text()[0].unicode() != 0x7F
                 && !(ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            code = qint16(ke->text()[0].unicode());  // character keys only (X11's Delete carries U+007F)
        if (code == 0)
            return false;  // keys without a character (arrows, F1...) raise no KeyPress
        emit KeyPress(code);
        return code == 0;
    }
    case QEvent::MouseButtonDblClick:
        m_afterDouble = true;
        emit DblClick();
        return false;
    case QEvent::MouseButtonRelease:
        if (!m_afterDouble)
            emit Click();
        m_afterDouble = false;
        return false;
    default:
        return false;
    }
}

}
