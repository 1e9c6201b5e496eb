#pragma once
// Timer: fires timeout() every Interval milliseconds while Enabled (an
// interval of 0 never fires). Enabling a disabled timer, or setting the
// interval, starts the count afresh; enabling an enabled one changes nothing.
//
// Driven mode: when setDriven(true) is on (tests; pagehost's scripts), no
// real timer runs and time passes only through advance(ms), which fires every
// due tick of every enabled timer in time order (a timer enabled or disabled
// by a handler takes part from that moment on). Switch it on before the
// timers are enabled. Timers live on the user-interface thread; nothing here
// starts a thread.

#include <QObject>
#include <QBasicTimer>

namespace crt {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    int interval() const { return m_interval; }
    void setInterval(int ms);  // 0..65535, else error 380

    static void setDriven(bool on);
    static bool isDriven();
    static void advance(int ms);

signals:
    void timeout();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();

    QBasicTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
    qint64 m_elapsed = 0;  // driven mode: time since the last tick or start
};

}
