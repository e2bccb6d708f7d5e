#pragma once
// The oscilloscope window's two "Print...": gathers the shown recording's identity, the channel
// tables, the power modules and the window's choices, asks for a printer and prints the curve or
// the value printout.

#include "pultrix/recorder/SampleStore.h"

namespace pultrix {

class PultrixProgram;

// The recording the window shows and the span of it in view, as the curve plotting holds them.
// No store, or a sample count of 0: no recording is shown and no curve is printed.
struct ShownRecording {
    const SampleStore* store = nullptr;
    int firstShown = 0;
    int sampleCount = 0;
    int zoom = 1;
};

// Prints the curves of `shown`. When values or channel settings that are not numbers were left
// out, the user is told after printing.
void PrintRecordedCurves(PultrixProgram& program, const ShownRecording& shown);

// Prints the values of unit 1's channels and of the power modules; `shownUnit` (1 to 4) is the
// window's unit tab, whose text the page carries.
void PrintRecordedValues(PultrixProgram& program, int shownUnit);

}  // namespace pultrix
