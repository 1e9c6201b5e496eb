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

void DialogSeam::info(const QString& message)
{
    QMessageBox box(QMessageBox::Information, desktop::application().title(), DisplayLines(message),
                    QMessageBox::Ok);
    desktop::setTransientParent(&box, CurrentParentWindow);
    box.exec();
}
