#pragma once
// The scheduler's real dialogs behind the message seam: the yes/no question,
// the message box, the input box and the platform's information and error
// boxes.
// The program block installs one for the whole run.

#include "MessageSeam.h"

class DialogSeam final : public MessageSeam {
public:
    bool yesNo(const QString& caption, const QString& message, int seconds, int defaultButton,
               const QString& noCaption, const QString& yesCaption) override;
    void message(const QString& caption, const QString& message, int seconds) override;
    QString input(const QString& caption, const QString& prompt, const QString& defaultText,
                  int maxLength) override;
    void info(const QString& message) override;
    void error(const QString& caption, const QString& message) override;
};
