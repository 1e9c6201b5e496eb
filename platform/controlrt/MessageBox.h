#pragma once
// Message boxes, all through one seam. MsgBox takes the old platform's
// button and icon flags and returns its answer codes. By default a modal
// QMessageBox asks the user; a handler installed with setMessageBoxHandler
// (tests, pagehost) answers instead, so nothing blocks. A box given no
// parent opens over the window it belongs to: the active one, else the one
// window the application shows.
//
// AnsweringMessageBoxes is such a handler: it records every box shown and
// answers from a queue of answers; a box whose turn finds no answer queued
// (or an answer its buttons do not offer) takes its default button.
// It installs itself for its lifetime and puts the previous handler back.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace crt {

namespace mb {
// Buttons
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
// Icons
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
// Default button
constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
// Answers
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

struct MessageBoxRequest {
    QString prompt;
    int buttons = mb::OKOnly;
    QString title;
    QWidget* parent = nullptr;
    QString details;   // a longer text the box shows in a scrolling area on request

    QList<int> answers() const;   // the buttons' answers, in order
    int defaultAnswer() const;
    int icon() const { return buttons & 0x70; }
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// An empty title shows the application's name.
int MsgBox(const QString& prompt, int buttons = mb::OKOnly, const QString& title = QString(),
           QWidget* parent = nullptr);
int MsgBox(MessageBoxRequest request);
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);  // returns the previous one

class AnsweringMessageBoxes {
public:
    AnsweringMessageBoxes();
    ~AnsweringMessageBoxes();
    AnsweringMessageBoxes(const AnsweringMessageBoxes&) = delete;
    AnsweringMessageBoxes& operator=(const AnsweringMessageBoxes&) = delete;

    void queue(int answer) { m_answers.append(answer); }
    // The next queued answer, or 0; takeAnswer removes it (a form took it).
    int nextAnswer() const { return m_answers.isEmpty() ? 0 : m_answers.first(); }
    void takeAnswer() { if (!m_answers.isEmpty()) m_answers.removeFirst(); }
    const QList<MessageBoxRequest>& shown() const { return m_shown; }
    // Called for each box after it was answered (pagehost prints it).
    void onShown(std::function<void(const MessageBoxRequest&, int answer)> f) { m_onShown = std::move(f); }

private:
    int answer(const MessageBoxRequest& request);

    QList<int> m_answers;
    QList<MessageBoxRequest> m_shown;
    std::function<void(const MessageBoxRequest&, int)> m_onShown;
    MessageBoxHandler m_previous;
};

}
