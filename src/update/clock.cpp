/*
 * Supplies one shared steady system clock and a single-shot timer that uses a QTimer on that clock
 * but, on a hand-moved clock, keeps a due time and checks it at each moved() signal.
 */
#include "clock.h"

#include <QElapsedTimer>

namespace {

class SystemClock : public Clock
{
public:
    SystemClock() { m_started.start(); }
    qint64 now() const override { return m_started.elapsed(); }
    bool runsByItself() const override { return true; }

private:
    QElapsedTimer m_started;
};

} // namespace

Clock &Clock::system()
{
    // A function-local static, so every caller shares the same clock and its start point.
    static SystemClock clock;
    return clock;
}

ClockTimer::ClockTimer(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    if (!clock.runsByItself())
        connect(&clock, &Clock::moved, this, &ClockTimer::onMoved);
}

void ClockTimer::start(int ms)
{
    if (m_clock.runsByItself())
        m_timer.start(ms);
    else
        m_due = m_clock.now() + ms;
}

void ClockTimer::stop()
{
    m_timer.stop();
    m_due = -1;
}

bool ClockTimer::isActive() const
{
    return m_timer.isActive() || m_due >= 0;
}

void ClockTimer::onMoved()
{
    // Fires once the clock reaches the due time: with due 1500, a move to 1499 waits and a move to
    // 1500 fires.
    if (m_due < 0 || m_clock.now() < m_due)
        return;
    m_due = -1;
    emit timeout();
}
