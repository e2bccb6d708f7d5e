/*
 * Prints the parameter editor's list lines over as many pages as they need. Print measures the
 * line height once, derives the lines per page from the page height, and then calls PrintOnePage
 * until the lines run out or the page cap is reached. Each page gets a heading, a body and a
 * centred footer. The body resumes at `nextLine_`, which carries the position from one page to the
 * next and is reset by each Print. In every body line the text up to the first tab is bold, and
 * the remainder is regular type placed at tab positions scaled from the dialog's tab stops.
 */
#include "korvane/windows/TParaPrintout.h"

#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

constexpr double kMargin = 0.10;
constexpr int kTitleText = 13809;
constexpr int kPageText = 13503;
constexpr int kFooterText = 13513;
constexpr int kNoFileText = 13820;
constexpr std::size_t kMaxLineText = 256;
// Only the first three scaled positions are used; any later tab in a line advances by one blank.
constexpr int kPrintedTabs = 3;

gfx::TFont PrintFont(bool bold) {
    gfx::TFont font;
    font.Name = "Courier New";
    font.Size = 9;  // 12 pixels on the screen
    font.Style = bold ? gfx::fsBold : 0;
    font.Color = gfx::clBlack;
    return font;
}

}  // namespace

TParaPrintout::TParaPrintout(TSprache& language, const TSystemSettings& settings,
                             ParaPrintout source, rt::LocalDateTime printed)
    : language_(language), settings_(settings), source_(std::move(source)), printed_(printed) {}

// Counts the stops before the -1 end mark and scales every stop but the last so that the last maps
// to the right page edge. For example, stops {40, 80, -1} at width 1000 give one position:
// 0.9*1000*40/80 + 100 = 550. Fewer than two stops, or a last stop of zero or less, give no
// positions.
std::vector<int> TParaPrintout::TabPositions(const std::array<int, 10>& tabStops, int width) {
    std::size_t n = 0;
    while (n < tabStops.size() && tabStops[n] != -1)
        ++n;
    std::vector<int> positions;
    if (n < 2 || tabStops[n - 1] <= 0)
        return positions;
    for (std::size_t i = 0; i + 1 < n; ++i)
        positions.push_back(static_cast<int>(
            (1.0 - kMargin) * width * tabStops[i] / tabStops[n - 1] + kMargin * width));
    return positions;
}

void TParaPrintout::Row(gfx::TCanvas& canvas, int row, int x, const std::string& text, bool bold) {
    canvas.Font = PrintFont(bold);
    canvas.TextOut(x, row * lineHeight_, text);
}

// Draws `text` from `x` on; each tab moves to the next of `tabs` to the right of the text
// drawn so far (tab origin 0), or by one blank beyond the last.
void TParaPrintout::TabbedText(gfx::TCanvas& canvas, int row, int x, const std::string& text,
                               const std::vector<int>& tabs) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t tab = text.find('\t', start);
        const std::string segment =
            text.substr(start, tab == std::string::npos ? tab : tab - start);
        if (!segment.empty()) {
            canvas.TextOut(x, row * lineHeight_, segment);
            x += canvas.TextWidth(segment);
        }
        if (tab == std::string::npos)
            break;
        // With no known position right of the text drawn so far, the tab becomes a single blank's
        // width.
        int next = x + canvas.TextWidth(" ");
        for (int position : tabs)
            if (position > x) {
                next = position;
                break;
            }
        x = next;
        start = tab + 1;
    }
}

void TParaPrintout::PrintOnePage(gfx::TCanvas& canvas, int page, int width) {
    const int y = PrintHeading(canvas, page, width);
    PrintLines(canvas, y, width);
    canvas.Font = PrintFont(true);
    const char* name = language_.VersionText(13904);
    const char* version = language_.VersionText(13903);
    const std::string footer = language_.Format(
        kFooterText, {std::string(name ? name : ""), std::string(version ? version : "")});
    Row(canvas, linesPerPage_ - 2, width / 2 - canvas.TextWidth(footer) / 2, footer, true);
}

int TParaPrintout::PrintHeading(gfx::TCanvas& canvas, int page, int width) {
    int y = 0;
    // Page-1 detail lines start at the same left margin as the body lines.
    const int left = static_cast<int>(width * kMargin);
    canvas.Font = PrintFont(true);
    Row(canvas, y, 0, language_.Text(kTitleText), true);
    char date[64];
    std::snprintf(date, sizeof date, "%02i.%02i.%i %02i:%02i", printed_.day, printed_.month,
                  printed_.year, printed_.hour, printed_.minute);
    Row(canvas, y, width / 2 - canvas.TextWidth(date) / 2, date, true);
    const std::string pageText = language_.Format(kPageText, {static_cast<long long>(page)});
    // The page number is right-aligned, one pixel short of the edge; title, date and page number
    // share row 0, and row 1 stays blank.
    Row(canvas, y, width - canvas.TextWidth(pageText) - 1, pageText, true);
    y += 2;

    if (page == 1) {
        // Family 1 is treated as 207x, whose file line uses text 13866 instead of 13867.
        const bool is207x = settings_.Session.DriveFamily == 1;
        const std::string file =
            source_.fileName.empty() ? language_.Text(kNoFileText) : source_.fileName;
        Row(canvas, y++, left, language_.Format(13865, {settings_.Profile.CnfPath}), false);
        Row(canvas, y++, left, language_.Format(is207x ? 13866 : 13867, {file}), false);
        Row(canvas, y++, left,
            language_.Format(13868, {static_cast<long long>(settings_.Session.ModelNumber)}),
            false);
        ++y;
    }
    return y;
}

void TParaPrintout::PrintLines(gfx::TCanvas& canvas, int y, int width) {
    const int left = static_cast<int>(width * kMargin);
    std::vector<int> tabs = TabPositions(source_.tabStops, width);
    if (tabs.size() > kPrintedTabs)
        tabs.resize(kPrintedTabs);
    const int first = y;
    bool printedOne = false;
    // At least one line per page, even on a page too short for the body.
    while ((y < linesPerPage_ - 4 || !printedOne) && nextLine_ < source_.lines.size()) {
        // With line groups, rows first, first+6, first+12… stay blank, so the lines print in
        // groups of five, each preceded by a blank row.
        if (source_.lineGroups && (y - first) % 6 == 0) {
            ++y;
            continue;
        }
        const std::string line = source_.lines[nextLine_].substr(0, kMaxLineText);
        const std::size_t tab = line.find('\t');
        const std::string head = line.substr(0, tab);
        canvas.Font = PrintFont(true);
        Row(canvas, y, left, head, true);
        const int headWidth = canvas.TextWidth(head);
        if (tab != std::string::npos) {
            canvas.Font = PrintFont(false);
            // The passed text starts with the tab, so the regular part begins at the first tab
            // position beyond the bold head.
            TabbedText(canvas, y, left + headWidth, line.substr(tab), tabs);
        }
        ++y;
        ++nextLine_;
        printedOne = true;
    }
}

int TParaPrintout::Print(gfx::TPrinter& printer) {
    nextLine_ = 0;
    // With nothing to print, no document is begun and 0 pages are reported.
    if (source_.lines.empty())
        return 0;
    printer.BeginDoc();
    gfx::TCanvas& first = printer.Canvas();
    first.Font = PrintFont(false);
    const int height = first.TextHeight("X");
    // A zero text height would break the division below, so 10 is used instead. For example, a
    // page height of 1000 with a line height of 12 gives lround(83.3) = 83 lines per page.
    lineHeight_ = height > 0 ? height : 10;
    linesPerPage_ =
        static_cast<int>(std::lround(static_cast<double>(printer.PageHeight()) / lineHeight_));
    int page = 0;
    while (nextLine_ < source_.lines.size() && page < kMaxPages) {
        if (page > 0)
            printer.NewPage();
        ++page;
        PrintOnePage(printer.Canvas(), page, printer.PageWidth());
    }
    printer.EndDoc();
    return page;
}

void PrintParaPrintout(gfx::TPrinter& printer, const ParaPrintout& source, TSprache& language,
                       const TSystemSettings& settings) {
    TParaPrintout printout(language, settings, source, rt::Now());
    printout.Print(printer);
}

}  // namespace korvane
