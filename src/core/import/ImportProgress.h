#pragma once

#include <cstdint>

// The progress of an import, in steps (the bytes of the report read). Screen updates are
// rationed: after every step of a short range, and about 30 to 45 times over a longer one.
class ImportProgress
{
public:
    void init(int64_t minimum, int64_t maximum);
    // Advances by one (never past the maximum); true when this step should repaint and let the
    // event loop run.
    bool inc();
    // Advances to value (never back, never past the maximum), as if by one step at a time: true
    // when one of those steps would have yielded.
    bool advanceTo(int64_t value);

    int64_t minimum() const { return m_min; }
    int64_t maximum() const { return m_max; }
    int64_t value() const { return m_value; }

private:
    int64_t m_min = 0;
    int64_t m_max = 0;
    int64_t m_value = 0;
};
