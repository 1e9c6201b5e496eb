/*
 * Routes now() and tickCount() to the innermost living TestClock, or to the system when none
 * lives. Each TestClock makes itself active on construction and restores the one it displaced on
 * destruction, so guards must die in reverse order of creation.
 */
#include "clockseam.h"

#include <chrono>

namespace seams {

namespace {
TestClock* activeClock = nullptr;
}

QDateTime now()
{
    return activeClock ? activeClock->now() : QDateTime::currentDateTime();
}

quint32 tickCount()
{
    if (activeClock)
        return activeClock->tickCount();
    // steady_clock counts from boot on Linux; truncation gives the wrap.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

TestClock::TestClock(const QDateTime& start, quint32 tick)
    : m_now(start), m_tick(tick), m_previous(activeClock)
{
    activeClock = this;
}

TestClock::~TestClock()
{
    activeClock = m_previous;
}

void TestClock::advance(qint64 milliseconds)
{
    m_now = m_now.addMSecs(milliseconds);
    // The tick wraps modulo 2^32 like the real one, and a negative advance moves both values back.
    m_tick += static_cast<quint32>(milliseconds);
}

} // namespace seams
