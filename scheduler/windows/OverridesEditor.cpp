/*
 * Edits the two override lists on two tab pages. Each page is a fixed three-column table (name,
 * date, time) that loadList fills from its list file and saveList writes back row by row. cell,
 * setCell and currentRow address grid rows from 1 and shift to the table's 0-based rows. The form
 * filters events from the grids, their viewports and their cell editors. Key releases update the
 * delete-line button, and double clicks open the tag, program or date-time picker. Each pick
 * closes the open cell editor first. ReadOnlyMode, read on every show, hides saving and deleting
 * and turns editing off.
 */
#include "OverridesEditor.h"

#include "DateTimePicker.h"
#include "DesignedFont.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "GridLeaveKeys.h"
#include "LanguageTexts.h"
#include "ModalWindow.h"
#include "OpenProject.h"
#include "OverrideLists.h"
#include "PageKeys.h"
#include "ProgramPicker.h"
#include "RunState.h"
#include "ScheduleFiles.h"
#include "TagPicker.h"
#include "TaskLists.h"
#include "TypedEdit.h"
#include "UnwritableCharacterFilter.h"

#include <application.h>
#include <localeseam.h>

#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Nothing in this file assigns the instance; it stays null until the form is created elsewhere.
TDerogationForm* DerogationForm = nullptr;

namespace {

// Rows per grid. saveList always hands over this many entries, empty rows included, and loadList
// ignores file entries past it.
constexpr int EntryRows = ScheduleFiles::OverrideRowCount;
// Name, date and time. setCell ignores any column outside 0..2.
constexpr int Columns = 3;

// The cells' in-place editor: what is typed reaches the cell at once, as in a
// string grid, TAB, CR and LF typed or pasted are dropped (they would split the
// list file), and the window watches its keys and double clicks.
class OverrideCellDelegate : public FocusMarkDelegate {
public:
    // watcher receives the events of every editor this delegate creates; makeGrid passes the form.
    OverrideCellDelegate(QObject* parent, QObject* watcher)
        : FocusMarkDelegate(parent)
        , m_watcher(watcher)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The default editor of a text item is a QLineEdit; any other editor still gets the event
        // filter below but no character filter or live commit.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            DropUnwritableCharacters(edit);
            // createEditor is const, so the delegate is cast to emit its own commitData from the
            // lambda.
            auto* self = const_cast<OverrideCellDelegate*>(this);
            // Committing on every edit keeps the model equal to what is shown, which is why
            // dropEditor can close without writing anything back.
            connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
        }
        // Lets eventFilter treat key releases and double clicks inside the editor as belonging to
        // the grid that owns it.
        editor->installEventFilter(m_watcher);
        // Remembered for dropEditor; being a QPointer, it reads as null once the editor has been
        // destroyed.
        m_editor = editor;
        return editor;
    }

    // Closes the open editor without writing it back: the cell has its text already.
    void dropEditor()
    {
        // NoHint: no move to another cell and no extra submit, since textEdited has already put
        // the text into the cell.
        if (m_editor)
            emit closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    }

private:
    QObject* m_watcher;
    mutable QPointer<QWidget> m_editor;
};

QTableWidget* makeGrid(QWidget* page, const QString& firstHeader, QObject* watcher)
{
    // The table never gains or loses rows; clearing a row only empties its cells.
    auto* grid = new QTableWidget(EntryRows, Columns, page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->verticalHeader()->hide();
    // Fixed 18-pixel rows, kept even though the row header is hidden.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setColumnWidth(0, 273);
    grid->setColumnWidth(1, 89);
    grid->setColumnWidth(2, 81);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // FormCreate sets these labels again once the language texts are applied.
    grid->setHorizontalHeaderLabels({firstHeader, OVRDATE, OVRTIME});
    // Before the window watches the grid: the window's grid pointer is not set yet.
    LeaveGridByKeys(grid, GridLeaveKeys::Tab);
    // The delegate is parented to the grid and is deleted with it; the form is its watcher.
    grid->setItemDelegate(new OverrideCellDelegate(grid, watcher));
    ShowFocusMark(grid);
    // Key events reach the grid, and mouse double clicks reach its viewport, so both are watched.
    grid->installEventFilter(watcher);
    grid->viewport()->installEventFilter(watcher);
    return grid;
}

// Closes the cell editor of a grid, if one is open, so that a picked value is not
// overwritten when it closes later.
void finishEditing(QTableWidget* grid)
{
    // The cast holds because both grids passed here got their OverrideCellDelegate in makeGrid.
    static_cast<OverrideCellDelegate*>(grid->itemDelegate())->dropEditor();
}

} // namespace

// The tab pages start without a parent; addTab places them in PageControl1. The grid pointers are
// set only once makeGrid returns.
TDerogationForm::TDerogationForm()
    : Button1(new QPushButton(this))
    , SaveButton(new QPushButton(this))
    , PageControl1(new QTabWidget(this))
    , TabSheet1(new QWidget)
    , TabSheet2(new QWidget)
    , StringGrid1(nullptr)
    , StringGrid2(nullptr)
    , Buttondeleteline(new QPushButton(this))
{
    setObjectName(QStringLiteral("DerogationForm"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Dérogation"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed, so every child geometry below is an absolute pixel position.
    setFixedSize(494, 372);

    Button1->setGeometry(406, 342, 75, 25);
    SaveButton->setGeometry(302, 342, 101, 25);
    PageControl1->setGeometry(9, 6, 475, 333);
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    StringGrid1 = makeGrid(TabSheet1, OVRTAG, this);
    StringGrid2 = makeGrid(TabSheet2, CBTASK3, this);
    ChoosePagesByKeys(PageControl1->tabBar());
    Buttondeleteline->setGeometry(9, 342, 101, 25);
    // Stays disabled until a row with a name becomes current; enableDeleteLine keeps it in step
    // from then on.
    Buttondeleteline->setEnabled(false);
    // With no auto-default button, Enter in a cell editor never presses a button.
    for (QPushButton* button : {Button1, SaveButton, Buttondeleteline})
        button->setAutoDefault(false);
    // Tab follows the screen: the pages, then the buttons under them.
    const QList<QWidget*> tabOrder = {PageControl1->tabBar(), StringGrid1, StringGrid2, Buttondeleteline,
                                      SaveButton, Button1};
    // Chains each widget to the next in the list, from the tab bar down to Button1.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Texts are applied after the widgets exist. This overwrites the header labels makeGrid set
    // with the same language texts.
    FormCreate();

    connect(Button1, &QPushButton::clicked, this, &TDerogationForm::Button1Click);
    connect(SaveButton, &QPushButton::clicked, this, &TDerogationForm::SaveButtonClick);
    connect(Buttondeleteline, &QPushButton::clicked, this, &TDerogationForm::ButtondeletelineClick);
    // Page 0 is the tag list and any other page the program list. A page change recomputes the
    // delete button for the grid now shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            TabSheet1Show();
        else
            TabSheet2Show();
    });
    // A move of the current cell, by the mouse or the keys, is the grid's click.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, &TDerogationForm::StringGrid1Click);
    connect(StringGrid2, &QTableWidget::currentCellChanged, this, &TDerogationForm::StringGrid2Click);
    // A click on the cell that is already current does not change the current cell, so cellClicked
    // is needed as well.
    connect(StringGrid1, &QTableWidget::cellClicked, this, &TDerogationForm::StringGrid1Click);
    connect(StringGrid2, &QTableWidget::cellClicked, this, &TDerogationForm::StringGrid2Click);
}

void TDerogationForm::FormCreate()
{
    setWindowTitle(FRM_OVRRIDECAPTION);
    Button1->setText(FRM_BTN_CLOSE);
    SaveButton->setText(FRM_PRG_BTN_SAVE);
    Buttondeleteline->setText(FRM_PRG_BTN_CLEAR);
    PageControl1->setTabText(0, FRM_SELECT_TAG_CAPTION1);
    PageControl1->setTabText(1, FRM_PROG);
    StringGrid1->setHorizontalHeaderLabels({OVRTAG, OVRDATE, OVRTIME});
    StringGrid2->setHorizontalHeaderLabels({CBTASK3, OVRDATE, OVRTIME});
}

void TDerogationForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows from show or exec reset the form, not window-system ones such as a restore from
    // minimised.
    if (!event->spontaneous())
        FormShow();
}

void TDerogationForm::FormShow()
{
    // ReadOnlyMode is read on every show, so a change takes effect at the next opening.
    SaveButton->setVisible(!ReadOnlyMode);
    Buttondeleteline->setVisible(!ReadOnlyMode);
    // When editing is allowed, typing, F2 or a click on the selected cell opens the editor. A
    // double click is not a trigger because it opens a picker instead.
    const QAbstractItemView::EditTriggers editing = ReadOnlyMode
        ? QAbstractItemView::NoEditTriggers
        : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::SelectedClicked;
    StringGrid1->setEditTriggers(editing);
    StringGrid2->setEditTriggers(editing);
    // Each opening shows the lists from their first rows, as the first one did.
    for (QTableWidget* grid : {StringGrid1, StringGrid2}) {
        // With no current index, currentRow reports row 1 until the user picks a cell.
        grid->setCurrentIndex(QModelIndex());
        grid->scrollToTop();
    }
    // Updates the delete button for whichever page is showing.
    if (PageControl1->currentIndex() == 0)
        TabSheet1Show();
    else
        TabSheet2Show();
}

QString TDerogationForm::cell(const QTableWidget* grid, int col, int row) const
{
    // row is 1-based, so grid row 1 is table row 0. A cell that was never given an item reads as
    // empty.
    const QTableWidgetItem* item = grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void TDerogationForm::setCell(QTableWidget* grid, int col, int row, const QString& text)
{
    // Writes outside the grid do nothing, e.g. entry 201 of a longer file when the grid has 200
    // rows.
    if (row < 1 || row > EntryRows || col < 0 || col >= Columns)
        return;
    // An existing item is overwritten even with empty text. Empty text for a missing item creates
    // nothing, so clearing does not fill the table with empty items.
    if (QTableWidgetItem* item = grid->item(row - 1, col))
        item->setText(text);
    else if (!text.isEmpty())
        grid->setItem(row - 1, col, new QTableWidgetItem(text));
}

int TDerogationForm::currentRow(const QTableWidget* grid) const
{
    // No current row (-1) counts as row 1, since max(0, -1) + 1 = 1; table row 4 gives grid row 5.
    return std::max(0, grid->currentRow()) + 1;
}

void TDerogationForm::clearRow(QTableWidget* grid, int row)
{
    for (int col = 0; col < Columns; ++col)
        setCell(grid, col, row, QString());
}

void TDerogationForm::loadList(QTableWidget* grid, const QString& fileName)
{
    // No editor stays open over cells that are about to be replaced.
    finishEditing(grid);
    // Every row is emptied first, so rows past the file's last entry end up blank.
    for (int row = 1; row <= EntryRows; ++row)
        clearRow(grid, row);
    const QList<OverrideEntry> entries = readOverrideList(fileName);
    // Entries beyond EntryRows reach setCell with a row it rejects, so they are dropped.
    for (int i = 0; i < entries.size(); ++i) {
        setCell(grid, 0, i + 1, entries[i].name);
        setCell(grid, 1, i + 1, entries[i].date);
        setCell(grid, 2, i + 1, entries[i].time);
    }
}

void TDerogationForm::LoadOverrideVarList()
{
    loadList(StringGrid1, ScheduleFiles::OverridesVarFileName);
}

void TDerogationForm::LoadOverrideSeqList()
{
    loadList(StringGrid2, ScheduleFiles::OverridesSeqFileName);
}

void TDerogationForm::saveList(QTableWidget* grid, const QString& fileName, const QString& logText)
{
    QList<OverrideEntry> rows;
    rows.reserve(EntryRows);
    // Every grid row is collected in order, empty ones included, so rows always holds EntryRows
    // entries.
    for (int row = 1; row <= EntryRows; ++row)
        rows.append({cell(grid, 0, row), cell(grid, 1, row), cell(grid, 2, row)});
    writeOverrideList(fileName, rows, logText);
}

void TDerogationForm::SaveVarList()
{
    saveList(StringGrid1, ScheduleFiles::OverridesVarFileName, QStringLiteral("SaveDisabled Var list"));
}

void TDerogationForm::SaveSeqList()
{
    saveList(StringGrid2, ScheduleFiles::OverridesSeqFileName, QStringLiteral("SaveDisabled Seq list"));
}

void TDerogationForm::SaveButtonClick()
{
    // Both lists are written on every save, whichever page is shown, the program list first.
    SaveSeqList();
    SaveVarList();
}

void TDerogationForm::Button1Click()
{
    // Closes without writing either list; the grids keep what they show.
    reject();
}

void TDerogationForm::ButtondeletelineClick()
{
    // Page 1 is the program list; any other index means the tag list.
    QTableWidget* grid = PageControl1->currentIndex() == 1 ? StringGrid2 : StringGrid1;
    finishEditing(grid);
    // Clears name, date and time of the current row; with no current row that is row 1.
    clearRow(grid, currentRow(grid));
}

void TDerogationForm::enableDeleteLine(QTableWidget* grid)
{
    // The button is enabled only when the current row has a name, so a row holding only a date or
    // time cannot be cleared with it.
    Buttondeleteline->setEnabled(!cell(grid, 0, currentRow(grid)).isEmpty());
}

void TDerogationForm::StringGrid1Click()
{
    enableDeleteLine(StringGrid1);
}

void TDerogationForm::StringGrid2Click()
{
    enableDeleteLine(StringGrid2);
}

void TDerogationForm::StringGrid1KeyUp()
{
    enableDeleteLine(StringGrid1);
}

void TDerogationForm::StringGrid2KeyUp()
{
    enableDeleteLine(StringGrid2);
}

void TDerogationForm::TabSheet1Show()
{
    enableDeleteLine(StringGrid1);
}

void TDerogationForm::TabSheet2Show()
{
    enableDeleteLine(StringGrid2);
}

void TDerogationForm::selecttagButtonClick()
{
    QString value;
    QString result;
    // The picked tag comes back through value; result is not read here.
    SelectTag(FRM_SELECT_TAG_TITEL, QString(), value, SchedulerDir, 5, false, result);
    // The editor is closed after the picker returns, so nothing writes over the picked tag
    // afterwards.
    finishEditing(StringGrid1);
    // An empty pick leaves the cell as it was.
    if (!value.isEmpty())
        setCell(StringGrid1, 0, currentRow(StringGrid1), value);
}

void TDerogationForm::StringGrid1DblClick()
{
    if (ReadOnlyMode)
        return;
    finishEditing(StringGrid1);
    // Column 0, or no current column (-1), picks a tag; the date and time columns open the
    // date-time picker.
    if (StringGrid1->currentColumn() <= 0)
        selecttagButtonClick();
    else
        dateTimeFlow(StringGrid1);
}

void TDerogationForm::StringGrid2DblClick()
{
    if (ReadOnlyMode)
        return;
    finishEditing(StringGrid2);
    if (StringGrid2->currentColumn() > 0) {
        dateTimeFlow(StringGrid2);
        return;
    }
    QString fileName;
    QString title;
    // PickProgram fills both strings, but only the title goes into the list.
    PickProgram(fileName, title);
    // Closed again after the modal picker returns, before any cell of the row is written.
    finishEditing(StringGrid2);
    // An empty title leaves the row untouched.
    if (title.isEmpty())
        return;
    const int row = currentRow(StringGrid2);
    // Picking MSG_NONE empties the whole row, date and time included.
    if (title == MSG_NONE)
        clearRow(StringGrid2, row);
    else
        setCell(StringGrid2, 0, row, title);
}

void TDerogationForm::dateTimeFlow(QTableWidget* grid)
{
    const int row = currentRow(grid);
    // The picker form is created on first use and reused after that.
    if (!DateTimePickForm)
        desktop::application().createForm(DateTimePickForm);
    TDateTimePickForm* picker = DateTimePickForm;
    // The date and time are preset only when the row's date parses; otherwise the picker keeps
    // what it showed last.
    const QDate date = ReadShortDate(cell(grid, 1, row));
    if (date.isValid()) {
        picker->MonthCalendar1->setSelectedDate(date);
        picker->DateTimePicker1->setText(cell(grid, 2, row));
    }
    desktop::centreOnMainForm(picker);
    // The dialog result is not used; the picker's values are written back in either case.
    showModal(picker);
    finishEditing(grid);
    // Whichever button closed it.
    setCell(grid, 1, row, seams::formatShortDate(picker->MonthCalendar1->selectedDate()));
    // The time text is copied over exactly as it stands in the picker.
    setCell(grid, 2, row, picker->DateTimePicker1->text());
}

bool TDerogationForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events from either grid, its viewport or an open cell editor are mapped to that grid;
    // anything else passes straight through.
    auto* widget = qobject_cast<QWidget*>(watched);
    QTableWidget* grid = nullptr;
    if (widget && (widget == StringGrid1 || StringGrid1->isAncestorOf(widget)))
        grid = StringGrid1;
    else if (widget && (widget == StringGrid2 || StringGrid2->isAncestorOf(widget)))
        grid = StringGrid2;
    if (!grid)
        return QDialog::eventFilter(watched, event);
    // Only real releases count; the releases auto-repeat sends while a key is held are skipped.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        if (grid == StringGrid1)
            StringGrid1KeyUp();
        else
            StringGrid2KeyUp();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched != grid) {
        // After the view has seen the double click too (it then starts no
        // delayed cell editing), outside the mouse event.
        const auto handler = grid == StringGrid1 ? &TDerogationForm::StringGrid1DblClick
                                                 : &TDerogationForm::StringGrid2DblClick;
        QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
    }
    // No event is swallowed: the grid still handles every key and click itself.
    return QDialog::eventFilter(watched, event);
}
