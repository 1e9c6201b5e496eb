/*
 * Interprets pagehost script lines. run trims a line, splits it with splitCommand and
 * splitArguments, and dispatches on the lower-cased command to private helpers. These look
 * controls up in the Page by name and drive them through the dispatch layer, synthetic Qt mouse
 * and key events, or Page save and load. A failure prints an error line and never stops the
 * script; only "quit" makes run return false, which ends runAll. The constructor installs handlers
 * so that message boxes, modal forms and print dialogs are answered from m_boxes' queue instead of
 * waiting for a user.
 */
#include "ScriptRunner.h"

#include "ControlName.h"
#include "Dispatch.h"
#include "ModalForm.h"
#include "HostLog.h"
#include "Page.h"
#include "Printer.h"
#include "PropertySheet.h"
#include "Timer.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTextStream>

#include <algorithm>

namespace pagehost {

namespace {

QString oneLine(QString text)
{
    // "\r\n" is replaced first so that a CRLF pair becomes one backslash-n marker rather than two;
    // "a\r\nb" gives a, backslash, n, b.
    return text.replace("\r\n", "\\n").replace('\n', "\\n").replace('\r', "\\n");
}

// Splits "NAME.Member"; empty parts when there is no dot.
std::pair<QString, QString> splitTarget(const QString& target)
{
    const int dot = target.indexOf('.');
    // A dot in the first or last place leaves a part empty, so both parts come back empty:
    // ".Caption" and "Label1." are rejected whole. Only the first dot splits, so "A.B.C" gives A
    // and B.C.
    if (dot <= 0 || dot == target.size() - 1)
        return {};
    return {target.left(dot), target.mid(dot + 1)};
}

// nullopt for text that is no font; error 380 for a size no font takes.
std::optional<crt::FontRef> parseFont(const QString& text)
{
    // "Arial, 9.75, Bold" gives Arial at size 9.75 in bold. A missing or non-numeric size, or any
    // flag other than the four names, makes the whole text no font.
    const QStringList parts = text.split(',');
    if (parts.size() < 2)
        return std::nullopt;
    bool ok = false;
    const double size = parts[1].trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    crt::FontRef f = crt::StdFont::create(parts[0].trimmed());
    f->setSize(size);   // 380 for a size no font takes
    for (int i = 2; i < parts.size(); ++i) {
        const QString flag = parts[i].trimmed();
        if (flag.compare("Bold", Qt::CaseInsensitive) == 0) f->setBold(true);
        else if (flag.compare("Italic", Qt::CaseInsensitive) == 0) f->setItalic(true);
        else if (flag.compare("Underline", Qt::CaseInsensitive) == 0) f->setUnderline(true);
        else if (flag.compare("Strikethrough", Qt::CaseInsensitive) == 0) f->setStrikethrough(true);
        else return std::nullopt;
    }
    return f;
}

QWidget* deepestChildAt(QWidget* w, QPoint& pos)
{
    // Descends while a child covers the point, converting pos into each child's coordinates; pos
    // is a reference so the caller gets the point local to the returned widget.
    while (QWidget* child = w->childAt(pos)) {
        pos = child->mapFrom(w, pos);
        w = child;
    }
    return w;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // Press and double-click report the left button held; the release reports none held, since the
    // button has gone up. The changed button is left on every event.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}

namespace {

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t';
}

}

// Only blanks and tabs separate: "  SET  A.B  x y  " gives "set" and "A.B  x y", keeping the inner
// spacing of the rest.
std::pair<QString, QString> splitCommand(const QString& line)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    qsizetype end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    qsizetype rest = end;
    while (rest < line.size() && isBlank(line[rest]))
        ++rest;
    qsizetype restEnd = line.size();
    while (restEnd > rest && isBlank(line[restEnd - 1]))
        --restEnd;
    return {line.mid(start, end - start).toLower(), line.mid(rest, restEnd - rest)};
}

QStringList splitArguments(const QString& text)
{
    QStringList out;
    QString current;
    bool quoted = false, has = false;
    // Quotes toggle quoting and are dropped. has records that an argument began, so "" yields an
    // empty argument rather than none: a "b c" "" gives a, "b c" and an empty string. An unclosed
    // quote runs to the end.
    for (const QChar c : text) {
        if (c == '"') {
            quoted = !quoted;
            has = true;
        } else if (isBlank(c) && !quoted) {
            if (has)
                out << current;
            current.clear();
            has = false;
        } else {
            current += c;
            has = true;
        }
    }
    if (has)
        out << current;
    return out;
}

namespace {

// The first argument as written: up to the first blank outside quotes, or up
// to the first blank when a quote is left open.
QString writtenArgument(const QString& text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (isBlank(text[i]) && !quoted)
            return text.left(i);
    }
    if (!quoted)
        return text;
    // With a quote left open the scan reached the end, so the text is cut at its first blank,
    // quoted or not: "ab cd with a leading quote gives "ab.
    const auto blank = std::find_if(text.begin(), text.end(), isBlank);
    return text.left(blank - text.begin());
}

}

ScriptRunner::ScriptRunner(Page& page) : m_page(page)
{
    // Each shown message box is logged with its title and prompt flattened to one line; the int
    // argument is not used here.
    m_boxes.onShown([](const crt::MessageBoxRequest& r, int) {
        printLine(QString("msgbox %1 | %2").arg(oneLine(r.title), oneLine(r.prompt)));
    });
    // Print dialogs are accepted without being shown, so printing under a script never waits for a
    // user.
    crt::Printer::setPrintDialogHandler([](QPrinter&) { return true; });
    // A form takes a queued "ok" (its default button) or "cancel" (its cancel
    // button); without that button, or without such an answer, it is closed
    // from its frame.
    crt::setModalHandler([this](QDialog& form) {
        printLine("form " + oneLine(form.windowTitle()));
        QAbstractButton* button = nullptr;
        // The answer is removed from the queue only when it is ok or cancel; any other queued
        // answer is left for a message box.
        const int answer = m_boxes.nextAnswer();
        if (answer == crt::mb::OK || answer == crt::mb::Cancel) {
            m_boxes.takeAnswer();
            button = answer == crt::mb::OK ? crt::defaultButton(form) : crt::cancelButton(form);
        }
        // Rejected is set first, so a close from the frame, or a button that does not accept,
        // hands Rejected back to the control.
        form.setResult(QDialog::Rejected);
        if (button)
            button->click();
        else
            form.close();
        return form.result();
    });
}

void ScriptRunner::runAll(QTextStream& in)
{
    QString line;
    // Reading stops at the first "quit" line or at the end of input.
    while (in.readLineInto(&line)) {
        if (!run(line))
            return;
    }
}

bool ScriptRunner::run(const QString& rawLine)
{
    // A "#" counts as a comment only at the start of the trimmed line; later in a line it is an
    // ordinary character.
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#'))
        return true;
    const std::pair<QString, QString> split = splitCommand(line);
    const QString& command = split.first;
    const QString& rest = split.second;
    const QStringList args = splitArguments(rest);

    // Prints the standard ObjectRequired error under the name itself when no control has it, so
    // callers only test for null.
    auto control = [&](const QString& name) -> HostedControl* {
        HostedControl* h = m_page.find(name);
        if (!h)
            printError(name, crt::err::ObjectRequired, crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return h;
    };
    // Demands an exact count: "hide A B" has two arguments and prints "hide needs 1 arguments:
    // hide A B".
    auto need = [&](int count) {
        if (args.size() == count)
            return true;
        printError("script", 0, QString("%1 needs %2 arguments: %3").arg(command).arg(count).arg(line));
        return false;
    };

    if (command == "quit") {
        return false;
    } else if (command == "new") {
        // A name holds no quote: one there is no quoting.
        const QString written = writtenArgument(rest);
        // The name is checked as written, before splitArguments strips quotes, so a quoted name
        // such as "A B" is refused instead of becoming a control named A B.
        if (written.contains('"'))
            refuseName(written);
        else if (args.size() == 4 || args.size() == 6)
            create(args);
        else
            printError("script", 0, "new needs 4 or 6 arguments: " + line);
    } else if (command == "resize") {
        bool okW = false, okH = false;
        if (need(3)) {
            const double w = args[1].toDouble(&okW), h = args[2].toDouble(&okH);
            // The sizes are checked before the lookup, so a bad size on an unknown control reports
            // the type mismatch.
            if (!okW || !okH)
                printError(args[0], crt::err::TypeMismatch, crt::RuntimeError::standardDescription(crt::err::TypeMismatch));
            else if (HostedControl* hc = control(args[0])) {
                try {
                    hc->control->setSizeTwips(w, h);
                } catch (const crt::RuntimeError& e) {
                    printError(args[0], e.number(), e.description());
                }
            }
        }
    } else if (command == "hide" || command == "show") {
        if (need(1)) {
            if (HostedControl* hc = control(args[0]))
                hc->control->setVisible(command == "show");
        }
    } else if (command == "set") {
        // The target runs to the first space only, and the value is everything after that space,
        // unsplit, so quotes and inner blanks stay in it. A target with no value gives an empty
        // value.
        const QString target = rest.section(' ', 0, 0);
        setProperty(target, rest.mid(target.size() + 1));
    } else if (command == "get") {
        if (need(1))
            getProperty(args[0]);
    } else if (command == "call") {
        if (!args.isEmpty())
            callMethod(args[0], args.mid(1));
        else
            need(1);
    } else if (command == "click" || command == "dblclick") {
        if (need(3))
            click(args, command == "dblclick");
    } else if (command == "key") {
        if (need(2))
            key(args);
    } else if (command == "answer") {
        static const QStringList answers{"ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
        // Case is ignored. Any count of arguments other than one gives -1.
        const int index = args.size() == 1 ? int(answers.indexOf(args[0].toLower())) : -1;
        if (index < 0)
            printError("script", 0, "answer takes yes, no, ok, cancel, abort, retry or ignore: " + line);
        else
            m_boxes.queue(index + 1);
    } else if (command == "enums") {
        if (need(1)) {
            if (HostedControl* hc = control(args[0])) {
                for (const crt::EnumInfo& e : hc->control->dispatchTable().enums()) {
                    QStringList members;
                    for (const crt::EnumMember& m : e.members)
                        members << QString("%1=%2").arg(m.name).arg(m.value);
                    printLine(QString("enum %1.%2 %3").arg(hc->name, e.name, members.join(" | ")));
                }
            }
        }
    } else if (command == "pages") {
        if (need(1)) {
            if (HostedControl* hc = control(args[0])) {
                // The page opens the sheet, and the captions are listed in the order the sheet
                // gives its pages.
                crt::PropertySheet* sheet = m_page.openPropertySheet(*hc);
                QStringList captions;
                for (crt::PropertyPage* p : sheet->pages())
                    captions << p->caption();
                printLine(QString("pages %1: %2").arg(hc->name, captions.join(" | ")));
            }
        }
    } else if (command == "save") {
        // save and load take the whole rest of the line as the path, so a file name may hold
        // blanks and no quoting applies. A nonzero return from save is the error number.
        if (const int error = m_page.save(rest))
            printError(rest, error, crt::RuntimeError::standardDescription(error));
    } else if (command == "load") {
        printLoadErrors(rest, m_page.load(rest));
    } else if (command == "grab") {
        if (need(2)) {
            if (HostedControl* hc = control(args[0])) {
                // The control is rendered to an image, and a failed write is reported under number
                // 75.
                if (!hc->control->grab().save(args[1], "PNG"))
                    printError(args[0], 75, "cannot write " + args[1]);
            }
        }
    } else if (command == "wait") {
        bool ok = false;
        const int ms = args.value(0).toInt(&ok);
        // need(1) is tested last: "wait" alone prints only the milliseconds message, while "wait
        // 10 20" prints the count message and then the milliseconds message.
        if (!ok || ms < 0 || !need(1))
            printError("script", 0, "wait takes milliseconds: " + line);
        else {
            // Timers advance by ms first, then the events this posts are handled.
            crt::Timer::advance(ms);
            QApplication::processEvents();
        }
    } else {
        printError("script", 0, "unknown command: " + line);
    }
    // Every command other than quit ends by handling pending events, so the effects of one line
    // are in place for the next.
    QApplication::processEvents();
    return true;
}

void ScriptRunner::refuseName(const QString& name)
{
    printError("script", crt::err::InvalidPropertyValue,
               QString("not a control name: %1 (a name is not empty and holds no white space, control or "
                       "format character, \".\" or '\"')")
                       .arg(readableText(name, 80)));
}

void ScriptRunner::create(const QStringList& args)
{
    if (!isControlName(args[0])) {
        refuseName(args[0]);
        return;
    }
    QList<double> geometry;
    // The geometry is every argument from the third on: two numbers for the position, or four with
    // the size. One that fails to parse stops creation.
    for (const QString& arg : args.mid(2)) {
        bool ok = false;
        geometry << arg.toDouble(&ok);
        if (!ok) {
            printError(args[0], crt::err::TypeMismatch, crt::RuntimeError::standardDescription(crt::err::TypeMismatch));
            return;
        }
    }
    std::optional<QSizeF> size;
    // With only LEFT and TOP, size stays empty and addControl gets no size.
    if (geometry.size() == 4)
        size = QSizeF(geometry[2], geometry[3]);
    try {
        m_page.addControl(args[0], args[1], QPointF(geometry[0], geometry[1]), size);
    } catch (const crt::RuntimeError& e) {
        printError(args[0], e.number(), e.description());
    }
}

void ScriptRunner::setProperty(const QString& target, const QString& value)
{
    const auto [name, property] = splitTarget(target);
    if (name.isEmpty()) {
        printError("script", 0, "set needs NAME.Prop VALUE");
        return;
    }
    HostedControl* hc = m_page.find(name);
    if (!hc) {
        printError(name, crt::err::ObjectRequired, crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return;
    }
    // The value starts as the raw string. Only Font and Picture members are converted here; every
    // other type, and a property the table does not know, goes to putProperty as text.
    QVariant v = value;
    const crt::Member* member = hc->control->dispatchTable().find(property);
    try {
        if (member && member->type == crt::VarType::Font) {
            const auto font = parseFont(value);
            if (!font)
                throw crt::RuntimeError(crt::err::TypeMismatch);
            v = QVariant::fromValue(*font);
        } else if (member && member->type == crt::VarType::Picture) {
            // The exact word Nothing, after trimming, gives an empty picture; anything else is
            // loaded as a file path, and a RuntimeError from the load is caught below.
            v = QVariant::fromValue(value.trimmed() == "Nothing" ? crt::PictureRef() : crt::StdPicture::load(value.trimmed()));
        }
    } catch (const crt::RuntimeError& e) {
        printError(target, e.number(), e.description());
        return;
    }
    const crt::DispResult r = crt::putProperty(*hc->control, property, v);
    if (!r.ok())
        printError(hc->name + '.' + property, r.error->number(), r.error->description());
}

void ScriptRunner::getProperty(const QString& target)
{
    const auto [name, property] = splitTarget(target);
    // A target without a usable dot has no name to show, so the whole target becomes the error's
    // subject.
    HostedControl* hc = name.isEmpty() ? nullptr : m_page.find(name);
    if (!hc) {
        printError(name.isEmpty() ? target : name, crt::err::ObjectRequired,
                   crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return;
    }
    const crt::DispResult r = crt::getProperty(*hc->control, property);
    if (r.ok())
        printLine(QString("%1.%2 = %3").arg(hc->name, property, crt::displayText(r.value)));
    else
        printError(hc->name + '.' + property, r.error->number(), r.error->description());
}

void ScriptRunner::callMethod(const QString& target, const QStringList& args)
{
    const auto [name, method] = splitTarget(target);
    HostedControl* hc = name.isEmpty() ? nullptr : m_page.find(name);
    if (!hc) {
        printError(name.isEmpty() ? target : name, crt::err::ObjectRequired,
                   crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return;
    }
    QVariantList values;
    // Arguments are passed as strings, and any conversion to parameter types is left to
    // invokeMethod.
    for (const QString& a : args)
        values << a;
    const crt::DispResult r = crt::invokeMethod(*hc->control, method, values);
    if (r.ok())
        printLine(QString("%1.%2 = %3").arg(hc->name, method, crt::displayText(r.value)).trimmed());
    else
        printError(hc->name + '.' + method, r.error->number(), r.error->description());
}

void ScriptRunner::click(const QStringList& args, bool twice)
{
    HostedControl* hc = m_page.find(args[0]);
    bool okX = false, okY = false;
    const double x = args[1].toDouble(&okX), y = args[2].toDouble(&okY);
    // An unknown name is reported before bad coordinates, even though both were parsed.
    if (!hc) {
        printError(args[0], crt::err::ObjectRequired, crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return;
    }
    if (!okX || !okY) {
        printError(args[0], crt::err::TypeMismatch, crt::RuntimeError::standardDescription(crt::err::TypeMismatch));
        return;
    }
    // X and Y are twips relative to the control's top-left, converted to pixels.
    QPoint pos(crt::toPixels(x), crt::toPixels(y));
    QWidget* target = deepestChildAt(hc->control, pos);
    // As a real click: the first widget from the point outwards that takes
    // focus by click gets it.
    for (QWidget* w = target; w && w != hc->control->parentWidget(); w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    // Events go to the deepest widget with the point local to it. A double click follows a full
    // click in Qt's order: press, release, double-click, release.
    sendMouse(target, QEvent::MouseButtonPress, pos);
    sendMouse(target, QEvent::MouseButtonRelease, pos);
    if (twice) {
        sendMouse(target, QEvent::MouseButtonDblClick, pos);
        sendMouse(target, QEvent::MouseButtonRelease, pos);
    }
}

void ScriptRunner::key(const QStringList& args)
{
    HostedControl* hc = m_page.find(args[0]);
    if (!hc) {
        printError(args[0], crt::err::ObjectRequired, crt::RuntimeError::standardDescription(crt::err::ObjectRequired));
        return;
    }
    int code = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
    // A single character is its own text, with the key code taken from its upper-case form: "a"
    // sends text a with Qt::Key_A and no modifiers.
    if (args[1].size() == 1) {
        text = args[1];
        code = QKeySequence(args[1].toUpper())[0].key();
    } else {
        const QKeySequence seq = QKeySequence::fromString(args[1]);
        // Names such as Enter, F1 or Ctrl+S go through QKeySequence, and only its first key is
        // used, with that key's modifiers.
        if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) {
            printError(args[0], crt::err::InvalidProcedureCall, "unknown key " + args[1]);
            return;
        }
        code = seq[0].key();
        modifiers = seq[0].keyboardModifiers();
        // Only these four keys get text; others, such as F1, are sent with empty text.
        if (code == Qt::Key_Return || code == Qt::Key_Enter) text = "\r";
        else if (code == Qt::Key_Backspace) text = "\b";
        else if (code == Qt::Key_Escape) text = QString(QChar(27));
        else if (code == Qt::Key_Space) text = " ";
    }
    // The key goes to the control's focus widget, else its first child that takes focus.
    QWidget* target = hc->control->focusWidget();
    if (!target) {
        // findChildren returns all descendants, not only direct children. The first that takes any
        // focus and is visible with the control is chosen.
        for (QWidget* w : hc->control->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(hc->control)) {
                target = w;
                break;
            }
        }
    }
    // Without a focusable descendant the control itself receives the key.
    if (!target)
        target = hc->control;
    // Press then release go synchronously to the same target, with the same code, modifiers and
    // text.
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(target, &release);
}

}
