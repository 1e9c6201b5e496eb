/*
 * Implements the day editor dialog and the table model behind its grid. DayEditorModel shows
 * DayEditorRows as three columns and maps view row r to entry r + 1, so entry 0 is never shown;
 * the form calls reload after the rows are refilled and rowChanged after one row is edited. A
 * double click or the add button runs the program picker for the selected row, and the pick can
 * land on another row whose time matches the new time. Save and Save as write through SaveDayTasks
 * and restore DayEditorModified when a write fails. Every close passes through done, which may ask
 * to save and then reloads the grid from the file.
 */
#include "DayEditor.h"

#include "DayReport.h"
#include "DesignedFont.h"
#include "FocusMark.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "MainWindowLinks.h"
#include "OpenProject.h"
#include "PrinterImage.h"
#include "ProgramPicker.h"
#include "RunState.h"
#include "TargetDayPicker.h"
#include "TaskLists.h"

#include <Report.h>
#include <application.h>
#include <printing.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

TPrgEditForm* PrgEditForm = nullptr;
bool DayEditorModified = false;

// Rows 1..1440 of DayEditorRows, one per minute.
class DayEditorModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Entry 0 is unused, so the view has one row fewer than DayEditorRowCount: a count of 1441
        // gives view rows 0..1439 for entries 1..1440.
        return parent.isValid() ? 0 : DayEditorRowCount - 1;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const std::size_t row = std::size_t(index.row()) + 1;
        // Also guards against a row count larger than the vector actually holds; such rows show
        // empty.
        if (role != Qt::DisplayRole || row >= DayEditorRows.size())
            return QVariant();
        const TaskRow& task = DayEditorRows[row];
        // Column 0 is the time, column 1 the title, column 2 the file name.
        return index.column() == 0 ? task.time : index.column() == 1 ? task.title : task.fileName;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the three horizontal captions set by setHeaders exist; there are no vertical
        // captions.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
            return QVariant();
        return headers[section];
    }
    void reload()
    {
        // Nothing is stored in the model itself, so an empty reset makes the view read all of
        // DayEditorRows again.
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row)
    {
        // The row given here is the 1-based entry number; the view row is one less.
        emit dataChanged(index(row - 1, 0), index(row - 1, 2));
    }

    QString headers[3];
};

namespace {

// The day being edited: the main window's selected day-list entry.
QString editedDayName()
{
    return DayListItems.value(SelectedDay);
}

void reloadMainTaskList()
{
    // When no main window links are available, nothing is reloaded.
    if (TMainWindowLinks* main = mainWindowLinks())
        main->ReloadDay();
}

QIcon printerIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawPrinterImage(p);
    return QIcon(pixmap);
}

} // namespace

bool PrinterReady()
{
    QPrinter printer(QPrinter::HighResolution);
    // A printer counts as ready only when it can be selected and its full page has a positive
    // height.
    if (printing::selectCurrentPrinter(printer) && printer.pageLayout().fullRectPoints().height() > 0)
        return true;
    ShowTimedMessage(QStringLiteral("Printer is not correctly installed") + u'\r'
                     + QStringLiteral("or network printer is not available."));
    return false;
}

TPrgEditForm::TPrgEditForm()
    : Annuler(new QPushButton(this))
    , PrgEditStringGrid(new QTableView(this))
    , Label2(new QLabel(this))
    , ButtonSave(new QPushButton(this))
    , ButtonSaveAs(new QPushButton(this))
    , SpeedButton1(new QToolButton(this))
    , AddButton(new QPushButton(this))
    , TimerPreview(new QTimer(this))
    , m_model(std::make_unique<DayEditorModel>())
{
    setObjectName(QStringLiteral("PrgEditForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(456, 431);
    setFont(designedFont(8));

    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 8, 440, 16);

    PrgEditStringGrid->setObjectName(QStringLiteral("PrgEditStringGrid"));
    PrgEditStringGrid->setModel(m_model.get());
    PrgEditStringGrid->setGeometry(8, 28, 440, 358);
    PrgEditStringGrid->verticalHeader()->hide();
    // A minimum of 1 lets the 18-pixel default row height apply even where the style's minimum is
    // larger.
    PrgEditStringGrid->verticalHeader()->setMinimumSectionSize(1);
    PrgEditStringGrid->verticalHeader()->setDefaultSectionSize(18);
    PrgEditStringGrid->horizontalHeader()->setHighlightSections(false);
    PrgEditStringGrid->horizontalHeader()->setFixedHeight(18);
    PrgEditStringGrid->setColumnWidth(0, 64);
    PrgEditStringGrid->setColumnWidth(1, 341);
    PrgEditStringGrid->setColumnWidth(2, 80);
    PrgEditStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PrgEditStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; every change goes through the program picker.
    PrgEditStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons, as in a grid without tab moves.
    PrgEditStringGrid->setTabKeyNavigation(false);
    PrgEditStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PrgEditStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid stays hidden until refresh shows it according to TaskView.dayEditorGridVisible.
    PrgEditStringGrid->hide();
    // The clicked index is ignored; the edit applies to the current row, which the first click of
    // the double click has already selected.
    connect(PrgEditStringGrid, &QTableView::doubleClicked, this, &TPrgEditForm::PrgEditStringGridDblClick);

    const int buttonTop = 396;
    AddButton->setObjectName(QStringLiteral("AddButton"));
    AddButton->setGeometry(8, buttonTop, 124, 25);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonSave->setGeometry(136, buttonTop, 84, 25);
    ButtonSaveAs->setObjectName(QStringLiteral("ButtonSaveAs"));
    ButtonSaveAs->setGeometry(224, buttonTop, 112, 25);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(340, buttonTop, 25, 25);
    SpeedButton1->setIcon(printerIcon());
    SpeedButton1->setAutoRaise(true);
    Annuler->setObjectName(QStringLiteral("Annuler"));
    Annuler->setGeometry(373, buttonTop, 75, 25);
    // Enter runs Annuler wherever the focus is, as Esc does.
    for (QPushButton* button : {AddButton, ButtonSave, ButtonSaveAs})
        button->setAutoDefault(false);
    Annuler->setDefault(true);
    ShowFocusMark(PrgEditStringGrid);
    ShowFocusMark(Annuler);
    // Tab follows the screen: the day's grid, then the buttons under it.
    const QList<QWidget*> tabOrder = {PrgEditStringGrid, AddButton, ButtonSave, ButtonSaveAs, SpeedButton1, Annuler};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The add button runs the same edit as a double click, on the current row.
    connect(AddButton, &QPushButton::clicked, this, &TPrgEditForm::PrgEditStringGridDblClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TPrgEditForm::ButtonSaveClick);
    connect(ButtonSaveAs, &QPushButton::clicked, this, &TPrgEditForm::ButtonSaveAsClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPrgEditForm::SpeedButton1Click);
    connect(Annuler, &QPushButton::clicked, this, &TPrgEditForm::AnnulerClick);

    TimerPreview->setSingleShot(true);
    TimerPreview->setInterval(500);
    connect(TimerPreview, &QTimer::timeout, this, &TPrgEditForm::TimerPreviewTimer);

    FormCreate();
}

TPrgEditForm::~TPrgEditForm() = default;

void TPrgEditForm::FormCreate()
{
    setWindowTitle(FRM_KALVO_TITEL);
    Annuler->setText(FRM_BTN_CLOSE);
    ButtonSave->setText(MENU_PROJECT_3);
    ButtonSaveAs->setText(MENU_PROJECT_4);
    AddButton->setText(FRM_PROGR_SELECT);
}

void TPrgEditForm::FormShow()
{
    // Read-only mode hides every button that writes or changes tasks; the grid stays viewable.
    ButtonSave->setVisible(!ReadOnlyMode);
    ButtonSaveAs->setVisible(!ReadOnlyMode);
    AddButton->setVisible(!ReadOnlyMode);
    desktop::centreOnMainForm(this);
    // Centring over a main window near the screen edge can place the dialog at negative
    // coordinates; this pulls its top-left corner back onto the screen.
    if (x() < 0 || y() < 0)
        move(std::max(0, x()), std::max(0, y()));
}

void TPrgEditForm::showEvent(QShowEvent* event)
{
    FormShow();
    // The keys start in the grid, on the row the window was opened for.
    PrgEditStringGrid->setFocus();
    QDialog::showEvent(event);
}

void TPrgEditForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc goes through Annuler, and so through accept and done, instead of the dialog's plain
        // reject.
        Annuler->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPrgEditForm::done(int result)
{
    // A hidden dialog closes without asking; a visible one stays open when FormClose reports a
    // failed save.
    if (isVisible() && !FormClose())
        return;
    QDialog::done(result);
}

void TPrgEditForm::selectRow(int row)
{
    const QModelIndex index = m_model->index(row - 1, 0);
    PrgEditStringGrid->setCurrentIndex(index);
    PrgEditStringGrid->scrollTo(index);
}

void TPrgEditForm::PrgEditStringGridDblClick()
{
    if (ReadOnlyMode)
        return;
    // The edit is marked as modified before the picker runs, even if nothing ends up changed.
    DayEditorModified = true;
    PrgEditStringGrid->viewport()->update();

    // With no current row, the edit falls on row 1, which is 00:00.
    const int row = std::max(selectedRow(), 1);
    // A copy, because the picked values are compared with it and may be restored from it after the
    // target row changes.
    const TaskRow old = DayEditorRows[row];
    QString fileName = old.fileName;
    QString title = old.title;
    QString time = old.time;
    PickProgramAndTime(fileName, title, time);

    int target = row;
    // A new time moves the pick to the first row with that time and selects it. The original row
    // keeps its program. If no row has that time, the original row is used.
    if (time != old.time) {
        for (int r = 1; r < DayEditorRowCount; ++r) {
            if (DayEditorRows[r].time == time) {
                target = r;
                selectRow(r);
                break;
            }
        }
    }
    TaskRow& task = DayEditorRows[target];
    // MSG_NONE empties the row. An empty title gives the target row the original row's program:
    // for example, moving a task from 08:00 to 08:30 with an empty title copies it to 08:30 and
    // leaves 08:00 unchanged.
    if (title == MSG_NONE) {
        task.title.clear();
        task.fileName.clear();
    } else if (!title.isEmpty()) {
        task.fileName = fileName;
        task.title = title;
    } else {
        task.fileName = old.fileName;
        task.title = old.title;
    }
    m_model->rowChanged(target);
}

void TPrgEditForm::ButtonSaveClick()
{
    if (!ProjectOpen)
        return;
    const bool wasModified = DayEditorModified;
    // The flag is cleared before writing and put back only when SaveDayTasks reports a failure.
    DayEditorModified = false;
    if (SaveDayTasks(SelectedDay) == DayTasksWrite::Failed)
        DayEditorModified = wasModified;
}

void TPrgEditForm::ButtonSaveAsClick()
{
    const bool wasModified = DayEditorModified;
    // Here the flag stays cleared when no name is picked or the picked day is the one being
    // edited, because then nothing is written.
    DayEditorModified = false;
    const QString prompt = MSG_SAVE_AS1 + u' ' + editedDayName() + u' ' + MSG_SAVE_AS2 + QStringLiteral(" :");
    int target = -1;
    QString name;
    PickTargetDay(prompt, target, name);
    if (!name.isEmpty() && target != SelectedDay && SaveDayTasks(target) == DayTasksWrite::Failed)
        DayEditorModified = wasModified;
}

void TPrgEditForm::AnnulerClick()
{
    // accept leads to done and FormClose, which asks about unsaved edits before the window goes.
    reloadMainTaskList();
    accept();
}

bool TPrgEditForm::FormClose()
{
    if (DayEditorModified) {
        const QString caption = StripAmpersands(FRM_PRG_BTN_SAVE);
        // Answering Yes with a failed save keeps the window open; answering No, or a successful
        // save, goes on to discard the edits.
        if (AskYesNo(caption, caption + QStringLiteral(": ") + editedDayName() + QStringLiteral(" ?"))
            && SaveDayTasks(SelectedDay) == DayTasksWrite::Failed)
            return false;
    }
    DayEditorModified = false;
    // Reloading the grid from the file drops anything that was not saved.
    reloadMainTaskList();
    reloadGrid();
    return true;
}

void TPrgEditForm::reloadGrid()
{
    ResetDayEditor();
    LoadDayEditor(SelectedDay);
    refresh();
}

void TPrgEditForm::SpeedButton1Click()
{
    // The printer is checked first, so a missing printer leaves the editor open.
    if (!PrinterReady())
        return;
    reloadMainTaskList();
    // The flag is read before close, because close passes through done and FormClose, which clear
    // it.
    const bool modified = DayEditorModified;
    close();
    if (!modified)
        TimerPreview->start();
}

void TPrgEditForm::TimerPreviewTimer()
{
    TimerPreview->stop();
    PrintMode = 3;
    // The printout title comes from DayListItemIndex, not from SelectedDay.
    const QString title = DayListItems.value(DayListItemIndex);
    // The printout form is created on first use and kept afterwards.
    if (!PrgPrntListForm)
        desktop::application().createForm(PrgPrntListForm);
    TPrgPrntListForm* printout = PrgPrntListForm;
    printout->QuickRep->setReportTitle(title);
    printout->PrintLabel->setCaption(title);
    printout->QuickRep->Preview();
}

void TPrgEditForm::setHeaders(const QString& time, const QString& title, const QString& file)
{
    m_model->headers[0] = time;
    m_model->headers[1] = title;
    m_model->headers[2] = file;
}

void TPrgEditForm::refresh()
{
    m_model->reload();
    PrgEditStringGrid->setVisible(TaskView.dayEditorGridVisible);
    Label2->setText(TaskView.dayEditorLabel2);
}

void TPrgEditForm::showRowAtTop(int row)
{
    // Rows outside 1..DayEditorRowCount − 1 are ignored, and the selection stays as it was.
    if (row < 1 || row >= DayEditorRowCount)
        return;
    const QModelIndex index = m_model->index(row - 1, 0);
    PrgEditStringGrid->setCurrentIndex(index);
    PrgEditStringGrid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int TPrgEditForm::selectedRow() const
{
    const QModelIndex index = PrgEditStringGrid->currentIndex();
    // Rows are 1-based; 0 means no current row.
    return index.isValid() ? index.row() + 1 : 0;
}

int TPrgEditForm::topRow() const
{
    // With no rows, logicalIndexAt gives −1, so the result is 0.
    return PrgEditStringGrid->verticalHeader()->logicalIndexAt(0) + 1;
}
