#include "desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include "x11.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace desktop {

namespace x11 {

xcb_connection_t* connection()
{
    auto* native = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : XCB_NONE;
}

} // namespace x11

namespace {

using x11::connection;
using x11::rootWindow;
using x11::take;

bool sameTextAscii(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 && a.size() == b.size();
}

// WM_CLASS holds two NUL-terminated strings: the instance, then the class.
// nullopt when the window carries no WM_CLASS at all.
std::optional<QByteArray> windowClass(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    auto reply = take(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type == XCB_NONE)
        return std::nullopt;
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    const QList<QByteArray> parts = value.split('\0');
    return parts.size() > 1 ? parts.at(1) : QByteArray();
}

// Top-level client windows are the first windows that carry a WM_CLASS on
// each branch below the root: directly under the root without a window
// manager, inside its frame windows with one. Searched from the top of the
// stacking order, as the platform's window look-up does.
WId findClientByClass(xcb_connection_t* c, xcb_window_t parent, const QByteArray& wanted, int depth)
{
    auto tree = take(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(count);
    for (int i = 0; i < count; ++i)
        cookies.push_back(xcb_get_property(c, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256));
    std::vector<xcb_window_t> frames;
    WId found = 0;
    for (int i = count - 1; i >= 0; --i) {
        const auto cls = windowClass(c, cookies[i]);
        if (found)
            continue;   // every reply must still be collected
        if (!cls)
            frames.push_back(children[i]);
        else if (sameTextAscii(*cls, wanted))
            found = children[i];
    }
    if (found || depth == 0)
        return found;
    for (xcb_window_t frame : frames) {
        if (WId inner = findClientByClass(c, frame, wanted, depth - 1))
            return inner;
    }
    return 0;
}

// Foreign QWindows stand for windows of other programs. Our embedded form's
// QWindow becomes a QObject child of its foreign parent, so a foreign window
// is only deleted once nothing is embedded in it any more. The registry is
// never destroyed: QWindows must not outlive the platform at exit.
class ForeignWindows {
public:
    QWindow* get(WId id)
    {
        auto& slot = m_windows[id];
        if (!slot)
            slot = QWindow::fromWinId(id);
        return slot;
    }
    // Drops the windows that are gone and hold nothing of ours.
    void releaseDead()
    {
        for (auto it = m_windows.begin(); it != m_windows.end();) {
            QWindow* w = it->second;
            const bool inUse = w && w->findChild<QWindow*>(QString(), Qt::FindDirectChildrenOnly);
            if (inUse || windowExists(it->first)) {
                ++it;
                continue;
            }
            delete w;
            it = m_windows.erase(it);
        }
    }

private:
    std::map<WId, QPointer<QWindow>> m_windows;
};

ForeignWindows& foreignWindows()
{
    static auto* registry = new ForeignWindows;
    return *registry;
}

} // namespace

bool hasDisplay()
{
    return connection() != nullptr;
}

WId findWindowByClass(const QString& className)
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    // Frames of window managers nest the client at most a few levels down.
    return findClientByClass(c, rootWindow(c), className.toLatin1(), 3);
}

bool windowExists(WId window)
{
    xcb_connection_t* c = connection();
    if (!c || window == 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    auto reply = take(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window)), &error));
    std::free(error);
    return reply != nullptr;
}

WId parentWindow(QWidget* form)
{
    QWindow* handle = form ? form->windowHandle() : nullptr;
    QWindow* parent = handle ? handle->parent() : nullptr;
    return parent && parent->type() == Qt::ForeignWindow ? parent->winId() : 0;
}

void setParentWindow(QWidget* form, WId parent)
{
    if (!form || !hasDisplay() || parentWindow(form) == parent)
        return;
    form->winId();
    QWindow* handle = form->windowHandle();
    if (!windowExists(form->winId())) {
        // Our native window died with its old parent: start a fresh one.
        const bool visible = form->isVisible();
        handle->destroy();
        handle->setParent(nullptr);
        if (visible)
            handle->setVisible(true);
    }
    handle->setParent(parent ? foreignWindows().get(parent) : nullptr);
    foreignWindows().releaseDead();
}

void setTransientParent(QWidget* dialog, WId parent)
{
    if (!dialog || !hasDisplay())
        return;
    dialog->winId();
    dialog->windowHandle()->setTransientParent(parent ? foreignWindows().get(parent) : nullptr);
    foreignWindows().releaseDead();
}

} // namespace desktop
