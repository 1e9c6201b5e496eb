/*
 * Judges the display before Qt starts. findDisplay reads QT_QPA_PLATFORM, then DISPLAY, then
 * WAYLAND_DISPLAY. For an X display, checkX makes one xcb connection while standard error is
 * caught, so a server's refusal text becomes part of the problem line. For Wayland it only tries
 * the socket and looks on disk for Qt's platform plugin. choosePlatform fills an empty
 * QT_QPA_PLATFORM from the result, so it has to run before the application object is built.
 */
#include "displaycheck.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

// xcb writes the reason a server gives for refusing a connection to standard
// error. While it connects, standard error goes to a file of our own, and
// the reason becomes part of the one line the program prints.
class CaughtStandardError {
public:
    CaughtStandardError()
    {
        // memfd_create gives an anonymous file with no path. When it fails, m_file stays -1,
        // standard error is never touched and release() returns an empty text.
        m_file = ::memfd_create("xcb-connect", MFD_CLOEXEC);
        if (m_file < 0)
            return;
        // Text buffered before the redirect is flushed first, so it does not land in the caught
        // file.
        std::fflush(stderr);
        // A closed standard error is closed again afterwards; one that is
        // open but cannot be copied (no descriptor left) is left as it is.
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        // EBADF from the copy means descriptor 2 was closed; release() then closes it again
        // instead of restoring a copy.
        const bool wasClosed = m_saved < 0 && errno == EBADF;
        // When the copy or the redirect fails, whatever was opened is closed and m_file becomes
        // -1, so standard error stays where it was.
        if ((m_saved < 0 && !wasClosed) || ::dup2(m_file, STDERR_FILENO) < 0) {
            if (m_saved >= 0)
                ::close(m_saved);
            ::close(m_file);
            m_file = -1;
        }
    }
    ~CaughtStandardError() { release(); }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

    // Puts standard error back; what was written meanwhile, cut to a line.
    QString release()
    {
        if (m_file < 0)
            return QString();
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        } else {
            ::close(STDERR_FILENO);
        }
        char text[512];
        // pread reads from offset 0 because the write position stands at the end. Only the first
        // 512 bytes are kept, and a failed read (-1) gives an empty text.
        const ssize_t length = ::pread(m_file, text, sizeof text, 0);
        ::close(m_file);
        m_file = -1;
        QString line = QString::fromLocal8Bit(text, length > 0 ? length : 0);
        // Newlines and other unprintable characters become spaces, so simplified() folds the
        // message into one line before it is cut to 200 characters.
        for (QChar& c : line) {
            if (!c.isPrint())
                c = u' ';
        }
        return line.simplified().left(200);
    }

private:
    int m_file = -1;
    int m_saved = -1;
};

DisplayCheck checkX(const QString& name)
{
    const QString at = QStringLiteral("DISPLAY=") + name;
    int screen = 0;
    CaughtStandardError caught;
    // With nullptr, xcb reads DISPLAY itself, as Qt's platform would, and screen receives the
    // screen number of that name.
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(c);
    // On a working connection the screen number must be below the count of roots: DISPLAY=:0.3 on
    // a server with one screen gives 3 >= 1.
    const bool noScreen = error == XCB_CONN_CLOSED_INVALID_SCREEN
                          || (error == 0 && screen >= xcb_setup_roots_length(xcb_get_setup(c)));
    xcb_disconnect(c);
    const QString said = caught.release();
    if (error == 0 && !noScreen)
        return {Display::X11, QString()};
    if (noScreen)
        return {Display::NoScreen, QStringLiteral("the X server at %1 has no screen %2").arg(at).arg(screen)};
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return {Display::BadName, at + QStringLiteral(" is no X display name")};
    // Any other connection error counts as a refusal when the server wrote a reason, otherwise as
    // no server at all.
    if (!said.isEmpty())
        return {Display::Refused, QStringLiteral("the X server at %1 refused the connection (%2)").arg(at, said)};
    return {Display::NoServer, QStringLiteral("no X server answers at ") + at};
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY itself when it is
// a path, otherwise that name in XDG_RUNTIME_DIR.
bool waylandAnswers(const QByteArray& name)
{
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, which the zeroed address already holds. A path
    // that long counts as no server.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // connect succeeds only while a process listens on the socket. The socket is closed at once.
    const bool answers = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return answers;
}

} // namespace

bool hasWaylandPlatform()
{
    // The search order is the platform plugin path, then each QT_PLUGIN_PATH folder's platforms,
    // then Qt's own plugin folder. Any libqwayland*.so file there counts.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

DisplayCheck findDisplay(Shows shows)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Any platform not starting with "xcb" (for example "offscreen") is accepted without a check.
    // xcb names go on to the DISPLAY check.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {Display::Platform, QString()};
    const QString display = qEnvironmentVariable("DISPLAY");
    // DISPLAY wins when both DISPLAY and WAYLAND_DISPLAY are set.
    if (!display.isEmpty())
        return checkX(display);
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // An X-only program, or a platform set to xcb, cannot fall back to Wayland, so the problem
    // names only DISPLAY.
    if (shows == Shows::X11 || !platform.isEmpty())
        return {Display::None, QStringLiteral("DISPLAY is not set")};
    if (wayland.isEmpty())
        return {Display::None, QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")};
    const QString at = QStringLiteral("WAYLAND_DISPLAY=") + wayland;
    if (!waylandAnswers(wayland.toLocal8Bit()))
        return {Display::WaylandNoServer, QStringLiteral("DISPLAY is not set and no Wayland server answers at ") + at};
    if (!hasWaylandPlatform())
        return {Display::WaylandNoPlatform,
                QStringLiteral("DISPLAY is not set and Qt's Wayland platform, needed for %1, is not installed").arg(at)};
    return {Display::Wayland, QString()};
}

DisplayCheck choosePlatform(Shows shows)
{
    const DisplayCheck found = findDisplay(shows);
    // A platform the user named is never overwritten. Failed checks leave it empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (found.display == Display::X11)
            qputenv("QT_QPA_PLATFORM", "xcb");
        else if (found.display == Display::Wayland)
            qputenv("QT_QPA_PLATFORM", "wayland");
    }
    return found;
}

} // namespace desktop
