#pragma once
// The tag picker's unit. (Its window joins this unit.)

#include <QString>

// [Kalvo] FilterIODevice, for the tag picker's filter.
extern QString FilterIODeviceValue;
