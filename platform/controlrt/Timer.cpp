/*
 * Wraps a QBasicTimer so that timeout() is emitted every interval while enabled, with handlers run
 * inside dropErrors. Every timer registers itself in one shared list, so setDriven can restart
 * them all and advance can step simulated time across them.
 */
#include "Timer.h"

#include "ErrorBoundary.h"
#include "RuntimeError.h"

#include <QList>
#include <QPointer>
#include <QTimerEvent>

namespace crt {

namespace {
// Shared by all timers: while it is set, restart never starts a real timer.
bool g_driven = false;
QList<Timer*>& liveTimers()
{
    static QList<Timer*> timers;
    return timers;
}
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    liveTimers().append(this);
}

void Timer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    dropErrors([this] { emit timeout(); });
}

Timer::~Timer()
{
    liveTimers().removeOne(this);
}

void Timer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    restart();
}

void Timer::setInterval(int ms)
{
    // Checked before anything changes, so a rejected interval leaves the timer as it was.
    if (ms < 0 || ms > 65535)
        throw RuntimeError(err::InvalidPropertyValue);
    m_interval = ms;
    restart();
}

void Timer::restart()
{
    m_elapsed = 0;
    m_timer.stop();
    if (m_enabled && m_interval > 0 && !g_driven)
        m_timer.start(m_interval, this);
}

void Timer::setDriven(bool on)
{
    g_driven = on;
    for (Timer* t : liveTimers())
        t->restart();
}

bool Timer::isDriven()
{
    return g_driven;
}

void Timer::advance(int ms)
{
    qint64 left = ms;
    while (left > 0) {
        // The next tick due among the running timers.
        qint64 step = left;
        for (Timer* t : liveTimers()) {
            if (t->m_enabled && t->m_interval > 0)
                step = std::min(step, t->m_interval - t->m_elapsed);
        }
        // A copy, with QPointers for the due timers, lets handlers create or delete timers; a due
        // timer deleted or disabled by an earlier handler in the same step does not fire.
        const QList<Timer*> timers = liveTimers();
        QList<QPointer<Timer>> due;
        for (Timer* t : timers) {
            if (!t->m_enabled || t->m_interval <= 0)
                continue;
            t->m_elapsed += step;
            if (t->m_elapsed >= t->m_interval) {
                t->m_elapsed = 0;
                due << t;
            }
        }
        left -= step;
        for (const QPointer<Timer>& t : due) {
            if (t && t->m_enabled)
                dropErrors([&] { emit t->timeout(); });
        }
    }
}

}
