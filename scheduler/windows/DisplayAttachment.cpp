#include "DisplayAttachment.h"

#include "application.h"
#include "desktop.h"
#include "OpenProject.h"
#include "ProgramList.h"
#include "RunState.h"

#include <QWidget>

#include <exception>

void FollowRuntimeWindow()
{
    auto& app = desktop::application();
    // A listed window that does not exist counts as not visible.
    for (const char* dialog : {"TAboutform", "TMsgBoxDialog", "TCalenderForm", "TDateTimePickForm",
                               "TDirselectForm", "TEnregsousForm", "TDerogationForm", "TselectprojectForm",
                               "TSearchTagForm", "TPrglistForm", "TInfoDlg"}) {
        const QWidget* form = app.findForm(dialog);
        if (form && form->isVisible())
            return;
    }
    try {
        QWidget* main = app.mainForm();
        if (!main)
            return;
        const WId current = desktop::parentWindow(main);
        const WId found = desktop::findWindowByClass(VxDspClass);
        if (found == 0 && current != InitialParentWindow) {
            // The SCADA display is gone: back to the desktop, where a box
            // about the write below has a window to stand over, leave a
            // current program list behind, and end. The end closes no form.
            desktop::setParentWindow(main, InitialParentWindow);
            CurrentParentWindow = InitialParentWindow;
            if (ProjectOpen && !ReadOnlyMode)
                WriteProgramListFile();
            app.terminate();
        }
        if (found != desktop::parentWindow(main)) {
            desktop::setParentWindow(main, found);
            CurrentParentWindow = found;
        }
        // A form the user closed stays closed: its close ends the run.
        if (!main->isVisible() && !app.mainFormClosing()) {
            main->show();
            main->raise();
        }
    } catch (const std::exception&) {
        // An attachment that fails is tried again on the next tick.
    }
}
