#pragma once
// The brand picture the printouts carry: the brand key names one of the main window's three
// stored pictures, compared exactly, case included; any other key prints no picture.

#include <string>

#include "pultrix/parameters/PrintLogo.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

// The picture of `brandKey` from the main window's pictures, with its rectangle's kind.
PrintLogo BrandLogo(const TFormMain& main, const std::string& brandKey);

}  // namespace pultrix
