#pragma once
// The value printout: one landscape page with the shown recording's identity, the values that
// unit 1's channel table shows with their units, and, when the drive has power modules, a grid of
// the modules' register values in two bands (modules 1 to 8 and 9 to 15), each with its own
// column of row captions.
//
// The tables' line pitch is a sixth of an inch at 1200 dots per inch and keeps that share of the
// page at any other resolution, so lines 8 to 46 always lie between the header and the page's
// lower edge.

#include <array>
#include <string>
#include <vector>

#include "platform/gfx/Printer.h"
#include "pultrix/recorder/RecordingPageHeader.h"

namespace pultrix {

struct ValuePrintout {
    static constexpr int kModules = 15;
    static constexpr int kRegisterRows = 15;

    struct Unit {
        std::string deviceName;
        std::string type;
    };
    struct Value {
        std::string description;
        std::string value;
        std::string unit;
    };
    struct Module {
        std::string type;  // "" or " ": no module
        std::string build;
        // Register rows 1 to 15: value and unit.
        std::array<Value, kRegisterRows> registers;
    };

    RecordingPageHeader header;
    std::array<Unit, 4> units;
    int shownUnit = 1;  // the window's unit tab, 1 to 4
    // Unit 1's type as the connected unit reported it, for a recording without unit 1's texts.
    std::string unit1IdentityType;
    std::string brandKey;
    // Unit 1's channel table rows from 1: description, value and unit.
    std::vector<Value> values;
    std::array<Module, kModules> modules;
    std::array<std::string, kRegisterRows> rowCaptions;
};

// The text that names unit `unit` (1 to 4): its type alone when the device name equals the type's
// first three characters, else the device name followed by the type.
std::string ValuePrintoutUnitText(const ValuePrintout& printout, int unit);

// The line pitch of the tables on a landscape page `pageWidth` pixels wide.
int ValueTableLinePitch(int pageWidth);

// Prints the page: landscape, begun and ended here; the printer is left in portrait.
void PrintValues(gfx::TPrinter& printer, const ValuePrintout& printout);

}  // namespace pultrix
