#pragma once

#include <QDateTime>

// The current date and time as the program sees it; tests set it to a chosen day.
namespace Clock {

QDateTime now();
void setNow(const QDateTime& fixed); // an invalid value returns to the system clock

} // namespace Clock
