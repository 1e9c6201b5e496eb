#include "application.h"

#include "DesignedFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include "x11.h"

#include <optional>

namespace desktop {

namespace {

using x11::take;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto reply = take(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, qstrlen(name), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

struct NetWmState {
    xcb_connection_t* c;
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
};

std::optional<NetWmState> netWmState()
{
    xcb_connection_t* c = x11::connection();
    if (!c)
        return std::nullopt;
    return NetWmState{c, atom(c, "_NET_WM_STATE"), atom(c, "_NET_WM_STATE_SKIP_TASKBAR")};
}

QList<xcb_atom_t> stateAtoms(const NetWmState& s, xcb_window_t window)
{
    auto reply = take(
        xcb_get_property_reply(s.c, xcb_get_property(s.c, 0, window, s.state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    QList<xcb_atom_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return atoms;
}

// Only our own top-level windows have a task-bar button; forms embedded in a
// window of another program have none.
bool isOwnTopLevel(QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    QWindow* handle = w->windowHandle();
    return !handle || !handle->parent();
}

// A mapped window asks the window manager (EWMH); an unmapped one carries
// the state itself, which Qt keeps when it maps the window.
void applySkipTaskbar(QWidget* w, bool skip, bool mapped)
{
    const auto s = netWmState();
    if (!s || !isOwnTopLevel(w))
        return;
    const auto window = static_cast<xcb_window_t>(w->winId());
    if (mapped) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = s->state;
        message.data.data32[0] = skip ? 1 : 0;   // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = s->skipTaskbar;
        message.data.data32[3] = 1;              // from a normal application
        xcb_send_event(s->c, 0, x11::rootWindow(s->c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        QList<xcb_atom_t> atoms = stateAtoms(*s, window);
        atoms.removeAll(s->skipTaskbar);
        if (skip)
            atoms.append(s->skipTaskbar);
        xcb_change_property(s->c, XCB_PROP_MODE_REPLACE, window, s->state, XCB_ATOM_ATOM, 32,
                            atoms.size(), atoms.constData());
    }
    xcb_flush(s->c);
}

// Every program on the desktop layer draws the designed faces in their
// Liberation stand-ins.
void substituteDesignedFonts()
{
    fonts::substituteDesignedFonts();
}
Q_COREAPP_STARTUP_FUNCTION(substituteDesignedFonts)

} // namespace

QString Application::title() const
{
    return m_title.isEmpty() ? QCoreApplication::applicationName() : m_title;
}

void Application::setTaskbarButtonVisible(bool visible)
{
    m_taskbarButtonVisible = visible;
    if (qApp)
        qApp->installEventFilter(this);   // installing again only moves it to the front
    for (QWidget* w : QApplication::topLevelWidgets())
        applySkipTaskbar(w, !visible, w->isVisible());
}

void Application::destroyForms()
{
    while (!m_forms.empty()) {
        OwnedForm last = std::move(m_forms.back());
        m_forms.pop_back();
        last.forget();
        last.form.reset();
    }
    m_mainForm = nullptr;
    m_terminated = false;
    m_mainFormClosing = false;
}

QWidget* Application::findForm(const char* className) const
{
    for (const OwnedForm& owned : m_forms) {
        if (qstrcmp(owned.form->metaObject()->className(), className) == 0)
            return owned.form.get();
    }
    return nullptr;
}

void Application::setMainForm(QWidget* form)
{
    if (m_mainForm) {
        m_mainForm->removeEventFilter(this);
        disconnect(m_mainForm, nullptr, this, nullptr);
    }
    m_mainForm = form;
    m_mainFormClosing = false;
    if (!form)
        return;
    form->installEventFilter(this);
    // A dialog also closes by Esc or a button, without a close event.
    if (auto* dialog = qobject_cast<QDialog*>(form))
        connect(dialog, &QDialog::finished, this, &Application::mainFormCloseAsked);
}

// The close handler may run a message loop of its own (a box it shows), in
// which a timer of zero would fire while the form is still shown. A deferred
// deletion waits until the message loop that delivered the close has it back:
// by then the form is hidden, unless it refused.
void Application::mainFormCloseAsked()
{
    m_mainFormClosing = true;
    const int close = ++m_mainFormCloses;
    auto* settled = new QObject(this);
    connect(settled, &QObject::destroyed, this, [this, close] { mainFormCloseSettled(close); });
    settled->deleteLater();
}

void Application::mainFormCloseSettled(int close)
{
    if (close != m_mainFormCloses || !m_mainFormClosing)
        return;
    if (m_mainForm && !m_mainForm->isVisible())
        terminate();
    else
        m_mainFormClosing = false;
}

// exit(), not quit(): in Qt 6 quit() first closes every visible window, and
// a form's close handler would then run for an end nobody asked it for. As
// quit() does, only while a message loop runs: outside one, exit() would end
// the next loop as soon as it starts.
void Application::terminate()
{
    m_terminated = true;
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the show event before it maps the window.
    if (event->type() == QEvent::Show && !m_taskbarButtonVisible && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow())
            applySkipTaskbar(w, true, false);
    }
    if (event->type() == QEvent::Close && watched == m_mainForm)
        mainFormCloseAsked();
    return QObject::eventFilter(watched, event);
}

Application& application()
{
    // Lives for the whole process: it must not be destroyed after the
    // platform at exit.
    static auto* app = new Application;
    return *app;
}

void centreOnMainForm(QWidget* window)
{
    QWidget* main = application().mainForm();
    QRect area;
    if (main && main->isVisible() && main != window)
        area = QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
    else if (QScreen* screen = window->screen())
        area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

bool skipsTaskbar(QWidget* window)
{
    const auto s = netWmState();
    return s && window && stateAtoms(*s, static_cast<xcb_window_t>(window->winId())).contains(s->skipTaskbar);
}

} // namespace desktop
