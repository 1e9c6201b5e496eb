/*
 * Sends every MsgBox call through one process-wide handler. The request gets a title and an owner
 * window filled in, then goes to the installed handler or, without one, to a modal QMessageBox.
 * MessageBoxRequest decodes its buttons field into the answers offered and the default one.
 * AnsweringMessageBoxes installs itself as handler for its lifetime, answering from a queue and
 * recording each request. It restores the previous handler when destroyed.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace crt {

namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case mb::OK: return QMessageBox::Ok;
    case mb::Cancel: return QMessageBox::Cancel;
    case mb::Abort: return QMessageBox::Abort;
    case mb::Retry: return QMessageBox::Retry;
    case mb::Ignore: return QMessageBox::Ignore;
    case mb::Yes: return QMessageBox::Yes;
    // Every other value, mb::No included, maps to No.
    default: return QMessageBox::No;
    }
}

int askUser(const MessageBoxRequest& r)
{
    QMessageBox box(r.parent);
    box.setWindowTitle(r.title);
    box.setText(r.prompt);
    box.setDetailedText(r.details);
    switch (r.icon()) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    }
    for (int a : r.answers())
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(r.defaultAnswer()));
    box.exec();
    for (int a : r.answers()) {
        if (box.clickedButton() == box.button(standardButton(a)))
            return a;
    }
    // No offered button matched the clicked one: Cancel when offered, else the default answer.
    return r.answers().contains(mb::Cancel) ? mb::Cancel : r.defaultAnswer();
}

}

QList<int> MessageBoxRequest::answers() const
{
    // The low three bits select the button set; any other value offers OK alone.
    switch (buttons & 0x7) {
    case mb::OKCancel: return {mb::OK, mb::Cancel};
    case mb::AbortRetryIgnore: return {mb::Abort, mb::Retry, mb::Ignore};
    case mb::YesNoCancel: return {mb::Yes, mb::No, mb::Cancel};
    case mb::YesNo: return {mb::Yes, mb::No};
    case mb::RetryCancel: return {mb::Retry, mb::Cancel};
    default: return {mb::OK};
    }
}

int MessageBoxRequest::defaultAnswer() const
{
    const QList<int> a = answers();
    // Bits 8 and 9 give the default's index. An index past the list falls back to the first
    // answer, so YesNo with index 2 answers Yes.
    const int index = (buttons & 0x300) >> 8;
    return a.value(index, a.first());
}

namespace {

// The window a box given no parent belongs to: the modal dialog or the
// window that is active, else the one window the application shows.
QWidget* ownerWindow()
{
    // Without a QApplication there are no windows to own the box.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        // With more than one visible window and none active, no owner is guessed.
        if (only)
            return nullptr;
        only = w;
    }
    return only;
}

}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* parent)
{
    return MsgBox(MessageBoxRequest{prompt, buttons, title, parent, QString()});
}

int MsgBox(MessageBoxRequest r)
{
    if (r.title.isEmpty())
        r.title = QCoreApplication::applicationName();
    if (!r.parent)
        r.parent = ownerWindow();
    // An installed handler replaces the real box entirely.
    return handler() ? handler()(r) : askUser(r);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

AnsweringMessageBoxes::AnsweringMessageBoxes()
{
    // Handlers nest: each instance restores the one it replaced, so instances must be destroyed in
    // reverse order of creation.
    m_previous = setMessageBoxHandler([this](const MessageBoxRequest& r) { return answer(r); });
}

AnsweringMessageBoxes::~AnsweringMessageBoxes()
{
    setMessageBoxHandler(std::move(m_previous));
}

int AnsweringMessageBoxes::answer(const MessageBoxRequest& r)
{
    int a = r.defaultAnswer();
    if (!m_answers.isEmpty()) {
        // Each request uses up one queued answer, even one the box does not offer, in which case
        // the default is returned.
        const int queued = m_answers.takeFirst();
        if (r.answers().contains(queued))
            a = queued;
    }
    m_shown.append(r);
    if (m_onShown)
        m_onShown(r, a);
    return a;
}

}
