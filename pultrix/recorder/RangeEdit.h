#pragma once
// What the channel tables of the oscilloscope window and the register grids of the PEBB viewer
// share: the draw mark with its curve colour, the Min/Max cell editor's character filter and
// commit, and the colour of a row's marker circle.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "pultrix/description/RecordTables.h"

namespace pultrix {

using ChannelRows = TextGrid<kRecColumnCount>;

inline constexpr const char* kDrawMark = "ON";

// The text the Min/Max editor keeps of `text`: a lone "P" in the Min column stays; otherwise a
// leading "-" and the digits, every other character dropped. An empty text stays empty.
std::string FilterRangeText(const std::string& text, int column);

// The text a commit of `text` writes into `column` (Min or Max) of `row`: an empty text becomes
// "100", a lone "-" becomes "-1". With `correct`, a Max at or below the row's Min becomes
// Min + 100 and a Min at or above the row's Max becomes Max - 1 (a Min of "P" corrects nothing);
// a limit that is no number corrects nothing either.
std::string CommittedRangeText(const ChannelRows& rows, int row, int column, std::string text,
                               bool correct);

// Whether `row` can be drawn: its Max is neither empty nor blank (a settings file gives back an
// empty Max as a blank).
bool Drawable(const ChannelRows& rows, int row);

// The draw toggle of a row that has a Max: a drawn row, or the heading row, loses its draw mark
// and colour; any other row asks for a colour (starting at the row's own colour when it has one
// other than black, else at `lastColour`) and, when the user confirms, gets it with the draw
// mark, and `lastColour` becomes it. Returns false, changing nothing, for a row whose Max is
// empty or blank (a settings file gives back an empty Max as a blank).
bool ToggleDrawMark(ChannelRows& rows, int row, std::uint32_t& lastColour);

// The colour of the marker circle beside `row`: none unless the row is drawn and its colour is a
// colour number (0 to FFFFFF hex) other than 0: black marks a drawn row without a circle.
std::optional<gfx::TColor> MarkerColour(const ChannelRows& rows, int row);

}  // namespace pultrix
