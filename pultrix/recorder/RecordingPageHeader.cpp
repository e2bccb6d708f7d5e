/*
 * Draws the header of a landscape printout at positions given as page fractions, and builds the
 * name a printout gives a unit. It also runs page drawing inside a landscape print job, which sets
 * the printer back to portrait whether the drawing ends or throws.
 */
#include "pultrix/recorder/RecordingPageHeader.h"

#include "pultrix/parameters/PrinterFonts.h"

namespace pultrix {

namespace {
constexpr int kFramePenWidth = 5;
}

void DrawRecordingPageHeader(gfx::TCanvas& canvas, int pageWidth, int pageHeight,
                             const RecordingPageHeader& header,
                             const std::vector<PlacedText>& unitLines) {
    // On a page 4000 pixels wide, 0.05 gives 200.
    const auto x = [&](double a) { return PageFraction(pageWidth, a); };
    const auto y = [&](double b) { return PageFraction(pageHeight, b); };
    // The font and its colour are set again for each text, so the last font used does not carry
    // over.
    const auto write = [&](double a, double b, const std::string& text, const gfx::TFont& font) {
        canvas.Font = font;
        canvas.Font.Color = gfx::clBlack;
        canvas.TextOut(x(a), y(b), text);
    };
    const gfx::TFont regular = PrinterFonts::Regular();
    const gfx::TFont caption = PrinterFonts::BoldUnderline();

    write(0.65, 0.03, header.printDate, regular);
    // A tall logo reaches down to 0.0788 of the page height, any other to 0.0443; both span 0.8 to
    // 0.95 of its width.
    if (header.logo.picture)
        canvas.StretchDraw({x(0.8), y(0.025), x(0.95), y(header.logo.tall ? 0.0788 : 0.0443)},
                           *header.logo.picture);
    canvas.Pen.Color = gfx::clBlack;
    canvas.Pen.Width = kFramePenWidth;
    // The frame runs from (0.05, 0.025) to (0.75, 0.11) with a 5-pixel pen; the pen is set back to
    // 1 pixel afterwards.
    canvas.MoveTo(x(0.05), y(0.025));
    canvas.LineTo(x(0.75), y(0.025));
    canvas.LineTo(x(0.75), y(0.11));
    canvas.LineTo(x(0.05), y(0.11));
    canvas.LineTo(x(0.05), y(0.025));
    canvas.Pen.Width = 1;

    write(0.06, 0.06, header.unitCaption, caption);
    for (const PlacedText& line : unitLines)
        write(line.x, line.y, line.text, regular);
    write(0.06, 0.028, header.fileNameCaption, caption);
    write(0.06, 0.045, header.path, regular);
    write(0.3, 0.06, header.dateCaption, caption);
    write(0.3, 0.075, header.recordingDate, regular);
    // Leaves the regular black font for whatever is drawn next.
    canvas.Font = regular;
    canvas.Font.Color = gfx::clBlack;
}

std::string RecordingUnitText(const std::string& deviceName, const std::string& type,
                              const std::string& brandKey) {
    if (brandKey == "ZEMA")
        return type;
    // Taking the first three characters needs a type of at more than two. Device "ABC" with type
    // "ABC12" gives "ABC12"; device "X" with type "200" gives "X200".
    const std::string start = type.size() > 2 ? type.substr(0, 3) : std::string();
    return start == deviceName ? type : deviceName + type;
}

void PrintLandscapeDocument(gfx::TPrinter& printer, const std::function<void()>& drawPages) {
    printer.SetOrientation(gfx::TPrinterOrientation::Landscape);
    printer.BeginDoc();
    // On a failure the document is aborted instead of ended, portrait is restored and the
    // exception is rethrown.
    try {
        drawPages();
    } catch (...) {
        printer.Abort();
        printer.SetOrientation(gfx::TPrinterOrientation::Portrait);
        throw;
    }
    printer.EndDoc();
    printer.SetOrientation(gfx::TPrinterOrientation::Portrait);
}

}  // namespace pultrix
