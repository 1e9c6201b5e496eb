/*
 * Edits the scheduler's program files. LoadProgram reads the program selected in ListBoxPRG into
 * the page its kind chooses: the value grid, the five-column expression grid, or the sequence grid
 * with hidden file names. The save, save-as, new and delete buttons write, create or remove files
 * and refresh the lists. ListBoxPRG rows line up with the main window's liblist1 file names and
 * Liblist2 titles. The globals ProgramModified and CurrentProgramIndex mark unsaved edits and
 * their program, which is saved after a question before leaving it or closing. Showing the window
 * loads nothing at once: its first activation starts Timer1, whose tick loads the selected
 * program.
 */
#include "ProgramEditor.h"

#include "Configuration.h"
#include "DailyLog.h"
#include "DayEditor.h"
#include "DesignedFont.h"
#include "FieldSplit.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "MainWindowLinks.h"
#include "MessageSeam.h"
#include "OpenProject.h"
#include "ProgramList.h"
#include "ProgramPicker.h"
#include "Redundancy.h"
#include "RunState.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"
#include "TagPicker.h"
#include "TaskLists.h"
#include "UnwritableCharacterFilter.h"

#include "FocusMark.h"
#include "GridLeaveKeys.h"
#include "StringGrid.h"
#include "StringGridInplaceEdit.h"

#include "DbfDataSet.h"

#include <application.h>
#include <desktop.h>
#include <winfs.h>

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

// Operand kind texts, filled in FormCreate; column 1 of the expression grid picks from them.
QStringList OperandKindList;
// Operator pick list for column 3; its empty first entry lets a row have no operator.
QStringList OperatorList;
// Set by key releases in the value and sequence grids, by value-grid double clicks and by
// NewButton on an existing file. saveStepBeforeLeaving and FormClose check it.
bool ProgramModified = false;
// ListBoxPRG row of the program the grids hold; saveStepBeforeLeaving reselects it so edits are
// saved under their own program.
int CurrentProgramIndex = 0;

TPRGForm* PRGForm = nullptr;

namespace {

constexpr int RowHeight = 18;

// Cell editors of the value and sequence grids drop typed or pasted TAB, CR
// and LF (they would split a program row) and report their released keys to
// the window, as the grid's own keys do.
class CellDelegate : public FocusMarkDelegate {
public:
    // keyWatcher gets the editors' events; parent owns the delegate.
    CellDelegate(QObject* keyWatcher, QObject* parent) : FocusMarkDelegate(parent), m_keyWatcher(keyWatcher) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            DropUnwritableCharacters(edit);
        // A null editor is passed through without a filter.
        if (editor)
            editor->installEventFilter(m_keyWatcher);
        return editor;
    }

private:
    QObject* m_keyWatcher;
};

QTableWidget* makeTwoColumnGrid(QWidget* parent)
{
    // ProgramGridRows rows of two columns; cell and setCell address them from row 1.
    auto* grid = new QTableWidget(ProgramGridRows, 2, parent);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->horizontalHeader()->setHighlightSections(false);
    // Typing or F2 opens a cell's editor. No click does: a delayed editor from
    // the first click of a double click would write the old text over a pick.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Plain Tab leaves the grid instead of moving between its cells.
    LeaveGridByKeys(grid, GridLeaveKeys::Tab);
    return grid;
}

TMainWindowLinks* mainWindow()
{
    return mainWindowLinks(true);
}

QListWidget* pickerList()
{
    // Created on first need. Its ComboBox1 list is one of the lists appendProgram extends.
    if (!PrglistForm)
        desktop::application().createForm(PrglistForm);
    return PrglistForm->ComboBox1;
}

QString selectedTitle(const TPRGForm* form)
{
    const QListWidgetItem* item = form->ListBoxPRG->currentItem();
    return item ? item->text() : QString();
}

QString selectedFileName(const TPRGForm* form)
{
    // QList::value gives an empty name for row -1 or a row past the end of liblist1.
    return mainWindow()->liblist1.value(form->ListBoxPRG->currentRow());
}

void selectTitle(TPRGForm* form, const QString& title)
{
    // ASCII letters match without regard to case. The first match is selected, and no match leaves
    // the selection as it was.
    for (int i = 0; i < form->ListBoxPRG->count(); ++i) {
        if (UpperCaseAscii(form->ListBoxPRG->item(i)->text()) == UpperCaseAscii(title)) {
            form->ListBoxPRG->setCurrentRow(i);
            return;
        }
    }
}

bool sameTextAscii(const QString& a, const QString& b)
{
    return UpperCaseAscii(a) == UpperCaseAscii(b);
}

// The written lines of the grid of the selected kind, kind codes in place of
// their texts.
QStringList programLines(const TPRGForm* form, const QString& title)
{
    ProgramFile program;
    // kind() is the combo index, which is also the index of the page shown.
    program.kind = form->kind();
    program.title = title;
    // Only the three program kinds get rows; any other kind, such as -1 with nothing chosen,
    // writes only its kind and title.
    if (program.kind >= pkVal && program.kind <= pkSeq) {
        // Expression rows have five cells, and value and sequence rows two. All ProgramGridRows
        // rows are collected, empty ones too.
        const int columns = program.kind == pkVarExpr ? 5 : 2;
        for (int r = 1; r <= ProgramGridRows; ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells.append(form->cell(program.kind, c, r));
            if (program.kind == pkVarExpr)
                cells[1] = QString::number(OperandKindCode(cells[1]));
            program.rows.append(cells);
        }
    }
    return ScheduleFiles::programFileLines(program);
}

// The program lists with one new entry at their ends.
void appendProgram(TPRGForm* form, const QString& title, const QString& fileName)
{
    // Each of the four lists gets the new entry at its end, so ListBoxPRG's new row still lines up
    // with its file name in liblist1.
    pickerList()->addItem(title);
    mainWindow()->Liblist2.append(title);
    form->ListBoxPRG->addItem(title);
    mainWindow()->liblist1.append(fileName);
}

// Keys that can move the list's current row; only these run the save step before reloading.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

// The grids are built in the initialiser list on pages that have no parent yet; addWidget later
// puts the pages in PageControl1.
TPRGForm::TPRGForm()
    : Button1(new QPushButton(this))
    , GroupBox1(new QGroupBox(this))
    , SupprimerButton(new QPushButton(this))
    , GroupBox2(new QGroupBox(this))
    , NewButton(new QPushButton(GroupBox1))
    , SaveButton(new QPushButton(GroupBox2))
    , SavesousButton(new QPushButton(GroupBox2))
    , selecttagButton(new QPushButton(GroupBox2))
    , ListBoxPRG(new QListWidget(GroupBox1))
    , Timer1(new QTimer(this))
    , PageControl1(new QStackedWidget(this))
    , TabSheetVal(new QWidget)
    , TabSheetVarExpr(new QWidget)
    , TabSheetSeq(new QWidget)
    , StringGrid1(makeTwoColumnGrid(TabSheetVal))
    , SeqStringGrid(makeTwoColumnGrid(TabSheetSeq))
    , ParamStringgrid(new TImpStringgrid(TabSheetVarExpr))
    , ComboBoxTaskType(new QComboBox(this))
{
    setObjectName(QStringLiteral("PRGForm"));
    setWindowTitle(QStringLiteral("Configuration Programmes"));
    setFixedSize(632, 453);
    setFont(designedFont(8));

    GroupBox1->setGeometry(8, 4, 185, 405);
    NewButton->setGeometry(8, 18, 169, 25);
    ListBoxPRG->setGeometry(8, 50, 169, 347);
    SupprimerButton->setGeometry(8, 418, 100, 25);
    ComboBoxTaskType->setGeometry(201, 8, 220, 22);
    // Lets the combo be narrower than its longest kind text.
    ComboBoxTaskType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    PageControl1->setGeometry(201, 36, 423, 365);
    GroupBox2->setGeometry(201, 404, 340, 44);
    SaveButton->setGeometry(8, 12, 100, 25);
    SavesousButton->setGeometry(116, 12, 100, 25);
    selecttagButton->setGeometry(224, 12, 108, 25);
    Button1->setGeometry(549, 418, 75, 25);
    // Enter belongs to the grids' cell editors, never to a button.
    for (QPushButton* button : {Button1, SupprimerButton, NewButton, SaveButton, SavesousButton, selecttagButton})
        button->setAutoDefault(false);
    // Kept hidden until a program is shown; FormShow and LoadProgram set their visibility from
    // then on.
    SaveButton->hide();
    SavesousButton->hide();
    selecttagButton->hide();

    PageControl1->addWidget(TabSheetVal);
    PageControl1->addWidget(TabSheetVarExpr);
    PageControl1->addWidget(TabSheetSeq);
    // Each grid fills its whole page.
    for (QWidget* grid : {static_cast<QWidget*>(StringGrid1), static_cast<QWidget*>(SeqStringGrid),
                          static_cast<QWidget*>(ParamStringgrid)})
        grid->setGeometry(0, 0, 423, 365);

    StringGrid1->setColumnWidth(0, 284);
    StringGrid1->setColumnWidth(1, 78);
    SeqStringGrid->setColumnWidth(0, 362);
    for (QTableWidget* grid : {StringGrid1, SeqStringGrid}) {
        // The form watches the editors' key releases, and the grid owns the delegate.
        grid->setItemDelegate(new CellDelegate(this, grid));
        ShowFocusMark(grid);
        // The grid's own key releases go to eventFilter as well.
        grid->installEventFilter(this);
    }
    ShowFocusMark(ListBoxPRG);

    ParamStringgrid->setColCount(5);
    ParamStringgrid->setFixedCols(0);
    ParamStringgrid->setRowCount(ParamGridDesignedRows);
    ParamStringgrid->setMaxRowCount(ProgramGridRows + 1);
    ParamStringgrid->setDefaultRowHeight(RowHeight);
    const int widths[5] = {237, 94, 163, 40, 150};
    for (int c = 0; c < 5; ++c)
        ParamStringgrid->setColumnWidth(c, widths[c]);
    // The editor is always shown, and Tab moves between cells.
    ParamStringgrid->setOptions(goRangeSelect | goEditing | goTabs | goAlwaysShowEditor);
    // Because Tab stays inside this grid, Ctrl+Tab is what leaves it.
    LeaveGridByKeys(ParamStringgrid, GridLeaveKeys::CtrlTab);
    ParamStringgrid->SortOptions().setSortStyle(ssExtended);
    ParamStringgrid->SortOptions().setSortCaseSensitive(false);
    ParamStringgrid->SortOptions().setSortDirection(sdAscending);
    ParamStringgrid->setProportionalScrollBars(true);
    DropUnwritableCharacters(ParamStringgrid->InplaceEditor());
    // This grid reports double clicks and key releases through its own callbacks, not Qt signals.
    ParamStringgrid->OnDblClick = [this](QObject*) { ParamStringgridDblClick(); };
    ParamStringgrid->OnKeyUp = [this](QObject*, int& key, Qt::KeyboardModifiers) { ParamStringgridKeyUp(key); };

    ComboBoxTaskType->setEditable(false);
    // Tab follows the screen: the program column, the program shown, then
    // the row of buttons under both.
    const QList<QWidget*> tabOrder = {NewButton,       ListBoxPRG,      ComboBoxTaskType, StringGrid1,
                                      ParamStringgrid, SeqStringGrid,   SupprimerButton,  SaveButton,
                                      SavesousButton,  selecttagButton, Button1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Repeats every 900 ms until stopped, but Timer1Timer stops it on its first tick, so each
    // start gives one load.
    Timer1->setInterval(900);
    Timer1->setSingleShot(false);
    // Key releases in the list go to ListBoxPRGKeyUp through eventFilter.
    ListBoxPRG->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TPRGForm::Button1Click);
    connect(SupprimerButton, &QPushButton::clicked, this, &TPRGForm::SupprimerButtonClick);
    connect(NewButton, &QPushButton::clicked, this, &TPRGForm::NewButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TPRGForm::SaveButtonClick);
    connect(SavesousButton, &QPushButton::clicked, this, &TPRGForm::SavesousButtonClick);
    connect(selecttagButton, &QPushButton::clicked, this, &TPRGForm::selecttagButtonClick);
    connect(ListBoxPRG, &QListWidget::clicked, this, &TPRGForm::ListBoxPRGClick);
    connect(Timer1, &QTimer::timeout, this, &TPRGForm::Timer1Timer);
    // activated fires only on a user choice, so LoadProgram's setCurrentIndex does not reach
    // ComboBoxTaskTypeChange.
    connect(ComboBoxTaskType, &QComboBox::activated, this, &TPRGForm::ComboBoxTaskTypeChange);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TPRGForm::StringGrid1DblClick);
    connect(SeqStringGrid, &QTableWidget::cellDoubleClicked, this, &TPRGForm::SeqStringGridDblClick);
    FormCreate();
}

void TPRGForm::FormCreate()
{
    // In run mode 1 the parent window is taken from this form when it is created and becomes the
    // parent showModal uses.
    if (RunMode == 1) {
        InitialParentWindow = desktop::parentWindow(this);
        CurrentParentWindow = InitialParentWindow;
    }
    setWindowTitle(FRM_PRG_TITEL);
    GroupBox1->setTitle(FRM_PRG_CAPTION1);
    Button1->setText(FRM_BTN_CLOSE);
    NewButton->setText(FRM_PRG_BTN_NEW);
    SupprimerButton->setText(FRM_PRG_BTN_DELETE);
    SaveButton->setText(FRM_PRG_BTN_SAVE);
    SavesousButton->setText(FRM_PRG_BTN_SAVEAS);
    selecttagButton->setText(FRM_PRG_BTN_SELECT);

    StringGrid1->setHorizontalHeaderLabels({FRM_PRG_GRID1, FRM_PRG_GRID2});
    // The tag, "or" and value texts joined with single spaces; columns 2 and 4 share this heading.
    const QString operand = PRMGRIDTAG + u' ' + PRMGRID_OR + u' ' + PRMGRIDVALUE;
    const QString titles[5] = {PRMGRIDTAG, PRMGRIDTYPE, operand, QStringLiteral("+  -  / *"), operand};
    for (int c = 0; c < 5; ++c)
        ParamStringgrid->Columns()[c]->Title().setCaption(titles[c]);

    ComboBoxTaskType->clear();
    ComboBoxTaskType->addItems({CBTASK1, CBTASK2, CBTASK3});
    // No kind is chosen until a program loads, so kind() returns -1 until then.
    ComboBoxTaskType->setCurrentIndex(-1);

    OperandKindList = {SEQ_SELTYPE1, SEQ_SELTYPE2, SEQ_SELTYPE3};
    OperatorList = {QString(), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    ParamStringgrid->Columns()[1]->setButtonStyle(cbsPicklist);
    ParamStringgrid->Columns()[1]->setPickList(OperandKindList);
    ParamStringgrid->Columns()[3]->setButtonStyle(cbsPicklist);
    ParamStringgrid->Columns()[3]->setPickList(OperatorList);

    // Column 1 keeps each step's file name out of sight; only the title in column 0 is shown.
    SeqStringGrid->setColumnHidden(1, true);
    SeqStringGrid->setHorizontalHeaderLabels({FRM_TASKGRID2, QString()});
}

QString TPRGForm::cell(int kind, int col, int row) const
{
    // Expression cells use ParamStringgrid's own (col, row) addressing; the other grids shift row
    // to their 0-based rows.
    if (kind == pkVarExpr)
        return ParamStringgrid->Cells(col, row);
    // Any kind other than pkSeq and pkVarExpr, -1 included, reads the value grid.
    const QTableWidget* grid = kind == pkSeq ? SeqStringGrid : StringGrid1;
    const QTableWidgetItem* item = grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void TPRGForm::setCell(int kind, int col, int row, const QString& text)
{
    if (kind == pkVarExpr) {
        ParamStringgrid->setCells(col, row, text);
        return;
    }
    QTableWidget* grid = kind == pkSeq ? SeqStringGrid : StringGrid1;
    // Empty text for a missing item creates nothing.
    if (QTableWidgetItem* item = grid->item(row - 1, col))
        item->setText(text);
    else if (!text.isEmpty())
        grid->setItem(row - 1, col, new QTableWidgetItem(text));
}

int TPRGForm::kind() const
{
    return ComboBoxTaskType->currentIndex();
}

void TPRGForm::clearGrids()
{
    // clearContents empties the cells but keeps the header labels.
    StringGrid1->clearContents();
    SeqStringGrid->clearContents();
    for (int r = 1; r <= ProgramGridRows; ++r) {
        // The expression grid is emptied cell by cell over all five columns of every data row.
        for (int c = 0; c < 5; ++c)
            ParamStringgrid->setCells(c, r, QString());
    }
}

void TPRGForm::FormShow()
{
    // Each show starts with nothing marked modified and the first listed row as the edited
    // program.
    ProgramModified = false;
    CurrentProgramIndex = 0;
    for (QWidget* button : {NewButton, SupprimerButton, SaveButton, SavesousButton, selecttagButton})
        button->setVisible(!ReadOnlyMode);
    for (QWidget* input : {static_cast<QWidget*>(ComboBoxTaskType), static_cast<QWidget*>(StringGrid1),
                           static_cast<QWidget*>(ParamStringgrid), static_cast<QWidget*>(SeqStringGrid)})
        input->setEnabled(!ReadOnlyMode);
    // A window above or left of the origin is moved back to 0 on that axis only, e.g. (-20, 50)
    // becomes (0, 50).
    if (x() < 0 || y() < 0)
        move(std::max(x(), 0), std::max(y(), 0));
}

void TPRGForm::FormActivate()
{
    ListBoxPRG->setFocus();
    // The program is loaded by Timer1Timer, 900 ms later, not at once.
    Timer1->start();
}

void TPRGForm::Timer1Timer()
{
    Timer1->stop();
    LoadProgram(this);
}

void TPRGForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    // If the window is not active yet, changeEvent does the load on its first activation.
    m_loadOnActivation = true;
    activateWindow();
    // activateWindow may not take effect at once; the flag then waits for the ActivationChange
    // event.
    if (isActiveWindow()) {
        m_loadOnActivation = false;
        FormActivate();
    }
}

void TPRGForm::changeEvent(QEvent* event)
{
    // Only the first activation after showing loads: later ones come back from
    // the editor's own dialogs, whose changes must stay in the grids.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && m_loadOnActivation) {
        m_loadOnActivation = false;
        FormActivate();
    }
    QDialog::changeEvent(event);
}

bool TPRGForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!keyEvent->isAutoRepeat() && widget) {
            if (widget == ListBoxPRG)
                ListBoxPRGKeyUp(keyEvent->key());
            else if (widget == StringGrid1 || StringGrid1->isAncestorOf(widget))
                StringGrid1KeyUp(keyEvent->key());
            else if (widget == SeqStringGrid || SeqStringGrid->isAncestorOf(widget))
                SeqStringGridKeyUp(keyEvent->key());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPRGForm::done(int result)
{
    // close, Escape and the close button all end in done, so a failed save keeps the window open
    // in every case.
    if (isVisible() && !FormClose())
        return;
    QDialog::done(result);
}

bool TPRGForm::FormClose()
{
    // The flag is cleared before asking. If the user declines, the edits are dropped and closing
    // goes on; only a failed write restores it and keeps the window open.
    if (ProgramModified) {
        ProgramModified = false;
        if (SaveCurrentProgram(this, true) == ProgramSave::Failed) {
            ProgramModified = true;
            return false;
        }
    }
    Timer1->stop();
    m_loadOnActivation = false;
    // When the third start argument is "PrgSelect", the program list file is written on close.
    if (ParamStr(3) == QLatin1String("PrgSelect"))
        WriteProgramListFile();
    return true;
}

void TPRGForm::Button1Click()
{
    close();
}

void TPRGForm::selecttagButtonClick()
{
    // Runs the same pick as a value-grid double click, without its read-only and filter checks and
    // without marking the program modified.
    PickTagsForValueGrid(this, 2);
}

bool TPRGForm::saveStepBeforeLeaving()
{
    if (!ProgramModified)
        return true;
    // The list may already show the new selection; the edited program's row is reselected so
    // SaveProgram writes its file under its own title.
    ListBoxPRG->setCurrentRow(CurrentProgramIndex);
    // A declined save counts as done: the edits are dropped and the move goes ahead.
    if (SaveCurrentProgram(this, true) == ProgramSave::Failed)
        return false;
    ProgramModified = false;
    return true;
}

void TPRGForm::ListBoxPRGClick()
{
    if (!saveStepBeforeLeaving())
        return;
    // The program is reloaded even when the click kept the same row.
    LoadProgram(this);
    CurrentProgramIndex = ListBoxPRG->currentRow();
}

void TPRGForm::ListBoxPRGKeyUp(int key)
{
    // Other keys, such as a letter that jumps through the list, reload without the save step.
    if (isNavigationKey(key) && !saveStepBeforeLeaving())
        return;
    LoadProgram(this);
    CurrentProgramIndex = ListBoxPRG->currentRow();
}

void TPRGForm::ComboBoxTaskTypeChange()
{
    // -1 means no kind is chosen; otherwise the pages follow the kinds' order.
    if (kind() >= 0)
        PageControl1->setCurrentIndex(kind());
}

void TPRGForm::StringGrid1DblClick()
{
    // A double click picks tags only while FilterMaskValue is "0".
    if (ReadOnlyMode || FilterMaskValue != QLatin1String("0"))
        return;
    PickTagsForValueGrid(this, 2);
    // The program is marked modified even when the picker was cancelled.
    ProgramModified = true;
}

void TPRGForm::StringGrid1KeyUp(int key)
{
    // F5 acts as a double click.
    if (key == Qt::Key_F5) {
        StringGrid1DblClick();
        return;
    }
    // Any other released key, navigation keys included, marks the program modified.
    CurrentProgramIndex = ListBoxPRG->currentRow();
    ProgramModified = true;
}

void TPRGForm::ParamStringgridDblClick()
{
    if (ReadOnlyMode)
        return;
    const int row = ParamStringgrid->Row();
    const int col = ParamStringgrid->Col();
    const QString operandKind = ParamStringgrid->Cells(1, row);
    // Operand columns pick a tag only where the row's operand kind allows it: the first kind
    // blocks columns 2 and 4, the third only column 4.
    if (col == 2 && sameTextAscii(operandKind, SEQ_SELTYPE1))
        return;
    if (col == 4 && (sameTextAscii(operandKind, SEQ_SELTYPE1) || sameTextAscii(operandKind, SEQ_SELTYPE3)))
        return;
    // Columns 1 and 3 use their pick lists instead.
    if (col != 0 && col != 2 && col != 4)
        return;
    QString value;
    QString result;
    SelectTag(FRM_SELECT_TAG_TITEL, QString(), value, SchedulerDir, 5, false, result);
    // An empty pick leaves the cell unchanged.
    if (!value.isEmpty())
        ParamStringgrid->setCells(col, row, value);
}

void TPRGForm::ParamStringgridKeyUp(int key)
{
    if (key == Qt::Key_F5)
        ParamStringgridDblClick();
}

void TPRGForm::SeqStringGridDblClick()
{
    if (ReadOnlyMode)
        return;
    QString fileName;
    QString title;
    PickProgram(fileName, title);
    const QString current = selectedTitle(this);
    const QString header = ReadProgramHeader(fileName);
    // Cancelled picks are ignored, as are files whose header starts with "$$" and the edited
    // program's own title.
    if (title.isEmpty() || header.startsWith(QStringLiteral("$$")) || sameTextAscii(title, current))
        return;
    // No current row gives 0 and stops here.
    const int row = SeqStringGrid->currentRow() + 1;
    if (row < 1)
        return;
    // Picking MSG_NONE empties the step's title and file name.
    if (title == MSG_NONE) {
        setCell(pkSeq, 0, row, QString());
        setCell(pkSeq, 1, row, QString());
    } else {
        setCell(pkSeq, 0, row, title);
        setCell(pkSeq, 1, row, fileName);
    }
}

void TPRGForm::SeqStringGridKeyUp(int key)
{
    if (key == Qt::Key_F5) {
        SeqStringGridDblClick();
        return;
    }
    // The program is marked modified even by keys that only move.
    ProgramModified = true;
}

void TPRGForm::hideProgramParts()
{
    for (QWidget* part : {static_cast<QWidget*>(PageControl1), static_cast<QWidget*>(ComboBoxTaskType),
                          static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(SavesousButton),
                          static_cast<QWidget*>(selecttagButton)})
        part->hide();
}

// --- program file operations ---------------------------------------------------

void LoadProgram(TPRGForm* form)
{
    // Everything is hidden and emptied first, so any early return below leaves no program shown.
    form->hideProgramParts();
    form->clearGrids();
    // Back to the designed row count; a larger file grows the grid again below.
    form->ParamStringgrid->setRowCount(ParamGridDesignedRows);
    // Each program is shown from its first row.
    form->StringGrid1->scrollToTop();
    form->SeqStringGrid->scrollToTop();
    form->ParamStringgrid->setTopRow(1);
    const QStringList& files = mainWindow()->liblist1;
    if (files.isEmpty())
        return;
    // With no selection, the first listed program is selected and loaded.
    if (form->ListBoxPRG->currentRow() < 0 && form->ListBoxPRG->count() > 0)
        form->ListBoxPRG->setCurrentRow(0);
    const QString fileName = selectedFileName(form);
    // Only names that isPlainProgramFileName accepts are read.
    if (fileName.isEmpty() || !ScheduleFiles::isPlainProgramFileName(fileName))
        return;
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return;
    const ProgramFile program = ScheduleFiles::parseProgramFile(*lines, form->kind());
    // The file's kind chooses the combo entry, and the page is set below, since setCurrentIndex
    // does not fire activated.
    form->ComboBoxTaskType->setCurrentIndex(program.kind);
    for (qsizetype i = 0; i < program.rows.size(); ++i) {
        const int row = int(i) + 1;
        QStringList cells = program.rows[i];
        if (program.kind == pkVarExpr)
            cells[1] = OperandKindText(cells[1]);
        for (qsizetype c = 0; c < cells.size(); ++c)
            form->setCell(program.kind, int(c), row, cells[c]);
    }
    if (program.kind == pkVarExpr)
        form->ParamStringgrid->setRowCount(std::max<int>(ParamGridDesignedRows, program.rows.size() + 1));
    // A negative kind leaves the page as it was.
    if (program.kind >= 0)
        form->PageControl1->setCurrentIndex(program.kind);
    form->SaveButton->setVisible(!ReadOnlyMode);
    form->SavesousButton->setVisible(!ReadOnlyMode);
    form->PageControl1->show();
    form->ComboBoxTaskType->show();
}

bool SaveProgram(TPRGForm* form)
{
    // With no program listed, nothing is written.
    if (form->ListBoxPRG->count() == 0)
        return false;
    if (form->ListBoxPRG->currentRow() < 0)
        form->ListBoxPRG->setCurrentRow(0);
    const QString fileName = selectedFileName(form);
    if (fileName.isEmpty() || !ScheduleFiles::isPlainProgramFileName(fileName))
        return false;
    const QStringList lines = programLines(form, selectedTitle(form));
    // The result is whether writeProgramFile succeeded; the text is its log prefix.
    return writeProgramFile(fileName, lines, QStringLiteral("Save program "));
}

QString SaveProgramAs(TPRGForm* form, bool* written)
{
    if (written)
        *written = false;
    if (form->ListBoxPRG->count() == 0)
        return QString();
    const QString selected = selectedTitle(form);
    // The proposal replaces the last character with '$', e.g. "Pump1" becomes "Pump$"; a
    // one-character title is offered as is.
    const QString proposal = selected.size() >= 2 ? selected.chopped(1) + u'$' : selected;
    QString title = CleanTypedTitle(ShowInputDialog(MSG_SAVEAS_PRG1, MSG_SAVEAS_PRG2, proposal, 32));
    // A cancelled or blank name returns the selected title with written still false.
    if (title.isEmpty())
        return selected;
    const ProgramFileName name = MakeProgramFileName(title);
    // A title already listed is extended by the suffix MakeProgramFileName gives.
    if (ProgramTitleExists(title))
        title += name.suffix;
    // Checked before writing, since the write creates the file.
    const bool existed = winfs::fileExists(SchedulerDir + name.fileName);
    if (existed
        && !AskYesNo(MSG_SAVEAS_PRG1, MSG_FILEEXIST1 + u' ' + title + u' ' + MSG_FILEEXIST2))
        return selected;
    const QStringList lines = programLines(form, title);
    if (!writeProgramFile(name.fileName, lines, QStringLiteral("Save program as ")))
        return selected;
    if (written)
        *written = true;
    // When a listed file is overwritten, the lists are reloaded instead of gaining an entry, and
    // the old selected title is returned.
    if (existed) {
        mainWindow()->LoadProgramList();
        return selected;
    }
    appendProgram(form, title, name.fileName);
    return title;
}

ProgramSave SaveCurrentProgram(TPRGForm* form, bool ask)
{
    // A hidden page means no program is shown: there is nothing to save, and Dropped is reported.
    if (form->PageControl1->isHidden())
        return ProgramSave::Dropped;
    const QString title = selectedTitle(form);
    if (ask) {
        const QString caption = StripAmpersands(FRM_PRG_BTN_SAVE);
        // A "no" reports Dropped, which the callers treat as done, not failed.
        if (!AskYesNo(caption, caption + QStringLiteral(": ") + title + QStringLiteral(" ?")))
            return ProgramSave::Dropped;
    }
    // A save that wrote nothing keeps the edits on screen.
    if (!SaveProgram(form))
        return ProgramSave::Failed;
    // The lists are rebuilt from disk, and the saved title is selected again by name.
    mainWindow()->LoadProgramList();
    selectTitle(form, title);
    // An asked save happens on leaving or closing, where the caller decides what loads next; a
    // direct save reloads the program itself.
    if (!ask)
        LoadProgram(form);
    return ProgramSave::Written;
}

void TPRGForm::SaveButtonClick()
{
    // Restored unless the save wrote, so a failed save leaves the program marked.
    const bool wasModified = ProgramModified;
    ProgramModified = false;
    if (SaveCurrentProgram(this, false) != ProgramSave::Written)
        ProgramModified = wasModified;
}

void TPRGForm::SavesousButtonClick()
{
    // No program is shown, so there is nothing to save as.
    if (PageControl1->isHidden())
        return;
    bool written = false;
    const QString title = SaveProgramAs(this, &written);
    // A save-as that wrote nothing leaves the edits as they are.
    if (!written || title.isEmpty())
        return;
    ProgramModified = false;
    // The lists are rebuilt and the new title is loaded, so the grids show what was written.
    mainWindow()->LoadProgramList();
    selectTitle(this, title);
    LoadProgram(this);
}

void TPRGForm::NewButtonClick()
{
    // A new program is refused once the picker lists more than 198, so at most 199 can be made
    // here.
    if (pickerList()->count() > 198)
        return;
    QString title = CleanTypedTitle(ShowInputDialog(FRM_PRG_NEWPRG1, FRM_PRG_NEWPRG2, FRM_PRG_NEWPRG3, 32));
    if (title.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Name cannot be empty"));
        return;
    }
    // A one-character title gets '~' appended, e.g. "A" becomes "A~".
    if (title.size() < 2)
        title += u'~';
    const ProgramFileName name = MakeProgramFileName(title);
    if (ProgramTitleExists(title))
        title += name.suffix;
    const bool existed = winfs::fileExists(SchedulerDir + name.fileName);
    if (existed && !AskYesNo(FRM_PRG_NEWPRG1, MSG_FILEEXIST1 + u' ' + title + u' ' + MSG_FILEEXIST2))
        return;
    // The new file holds only its title line.
    if (!writeScheduleFile(name.fileName, {title}))
        return;
    copyToStandby(name.fileName);
    // A new file gets a list entry. An existing one is rewritten with its title, its lists are
    // reloaded and the program is marked modified.
    if (!existed) {
        appendProgram(this, title, name.fileName);
    } else {
        ProgramModified = true;
        mainWindow()->LoadProgramList();
        selectTitle(this, title);
    }
    // The program now selected becomes the one being edited.
    CurrentProgramIndex = ListBoxPRG->currentRow();
}

void TPRGForm::SupprimerButtonClick()
{
    if (ListBoxPRG->count() == 0 || ListBoxPRG->currentRow() < 0)
        return;
    hideProgramParts();
    // Value-grid rows 1..58 are emptied before asking, whatever kind is shown.
    for (int r = 1; r <= 58; ++r) {
        setCell(pkVal, 0, r, QString());
        setCell(pkVal, 1, r, QString());
    }
    const QString fileName = selectedFileName(this);
    // A listed file that is missing on disk ends here with the program hidden.
    if (fileName.isEmpty() || !ScheduleFiles::isPlainProgramFileName(fileName)
        || !winfs::fileExists(SchedulerDir + fileName))
        return;
    const QString title = selectedTitle(this);
    // A "no" reloads the program, showing it again.
    if (!AskYesNo(MSG_DELETE, MSG_DELETE + u' ' + title + QStringLiteral(" ?"))) {
        LoadProgram(this);
        return;
    }
    // A read-only file cannot be deleted, as it cannot be written: it stays,
    // and so do its tasks; the log line and the purge follow all the same.
    if (!winfs::isReadOnlyFile(SchedulerDir + fileName))
        removeScheduleFile(fileName);
    WriteLog(QStringLiteral("Delete program ") + title);
    PurgeDeletedProgram();
    const QString standbyCopy = AddBackslash(StbyDir) + fileName;
    // The standby copy is removed only when both folders are valid and the copy exists and is
    // writable.
    if (PriDirValid && StbyDirValid && winfs::fileExists(standbyCopy) && !winfs::isReadOnlyFile(standbyCopy))
        winfs::removeFile(standbyCopy);
    // The lists are rebuilt without the deleted program.
    mainWindow()->LoadProgramList();
}

bool ProgramTitleExists(const QString& title)
{
    const QStringList& titles = mainWindow()->Liblist2;
    return std::any_of(titles.begin(), titles.end(),
                       [&](const QString& entry) { return SameTextNotEmpty(entry, title); });
}

void PurgeDeletedProgram()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor however the function is left.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    PurgeMissingProgramTasks();
    // The task grid is refreshed only when the main window links exist.
    if (TMainWindowLinks* main = mainWindowLinks())
        main->showTaskGrid();
    if (PrgEditForm)
        PrgEditForm->refresh();
}

// --- tag picking ---------------------------------------------------------------

void PickTagsForValueGrid(TPRGForm* form, int mode)
{
    // The count is reset, so a cancelled picker cannot leave an old count behind.
    SelectedTagCount = 0;
    // With no current row, row is 0 and the tag and value start empty.
    const int row = form->StringGrid1->currentRow() + 1;
    const QString rowTag = row >= 1 ? form->cell(pkVal, 0, row) : QString();
    QString value = row >= 1 ? form->cell(pkVal, 1, row) : QString();
    QString result;
    SelectTag(FRM_SELECT_TAG_TITEL, rowTag, value, SchedulerDir, mode, true, result);
    if (!result.isEmpty()) {
        // Several tags are placed by PutMultipleTags, each with the one shared SelectedTagValue.
        if (SelectedTagCount > 1) {
            PutMultipleTags(form);
        } else {
            // A row that holds a tag keeps it and takes the value entered.
            PutTagInValueGrid(form, row, rowTag.isEmpty() ? SelectedTags[1].Name : rowTag, value);
        }
    }
    // Table1 is closed once picking is over.
    if (TMainWindowLinks* main = mainWindowLinks())
        main->Table1->Close();
}

void PutMultipleTags(TPRGForm* form)
{
    // last is the highest row holding a tag, found past any gaps.
    int last = 0;
    for (int r = 1; r <= ProgramGridRows; ++r) {
        if (!form->cell(pkVal, 0, r).isEmpty())
            last = r;
    }
    // Capped at MaxSelectedTags; SelectedTags is read from index 1.
    const int count = std::min<int>(SelectedTagCount, MaxSelectedTags);
    for (int i = 1; i <= count; ++i)
        PutTagInValueGrid(form, last + i, SelectedTags[i].Name, SelectedTagValue);
}

void PutTagInValueGrid(TPRGForm* form, int row, const QString& tag, const QString& value)
{
    Q_UNUSED(row);
    if (tag.isEmpty())
        return;
    // The last row already holding the tag takes it, e.g. a tag in rows 3 and 9 goes to row 9.
    int target = 0;
    for (int r = 1; r <= ProgramGridRows; ++r) {
        if (sameTextAscii(form->cell(pkVal, 0, r), tag))
            target = r;
    }
    // Without such a row, the first empty row takes the tag.
    for (int r = 1; target == 0 && r <= ProgramGridRows; ++r) {
        if (form->cell(pkVal, 0, r).isEmpty())
            target = r;
    }
    // With no matching row and no empty row, the tag is not placed.
    if (target == 0)
        return;
    form->setCell(pkVal, 0, target, tag);
    form->setCell(pkVal, 1, target, value);
}
