#pragma once
// The platform's default beep, in one place so that tests can count beeps
// instead of hearing them. Main thread only.

namespace controls {

void MessageBeep();

// Counts beeps instead of sounding them while it lives; guards nest.
class TestBeeps {
public:
    TestBeeps();
    ~TestBeeps();
    TestBeeps(const TestBeeps&) = delete;
    TestBeeps& operator=(const TestBeeps&) = delete;

    int count = 0;

private:
    TestBeeps* m_previous;
};

} // namespace controls
