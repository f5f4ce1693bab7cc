#pragma once

#include <cstdint>

// The progress of an import, one step per line. Screen updates are rationed: after every
// line of a short report, and about 30 to 45 times over a longer one.
class ImportProgress
{
public:
    void init(int64_t minimum, int64_t maximum);
    // Advances by one line (never past the maximum); true when this step should repaint and
    // let the event loop run.
    bool inc();

    int64_t minimum() const { return m_min; }
    int64_t maximum() const { return m_max; }
    int64_t value() const { return m_value; }

    // The schedule itself: whether the step from valueBefore yields, for a range up to maximum.
    static bool yieldsAfter(int64_t valueBefore, int64_t maximum);

private:
    int64_t m_min = 0;
    int64_t m_max = 0;
    int64_t m_value = 0;
};
