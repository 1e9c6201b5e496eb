#pragma once
// The script language of pagehost, one command a line (blank lines and lines
// starting with "#" are skipped):
//
//   new NAME PROGID LEFT TOP WIDTH HEIGHT   create, site and show (twips)
//   new NAME PROGID LEFT TOP the same in the designed size of its class;
//                            a NAME keeps the rule of ControlName.h
//   resize NAME WIDTH HEIGHT | hide NAME | show NAME
//   set NAME.Prop VALUE      the rest of the line, read by the property's type:
//                            numbers, True/False, colours as decimal or &HBBGGRR,
//                            fonts as "Name,Size[,Bold][,Italic][,Underline]
//                            [,Strikethrough]", pictures as an image path or
//                            Nothing, strings as they stand
//   get NAME.Prop            prints "NAME.Prop = VALUE"
//   call NAME.Method ARG...  prints "NAME.Method = RESULT" ("double quotes"
//                            keep blanks in an argument)
//   click NAME X Y | dblclick NAME X Y   twips inside the control; the click
//                            focuses the widget under the point, as a real one
//   key NAME KEY             a character, or a key name (Enter, Backspace, F1...),
//                            to the control's focused widget
//   enums NAME               prints "enum NAME.Enum Member=Value | ..." for each
//                            enumeration of the control's type library
//   answer yes|no|ok|cancel|abort|retry|ignore   for the next message box;
//                            a modal form takes a queued ok or cancel instead
//   pages NAME               opens the property sheet; prints "pages NAME: P1 | P2..."
//   save FILE | load FILE | grab NAME FILE.png   load leaves out what it
//                            cannot read: "error FILE 53 line N: ..." each,
//                            and refuses what is no regular file (75)
//   wait MS                  lets MS milliseconds of timer time pass
//   quit
//
// Output (HostLog): "msgbox TITLE | TEXT" for each message box, answered from
// the queue or with its default button; "form TITLE" for each modal form a
// control opens, which presses its default button for a queued "ok", its
// cancel button for a queued "cancel", and is otherwise closed from its
// frame; print dialogs are accepted;
// "help FILE CONTEXT" for each help request (F1 on a page's input);
// "error SUBJECT N DESCRIPTION" for a failing command, where SUBJECT is
// NAME.Prop for property and method calls, NAME for a control-level failure
// (429 for a class that cannot be created, 424 for an unknown control name),
// the file for save and load, and "script" for a line that is no command
// (0) or a name "new" refuses (380). The script always goes on; pagehost
// then ends with status 1.
//
// Arguments are separated by blanks and tabs; other white space belongs to
// the argument.
//
// Timers run in driven mode while a script runs: "wait" advances them, so a
// script's outcome does not depend on the machine's speed.

#include "MessageBox.h"

#include <QString>
#include <QStringList>

#include <utility>

class QTextStream;

namespace pagehost {

class Page;

class ScriptRunner {
public:
    explicit ScriptRunner(Page& page);

    // False once "quit" was read.
    bool run(const QString& line);
    void runAll(QTextStream& in);

private:
    void create(const QStringList& args);
    void refuseName(const QString& name);
    void setProperty(const QString& target, const QString& value);
    void getProperty(const QString& target);
    void callMethod(const QString& target, const QStringList& args);
    void click(const QStringList& args, bool twice);
    void key(const QStringList& args);

    Page& m_page;
    crt::AnsweringMessageBoxes m_boxes;
};

// A script line's command (in lower case) and the rest, split at blanks and
// tabs only: other white space is part of an argument.
std::pair<QString, QString> splitCommand(const QString& line);
QStringList splitArguments(const QString& text);

}
