#pragma once
// The curve printout: the shown span of a recording on landscape pages. Page 1 carries the
// header box, the analog curves of units 1 to 4 over a grey grid, a scale per coloured analog
// channel and a legend; a second page, printed only when digital or trip channels are drawn,
// carries their traces. The curves follow the screen plot's rules, mapped into page pixels.
//
// Limits and scaled values are held in wide integers and clamped, so no value wraps into the
// chart. A channel whose Max equals its Min gets no curve and no scale. A sample count of 0 ends
// each walk before its first sample; a value or limit that is not a number leaves out that
// sample or channel. The pages are always finished and the document ended.

#include <array>
#include <string>
#include <vector>

#include "platform/gfx/Printer.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/RecordingPageHeader.h"
#include "pultrix/recorder/SampleStore.h"

namespace pultrix {

// The cells of a channel row the printout reads, as the channel table holds them.
struct CurveChannel {
    std::string description;
    std::string unitPrefix;
    std::string unit;
    std::string color;    // a colour number as decimal text
    std::string digital;  // "N": analog
    std::string trip;     // "Y": a trip channel
    std::string min;      // "P" reads as 0
    std::string max;
    std::string draw;  // "ON": drawn
};

struct CurvePrintout {
    struct Unit {
        std::string deviceName;
        std::string type;
        // Channel rows 1 on; row r takes its value from field r + 2 of a sample.
        std::vector<CurveChannel> channels;
        // The unit's samples in recorded order; none or one: nothing to draw.
        SampleList samples;
        // The text of trip index 0: a trip value other than it is active.
        std::string noTripText;
    };

    RecordingPageHeader header;
    std::string brandKey;
    std::array<Unit, kUnitCount> units;
    // The view of the window: first shown position, sample count and zoom.
    int firstShown = 0;
    int sampleCount = 0;
    int zoom = 1;
    int lineWidthChoice = 0;  // 0 "Thin", 1 "Fat"
};

// The rows 1 on of a unit's channel table.
std::vector<CurveChannel> CurveChannelsFromTable(const RecordValueTable& table);

// Prints the pages: landscape, begun and ended here; the printer is left in portrait. False when
// values or channel settings that are not numbers were left out.
bool PrintCurves(gfx::TPrinter& printer, const CurvePrintout& printout);

}  // namespace pultrix
