/*
 * Gives the system time until setNow stores a valid one in the static value both share.
 */
#include "core/chart/Clock.h"

namespace {

QDateTime& fixedNow()
{
    static QDateTime fixed;
    return fixed;
}

} // namespace

namespace Clock {

QDateTime now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

void setNow(const QDateTime& fixed)
{
    fixedNow() = fixed;
}

} // namespace Clock
