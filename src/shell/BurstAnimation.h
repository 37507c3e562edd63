#pragma once

#include <QtGlobal>

// The burst of the about window, one tick every 100 ms: after a wait of 50 ticks ten bursts run,
// each four ticks long, and the pause after the n-th grows to about n x 50 ticks.
class TBurstAnimation
{
public:
    // The window shows: the wait begins again.
    void start() { m_delay = 50; }
    // The picture to show now: 1-3 a burst picture, 0 none, -1 leave it as it is.
    int tick();
    bool finished() const { return m_cycle >= 10; }

private:
    quint16 m_delay = 0;
    quint16 m_frame = 0;
    quint16 m_cycle = 0;
};
