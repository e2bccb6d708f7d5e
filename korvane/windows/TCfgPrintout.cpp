/*
 * Prints a configuration file's entries as a paged table by moving the editor dialog from entry to
 * entry and reading its current entry. BeginPrinting saves the editor's section and key, measures
 * the page and computes the column stops. PageExists and PrintOnePage then advance section_ and
 * index_ page by page, and EndPrinting puts the editor back. Print calls them in that order
 * between BeginDoc and EndDoc. Pages must be printed in sequence, because the position of the walk
 * is kept in the object.
 */
#include "korvane/windows/TCfgPrintout.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "korvane/drive/TSprache.h"
#include "korvane/windows/TBlockPrintout.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

constexpr int kPageLabel = 13503;
constexpr int kVersionFooter = 13513;
constexpr int kFileVersion = 13903;
constexpr int kInternalName = 13904;
constexpr int kFirstEntryLine = 3;

// Widths are shares of the printable width, with one more share of gap between neighbouring
// columns. So the 207x table spans 100 + 11 = 111 shares and the 208x table 77 + 3 = 80.
const std::vector<int>& ColumnWidths(bool series207x) {
    static const std::vector<int> widths207x = {9, 38, 7, 8, 6, 6, 10, 1, 1, 3, 3, 8};
    static const std::vector<int> widths208x = {12, 35, 25, 5};
    return series207x ? widths207x : widths208x;
}

std::string Text(TSprache& language, int id) {
    return language.Text(id);
}

}  // namespace

TCfgPrintout::TCfgPrintout(std::string title, TCfgEditorDialog& editor, TSprache& language)
    : Now(LocalTimeNow), title_(std::move(title)), editor_(editor), language_(language) {}

void TCfgPrintout::BeginPrinting(gfx::TPrinter& printer) {
    gfx::TCanvas& canvas = printer.Canvas();
    canvas.Font = PrintoutFont(false);
    const int height = canvas.TextHeight("Wg");
    // A font that reports no height falls back to 10, so the divisions by lineHeight_ never divide
    // by zero.
    lineHeight_ = height > 0 ? height : 10;
    const int lines = printer.PageHeight() / lineHeight_;
    // For example, 66 lines on a page give (66 * 9 + 5) / 10 = 59 usable lines for 207x and 65 for
    // 208x.
    linesPerPage_ = editor_.Series207x() ? (lines * 9 + 5) / 10 : lines - 1;
    savedSection_ = editor_.Section();
    savedKey_ = editor_.Current().key;
    section_ = 1;
    index_ = 0;
    done_ = false;
    notePending_ = false;
    editor_.ShowEntry(1, 0);

    const int W = printer.PageWidth();
    const std::vector<int>& widths = ColumnWidths(editor_.Series207x());
    const int shares =
        std::accumulate(widths.begin(), widths.end(), 0) + static_cast<int>(widths.size()) - 1;
    // The table fills the middle 80% of the width. With W = 1110 one share is 8 and the first stop
    // is at 111 + 9 * 8 = 183. The last stop lands at 0.9 * W, the right margin.
    const double share = W * (1 - 2 * 0.1) / shares;
    stops_.clear();
    double stop = 0.1 * W + widths[0] * share;
    stops_.push_back(static_cast<int>(stop));
    for (std::size_t i = 1; i < widths.size(); ++i) {
        stop += (widths[i] + 1) * share;
        stops_.push_back(static_cast<int>(stop));
    }
}

// The page number is unused: a page exists while the end note waits, or while entries of this or a
// later section remain.
bool TCfgPrintout::PageExists(int) {
    if (notePending_)
        return true;
    // A section that ends with a page still has sections after it.
    return !done_ &&
           (index_ < static_cast<int>(editor_.Keys().size()) || section_ < editor_.SectionCount());
}

// Each part is drawn at the current position. The next part moves to the first unused stop right
// of where the drawn text ends, and stops are taken in order. So two tabs in a row skip a column,
// and an overlong part pushes the rest past the stops it covered. Once every stop is used, parts
// follow straight on.
void TCfgPrintout::TabbedText(gfx::TCanvas& canvas, int x, int y, const std::string& text) {
    std::size_t start = 0;
    int column = 0;
    int at = x;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        const std::string part = text.substr(start, tab == std::string::npos ? tab : tab - start);
        if (!part.empty())
            canvas.TextOut(at, y, part);
        if (tab == std::string::npos)
            return;
        // The next stop right of the text; beyond the last stop the text goes on after it.
        const int end = at + canvas.TextWidth(part);
        while (column < static_cast<int>(stops_.size()) && stops_[column] <= end)
            ++column;
        at = column < static_cast<int>(stops_.size()) ? stops_[column++] : end;
        start = tab + 1;
    }
}

// Rows longer than the 400-byte buffer are cut off by snprintf.
std::string TCfgPrintout::EntryLine() {
    const changestruct& entry = editor_.Current();
    const char shown = (entry.flags & kCfgShown) ? 'A' : ' ';
    char line[400];
    if (editor_.Series207x()) {
        const char r = (entry.flags & kCfgFlag20000) ? 'R' : ' ';
        if (entry.type == 'b') {
            char address[8];
            std::snprintf(address, sizeof address, "0x%04hX", entry.address);
            return language_.Format(13509, {entry.key, entry.text, std::string(address),
                                            std::string(1, shown), std::string(1, r)});
        }
        // Only one of the two scaling columns holds text: the first for inverse entries, the
        // second for all others.
        const bool inverse = (entry.flags & kCfgInverse) != 0;
        // Cut to 8 characters, the width of the last column.
        std::string format = Text(language_, entry.type == 'f' ? 13508 : 13507).substr(0, 8);
        std::snprintf(line, sizeof line, "%s\t%s\t0x%04hX\t%s\t%-7i\t%-7i\t%f\t%c\t%c\t%s\t%s\t%s",
                      entry.key.c_str(), entry.text.c_str(), entry.address, entry.unit.c_str(),
                      entry.min, entry.max, static_cast<double>(entry.factor), shown, r,
                      inverse ? Text(language_, 13505).c_str() : "",
                      inverse ? "" : Text(language_, 13506).c_str(), format.c_str());
        return line;
    }
    if (editor_.Section() == 1) {
        std::snprintf(line, sizeof line, "%s\t%s\t\t%c", entry.key.c_str(), entry.text.c_str(),
                      shown);
        return line;
    }
    if (entry.unit == "tab")
        return language_.Format(13510, {entry.key, entry.text, std::string(1, shown)});
    std::snprintf(line, sizeof line, "%s\t%s\t%s\t%c", entry.key.c_str(), entry.text.c_str(),
                  entry.unit.c_str(), shown);
    return line;
}

void TCfgPrintout::PrintOnePage(int page, gfx::TPrinter& printer) {
    gfx::TCanvas& canvas = printer.Canvas();
    const int W = printer.PageWidth();
    const int left = static_cast<int>(0.1 * W);
    PrintHeading(canvas, page, W);
    const int line = PrintEntries(canvas, left);
    // The end note on this page when it fits, else alone on one more page.
    if (notePending_ && (line <= linesPerPage_ - 4 || line == kFirstEntryLine)) {
        canvas.Font = PrintoutFont(false);
        canvas.TextOut(left, (linesPerPage_ - 3) * lineHeight_,
                       Text(language_, editor_.Series207x() ? 13511 : 13512));
        notePending_ = false;
    }
    PrintFooter(canvas, W);
}

void TCfgPrintout::PrintHeading(gfx::TCanvas& canvas, int page, int W) {
    const int left = static_cast<int>(0.1 * W);
    const bool series207x = editor_.Series207x();
    canvas.Font = PrintoutFont(true);
    canvas.TextOut(0, 0, txt::BaseName(editor_.Path()));
    const std::string date = PrintoutDate(Now());
    canvas.TextOut(W / 2 - canvas.TextWidth(date) / 2, 0, date);
    const std::string label = language_.Format(kPageLabel, {page});
    canvas.TextOut(W - canvas.TextWidth(label) - 10, 0, label);

    canvas.Font = PrintoutFont(false);
    TabbedText(canvas, left, 2 * lineHeight_, Text(language_, series207x ? 13500 : 13501));
    if (series207x)
        canvas.TextOut(stops_[stops_.size() - 2], 2 * lineHeight_, Text(language_, 13504));
    canvas.MoveTo(left, static_cast<int>(3.5 * lineHeight_));
    canvas.LineTo(static_cast<int>(0.9 * W), static_cast<int>(3.5 * lineHeight_));
}

int TCfgPrintout::PrintEntries(gfx::TCanvas& canvas, int left) {
    int line = kFirstEntryLine;
    // At least one entry per page, however short the page.
    const int bodyEnd = std::max(linesPerPage_ - 2, kFirstEntryLine + 2);
    while (!notePending_ && !done_ && line < bodyEnd) {
        if ((line - kFirstEntryLine) % 6 == 0) {
            ++line;  // entries come in groups of five
            continue;
        }
        if (index_ >= static_cast<int>(editor_.Keys().size())) {
            if (section_ >= editor_.SectionCount()) {
                done_ = true;
                notePending_ = true;
                break;
            }
            ++section_;
            index_ = 0;
            editor_.ShowEntry(section_, 0);
            ++line;  // one empty line between sections
            continue;
        }
        // EntryLine reads the editor's current entry, so the entry is shown first.
        editor_.ShowEntry(section_, index_);
        canvas.Font = PrintoutFont(false);
        TabbedText(canvas, left, line * lineHeight_, EntryLine());
        ++index_;
        ++line;
    }
    // The loop can stop at bodyEnd right after the very last entry without seeing the end. Marking
    // the end here keeps PageExists true through notePending_, so the note still gets printed.
    if (!done_ && index_ >= static_cast<int>(editor_.Keys().size()) &&
        section_ >= editor_.SectionCount()) {
        done_ = true;
        notePending_ = true;
    }
    return line;
}

void TCfgPrintout::PrintFooter(gfx::TCanvas& canvas, int W) {
    canvas.Font = PrintoutFont(true);
    const char* version = language_.VersionText(kFileVersion);
    const char* name = language_.VersionText(kInternalName);
    const std::string footer = language_.Format(
        kVersionFooter, {std::string(version ? version : ""), std::string(name ? name : "")});
    // A version text that is not found prints as empty.
    canvas.TextOut(W / 2 - canvas.TextWidth(footer) / 2, (linesPerPage_ - 1) * lineHeight_, footer);
}

void TCfgPrintout::EndPrinting() {
    editor_.FillEntryList(savedSection_);
    const auto& keys = editor_.Keys();
    // The saved key is looked up by name in the refilled list; if it is gone, the first entry is
    // shown.
    const auto at = std::find(keys.begin(), keys.end(), savedKey_);
    editor_.ShowEntry(savedSection_, at == keys.end() ? 0 : static_cast<int>(at - keys.begin()));
}

void TCfgPrintout::Print(gfx::TPrinter& printer) {
    printer.BeginDoc();
    BeginPrinting(printer);
    for (int page = 1; PageExists(page); ++page) {
        if (page > 1)
            printer.NewPage();
        PrintOnePage(page, printer);
    }
    printer.EndDoc();
    EndPrinting();
}

}  // namespace korvane
