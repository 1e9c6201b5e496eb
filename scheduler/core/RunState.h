#pragma once
// Run state of the scheduler, shared by every window: set at start, read
// everywhere. Also the timed error box, the busy wait and small formatting
// helpers. Main thread only.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// 0 normal, 1 program selection, 2 search; fixed before any window exists.
extern quint8 RunMode;
extern bool ReadOnlyMode;
// The configuration file's name exactly as passed; empty in search mode.
extern QString IniFileName;
// A native window as a plain number, 0 for none; the desktop layer takes and
// gives it as the platform's window id (WId, the same integer).
using WindowHandle = quintptr;
// The window the run mode's main form is attached to; dialogs take it as parent.
extern WindowHandle CurrentParentWindow;
// The main form's parent window when it was created (normally none).
extern WindowHandle InitialParentWindow;
// The command line without the program's name, as the program block got it.
extern QStringList ProgramArguments;
// Argument index (1-based) of ProgramArguments, empty beyond the last one;
// index 0 is the program file.
QString ParamStr(int index);
int ParamCount();

extern QString SearchModeDir;
extern QString SearchModeTag;
extern bool SearchModeActive;

// Errors and notices: a box titled FRM_KALVO_TITEL that closes itself after 60 s.
void ShowTimedMessage(const QString& text);

// Returns once the given time has passed on the program's clock, running the
// message loop meanwhile (at least once, also for 0 ms).
void Delay(double milliseconds);

// At least two digits: "07", "12", "123".
QString Format2Digits(int value);

// The current local time as "HH:MM:SS".
QString NowTimeText();

// The leading whole number of a text, 0 when there is none; never fails.
// Decimal, or hexadecimal after "$", "x", "X" or "0x"; reading stops at the
// first character that does not fit or at a digit that would overflow.
qint32 StrToIntZero(const QString& text);
