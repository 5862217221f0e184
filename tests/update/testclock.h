#pragma once

#include "clock.h"

// A clock for the update's time limits that moves only when the test moves it: a limit is then
// reached at a known point of the exchange, however slowly the machine runs the test.
class ManualClock : public Clock
{
public:
    qint64 now() const override { return m_now; }
    void advance(qint64 ms)
    {
        m_now += ms;
        emit moved();
    }

private:
    qint64 m_now = 0;
};
