/*
 * Holds the rules shared by the channel tables and the register grids for editing Min/Max cells,
 * toggling a row's draw mark and finding a row's marker colour. FilterRangeText trims each edit,
 * and CommittedRangeText then fills an empty text and keeps Min below Max. ToggleDrawMark and
 * MarkerColour both go through ShownColour, so a colour counts only when it is a number from 1 to
 * 0xFFFFFF.
 */
#include "pultrix/recorder/RangeEdit.h"

#include "platform/runtime/UserInteraction.h"
#include "platform/text/NumberText.h"

namespace pultrix {

std::string FilterRangeText(const std::string& text, int column) {
    if (text.empty() || (column == kRecMin && text == "P"))
        return text;
    // A '-' survives only as the first character, so "-1a2" keeps "-12" and "3-4" keeps "34".
    std::string kept = text.front() == '-' ? "-" : "";
    for (char c : text)
        if (c >= '0' && c <= '9')
            kept += c;
    return kept;
}

std::string CommittedRangeText(const ChannelRows& rows, int row, int column, std::string text,
                               bool correct) {
    // An edit left empty or holding just a sign still commits a number.
    if (text.empty())
        text = "100";
    else if (text == "-")
        text = "-1";
    if (!correct)
        return text;
    if (column == kRecMax) {
        const std::string& min = rows.Cell(kRecMin, row);
        const auto minValue = txt::TryStrToFloat(min);
        const auto typed = txt::TryStrToFloat(text);
        // A Max at or below a numeric Min jumps above it, for example Min 50 and typed Max 40
        // commit "150".
        if (min != "P" && minValue && typed && *minValue >= *typed)
            return txt::FloatToStr(*minValue + 100);
    } else if (column == kRecMin && text != "P") {
        const auto maxValue = txt::TryStrToFloat(rows.Cell(kRecMax, row));
        const auto typed = txt::TryStrToFloat(text);
        // A Min of 120 against a Max of 100 commits "99", one below the Max.
        if (maxValue && typed && *typed >= *maxValue)
            return txt::FloatToStr(*maxValue - 1);
    }
    return text;
}

namespace {

// A colour number (0 to FFFFFF hex) other than black, which would not show on the black plot.
std::optional<std::uint32_t> ShownColour(const std::string& text) {
    const auto colour = txt::TryStrToInt(text);
    // Zero, negative values, values above 0xFFFFFF and non-numbers all count as no colour.
    if (!colour || *colour <= 0 || *colour > 0xffffff)
        return std::nullopt;
    return static_cast<std::uint32_t>(*colour);
}

}  // namespace

bool Drawable(const ChannelRows& rows, int row) {
    // A Max made only of spaces counts as empty, so the row cannot be drawn.
    return rows.Cell(kRecMax, row).find_first_not_of(' ') != std::string::npos;
}

bool ToggleDrawMark(ChannelRows& rows, int row, std::uint32_t& lastColour) {
    if (!Drawable(rows, row))
        return false;
    // The heading row is only ever cleared and never asks for a colour.
    if (rows.Cell(kRecDraw, row) == kDrawMark || row == 0) {
        rows.SetCell(kRecDraw, row, "");
        rows.SetCell(kRecColor, row, "");
        return true;
    }
    std::uint32_t colour = ShownColour(rows.Cell(kRecColor, row)).value_or(lastColour);
    // Cancelling the dialog leaves the row as it was but still returns true, because the row was
    // drawable.
    if (rt::ExecuteColorDialog(colour)) {
        lastColour = colour;
        rows.SetCell(kRecColor, row, std::to_string(colour));
        rows.SetCell(kRecDraw, row, kDrawMark);
    }
    return true;
}

std::optional<gfx::TColor> MarkerColour(const ChannelRows& rows, int row) {
    if (rows.Cell(kRecDraw, row) != kDrawMark)
        return std::nullopt;
    const auto colour = ShownColour(rows.Cell(kRecColor, row));
    if (!colour)
        return std::nullopt;
    return static_cast<gfx::TColor>(*colour);
}

}  // namespace pultrix
