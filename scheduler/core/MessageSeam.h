#pragma once
// Every modal box of the scheduler goes through one MessageSeam, so that the
// real dialogs, a test script or a silent stand-in can answer.
//
// The installed seam is not owned here: whoever installs one keeps it alive
// until it puts the previous one back. With none installed, a stand-in writes
// each box to stderr and answers at once as Enter would (the focused button of
// a question; an input box is cancelled). Main thread only.

#include <QString>

class MessageSeam {
public:
    virtual ~MessageSeam() = default;

    // True for the Yes button, Enter or the end of the countdown; false for the
    // second button, Esc or the close box. defaultButton 1 focuses Yes.
    virtual bool yesNo(const QString& caption, const QString& message, int seconds,
                       int defaultButton, const QString& noCaption, const QString& yesCaption) = 0;
    // Returns when closed by OK, the close box or the end of the countdown (0 = none).
    virtual void message(const QString& caption, const QString& message, int seconds) = 0;
    // The edited line when closed with OK, empty otherwise; maxLength 0 = no limit.
    virtual QString input(const QString& caption, const QString& prompt,
                          const QString& defaultText, int maxLength) = 0;
    // The platform's information box with one OK button.
    virtual void info(const QString& message) = 0;
    // The application's default error display: the message under the caption,
    // one OK button, no countdown. Unless a seam has its own, a message box.
    virtual void error(const QString& caption, const QString& message) { this->message(caption, message, 0); }
};

// Installs a seam (nullptr: the stand-in) and returns the one it replaces.
MessageSeam* installMessageSeam(MessageSeam* seam);
MessageSeam& messageSeam();

bool ShowYesNoDialog(const QString& caption, const QString& message, int seconds,
                     int defaultButton, const QString& noCaption, const QString& yesCaption);
void ShowMessageDialog(const QString& caption, const QString& message, int seconds);
QString ShowInputDialog(const QString& caption, const QString& prompt,
                        const QString& defaultText, int maxLength);
// The application's default error display: the message under the application's
// title, one OK button, no countdown.
void ShowApplicationError(const QString& message);

// A message as the boxes show it: CR LF and a lone CR break the line, as they
// do in the platform's message boxes. The message texts themselves keep them.
QString DisplayLines(const QString& message);
