#pragma once
// The program's clock, in one place so that tests can set it.
//
// now() is the local date and time; tickCount() is a millisecond count from an
// arbitrary start that wraps after about 49.7 days, like the platform's tick
// count that timing rules (incremental search) were written against.
// By default both come from the system; while a TestClock lives they come from
// it. Main thread only.

#include <QDateTime>
#include <QtGlobal>

namespace seams {

QDateTime now();
quint32 tickCount();

// Sets the clock while it lives and restores the previous one when it dies
// (guards nest). Time stands still unless the test moves it.
class TestClock {
public:
    explicit TestClock(const QDateTime& start, quint32 tick = 0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void setNow(const QDateTime& value) { m_now = value; }
    void setTickCount(quint32 value) { m_tick = value; }
    // Moves "now" and the tick count forward together.
    void advance(qint64 milliseconds);

    QDateTime now() const { return m_now; }
    quint32 tickCount() const { return m_tick; }

private:
    QDateTime m_now;
    quint32 m_tick;
    TestClock* m_previous;
};

} // namespace seams
