/*
 * Sends each beep to the newest live TestBeeps guard's count, or to QApplication::beep when there
 * is none; destroying a guard reinstates the one before it.
 */
#include "MessageBeep.h"

#include <QApplication>

namespace controls {

namespace {
TestBeeps* activeBeeps = nullptr;
}

void MessageBeep()
{
    if (activeBeeps)
        ++activeBeeps->count;
    else
        QApplication::beep();
}

TestBeeps::TestBeeps()
    : m_previous(activeBeeps)
{
    activeBeeps = this;
}

TestBeeps::~TestBeeps()
{
    activeBeeps = m_previous;
}

} // namespace controls
