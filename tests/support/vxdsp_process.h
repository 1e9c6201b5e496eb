#pragma once
// Runs the tool vxdsp-window for a test and knows its window id.

#include <QProcess>
#include <QString>
#include <QTest>
#include <qwindowdefs.h>

#include <functional>

class VxDspProcess {
public:
    explicit VxDspProcess(const QString& title = QStringLiteral("VxDsp test"))
    {
        m_process.start(qEnvironmentVariable("VX_TEST_BIN") + QStringLiteral("/vxdsp-window"), {title});
        // The tool prints its window id once the window is shown.
        if (m_process.waitForReadyRead(20000))
            m_window = m_process.readLine().trimmed().toULongLong(nullptr, 16);
    }
    ~VxDspProcess() { stop(); }

    WId window() const { return m_window; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(20000);
    }

private:
    QProcess m_process;
    WId m_window = 0;
};

// Lets the event loop run until the X server has caught up with condition.
inline bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}
