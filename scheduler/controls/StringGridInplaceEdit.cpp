/*
 * The in-place line editor that a string grid places over its current cell, together with the
 * pop-up pick list it can drop down. Text typed into the editor goes straight into the grid's
 * current cell through textChanged, except while UpdateContents loads the cell with m_loading set.
 * The column's ButtonStyle picks one of three edit styles: plain, a drop-down button over a pick
 * list, or an ellipsis button that raises the grid's OnElippsisclicked. DropDown fills, sizes and
 * shows the list without moving the focus off the editor, and keys then go to the list. CloseUp
 * hides it and, when accepting a selected item, writes that item's text.
 */
#include "StringGridInplaceEdit.h"

#include "clockseam.h"
#include "StringGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Type-ahead search text in the list stops growing at this many characters.
constexpr int maxSearchLength = 32;
// A pause longer than this many milliseconds between typed characters starts a new search text.
constexpr quint32 searchPauseMs = 2000;

} // namespace

// --- TPopupListbox ----------------------------------------------------------------

TPopupListbox::TPopupListbox(TImpGridInplaceEdit* editor)
    : QListWidget(editor), m_editor(editor)
{
    // A window of its own above everything, which never takes the focus.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    // Because the list never activates, the focus stays on the editor, which keeps getting the
    // keys and passes them on while the list is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TPopupListbox::itemHeight() const
{
    // Items have uniform sizes, so row 0 gives the height of every row; an empty list falls back
    // to the font's line height.
    return count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
}

void TPopupListbox::keyPressEvent(QKeyEvent* event)
{
    // These keys only reset the type-ahead text; they neither close the list nor reach the list
    // view's own handling.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Escape) {
        m_searchText.clear();
        event->accept();
        return;
    }
    // Return and Enter are swallowed so the list view does not act on them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Keys that produce no printable character, such as the arrow keys, keep the list view's own
    // navigation.
    if (typed.isEmpty() || typed.at(0) < QLatin1Char(' ')) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // Characters typed within two seconds of each other build one search text.
    const quint32 now = seams::tickCount();
    // The subtraction is unsigned, so it still gives the right gap when the tick counter wraps.
    // For example, "a" and then "b" 500 ms later search for "ab", while "b" after a 2500 ms pause
    // searches for "b".
    if (now - m_searchTime > searchPauseMs)
        m_searchText.clear();
    m_searchTime = now;
    // Past 32 characters, further characters are dropped, but the search still runs.
    if (m_searchText.size() < maxSearchLength)
        m_searchText += typed.at(0);
    // The first item whose text starts with the search text, ignoring case, becomes current; with
    // no match the current row stays as it was.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(m_searchText, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    }
    event->accept();
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // The base handler runs first, so the clicked item is already current when the editor reads
    // it.
    m_editor->ListMouseUp(event->button(), event->position().toPoint());
}

// --- TImpGridInplaceEdit ----------------------------------------------------------

TImpGridInplaceEdit::TImpGridInplaceEdit(TImpStringgrid* grid)
    : QLineEdit(grid->viewport()), m_grid(grid)
{
    m_buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setFrame(false);
    setMouseTracking(true);
    // Every change of text writes the grid's current cell; m_loading keeps the loading of a cell
    // from writing that cell back to itself.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading)
            m_grid->setCells(m_grid->Col(), m_grid->Row(), text);
    });
}

TImpGridInplaceEdit::~TImpGridInplaceEdit() = default;

QRect TImpGridInplaceEdit::ButtonRect() const
{
    // For the plain style the rect is empty, so no point ever falls on a button.
    if (m_editStyle == esSimple)
        return {};
    return QRect(width() - m_buttonWidth, 0, m_buttonWidth, height());
}

void TImpGridInplaceEdit::setEditStyle(TEditStyle value)
{
    if (value == m_editStyle)
        return;
    m_editStyle = value;
    if (value == esPickList) {
        // The list is created once, on the first switch to the pick-list style, and kept for later
        // use.
        if (!m_pickList) {
            m_pickList = new TPopupListbox(this);
            m_pickList->hide();
        }
        m_activeList = m_pickList;
    } else {
        m_activeList = nullptr;
    }
    // Read-only follows the column only here, when the style changes.
    if (const TImpColumn* column = m_grid->Columns().GetColumn(m_grid->Col()))
        setReadOnly(column->ReadOnly());
    applyEditRect();
    update();
}

void TImpGridInplaceEdit::UpdateContents()
{
    // A column index with no column object leaves the edit style as it was.
    if (const TImpColumn* column = m_grid->Columns().GetColumn(m_grid->Col())) {
        switch (column->ButtonStyle()) {
        case cbsPicklist: setEditStyle(esPickList); break;
        case cbsEllipsis: setEditStyle(esEllipsis); break;
        case cbsNone: setEditStyle(esSimple); break;
        }
    }
    applyEditRect();
    m_loading = true;
    setText(m_grid->Cells(m_grid->Col(), m_grid->Row()));
    m_loading = false;
}

void TImpGridInplaceEdit::applyEditRect()
{
    // The right margin keeps room for the button, so text never runs underneath it.
    setTextMargins(2, 2, m_editStyle == esSimple ? 0 : m_buttonWidth, 0);
}

void TImpGridInplaceEdit::DropDown()
{
    if (m_listVisible || !m_activeList)
        return;
    TPopupListbox* list = m_activeList;
    list->setFont(font());
    list->setPalette(palette());
    const TImpColumn* column = m_grid->Columns().GetColumn(m_grid->Col());
    // The handler receives a copy of the column's pick list and may change it for this drop-down
    // only.
    QStringList items = column ? column->PickList() : QStringList();
    if (m_grid->OnPicklistDropdown)
        m_grid->OnPicklistDropdown(this, m_grid->Col(), m_grid->Row(), items);
    list->clear();
    list->addItems(items);
    // For example, 12 items with DropDownRows 7 give 7 visible rows, a height of 7 item heights
    // plus 4, and room for a scroll bar, because 12 is more than 7.
    const int rows = std::min(list->count(), column ? int(column->DropDownRows()) : 7);
    const int frame = list->frameWidth() * 2;
    list->setFixedHeight(rows * list->itemHeight() + 4);
    list->setCurrentRow(-1);
    list->clearSelection();

    // As wide as the editor, wider where an item needs it.
    int clientWidth = width() - frame;
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const int textWidth = metrics.horizontalAdvance(list->item(i)->text());
        // For example, with an editor 100 wide and a 2-pixel frame, the width starts at 98; an
        // item 150 wide raises it to 160, and a later item 155 wide leaves it at 160.
        if (textWidth > clientWidth)
            clientWidth = textWidth + 10;
    }
    // A list that scrolls gives its scroll bar room of its own.
    if (list->count() > rows)
        clientWidth += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setFixedWidth(clientWidth + frame);

    // Below the editor, or above it where the screen ends.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    // Only the screen height is checked: when the list would pass the screen's bottom edge, it
    // opens above the editor.
    int y = topLeft.y() + height();
    if (y + list->height() > screenHeight)
        y = topLeft.y() - list->height();
    list->move(topLeft.x(), y);
    list->show();
    m_listVisible = true;
    update();
    // Keeps the focus on the editor, so its key handler can pass keys on to the list.
    setFocus();
}

void TImpGridInplaceEdit::CloseUp(bool Accept)
{
    if (!m_listVisible)
        return;
    m_listHasMouse = false;
    QString chosen;
    bool taken = false;
    // Only a current item that is also selected counts; DropDown clears both, so closing without a
    // choice leaves the text unchanged.
    if (const QListWidgetItem* item = m_activeList->currentItem(); item && item->isSelected()) {
        chosen = item->text();
        taken = true;
    }
    m_activeList->hide();
    m_listVisible = false;
    update();
    // setText goes through textChanged, so the chosen text also reaches the cell.
    if (Accept && taken && m_grid->CanEditModify())
        setText(chosen);
}

void TImpGridInplaceEdit::TrackButton(const QPoint& point)
{
    // The button counts as pressed only while the point lies in the right-hand button strip; the
    // button is repainted only when that state changes.
    const bool pressed = QRect(width() - m_buttonWidth, 0, m_buttonWidth, height()).contains(point);
    if (pressed != m_pressed) {
        m_pressed = pressed;
        update(ButtonRect());
    }
}

void TImpGridInplaceEdit::StopTracking()
{
    if (!m_tracking)
        return;
    // A point outside the widget releases the drawn press before tracking ends.
    TrackButton(QPoint(-1, -1));
    m_tracking = false;
}

void TImpGridInplaceEdit::ListMouseUp(Qt::MouseButton button, const QPoint& point)
{
    // A release outside the list's viewport closes the list without taking the item.
    if (button == Qt::LeftButton && m_activeList)
        CloseUp(m_activeList->viewport()->rect().contains(point));
}

void TImpGridInplaceEdit::fireEllipsis()
{
    if (m_grid->OnElippsisclicked)
        m_grid->OnElippsisclicked(m_grid, m_grid->Col(), m_grid->Row());
}

void TImpGridInplaceEdit::forwardToList(QMouseEvent* event)
{
    // The list is a window of its own, so the point is mapped through global coordinates into its
    // viewport.
    const QPoint global = mapToGlobal(event->position().toPoint());
    QWidget* target = m_activeList->viewport();
    QMouseEvent forwarded(event->type(), target->mapFromGlobal(global), global, event->button(),
                          event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &forwarded);
}

// --- Qt events ----------------------------------------------------------------------

bool TImpGridInplaceEdit::event(QEvent* event)
{
    // Tab belongs to the grid, which moves on (and grows) with it.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event takes Tab for focus changes before keyPressEvent runs, so Tab is
        // intercepted here and given to the grid; while the pick list is open, Tab stays with the
        // editor.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && m_grid->Options().testFlag(goTabs) && !(m_listVisible && m_editStyle == esPickList)) {
            m_grid->keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TImpGridInplaceEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_editStyle == esSimple)
        return;
    QPainter painter(this);
    paintButton(painter);
}

void TImpGridInplaceEdit::paintButton(QPainter& painter) const
{
    const QRect r = ButtonRect();
    if (m_editStyle == esPickList) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = r;
        // The arrow button shows as enabled only once a list exists; a press swaps the raised look
        // for a sunken one.
        option.state = QStyle::State_Raised;
        if (m_activeList)
            option.state |= QStyle::State_Enabled;
        if (m_pressed)
            option.state = (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        option.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = r;
    option.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    // Three dots, one pixel each, moved right by one while pressed.
    const int x = r.left() + r.width() / 2 + (m_pressed ? 1 : 0);
    const int y = r.top() + 10;
    painter.fillRect(x, y, 1, 1, Qt::black);
    painter.fillRect(x - 3, y, 1, 1, Qt::black);
    painter.fillRect(x + 3, y, 1, 1, Qt::black);
}

void TImpGridInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Enter gives the ellipsis action without using the mouse.
    if (m_editStyle == esEllipsis && event->modifiers() == Qt::ControlModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        fireEllipsis();
        event->accept();
        return;
    }
    if (m_editStyle == esPickList && m_listVisible) {
        // The open list takes the key; it never travels on to the grid or a dialog.
        QApplication::sendEvent(m_activeList, event);
        event->accept();
        return;
    }
    // With goAlwaysShowEditor the editor stays in place, and Escape or Enter just select its text;
    // otherwise the grid hides the editor.
    const bool alwaysShown = m_grid->Options().testFlag(goAlwaysShowEditor);
    switch (event->key()) {
    case Qt::Key_Escape:
        // Back to the text the cell had; the grid keeps it.
        m_grid->setCells(m_grid->Col(), m_grid->Row(), m_grid->m_editorStartText);
        if (alwaysShown)
            selectAll();
        else
            m_grid->HideEditor();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alwaysShown)
            selectAll();
        else
            m_grid->HideEditor();
        return;
    // Vertical movement keys go to the grid, so they change rows during editing, while Left and
    // Right still move the caret.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_grid->keyPressEvent(event);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TImpGridInplaceEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (m_grid->OnKeyUp) {
        // The handler takes the key by reference, but the value it leaves is not read back.
        int key = event->key();
        m_grid->OnKeyUp(m_grid, key, event->modifiers());
    }
}

void TImpGridInplaceEdit::mousePressEvent(QMouseEvent* event)
{
    // A click on the button closes an open list without accepting. Otherwise it starts tracking,
    // and a pick-list editor drops down its list; an ellipsis fires only on release.
    if (event->button() == Qt::LeftButton && m_editStyle != esSimple
        && ButtonRect().contains(event->position().toPoint())) {
        if (m_listVisible) {
            CloseUp(false);
        } else {
            m_tracking = true;
            TrackButton(event->position().toPoint());
            if (m_activeList)
                DropDown();
        }
    }
    QLineEdit::mousePressEvent(event);
}

void TImpGridInplaceEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    setCursor(ButtonRect().contains(point) ? Qt::ArrowCursor : Qt::IBeamCursor);
    // Once a drag has passed into the list, every move goes to the list.
    if (m_listHasMouse) {
        forwardToList(event);
        return;
    }
    if (m_tracking) {
        TrackButton(point);
        // A drag from the button into the open list selects in the list.
        if (m_listVisible) {
            const QPoint inList = m_activeList->mapFromGlobal(mapToGlobal(point));
            if (m_activeList->rect().contains(inList)) {
                StopTracking();
                m_listHasMouse = true;
                // A synthetic press starts a drag selection in the list, so the item under the
                // pointer follows the mouse.
                QMouseEvent press(QEvent::MouseButtonPress, m_activeList->viewport()->mapFromGlobal(mapToGlobal(point)),
                                  mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, event->modifiers());
                QApplication::sendEvent(m_activeList->viewport(), &press);
                return;
            }
        }
    }
    QLineEdit::mouseMoveEvent(event);
}

void TImpGridInplaceEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The release goes to the list's viewport; the list's own release handler then closes it,
    // accepting only when the point lies inside the viewport.
    if (m_listHasMouse) {
        m_listHasMouse = false;
        forwardToList(event);
        return;
    }
    // The pressed state is saved before StopTracking clears it, so the ellipsis fires only when
    // the release is still over the button.
    const bool wasPressed = m_pressed;
    StopTracking();
    if (event->button() == Qt::LeftButton && m_editStyle == esEllipsis && wasPressed)
        fireEllipsis();
    QLineEdit::mouseReleaseEvent(event);
}

void TImpGridInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks on the button are swallowed, so they neither select text nor raise OnDblClick.
    if (m_editStyle != esSimple && ButtonRect().contains(event->position().toPoint()))
        return;
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_grid->OnDblClick)
        m_grid->OnDblClick(m_grid);
}

void TImpGridInplaceEdit::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus closes an open list without taking its item.
    CloseUp(false);
    QLineEdit::focusOutEvent(event);
}

void TImpGridInplaceEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The text margins are set again so the button's space follows the new size.
    applyEditRect();
}
