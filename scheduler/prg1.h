#pragma once
// The program editor's unit. (Its window joins this unit.)

#include <QString>

// [Kalvo] FilterMask: the value grid answers a double-click only while it is "0".
extern QString FilterMaskValue;
