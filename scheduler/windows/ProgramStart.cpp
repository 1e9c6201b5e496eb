/*
 * Starts the application from its argument list. StartProgram stores the arguments and rejects a
 * "search" call that lacks exactly two more entries. Otherwise it reads the ini file unless in
 * search mode, and creates the windows of one run mode. Search mode (RunMode 2) makes the graph
 * window main. The "PrgSelect" third argument (RunMode 1) makes the program editor main with the
 * scheduler window hidden. Any other call (RunMode 0) makes the scheduler window main.
 */
#include "ProgramStart.h"

#include "AboutBox.h"
#include "application.h"
#include "CalendarEditor.h"
#include "DateTimePicker.h"
#include "DayEditor.h"
#include "DayPrintPreview.h"
#include "DayReport.h"
#include "desktop.h"
#include "DirectoryPicker.h"
#include "InputBox.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "OverridesEditor.h"
#include "ProgramEditor.h"
#include "ProgramPicker.h"
#include "ProgressWindow.h"
#include "ProjectPicker.h"
#include "Redundancy.h"
#include "RunInformation.h"
#include "RunState.h"
#include "TagPicker.h"
#include "TagUsageGraph.h"
#include "TargetDayPicker.h"

#include <QTimer>

#include <exception>

void CheckIniFile()
{
    // With at least one parameter, ParamStr(1) names the ini file; otherwise vexora.ini is used.
    IniFileName = ParamCount() >= 1 ? ParamStr(1) : QStringLiteral("vexora.ini");
    ReadUserDir(IniFileName);
}

namespace {

bool isSearchMode(const QStringList& arguments)
{
    // Exactly three entries: "search", then the directory and the tag stored by StartProgram.
    return arguments.size() == 3 && arguments.at(0) == QLatin1String("search");
}

void createSearchModeWindows(desktop::Application& app)
{
    app.setTitle(QStringLiteral("Vexora Time Scheduler"));
    app.setMainForm(app.createForm(GraphForm));
    app.createForm(TDGPrevForm);
    app.createForm(PrgEditForm);
    app.createForm(DateTimePickForm);
    app.createForm(DerogationForm);
    app.createForm(Aboutform);
}

void createSchedulerWindows(desktop::Application& app, bool programSelection)
{
    if (programSelection) {
        RunMode = 1;
        app.setMainForm(app.createForm(PRGForm));
        app.createForm(TimeSchedulerForm);
        app.createForm(PrgEditForm);
        app.createForm(TDGPrevForm);
        app.createForm(DerogationForm);
        app.createForm(DateTimePickForm);
        // The scheduler window exists in this mode but stays hidden behind the program editor.
        TimeSchedulerForm->hide();
    } else {
        RunMode = 0;
        app.setMainForm(app.createForm(TimeSchedulerForm));
        app.createForm(PRGForm);
        app.createForm(PrgEditForm);
        app.createForm(TDGPrevForm);
    }
    PriDirValid = false;
    StbyDirValid = false;
    app.createForm(PrgPrntListForm);
    app.createForm(selectprojectForm);
    app.createForm(CalenderForm);
    app.createForm(SearchTagForm);
    app.createForm(PrglistForm);
    app.createForm(EnregsousForm);
    app.createForm(GraphForm);
    app.createForm(GaugeForm);
    app.createForm(InputForm);
    app.createForm(DirselectForm);
    app.createForm(Aboutform);
    app.createForm(InfoDlg);
    // These two are created earlier in program-selection mode, so each is created once in either
    // mode.
    if (!programSelection) {
        app.createForm(DerogationForm);
        app.createForm(DateTimePickForm);
    }
    // The scheduler timer runs in both modes, also while its window is hidden.
    TimeSchedulerForm->Timer1->start();
}

} // namespace

bool StartProgram(const QStringList& arguments)
{
    ProgramArguments = arguments;
    // A "search" call with the wrong count fails before any ini read or window creation.
    if (arguments.value(0) == QLatin1String("search") && arguments.size() != 3)
        return false;
    if (!isSearchMode(arguments))
        CheckIniFile();
    RunMode = 0;
    SearchModeActive = false;

    auto& app = desktop::application();
    if (isSearchMode(arguments)) {
        RunMode = 2;
        SearchModeActive = true;
        SearchModeDir = arguments.at(1);
        SearchModeTag = arguments.at(2);
        createSearchModeWindows(app);
    } else {
        // For example, arguments whose third entry is "PrgSelect" open the program editor as the
        // main window.
        createSchedulerWindows(app, arguments.size() > 2 && arguments.at(2) == QLatin1String("PrgSelect"));
    }
    return true;
}
