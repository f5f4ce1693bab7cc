/*
 * Counts an import's lines up to a maximum and picks the steps worth a screen update.
 */
#include "import/ImportProgress.h"

void ImportProgress::init(int64_t minimum, int64_t maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_value = minimum;
}

bool ImportProgress::inc()
{
    if (m_value >= m_max)
        return false;
    const int64_t before = m_value++;
    return yieldsAfter(before, m_max);
}

bool ImportProgress::yieldsAfter(int64_t valueBefore, int64_t maximum)
{
    // Below 30, maximum / 30 would be 0 and the modulo a division by zero.
    if (maximum < 30)
        return true;
    // A maximum of 100 gives a divisor of 3, so the steps from 0, 3, 6 and so on up to 99 yield,
    // 34 in all.
    return valueBefore % (maximum / 30) == 0;
}
