/*
 * Passes each request of the message seam on to one of the scheduler's own dialog classes, or, for
 * info and error, to a platform message box built here. Those two boxes run modal, their text goes
 * through DisplayLines and their parent is CurrentParentWindow, so they stand over whichever
 * window the scheduler is attached to at that moment.
 */
#include "DialogSeam.h"

#include "application.h"
#include "desktop.h"
#include "InputBox.h"
#include "MessageBox.h"
#include "RunState.h"
#include "YesNoDialog.h"

#include <QMessageBox>

bool DialogSeam::yesNo(const QString& caption, const QString& message, int seconds,
                       int defaultButton, const QString& noCaption, const QString& yesCaption)
{
    return TYesNoDialog::ask(caption, message, seconds, defaultButton, noCaption, yesCaption);
}

void DialogSeam::message(const QString& caption, const QString& message, int seconds)
{
    TMsgBoxDialog::showMessage(caption, message, seconds);
}

QString DialogSeam::input(const QString& caption, const QString& prompt,
                          const QString& defaultText, int maxLength)
{
    return TInputForm::ask(caption, prompt, defaultText, maxLength);
}

namespace {

void showPlatformBox(QMessageBox::Icon icon, const QString& caption, const QString& message)
{
    QMessageBox box(icon, caption, DisplayLines(message), QMessageBox::Ok);
    desktop::setTransientParent(&box, CurrentParentWindow);
    box.exec();
}

} // namespace

void DialogSeam::info(const QString& message)
{
    // info takes no caption, so the application's title serves as one.
    showPlatformBox(QMessageBox::Information, desktop::application().title(), message);
}

// The platform's own box: no countdown, so no bar under its button.
void DialogSeam::error(const QString& caption, const QString& message)
{
    showPlatformBox(QMessageBox::Critical, caption, message);
}
