/*
 * The scheduler's main window: a day list on the left, the chosen day's task list on the right, a
 * bar of popup menus and a status bar with date, time and project panels. Construction only builds
 * the widgets; the real start-up waits for a timer tick, which runs StartUp once, guarded by
 * StartUpPending, to open a project fixed by the command line or chosen in the project picker.
 * Opening a project sets SchedulerDir, shows the project parts, loads the day and program lists
 * and selects today. Each change of day reloads the shared TaskGridRows, which the grid model
 * reads. Other dialogs are created on first use through createdForm and shown modally.
 */
#include "MainWindow.h"

#include "AboutBox.h"
#include "CalendarEditor.h"
#include "DayEditor.h"
#include "DbfDataSet.h"
#include "DesignedFont.h"
#include "DisplayAttachment.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "KeyboardRowMove.h"
#include "LanguageTexts.h"
#include "MenuToolBar.h"
#include "MessageSeam.h"
#include "ModalWindow.h"
#include "OverridesEditor.h"
#include "ProgramEditor.h"
#include "ProgramPicker.h"
#include "ProjectPicker.h"
#include "Redundancy.h"
#include "RunState.h"
#include "ScheduleFolder.h"
#include "TagPicker.h"
#include "TagTable.h"
#include "TagUsageGraph.h"
#include "TargetDayPicker.h"
#include "TaskBarHider.h"

#include <DbfTable.h>
#include <application.h>
#include <clockseam.h>
#include <desktop.h>
#include <localeseam.h>
#include <profile.h>
#include <winfs.h>

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

// FormCreate sets this only after the ini file was read; StartUp clears it on its first run, so
// start-up happens at most once.
bool StartUpPending = false;

TTimeSchedulerForm* TimeSchedulerForm = nullptr;

// The task grid's rows 1.. over TaskGridRows; the header is the grid's own.
class TaskGridModel : public QAbstractTableModel {
public:
    // Row 0 of TaskGridRows is not shown, so the model has one row fewer than TaskGridRowCount and
    // model row 0 is grid row 1.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : TaskGridRowCount - 1;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Three columns: time, title and file name.
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        // Shifted by one to match rowCount: model row 4 reads TaskGridRows[5].
        const std::size_t row = std::size_t(index.row()) + 1;
        // Covers a row count larger than the vector actually holds; such rows show empty.
        if (row >= TaskGridRows.size())
            return QVariant();
        const TaskRow& task = TaskGridRows[row];
        switch (index.column()) {
        case 0: return task.time;
        case 1: return task.title;
        default: return task.fileName;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
            return QVariant();
        return m_headers[section];
    }

    void setHeaders(const QString& a, const QString& b, const QString& c)
    {
        m_headers[0] = a;
        m_headers[1] = b;
        m_headers[2] = c;
        // Only the header row is signalled; the rows are refreshed by reload.
        emit headerDataChanged(Qt::Horizontal, 0, 2);
    }
    // After the rows were rewritten.
    void reload()
    {
        // Nothing changes between the two calls because the rows live outside the model, in
        // TaskGridRows; the reset only makes every view read the row count and the cells again.
        beginResetModel();
        endResetModel();
    }

private:
    QString m_headers[3];
};

namespace {

// Returns the global form, creating it through the application on the first call; later calls
// return that same instance.
template <class Form>
Form* createdForm(Form*& global)
{
    if (!global)
        desktop::application().createForm(global);
    return global;
}

QString kalvoKey(const QString& key, const QString& defaultValue = QString())
{
    // IniFileName is set in FormCreate before StartUp, the only caller, can run.
    return profile::readProfileString(KalvoSection, key, defaultValue, IniFileName);
}

// "Kalvo" as the last folder of a scheduler folder, without regard to case.
// A folder path may be a Linux path: "/" separates folders as "\\" does.
bool isFolderSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString withoutTrailingSeparators(QString path)
{
    // Removes every trailing separator, not just one: "Z:\kalvo\\" becomes "Z:\kalvo".
    while (!path.isEmpty() && isFolderSeparator(path.back()))
        path.chop(1);
    return path;
}

qsizetype lastSeparator(const QString& path)
{
    // The later of the two kinds of separator wins; the result is -1 when the path has neither.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

bool endsWithKalvoFolder(const QString& dir)
{
    const QString path = withoutTrailingSeparators(dir);
    const qsizetype separator = lastSeparator(path);
    // For "c:\data\kalVo\" the trailing separator goes, the last part "kalVo" matches in upper
    // case, so the result is true; a path without any separator, such as "kalvo", gives false.
    return separator >= 0 && UpperCaseAscii(path.mid(separator + 1)) == QStringLiteral("KALVO");
}

void copySchedulerDirToUnits()
{
    // Called right after each assignment of SchedulerDir in this file, so the program picker works
    // on the same folder.
    createdForm(PrglistForm)->schedulerDir = SchedulerDir;
}

// Pointing the file list at a folder makes it the current folder.
void pointFileList(const QString& dir)
{
    QDir::setCurrent(winfs::mapPath(dir));
}

// The tag picker's type boxes; every type while there is no picker.
TagTypesShown shownTagTypes()
{
    TagTypesShown types;
    if (const TSearchTagForm* picker = SearchTagForm) {
        types.digital = picker->CheckBox5->isChecked();
        types.other = picker->CheckBox6->isChecked();
        types.text = picker->CheckBox7->isChecked();
    }
    return types;
}

} // namespace

TTimeSchedulerForm::TTimeSchedulerForm()
    : MenuToolBar1(new TMenuToolBar(this))
    , PopupMenu_1(new QMenu(this))
    , PopupMenu_2(new QMenu(this))
    , PopupMenu_3(new QMenu(this))
    , Label1(new QLabel(QStringLiteral("Jour:"), this))
    , Label2(new QLabel(QStringLiteral("Programme:"), this))
    , ComboBoxPrgList(new QListWidget(this))
    , StringGrid1(new QTableView(this))
    , StatusBar1(new QStatusBar(this))
    , Timer1(new QTimer(this))
    , NoTask1(new TNoTask(this))
    , DataSource1(nullptr)
    , m_taskModel(std::make_unique<TaskGridModel>())
{
    // Table1 also serves as DataSource1, so both names refer to one data set.
    Table1 = new dbase::DbfDataSet(this);
    DataSource1 = Table1;
    setObjectName(QStringLiteral("TimeSchedulerForm"));
    setFont(designedFont(8));
    setWindowTitle(QStringLiteral("Vexora Time Scheduler"));
    // A top-level dialog-style window with a title, a system menu and a close button only, so it
    // has no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    // Grey C0C0C0 background; setAutoFillBackground makes the palette colour actually paint.
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    resize(638, 576);

    Ouvrir1 = PopupMenu_1->addAction(QStringLiteral("&Ouvrir Projet"));
    Fermer1 = PopupMenu_1->addAction(QStringLiteral("&Fermer Projet"));
    Fermer1->setEnabled(false);
    N2 = PopupMenu_1->addSeparator();
    Quitter1 = PopupMenu_1->addAction(QStringLiteral("&Quitter"));
    N6 = PopupMenu_1->addSeparator();
    Apropos1 = PopupMenu_1->addAction(QStringLiteral("A propos"));
    Calendrier1 = PopupMenu_2->addAction(QStringLiteral("&Calendrier"));
    Programmes1 = PopupMenu_2->addAction(QStringLiteral("&Séquences"));
    Drogation1 = PopupMenu_2->addAction(QStringLiteral("&Dérogation"));
    Recherchervariable1 = PopupMenu_3->addAction(QStringLiteral("&Rechercher variable"));
    Ouvrir1->setObjectName(QStringLiteral("Ouvrir1"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    Quitter1->setObjectName(QStringLiteral("Quitter1"));
    Apropos1->setObjectName(QStringLiteral("Apropos1"));
    Calendrier1->setObjectName(QStringLiteral("Calendrier1"));
    Programmes1->setObjectName(QStringLiteral("Programmes1"));
    Drogation1->setObjectName(QStringLiteral("Drogation1"));
    Recherchervariable1->setObjectName(QStringLiteral("Recherchervariable1"));
    // The menus' commands run once the menu has closed.
    auto bind = [this](QAction* item, void (TTimeSchedulerForm::*handler)()) {
        // Queued, so each handler runs from the event loop after the menu has finished handling
        // its own events; several handlers open modal dialogs.
        connect(item, &QAction::triggered, this, handler, Qt::QueuedConnection);
    };
    bind(Ouvrir1, &TTimeSchedulerForm::Ouvrir1Click);
    bind(Fermer1, &TTimeSchedulerForm::Fermer1Click);
    bind(Quitter1, &TTimeSchedulerForm::Quitter1Click);
    bind(Apropos1, &TTimeSchedulerForm::Apropos1Click);
    bind(Calendrier1, &TTimeSchedulerForm::Calendrier1Click);
    bind(Programmes1, &TTimeSchedulerForm::Squence1Click);
    bind(Drogation1, &TTimeSchedulerForm::Drogation1Click);
    bind(Recherchervariable1, &TTimeSchedulerForm::Recherchervariable1Click);

    Projet1 = MenuToolBar1->addMenuButton(QStringLiteral("Projet1"), QStringLiteral("&Project"), PopupMenu_1);
    Configuration1 = MenuToolBar1->addMenuButton(QStringLiteral("Configuration1"),
                                                 QStringLiteral("&Configuration"), PopupMenu_2);
    Rechercher1 = MenuToolBar1->addMenuButton(QStringLiteral("Rechercher1"),
                                              QStringLiteral("&Statistiques"), PopupMenu_3);
    // The buttons follow their captions' width; the bar is as high as a menu bar.
    MenuToolBar1->setGeometry(0, 0, 640, MenuToolBar1->height());

    Label1->setGeometry(21, 27, 166, 16);
    // The labels, day list and task grid stay hidden until a project opens; showProjectParts shows
    // them again.
    Label1->hide();
    Label2->setGeometry(200, 27, 420, 16);
    Label2->hide();
    ComboBoxPrgList->setGeometry(21, 45, 166, 361);
    ComboBoxPrgList->hide();
    // The day shown follows the selected entry however it moves: mouse or keys.
    connect(ComboBoxPrgList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which loads nothing.
        if (row >= 0)
            ComboBox1Change();
    });

    StringGrid1->setModel(m_taskModel.get());
    // Wide enough for the time and title columns, 2 pixels and the vertical scroll bar; the third
    // column lies beyond the visible width, and FormCreate then sets it to 0.
    StringGrid1->setGeometry(200, 45, 64 + 342 + 2 + StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 361);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setColumnWidth(0, 64);
    StringGrid1->setColumnWidth(1, 342);
    StringGrid1->setColumnWidth(2, 80);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of moving from cell to cell.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->hide();
    connect(StringGrid1, &QTableView::clicked, this, &TTimeSchedulerForm::StringGrid1Click);
    // The task list holds no edits: each row the keys move to opens the day editor.
    OnKeyboardRowMove(StringGrid1, [this] { StringGrid1Click(); });
    // Both lists show their selection alike: the one with the focus frames its current item.
    ShowFocusMark(ComboBoxPrgList);
    ShowFocusMark(StringGrid1);

    // Panels 0 and 1, centred, hold date and time; 2 and 3 the project name and path, or the
    // primary and standby folders.
    const int panelWidths[4] = {65, 65, 250, 200};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        // At least the designed width; wider when the text needs it.
        StatusPanels[i]->setMinimumWidth(panelWidths[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        if (i < 2)
            StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    StatusBar1->setSizeGripEnabled(false);

    Table1->setColumns({QStringLiteral("NAME"), QStringLiteral("COMMENT")});
    // The filter's inputs are read once per pass.
    Table1->OnFilterRecords = [](const dbase::DbfTable& table, std::vector<int>& visible) {
        CollectShownTags(table, shownTagTypes(), visible);
    };

    NoTask1->setHideForm(true);
    // The first interval is one second; every tick then restarts the timer with three seconds.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TTimeSchedulerForm::Timer1Timer);

    // FormCreate may stop early when the ini file cannot be read; placeStatusBar runs in either
    // case.
    FormCreate();
    placeStatusBar();
}

TTimeSchedulerForm::~TTimeSchedulerForm() = default;

void TTimeSchedulerForm::placeStatusBar()
{
    // The status bar is not in a layout, so it is placed by hand along the bottom 20 pixels, again
    // on every resize.
    StatusBar1->setGeometry(0, height() - 20, width(), 20);
}

void TTimeSchedulerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStatusBar();
}

void TTimeSchedulerForm::FormCreate()
{
    DayEditorModified = false;
    // Only in RunMode 0 is the parent the window has at creation recorded as both the initial and
    // the current parent; other modes leave both untouched here.
    if (RunMode == 0) {
        InitialParentWindow = desktop::parentWindow(this);
        CurrentParentWindow = InitialParentWindow;
    }
    const QString argument = ParamStr(1);
    // The first argument names the ini file; with none, a default name is used.
    IniFileName = argument.isEmpty() ? QStringLiteral("vexora.ini") : argument;
    // On failure start-up is abandoned after the message: StartUpPending stays false, so the timer
    // never opens a project.
    if (!ReadUserDir(IniFileName)) {
        // With the argument "site.ini" the message ends with " [site.ini]"; without an argument it
        // ends with a full stop.
        ShowTimedMessage(MSG_ERR_VEXORAINI
                         + (argument.isEmpty() ? QStringLiteral(".")
                                               : QStringLiteral(" [") + argument + QStringLiteral("]")));
        return;
    }
    // Each flag is true only for a value above 0; when the key is missing ReadOnly defaults to 0
    // and NiceStr to 1.
    ReadOnlyMode = profile::readProfileInt(KalvoSection, QStringLiteral("ReadOnly"), 0, IniFileName) > 0;
    NiceNames = profile::readProfileInt(KalvoSection, QStringLiteral("NiceStr"), 1, IniFileName) > 0;
    ReadSettings();

    resize(640, 480);
    // A saved position is used only when both coordinates are non-zero: x 0 with y 100 centres the
    // window on the primary screen instead.
    if (WindowX != 0 && WindowY != 0)
        move(WindowX, WindowY);
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setWindowTitle(FRM_KALVO_TITEL);
    Label1->setText(FRM_KALVO_CAPTION1);
    Label2->setText(FRM_KALVO_CAPTION2);
    SetMenuCaptions();

    StartUpPending = true;
    PriDirValid = false;
    StbyDirValid = false;
    TagNameMask.clear();

    // The file-name column is hidden by giving it zero width.
    StringGrid1->setColumnWidth(2, 0);
    ClearTaskGrid();
    m_taskModel->setHeaders(FRM_TASKGRID1, FRM_TASKGRID2, FRM_TASKGRID3);
    StatusPanels[2]->clear();
    StatusPanels[3]->clear();
    StatusBar1->setToolTip(QString());
}

void TTimeSchedulerForm::SetMenuCaptions()
{
    Projet1->setText(MENU_PROJECT_0);
    Ouvrir1->setText(MENU_PROJECT_1);
    Fermer1->setText(MENU_PROJECT_2);
    Quitter1->setText(MENU_PROJECT_6);
    Apropos1->setText(MENU_PROJECT_7);
    Configuration1->setText(MENU_CONFIG_0);
    Calendrier1->setText(MENU_CONFIG_1);
    Programmes1->setText(MENU_CONFIG_2);
    Rechercher1->setText(MENU_STATS_0);
    Drogation1->setText(FRM_OVRRIDECAPTION);
    Recherchervariable1->setText(MENU_STATS_1);
}

QString TTimeSchedulerForm::panelText(int panel) const
{
    return StatusPanels[panel]->text();
}

void TTimeSchedulerForm::Timer1Timer()
{
    // Stopped while the tick runs, so no timeout arrives while StartUp has a modal dialog open.
    Timer1->stop();
    // The timer always runs again, also after an error of the start-up, so
    // that attachment and clock keep working.
    const auto restart = qScopeGuard([this] {
        Timer1->setInterval(3000);
        Timer1->start();
    });
    const QDateTime now = seams::now();
    StatusPanels[0]->setText(seams::formatShortDate(now.date()));
    StatusPanels[1]->setText(seams::formatLongTime(now.time()));
    // The attachment is followed on every tick, before StartUp.
    FollowRuntimeWindow();
    try {
        StartUp();
    } catch (const std::exception& error) {
        ShowMessageDialog(desktop::application().title(), QString::fromLocal8Bit(error.what()), 0);
    }
    if (desktop::findWindowByClass(VxDspClass))
        NoTask1->setHideForm(true);
}

void TTimeSchedulerForm::StartUp()
{
    if (!StartUpPending)
        return;
    StartUpPending = false;
    FixedProjectMode = false;
    StatusPanels[0]->setText(seams::formatShortDate(seams::now().date()));
    StatusPanels[1]->setText(seams::formatLongTime(seams::now().time()));

    bool selected = true;
    // A second argument KALVO_PRI_STBY opens the primary or standby folder named in the ini file,
    // falling back to the project picker when they cannot be read; any other second argument fixes
    // the project, where the ini's ProjectName takes precedence; with no second argument the user
    // picks a project.
    if (ParamCount() >= 2) {
        if (UpperCaseAscii(ParamStr(2)) == QStringLiteral("KALVO_PRI_STBY")) {
            if (ReadPriStby()) {
                FixedProjectMode = true;
                setProjectMenuShown(false);
                OpenPriStbyDir();
                // The name comes from ProjectName, else from the LASTDATABASE entry of the VXEDIT
                // section, else from ProjectPath as default.
                QString name = kalvoKey(QStringLiteral("ProjectName"));
                if (name.isEmpty())
                    name = profile::readProfileString(QStringLiteral("VXEDIT"), QStringLiteral("LASTDATABASE"),
                                                      ProjectPath, IniFileName);
                SetProject(name);
            } else {
                selected = SelectProject();
            }
        } else {
            FixedProjectMode = true;
            setProjectMenuShown(false);
            const QString fixed = kalvoKey(QStringLiteral("ProjectName"));
            OpenProject(fixed.isEmpty() ? ParamStr(2) : fixed);
        }
    } else {
        selected = SelectProject();
    }
    // The day list is filled even when no project was selected; the grid is then hidden again.
    LoadDayList();
    FillDayList();
    if (!selected)
        StringGrid1->hide();
    QGuiApplication::restoreOverrideCursor();
}

void TTimeSchedulerForm::setProjectMenuShown(bool shown)
{
    Ouvrir1->setVisible(shown);
    Fermer1->setVisible(shown);
    // The separator after the two items goes too, so a fixed project leaves no empty gap at the
    // top of the menu.
    N2->setVisible(shown);
}

void TTimeSchedulerForm::showTaskGrid()
{
    m_taskModel->reload();
    Label2->setText(TaskView.label2);
    // The search button's visibility changes only while the grid is hidden; a visible grid leaves
    // the button as it was.
    StringGrid1->setVisible(TaskView.taskGridVisible);
    if (!TaskView.taskGridVisible)
        MenuToolBar1->setButtonVisible(Rechercher1, TaskView.rechercher1Visible);
}

void TTimeSchedulerForm::selectTaskRow(int row)
{
    // Grid row 1 is view row 0.
    StringGrid1->selectRow(row - 1);
}

void TTimeSchedulerForm::FillDayList()
{
    const ScheduleOperation dayLoad;
    TEnregsousForm* target = createdForm(EnregsousForm);
    // Filling the list is no change of day: this routine loads the day itself.
    const QSignalBlocker filling(ComboBoxPrgList);
    ComboBoxPrgList->clear();
    target->ComboBox1->clear();
    // Positions 0 to 6 are Sunday to Saturday, and DayIndexMap gives each list position its day
    // index.
    DayListItems = {DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY, DAY_THURSDAY, DAY_FRIDAY, DAY_SATURDAY};
    DayIndexMap = {0, 1, 2, 3, 4, 5, 6};
    // Named day types 2 to 20 not starting with '#' follow the weekdays, type t as index t + 5, so
    // type 2 becomes 7, right after Saturday's 6. Positions and indices part once a type is
    // skipped: with type 2 skipped, type 3 sits at position 7 with index 8.
    for (int type = 2; type <= 20; ++type) {
        const QString& name = DayTypeNames[type];
        if (!name.isEmpty() && !name.startsWith(u'#')) {
            DayListItems.append(name);
            DayIndexMap.append(type + 5);
        }
    }
    ComboBoxPrgList->addItems(DayListItems);
    target->ComboBox1->addItems(DayListItems);
    // Qt numbers Monday 1 to Sunday 7; modulo 7 turns Sunday into 0, the list's order.
    const int today = seams::now().date().dayOfWeek() % 7;   // Sunday 0
    // The list's signals are blocked, so loadDay below is called explicitly.
    ComboBoxPrgList->setCurrentRow(today);
    target->ComboBox1->setCurrentIndex(today);
    loadDay(today);
}

void TTimeSchedulerForm::ComboBox1Change()
{
    const ScheduleOperation dayLoad;
    loadDay(ComboBoxPrgList->currentRow());
}

void TTimeSchedulerForm::loadDay(int day)
{
    // Both hold a list position, not a DayIndexMap value.
    SelectedDay = day;
    DayListItemIndex = day;
    ClearTaskGrid();
    LoadTaskGrid(day);
    showTaskGrid();
    // Row 1, the first task, is selected whatever was selected before.
    selectTaskRow(1);
    ResetDayEditor();
    LoadDayEditor(day);
    createdForm(PrgEditForm)->refresh();
}

void TTimeSchedulerForm::ReloadDay()
{
    const ScheduleOperation dayLoad;
    SelectedDay = ComboBoxPrgList->currentRow();
    DayListItemIndex = SelectedDay;
    // The list is read again in place: its current row stays where it was.
    const QModelIndex current = StringGrid1->currentIndex();
    ClearTaskGrid();
    LoadTaskGrid(SelectedDay);
    showTaskGrid();
    // Restored by position, not by task: a row added above the old selection moves it to another
    // task.
    if (current.isValid())
        StringGrid1->setCurrentIndex(m_taskModel->index(current.row(), current.column()));
}

void TTimeSchedulerForm::ClearTaskGrid()
{
    ::ClearTaskGrid();
    // The global routine above clears the shared rows; the headers are then set again and the view
    // refreshed.
    m_taskModel->setHeaders(FRM_TASKGRID1, FRM_TASKGRID2, FRM_TASKGRID3);
    m_taskModel->reload();
}

void TTimeSchedulerForm::ResetDayEditor()
{
    ::ResetDayEditor();
    createdForm(PrgEditForm)->setHeaders(FRM_TASKGRID1, FRM_TASKGRID2, FRM_TASKGRID3);
    PrgEditForm->refresh();
}

void TTimeSchedulerForm::StringGrid1Click()
{
    // In read-only mode neither clicks nor key moves open the editor.
    if (ReadOnlyMode)
        return;
    // The current view row plus one gives the TaskGridRows index; with no current cell, row 1 is
    // used.
    const int current = StringGrid1->currentIndex().isValid() ? StringGrid1->currentIndex().row() + 1 : 1;
    const QString time = current < int(TaskGridRows.size()) ? TaskGridRows[current].time : QString();
    TPrgEditForm* editor = createdForm(PrgEditForm);
    const QString caption = FRM_PROG + QStringLiteral(": ") + DayListItems.value(SelectedDay);
    editor->setWindowTitle(caption);
    editor->Label2->setText(caption);
    // An empty time, a row without a task or past the loaded rows, opens the editor at the current
    // minute instead: at 08:30 that is row 8*60+30+1 = 511.
    int row = TimeToRow(time);
    if (time.isEmpty()) {
        const QTime now = seams::now().time();
        row = now.hour() * 60 + now.minute() + 1;
    }
    editor->showRowAtTop(row);
    showModal(editor);
}

void TTimeSchedulerForm::LoadProgramList()
{
    const ScheduleOperation listing;
    // SchedulerDir becomes the current folder before the list is read.
    pointFileList(SchedulerDir);
    TPrglistForm* picker = createdForm(PrglistForm);
    TPRGForm* editor = createdForm(PRGForm);
    picker->ComboBox1->clear();
    editor->ListBoxPRG->clear();
    liblist1.clear();
    Liblist2.clear();
    // The picker's first entry is the "none" choice, so its program entries sit one below their
    // ProgramList index and its row 0 selects "none"; the editor's list has no such entry and its
    // row 0 is the first program.
    picker->ComboBox1->addItem(MSG_NONE);
    ::LoadProgramList();
    QStringList titles;
    titles.reserve(ProgramList.size());
    for (const ProgramListEntry& entry : std::as_const(ProgramList)) {
        titles.append(entry.Title);
        liblist1.append(entry.FileName);
    }
    Liblist2 = titles;
    picker->ComboBox1->addItems(titles);
    editor->ListBoxPRG->addItems(titles);
    if (!ProgramList.isEmpty()) {
        picker->ComboBox1->setCurrentRow(0);
        editor->ListBoxPRG->setCurrentRow(0);
    }
}

void TTimeSchedulerForm::Calendrier1Click()
{
    // Without an open project the command does nothing.
    if (!ProjectOpen)
        return;
    showModal(createdForm(CalenderForm));
    // The day list is rebuilt after the calendar closes and today is selected again, whatever day
    // was shown before.
    LoadDayList();
    FillDayList();
}

void TTimeSchedulerForm::Squence1Click()
{
    if (!ProjectOpen)
        return;
    TPRGForm* editor = createdForm(PRGForm);
    editor->move(x(), y());
    LoadProgramList();
    editor->clearGrids();
    showModal(editor);
}

void TTimeSchedulerForm::Apropos1Click()
{
    // The About box gets copies of the arguments and folders as they are at this moment.
    AboutParams = ParamStr(1) + u' ' + ParamStr(2);
    AboutIniFile = ParamStr(1);
    AboutPriDir = PriDir;
    AboutStbyDir = StbyDir;
    AboutSchedulerDir = SchedulerDir;
    AboutUserDir = UserDir;
    showModal(createdForm(Aboutform));
}

void TTimeSchedulerForm::Drogation1Click()
{
    TDerogationForm* editor = createdForm(DerogationForm);
    editor->LoadOverrideVarList();
    editor->LoadOverrideSeqList();
    showModal(editor);
}

void TTimeSchedulerForm::Recherchervariable1Click()
{
    // The main parts are hidden while the tag search runs and shown again afterwards, whatever
    // their state was before.
    for (QWidget* part : std::initializer_list<QWidget*>{ComboBoxPrgList, StringGrid1, Label1, Label2})
        part->hide();
    SelectedTagCount = 0;
    SelectedTags[1].Name.clear();
    QString value;
    QString result;
    SelectTag(FRM_SELECT_TAG_TITEL, QString(), value, SchedulerDir, 5, false, result);
    // When the picker set no name, the returned value is taken as the tag name.
    if (SelectedTags[1].Name.isEmpty())
        SelectedTags[1].Name = value;
    // The usage graph opens only when the search returned a result.
    if (!result.isEmpty())
        createdForm(GraphForm)->ShowTagUsage(SelectedTags[1].Name, SchedulerDir);
    for (QWidget* part : std::initializer_list<QWidget*>{ComboBoxPrgList, StringGrid1, Label1, Label2})
        part->show();
    Table1->Close();
}

bool TTimeSchedulerForm::Table1FilterRecord(const dbase::DbfTable& table, int record) const
{
    return TagRecordShown(table, record, shownTagTypes());
}

TMainWindowLinks* mainWindowLinks(bool create)
{
    // Without create, null is returned while the main form does not exist yet.
    if (!TimeSchedulerForm && create)
        desktop::application().createForm(TimeSchedulerForm);
    return TimeSchedulerForm;
}

bool OpenVariableTable(TMainWindowLinks* form)
{
    // -1 is passed when there is no tag picker.
    const int item = SearchTagForm ? SearchTagForm->IncludeComboBox->currentIndex() : -1;
    return openTagTable(*form->Table1, item);
}

void TTimeSchedulerForm::Ouvrir1Click()
{
    Table1->Close();
    SelectProject();
}

void TTimeSchedulerForm::Quitter1Click()
{
    // close() leads to closeEvent, which writes the program list when a project is open.
    close();
}

void TTimeSchedulerForm::closeEvent(QCloseEvent* event)
{
    // The list is written before the base handler runs; the close is never refused here.
    FormClose();
    QWidget::closeEvent(event);
}

void TTimeSchedulerForm::FormClose()
{
    if (ProjectOpen)
        WriteProgramListFile();
}

// --- the project routines --------------------------------------------------

void TTimeSchedulerForm::enterNoProjectState()
{
    MenuToolBar1->setButtonVisible(Configuration1, false);
    MenuToolBar1->setButtonVisible(Rechercher1, false);
    Fermer1->setEnabled(false);
    ComboBoxPrgList->hide();
    Label1->hide();
    Label2->hide();
    StringGrid1->hide();
}

void TTimeSchedulerForm::showProjectParts()
{
    ComboBoxPrgList->show();
    StringGrid1->show();
    Label1->show();
    Label2->show();
    MenuToolBar1->setButtonVisible(Configuration1, true);
    MenuToolBar1->setButtonVisible(Rechercher1, true);
    Fermer1->setEnabled(true);
    ProjectOpen = true;
}

bool TTimeSchedulerForm::SelectProject()
{
    // The window is shown and painted before the picker opens.
    if (!isVisible()) {
        show();
        repaint();
    }
    Table1->Close();
    enterNoProjectState();
    ProjectPath.clear();
    StatusPanels[2]->clear();
    StatusPanels[3]->clear();
    StatusBar1->setToolTip(QString());
    ProjectOpen = false;

    TselectprojectForm* picker = createdForm(selectprojectForm);
    // The last project is kept for preselection and as fallback: when the picker is cancelled,
    // chosen stays the last project, which is then opened again; with no last project nothing
    // opens.
    const QString last = picker->ChosenProject;
    FillProjectList();
    if (picker->ListBox1->count() == 0) {
        ShowTimedMessage(MSG_ERR_NOPROJECT);
        return false;
    }
    picker->ListBox1->setCurrentRow(0);
    if (!last.isEmpty()) {
        for (int i = 0; i < picker->ListBox1->count(); ++i) {
            // Names are compared without regard to ASCII case.
            if (UpperCaseAscii(picker->ListBox1->item(i)->text()) == UpperCaseAscii(last)) {
                picker->ListBox1->setCurrentRow(i);
                break;
            }
        }
    }
    picker->setWindowTitle(FRM_SELECTPROJECT_TITEL);
    picker->ChosenProject.clear();
    QString chosen = last;
    if (showModal(picker))
        chosen = picker->ChosenProject;
    if (chosen.isEmpty())
        return false;
    OpenProject(chosen);
    picker->ChosenProject = chosen;
    return true;
}

void FillProjectList()
{
    TselectprojectForm* picker = createdForm(selectprojectForm);
    picker->ListBox1->clear();
    // With no user folder the list stays empty, and SelectProject then reports that there is no
    // project.
    if (UserDir.isEmpty())
        return;
    // An empty optional means Master.dbf could not be read.
    const std::optional<QStringList> names = readProjectNames();
    if (!names) {
        ShowMessageDialog(QStringLiteral("Master.dbf"),
                          MSG_ERR_FILEOPEN + QStringLiteral(": ") + UserDir + u'\\'
                              + QStringLiteral("Master.dbf!"),
                          0);
        return;
    }
    for (const QString& name : *names)
        picker->AddProject(name);
    if (picker->ListBox1->count() > 0)
        picker->ListBox1->setCurrentRow(0);
}

void TTimeSchedulerForm::OpenProject(const QString& name)
{
    // The previous project is dropped first, so each early return below leaves the window in the
    // no-project state.
    ProjectOpen = false;
    ProjectPath.clear();
    enterNoProjectState();
    // The Open and Close items stay hidden in fixed project mode.
    setProjectMenuShown(!FixedProjectMode);

    const dbase::DbfTable table = dbase::DbfTable::open(UserDir, QStringLiteral("Master.dbf"));
    if (!table.isOpen()) {
        ShowTimedMessage(MSG_ERR_FILEOPEN + QStringLiteral(": ") + UserDir + u'\\'
                         + QStringLiteral("Master.dbf!"));
        return;
    }
    const int nameField = table.fieldIndex(QStringLiteral("NAME"));
    const int pathField = table.fieldIndex(QStringLiteral("PATH"));
    // Missing NAME or PATH fields, or no record for the name, end the routine without a message.
    if (nameField < 0 || pathField < 0)
        return;
    int found = -1;
    // The first record whose name matches, ignoring ASCII case, is used.
    for (int record = 0; record < table.recordCount() && found < 0; ++record) {
        if (UpperCaseAscii(table.text(record, nameField)) == UpperCaseAscii(name))
            found = record;
    }
    if (found < 0)
        return;
    // SchedulerDir is the project folder's Kalvo subfolder, ending in a backslash.
    ProjectPath = RemoveBackslash(table.text(found, pathField));
    SchedulerDir = ProjectPath + QStringLiteral("\\Kalvo\\");
    copySchedulerDirToUnits();

    // A missing Kalvo folder is created, but only inside a project folder that exists.
    if (!winfs::dirExists(SchedulerDir)) {
        if (!winfs::dirExists(ProjectPath)) {
            ShowApplicationError(QStringLiteral("I/O error: ") + ProjectPath);
            return;
        }
        pointFileList(ProjectPath);
        if (!winfs::createDir(SchedulerDir)) {
            ShowTimedMessage(MSG_ERR_DIRCREATE + u' ' + SchedulerDir);
            return;
        }
    }
    const ScheduleOperation opening;
    pointFileList(SchedulerDir);
    // ProjectOpen becomes true only here, once the scheduler folder exists.
    showProjectParts();

    SetProject(name);
    StatusPanels[2]->setText(name);
    StatusPanels[3]->setText(ShortenPath(LowerCaseAscii(ProjectPath), 3));
    StatusBar1->setToolTip(name + u'\r' + ProjectPath);

    // Both lists are loaded before FillDayList selects today.
    LoadDayList();
    LoadProgramList();
    FillDayList();
    if (isVisible())
        ComboBoxPrgList->setFocus();
}

void TTimeSchedulerForm::OpenPriStbyDir()
{
    ProjectOpen = false;
    ProjectPath.clear();
    enterNoProjectState();
    setProjectMenuShown(!FixedProjectMode);

    // The primary folder is used when valid, otherwise the standby one.
    SchedulerDir = PriDirValid ? PriDir : StbyDir;
    if (!endsWithKalvoFolder(SchedulerDir)) {
        ShowTimedMessage(QStringLiteral("PRI and STBY path must include \"\\kalvo\"\r"
                                        "e.g.  Z:\\kalvo  or  c:\\vexora\\user\\Scheduler\\kalVo"));
        // A folder without a Kalvo ending closes the main window after the message.
        close();
        return;
    }
    const ScheduleOperation opening;
    // ProjectPath is the folder above the Kalvo folder: "Z:\site\kalvo\" becomes "Z:\site\kalvo"
    // and then "Z:\site"; the loop removes up to two separators still left before the cut, as in
    // "Z:\site\\kalvo".
    QString path = withoutTrailingSeparators(SchedulerDir);
    path = path.left(lastSeparator(path));
    for (int i = 0; i < 2 && !path.isEmpty() && isFolderSeparator(path.back()); ++i)
        path.chop(1);
    ProjectPath = path;
    copySchedulerDirToUnits();
    pointFileList(SchedulerDir);
    showProjectParts();

    // A folder that is not valid is cleared, so the tooltip shows only the valid one, and its
    // panel shows the error text instead.
    if (PriDirValid) {
        StatusPanels[2]->setText(ShortenPath(LowerCaseAscii(PriDir), 3));
    } else {
        PriDir.clear();
        StatusPanels[2]->setText(MSG_ERR_PRI);
    }
    if (StbyDirValid) {
        StatusPanels[3]->setText(ShortenPath(LowerCaseAscii(StbyDir), 3));
    } else {
        StbyDir.clear();
        StatusPanels[3]->setText(MSG_ERR_STBY);
    }
    StatusBar1->setToolTip(PriDir + u'\r' + StbyDir);

    LoadProgramList();
    LoadDayList();
    FillDayList();
}

void TTimeSchedulerForm::Fermer1Click()
{
    // The picker forgets the last project, so the next Open preselects the first entry.
    createdForm(selectprojectForm)->ChosenProject.clear();
    ProjectOpen = false;
    Table1->Close();
    ProjectPath.clear();
    StatusPanels[2]->clear();
    StatusPanels[3]->clear();
    StatusBar1->setToolTip(QString());
    enterNoProjectState();
}

void SetProject(const QString& name)
{
    loadIncludeTables(name);
    FillIncludeCombo();
}

void FillIncludeCombo()
{
    QComboBox* combo = createdForm(SearchTagForm)->IncludeComboBox;
    combo->clear();
    // Include slots 0 to 400 are scanned and only named ones list their alias, so combo positions
    // need not equal slot numbers.
    for (int n = 0; n <= 400; ++n) {
        if (!IncludeNames[n].isEmpty())
            combo->addItem(IncludeAliases[n]);
    }
    // With one include or none the combo is disabled.
    combo->setEnabled(combo->count() > 1);
    combo->setCurrentIndex(0);
}
