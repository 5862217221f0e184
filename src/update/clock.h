#pragma once

#include <QObject>
#include <QTimer>

// Where the update's time limits take their time from. The system's clock runs by itself; a
// clock that is moved by hand (the tests have one) lets a limit be checked at the moment it is
// reached, however busy the machine is.
class Clock : public QObject
{
    Q_OBJECT
public:
    // The system's steady clock.
    static Clock &system();

    // Milliseconds since some start of this clock's own; never goes back.
    virtual qint64 now() const = 0;
    // Whether time passes on this clock by itself; a clock moved by hand says so with moved().
    virtual bool runsByItself() const { return false; }

signals:
    void moved();
};

// A single-shot timer on a clock: a QTimer on the system's clock, else due once that clock has
// been moved past the time.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(Clock &clock, QObject *parent = nullptr);

    void start(int ms);
    void stop();
    bool isActive() const;

signals:
    void timeout();

private:
    void onMoved();

    Clock &m_clock;
    QTimer m_timer;
    qint64 m_due = -1; // on a clock moved by hand; -1 while stopped
};
