#pragma once
// Drives modal windows from inside their own message loop: an action runs as
// soon as its condition holds, so no test waits for exec() or for real time.

#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Runs act once ready() holds, checking again on every pass of the message
// loop; gives up (and fails) after many passes instead of hanging.
inline void whenReady(std::function<bool()> ready, std::function<void()> act, int passesLeft = 10000)
{
    QTimer::singleShot(0, [ready, act, passesLeft] {
        if (ready())
            act();
        else if (passesLeft > 0)
            whenReady(ready, act, passesLeft - 1);
        else
            ADD_FAILURE() << "a modal window never became ready";
    });
}
