#include "searchtg.h"

QString FilterIODeviceValue;
