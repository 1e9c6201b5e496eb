#pragma once
// The main window of run mode 0: the open project's schedule days and their
// tasks, and the menus of the scheduler.

#include "Configuration.h"
#include "MainWindowLinks.h"
#include "OpenProject.h"
#include "ProgramList.h"
#include "ProjectTables.h"
#include "TaskLists.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QStatusBar;
class QTableView;
class QTimer;
class QToolButton;
class TMenuToolBar;
class TNoTask;
class TaskGridModel;
class QAbstractItemModel;
namespace dbase {
class DbfDataSet;
class DbfTable;
}

// The first tick of Timer1 still has to open the project.
extern bool StartUpPending;

// The main window of run mode 0 (hidden in mode 1): the open project's
// schedule days, the tasks of the selected day and the menus. The task grid
// shows TaskGridRows; the program lists are rebuilt from ProgramList.
class TTimeSchedulerForm : public QWidget, public TMainWindowLinks {
    Q_OBJECT
public:
    TTimeSchedulerForm();
    ~TTimeSchedulerForm() override;

    TMenuToolBar* MenuToolBar1;
    QToolButton* Projet1;
    QToolButton* Configuration1;
    QToolButton* Rechercher1;
    QMenu* PopupMenu_1;
    QMenu* PopupMenu_2;
    QMenu* PopupMenu_3;
    QAction* Ouvrir1;
    QAction* Fermer1;
    QAction* N2;
    QAction* Quitter1;
    QAction* N6;
    QAction* Apropos1;
    QAction* Calendrier1;
    QAction* Programmes1;
    QAction* Drogation1;
    QAction* Recherchervariable1;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* ComboBoxPrgList;
    QTableView* StringGrid1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[4];
    QTimer* Timer1;
    TNoTask* NoTask1;
    // The same data set as Table1, as the model the tag picker's grid shows.
    QAbstractItemModel* DataSource1;

    void FormCreate();
    // First tick one second after the start, then every three seconds.
    void Timer1Timer();
    virtual void StartUp();
    void FillDayList();
    void ComboBox1Change();
    void ReloadDay() override;
    void ClearTaskGrid();
    void ResetDayEditor();
    void StringGrid1Click();
    void LoadProgramList() override;
    void SetMenuCaptions();
    void Calendrier1Click();
    void Squence1Click();
    void Apropos1Click();
    void Drogation1Click();
    // Picks one tag and shows where the schedule sets it.
    void Recherchervariable1Click();
    // Table1's record filter: the picker's type boxes, FilterIODeviceValue
    // and TagNameMask decide; a record whose fields cannot be read is shown.
    bool Table1FilterRecord(const dbase::DbfTable& table, int record) const;
    void Ouvrir1Click();
    void Quitter1Click();

    // The project routines bound to this window.
    bool SelectProject();
    void OpenProject(const QString& name);
    void OpenPriStbyDir();
    void Fermer1Click();

    void showTaskGrid() override;
    QWidget* mainForm() override { return this; }

    // The status-bar panel texts, and its hint.
    QString panelText(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeStatusBar();
    void FormClose();
    void enterNoProjectState();
    void showProjectParts();
    void setProjectMenuShown(bool shown);
    void selectTaskRow(int row);
    // Shows `day` (an index of the day list) in the task grid and the day editor.
    void loadDay(int day);

    std::unique_ptr<TaskGridModel> m_taskModel;
    bool m_created = false;
};

extern TTimeSchedulerForm* TimeSchedulerForm;


// The project picker's list from Master.dbf.
void FillProjectList();
// Include tables and the tag picker's include list for the open project.
void SetProject(const QString& name);
void FillIncludeCombo();
