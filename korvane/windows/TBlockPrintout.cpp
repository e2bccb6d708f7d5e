/*
 * Prints a command editor's text as pages. Print opens the document, BeginPrinting measures the
 * line height and the lines per page with the normal font, and each PrintOnePage draws a header,
 * as many body lines as fit and a centred footer. Two fields carry state from page to page:
 * nextLine_, the next editor line, and pendingRest_, the uncut tail of a line too wide for the
 * column. PageExists reads only that state, so the page count is not known in advance and becomes
 * known only as pages are printed.
 */
#include "korvane/windows/TBlockPrintout.h"

#include <algorithm>
#include <cstdio>

#include "korvane/drive/TSprache.h"

namespace korvane {

namespace {

constexpr int kPageLabel = 13503;
constexpr int kVersionFooter = 13513;
constexpr int kInternalName = 13904;
constexpr int kFileVersion = 13903;
constexpr int kPrintoutPoints = 9;
// Lines kept free of body text at the foot of a page; the footer stands on the second-to-last.
constexpr int kFootLines = 4;
constexpr int kFirstBodyLine = 2;

}  // namespace

gfx::TFont PrintoutFont(bool bold) {
    gfx::TFont font;
    font.Name = "Courier New";
    font.Size = kPrintoutPoints;
    font.Style = bold ? gfx::fsBold : 0;
    font.Color = gfx::clBlack;
    return font;
}

std::string PrintoutDate(const std::tm& time) {
    char text[40];
    std::snprintf(text, sizeof text, "%02i.%02i.%i %02i:%02i", time.tm_mday, time.tm_mon + 1,
                  time.tm_year + 1900, time.tm_hour, time.tm_min);
    return text;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

TBlockPrintout::TBlockPrintout(std::string title, const ui::TRichEdit& editor, TSprache& language)
    : Now(LocalTimeNow),
      title_(std::move(title)),
      editor_(editor),
      language_(language),
      normal_(PrintoutFont(false)),
      bold_(PrintoutFont(true)) {}

// Only the lowest page and the first page are set, both to 0; the highest and last pages keep what
// the caller passed in.
void TBlockPrintout::GetDialogInfo(int& minPage, int&, int& fromPage, int&) const {
    minPage = 0;
    fromPage = 0;
}

int TBlockPrintout::EditorLines() const {
    return editor_.Text().empty() ? 0 : editor_.LineCount();
}

bool TBlockPrintout::PageExists(int) const {
    // The page number is ignored, so this answer is only right once the pages before have been
    // printed.
    return nextLine_ < EditorLines() || !pendingRest_.empty();
}

void TBlockPrintout::BeginPrinting(gfx::TPrinter& printer) {
    gfx::TCanvas& canvas = printer.Canvas();
    canvas.Font = normal_;
    const int height = canvas.TextHeight("Wg");
    // A height of 0 or less falls back to 10, which also keeps the division below from dividing by
    // zero.
    lineHeight_ = height > 0 ? height : 10;
    linesPerPage_ = printer.PageHeight() / lineHeight_;
}

std::string TBlockPrintout::FitLine(gfx::TCanvas& canvas, const std::string& line, int width) {
    if (canvas.TextWidth(line) <= width)
        return line;
    // Grows the cut one character at a time while the prefix still fits: if a width admits 5
    // characters of "ABCDEFGH", this returns "ABCDE" and keeps "FGH" as the pending rest.
    std::size_t fits = 0;
    while (fits < line.size() && canvas.TextWidth(line.substr(0, fits + 1)) <= width)
        ++fits;
    fits = std::max<std::size_t>(fits, 1);  // a page too narrow for one character still advances
    pendingRest_ = line.substr(fits);
    return line.substr(0, fits);
}

void TBlockPrintout::PrintOnePage(int page, gfx::TPrinter& printer) {
    gfx::TCanvas& canvas = printer.Canvas();
    const int W = printer.PageWidth();
    canvas.Font = bold_;
    canvas.TextOut(0, 0, title_);
    const std::string date = PrintoutDate(Now());
    canvas.TextOut(W / 2 - canvas.TextWidth(date) / 2, 0, date);
    const std::string label = language_.Format(kPageLabel, {page});
    canvas.TextOut(W - canvas.TextWidth(label) - 1, 0, label);

    // The line number stands at 10% of the width and the text starts at 15%, so the text column of
    // 85% runs to the right edge.
    const int margin = static_cast<int>(0.15 * W);
    const int textWidth = static_cast<int>(0.85 * W);
    // At least one body line per page, however short the page.
    const int bodyEnd = std::max(linesPerPage_ - kFootLines, kFirstBodyLine + 1);
    for (int out = kFirstBodyLine; out < bodyEnd; ++out) {
        const int y = out * lineHeight_;
        canvas.Font = normal_;
        // A rest is printed first, at the margin and with no number; FitLine may cut it again, so
        // one very long line can fill several printed lines and go on over pages.
        if (!pendingRest_.empty()) {
            const std::string rest = std::move(pendingRest_);
            pendingRest_.clear();
            canvas.TextOut(margin, y, FitLine(canvas, rest, textWidth));
            continue;
        }
        // When the editor lines run out, the rest of the body stays empty, but the footer is still
        // drawn.
        if (nextLine_ >= EditorLines())
            break;
        const std::string line = FitLine(canvas, editor_.Line(nextLine_), textWidth);
        canvas.TextOut(static_cast<int>(0.1 * W), y, std::to_string(nextLine_));
        if (!line.empty() && line.front() == ';') {
            canvas.TextOut(margin, y, line);
        } else {
            // The command word ends at the first space or ';', or at the line's end when neither
            // occurs; a line that starts with ';' prints wholly in normal weight.
            const std::size_t wordEnd = std::min(line.find_first_of(" ;"), line.size());
            canvas.Font = bold_;
            canvas.TextOut(margin, y, line.substr(0, wordEnd));
            const int restX = margin + canvas.TextWidth(line.substr(0, wordEnd));
            canvas.Font = normal_;
            if (wordEnd < line.size())
                canvas.TextOut(restX, y, line.substr(wordEnd));
        }
        // Only an editor line moves nextLine_ on; printing a rest does not.
        ++nextLine_;
    }
    canvas.Font = bold_;
    const char* name = language_.VersionText(kInternalName);
    const char* version = language_.VersionText(kFileVersion);
    const std::string footer = language_.Format(
        kVersionFooter, {std::string(name ? name : ""), std::string(version ? version : "")});
    canvas.TextOut(W / 2 - canvas.TextWidth(footer) / 2, (linesPerPage_ - 2) * lineHeight_, footer);
}

void TBlockPrintout::Print(gfx::TPrinter& printer) {
    // An empty editor never reaches BeginDoc, so no document is started.
    if (!PageExists(1))
        return;
    printer.BeginDoc();
    BeginPrinting(printer);
    for (int page = 1; PageExists(page); ++page) {
        if (page > 1)
            printer.NewPage();
        PrintOnePage(page, printer);
    }
    printer.EndDoc();
}

}  // namespace korvane
