/*
 * Each tick first counts down the wait, then steps frames: 1-3 show pictures, 4 clears, 5 ends a
 * cycle.
 */
#include "BurstAnimation.h"

int TBurstAnimation::tick()
{
    if (m_delay > 0) {
        --m_delay;
        m_frame = 0;
        m_cycle = 0;
        return -1;
    }
    if (finished())
        return -1;
    if (m_frame > m_cycle * 50 + 4)
        m_frame = 0;
    ++m_frame;
    const int picture = m_frame <= 3 ? m_frame : m_frame == 4 ? 0 : -1;
    if (m_frame == 5)
        ++m_cycle;
    return picture;
}
