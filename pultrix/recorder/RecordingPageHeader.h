#pragma once
// The header of the oscilloscope window's landscape printouts: today's date, the brand picture,
// a framed box with the recording's path and date and the unit texts. Positions are fractions of
// the printable page, truncated to printer pixels.

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Printer.h"
#include "pultrix/parameters/PrintLogo.h"

namespace pultrix {

struct RecordingPageHeader {
    std::string printDate;
    PrintLogo logo;
    // The captions of the window's labels in the applied language.
    std::string unitCaption;      // "Unit"
    std::string fileNameCaption;  // "Complete File Name"
    std::string dateCaption;      // "Date"
    std::string path;
    std::string recordingDate;
};

// A text at a place given as fractions of the page's width and height.
struct PlacedText {
    double x;
    double y;
    std::string text;
};

// A position as a fraction of a page length, in pixels, truncated.
inline int PageFraction(int length, double fraction) {
    return static_cast<int>(length * fraction);
}

// Draws the header; `unitLines` are written below the unit caption, in the regular font. Leaves
// the regular font and a black pen 1 pixel wide.
void DrawRecordingPageHeader(gfx::TCanvas& canvas, int pageWidth, int pageHeight,
                             const RecordingPageHeader& header,
                             const std::vector<PlacedText>& unitLines);

// The name a printout gives a unit: its type alone when the device name equals the type's first
// three characters (none when the type is two characters or shorter), else the device name
// followed directly by the type. Under the brand key "ZEMA" always the type alone.
std::string RecordingUnitText(const std::string& deviceName, const std::string& type,
                              const std::string& brandKey);

// Prints one landscape document: `drawPages` draws on the begun document. The document is ended
// and the printer left in portrait; when drawing fails the document is dropped instead and the
// failure passed on.
void PrintLandscapeDocument(gfx::TPrinter& printer, const std::function<void()>& drawPages);

}  // namespace pultrix
