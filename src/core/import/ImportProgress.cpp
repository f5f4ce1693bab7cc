#include "core/import/ImportProgress.h"

#include <algorithm>

void ImportProgress::init(int64_t minimum, int64_t maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_value = minimum;
}

bool ImportProgress::inc()
{
    return advanceTo(m_value + 1);
}

bool ImportProgress::advanceTo(int64_t value)
{
    value = std::min(value, m_max);
    if (value <= m_value)
        return false;
    const int64_t before = m_value;
    m_value = value;
    if (m_max < 30)
        return true;
    // Some step from before up to value starts at a multiple of k.
    const int64_t k = m_max / 30;
    return before % k == 0 || before / k != (value - 1) / k;
}
