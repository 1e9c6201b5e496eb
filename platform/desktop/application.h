#pragma once
// Stand-in for the component library's application object: the program's
// title, its task-bar button, the forms it owns, its main form and the
// request to end the run.
//
// On X11 every top-level window has its own task-bar button and there is no
// hidden application window to hide. Hiding "the application window" here
// sets _NET_WM_STATE_SKIP_TASKBAR on every top-level window of ours (and on
// those shown later); showing it clears the flag. Windows of other programs
// are never touched.
//
// Forms are owned here, destroyed in reverse order of creation by
// destroyForms() (at the end of the run, and by tests between runs).
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace desktop {

class Application : public QObject {
    Q_OBJECT
public:

    // The program file's name until a title is set.
    QString title() const;
    void setTitle(const QString& title) { m_title = title; }

    bool taskbarButtonVisible() const { return m_taskbarButtonVisible; }
    void setTaskbarButtonVisible(bool visible);

    // Creates a form owned by the application and points global at it until
    // the form is destroyed.
    template <class Form, class... Args>
    Form* createForm(Form*& global, Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        global = form.get();
        m_forms.push_back({std::move(form), [&global] { global = nullptr; }});
        return global;
    }
    void destroyForms();
    // The owned form of that class (its Q_OBJECT class name), nullptr for none.
    QWidget* findForm(const char* className) const;

    // Closing the main form ends the run, once the close has gone through:
    // the form's close handler may open boxes of its own on the way, and may
    // refuse the close.
    QWidget* mainForm() const { return m_mainForm; }
    void setMainForm(QWidget* form);
    // The user asked the main form to close (its close box, a close() call,
    // or a dialog's Esc or buttons) and it has not refused: nothing is to show
    // it again.
    bool mainFormClosing() const { return m_mainFormClosing; }

    // Ends the message loop once the pending messages are done; no form is
    // closed on the way.
    void terminate();
    bool terminated() const { return m_terminated; }

    // Design state of components; off at run time, switched on by tests of
    // design-time checks.
    bool designing() const { return m_designing; }
    void setDesigning(bool designing) { m_designing = designing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mainFormCloseAsked();
    void mainFormCloseSettled(int close);

    struct OwnedForm {
        std::unique_ptr<QWidget> form;
        std::function<void()> forget;
    };

    QString m_title;
    bool m_taskbarButtonVisible = true;
    bool m_terminated = false;
    bool m_designing = false;
    bool m_mainFormClosing = false;
    int m_mainFormCloses = 0;
    QPointer<QWidget> m_mainForm;
    std::vector<OwnedForm> m_forms;
};

// The one application object of the process.
Application& application();

// Centres a window on the main form (on the screen while there is none or it
// is hidden), as forms placed "centred on the main window" are when shown.
void centreOnMainForm(QWidget* window);

// Whether _NET_WM_STATE_SKIP_TASKBAR is set on a window (false without a display).
bool skipsTaskbar(QWidget* window);

} // namespace desktop
