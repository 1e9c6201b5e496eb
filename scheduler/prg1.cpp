#include "prg1.h"

QString FilterMaskValue;
