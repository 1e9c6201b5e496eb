#include "Configuration.h"

int WindowX = 0;
int WindowY = 0;
bool NiceNames = false;
QString FilterMaskValue;
QString FilterIODeviceValue;
