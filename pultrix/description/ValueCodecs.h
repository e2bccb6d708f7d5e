#pragma once
// The functions that turn drive registers into the texts a technician reads, and back.

#include "pultrix/description/BitsText.h"
#include "pultrix/description/DriveWordTexts.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/UnitPrefix.h"
#include "pultrix/description/VdxIntCodec.h"
