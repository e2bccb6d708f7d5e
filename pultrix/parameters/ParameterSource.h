#pragma once
// Which parameters an operation works on: 'C' the unit connected on channel 1, or 'F' the loaded
// parameter file. The device lookup, which reads the device file of either source, declares the
// type; the parameter side uses that same type.

#include "pultrix/description/DeviceLookup.h"
