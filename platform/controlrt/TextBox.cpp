#include "TextBox.h"

#include "ErrorBoundary.h"
#include "Label.h"
#include "RuntimeError.h"
#include "ViewClip.h"
#include "WindowlessLayer.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace crt {

TextBox::TextBox(QWidget* parent, bool multiLine) : QWidget(parent), TwipsPlacement(this)
{
    if (multiLine) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_multi = new QPlainTextEdit(this);
        // Tab and Shift+Tab go on to the next or previous control, as in a dialog.
        m_multi->setTabChangesFocus(true);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { dropErrors([this] { emit Change(); }); });
        layout->addWidget(m_multi);
        m_multi->installEventFilter(this);
        m_multi->viewport()->installEventFilter(this);
    } else {
        makeLineEdit();
    }
    setFont(StdFont::create());
}

TextBox::TextBox(QWidget* parent, OnDemand) : QWidget(parent), TwipsPlacement(this)
{
    // The editor's focus and pointer, until it is made.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
}

// The box's own font object, as the box was made with one: a box that is
// given another before anything asks never makes it.
FontRef TextBox::font() const
{
    if (!m_font) {
        auto* self = const_cast<TextBox*>(this);
        m_font = StdFont::create();
        self->m_fontConnection = connect(m_font.get(), &StdFont::changed, self, [self] { self->applyLook(); });
    }
    return m_font;
}

void TextBox::makeLineEdit()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_single = new LineEdit(this);
    connect(m_single, &QLineEdit::textChanged, this, [this] {
        if (!m_flushing)
            dropErrors([this] { emit Change(); });
    });
    layout->addWidget(m_single);
    m_single->installEventFilter(this);
}

// The editor of a box without one, made as the box's first constructor
// would have made it, with the text and settings the box holds.
LineEdit* TextBox::lineEdit(Qt::FocusReason reason) const
{
    if (m_single || m_multi)
        return m_single;
    auto* self = const_cast<TextBox*>(this);
    const bool folded = m_folded;
    self->unfold();
    self->makeLineEdit();
    m_single->setReadOnly(m_readOnly);
    m_single->setToolTip(toolTip());
    self->applyLook();
    flushText();
    // In the tab order where the box stood; the box hands on its focus.
    QWidget::setTabOrder(self, m_single);
    const bool focused = hasFocus();
    self->setFocusPolicy(Qt::NoFocus);
    self->setAttribute(Qt::WA_InputMethodEnabled, false);
    self->unsetCursor();
    self->layout()->activate();
    if (isVisible())
        m_single->show();
    if (focused)
        m_single->setFocus(reason);
    if (folded)
        self->update();
    return m_single;
}

QWidget* TextBox::editor() const
{
    if (m_multi)
        return m_multi;
    lineEdit();
    flushText();
    return m_single;
}

// A text set while folded reaches the editor when anything else does (its
// Change was raised when it was set).
void TextBox::flushText() const
{
    if (!m_pending || !m_single)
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
    if (!m_multi)
        return m_pending || !m_single ? m_pendingText : m_single->text();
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
    const bool foldedShows = m_folded && m_look->show(text);
    if (foldedShows || editorless()) {
        // Only the folded paint (or the box's own) shows it until anything
        // else reaches the box.
        m_pendingText = text;
        m_pending = true;
        if (!foldedShows) {
            unfold();
            update();
        }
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
    if (editorless())
        return m_readOnly;
    return m_single ? m_single->isReadOnly() : m_multi->isReadOnly();
}

void TextBox::setLocked(bool on)
{
    unfold();
    if (editorless()) {
        // The editor's pointer: an I-beam where it takes typing.
        m_readOnly = on;
        setCursor(on ? Qt::ArrowCursor : Qt::IBeamCursor);
        update();
    } else if (m_single)
        m_single->setReadOnly(on);
    else
        m_multi->setReadOnly(on);
}

void TextBox::setToolTipText(const QString& text)
{
    setToolTip(text);
    if (!editorless())
        editor()->setToolTip(text);
}

// Only what differs from the editor's look is set: each setting costs the
// editor a new layout or palette.
void TextBox::applyLook()
{
    unfold();
    if (editorless()) {
        update();
        return;
    }
    QWidget* e = editor();
    const QFont font = this->font()->qfont();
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
    if (m_folded || m_multi || !isVisible())
        return;
    if (editorless() ? !lookWithoutEditor() : !look().begin(*m_single) || !m_look->show(m_single->text()))
        return;
    m_folded = true;
    m_foldedGeometry = geometry();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    if (m_single)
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
    if (m_look)
        m_look->forget();
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (m_single)
        m_single->setAttribute(Qt::WA_UpdatesDisabled, false);
    if ((geometry() != m_foldedGeometry || !isVisible()) && parentWidget())
        parentWidget()->update(QRegion(m_foldedGeometry) + geometry());
}

void TextBox::paintFolded(const QRect& area)
{
    if (!m_folded || !parentWidget())
        return;
    const QWidget& shows = m_single ? static_cast<const QWidget&>(*m_single) : *this;
    const QPoint at = pos() + (m_single ? m_single->pos() : m_look->editorRect().topLeft());
    const QRect inEditor = area.translated(-at) & QRect(QPoint(), m_look->editorRect().size());
    if (inEditor.isEmpty())
        return;
    QPainter p(parentWidget());
    p.translate(at);
    m_look->paint(p, shows, inEditor);
}

// Made when first painted or folded: most boxes of a large page are never shown.
LineEditLook& TextBox::look()
{
    if (!m_look)
        m_look = std::make_unique<LineEditLook>();
    return *m_look;
}

// The look of the editor the box would make, with the text it holds.
bool TextBox::lookWithoutEditor()
{
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    LineEditLook::Editorless e;
    e.widget = this;
    e.font = font()->qfont();
    e.base = toQColor(m_backColor);
    e.text = toQColor(m_foreColor);
    e.alignment = aligns[m_alignment] | Qt::AlignVCenter;
    e.frame = m_borderStyle == 1;
    e.readOnly = m_readOnly;
    return look().begin(e) && m_look->show(m_pendingText);
}

void TextBox::paintEvent(QPaintEvent* event)
{
    if (!editorless())
        return;
    if (!lookWithoutEditor()) {
        // A look the box cannot paint (a text that scrolls, a style sheet)
        // is the editor's own.
        QMetaObject::invokeMethod(this, [this] { lineEdit(); }, Qt::QueuedConnection);
        return;
    }
    const QRect editor = m_look->editorRect();
    QPainter p(this);
    p.translate(editor.topLeft());
    m_look->paint(p, *this, (event->rect() & editor).translated(-editor.topLeft()));
}

// Without an editor: what only changes the box's look or place is the box's
// own; the focus and the pointer make the editor, which takes the focus; an
// input event makes it and goes on to it.
bool TextBox::editorlessEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        lineEdit(static_cast<QFocusEvent*>(event)->reason());
        return true;
    case QEvent::Enter:
    case QEvent::HoverEnter:
        lineEdit();
        return QWidget::event(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ShortcutOverride: {
        QWidget* e = editor();
        const QScopedValueRollback forwarding(m_forwarding, event->type());
        QCoreApplication::sendEvent(e, event);
        // It went on from the editor to the box's parents as it would have.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == m_forwarding) {
        // The event the editor passed on: on to the parent, as past a box
        // with its editor.
        event->ignore();
        return false;
    }
    if (m_folded && event->type() != QEvent::Paint)
        unfold();
    if (editorless())
        return editorlessEvent(event);
    if (event->type() == QEvent::FocusIn && m_single && hasFocus()) {
        // The focus reached the box after its editor was made (an input
        // method's query makes it before the focus arrives): on to the editor.
        m_single->setFocus(static_cast<QFocusEvent*>(event)->reason());
        return true;
    }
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
