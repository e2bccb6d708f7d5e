/*
 * Reads the recording plan one register block per send tick and turns the replies into table
 * values. SendRequest reads the block under Cursor from its unit's drive, HandleReply decodes the
 * reply by register reference into unit or module rows, and Continue moves Cursor on. Once the
 * cursor passes the last column, the sample's lines are appended to the working file, traces are
 * drawn and Cursor goes back to the first identified unit. A failed read leaves Cursor in place,
 * and bad rows are logged once per recording.
 */
#include "pultrix/comm/RecorderCycle.h"

#include <fstream>
#include <optional>

#include "platform/runtime/LocalTime.h"
#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/ValueCodecs.h"
#include "pultrix/description/WideWords.h"

namespace comm {

namespace {

using pultrix::RecordColumn;

// A column maps to its unit as (column + 1) / 2, so column 5 is unit 3.
bool UnitColumn(int column) {
    return column == 1 || column == 3 || column == 5 || column == 7;
}

// A register value divided by the row's gain: values above 32768 (or above 2^31 for a 32-bit
// value) are negative. Unsigned rows of the power modules take the value as it is.
std::string Quotient(double value, std::int16_t gain) {
    return txt::FloatToStr(value / gain);
}

std::string SignedQuotient(std::uint16_t word, std::int16_t gain, bool unsignedValue) {
    return Quotient(unsignedValue ? word : pultrix::SignedRegisterWord(word), gain);
}

// "Gain" " " is 1; anything else is read as a number and held as a signed 16-bit value. No gain
// (0, or a text that is no number) gives nothing: the row is then not converted.
std::optional<std::int16_t> GainOf(const std::string& text) {
    if (text == " ")
        return 1;
    try {
        const auto gain = static_cast<std::int16_t>(pultrix::NumberFromText(text));
        if (gain != 0)
            return gain;
    } catch (const txt::EConvertError&) {
    }
    return std::nullopt;
}

// The value text in the row's unit prefix; a text that is no number (a trip or bit text) stays.
std::string WithPrefix(const std::string& value, const std::string& prefix) {
    if (prefix.empty())
        return value;
    try {
        return pultrix::ScaleToUnitPrefix(value, prefix);
    } catch (const txt::EConvertError&) {
        return value;
    }
}

// The data line field of a unit row: the trip word's raw value, the value in the base unit, or
// the shown text.
std::string UnitField(const pultrix::RecordValueTable& table, int row) {
    // Trip rows write their raw word rather than the trip text: a raw word of 5 becomes "F:5".
    if (table.Cell(pultrix::kRecTrip, row) == "Y")
        return "F:" + table.Cell(pultrix::kRecRaw, row);
    const std::string& value = table.Cell(pultrix::kRecValue, row);
    const std::string& prefix = table.Cell(pultrix::kRecUnitPrefix, row);
    if (prefix.empty())
        return value;
    try {
        return pultrix::ScaleFromUnitPrefix(value, prefix);
    } catch (const txt::EConvertError&) {
        return value;
    }
}

}  // namespace

RecorderCycle::RecorderCycle(Sequencer& sequencer, RecorderHost& host)
    : s_(sequencer), host_(host), failure_(sequencer, host) {}

bool RecorderCycle::Handles(int code) const {
    return code == kRecord;
}

// The first unit, in order 1 to 4, with a non-empty type text gives the column; with only unit 3
// identified, that is unit 3's column.
int RecorderCycle::FirstUnitColumn(int none) const {
    for (int unit = 1; unit <= pultrix::kUnitCount; ++unit)
        if (!s_.Units()[static_cast<std::size_t>(unit)].TypeText.empty())
            return pultrix::RecordBlockTable::AddressColumn(unit);
    return none;
}

void RecorderCycle::PrepareStart() {
    Cursor.row = 1;
    // Column 0 means no unit is identified; the first SendRequest then ends the recording, as 0 is
    // neither a unit column nor the module column.
    Cursor.column = FirstUnitColumn(0);
    // Otherwise a mark left by a failed read of an earlier recording would make WaitForReply drop
    // this recording's first reply.
    s_.Steering(StateKey{}).SkipMark = LateAnswerMark::None;
    warned_.clear();
}

bool RecorderCycle::BlockAtCursor(Block& block) {
    const auto& grid = host_.RecordTables().blocks.Grid();
    try {
        // The address is in the cursor's column and the length in the next one; a cell that is no
        // number, or a length outside 1 to the master's result count, makes the block unreadable.
        block.address = pultrix::NumberFromText(grid.Cell(Cursor.column, Cursor.row));
        block.length = pultrix::NumberFromText(grid.Cell(Cursor.column + 1, Cursor.row));
    } catch (const txt::EConvertError&) {
        return false;
    }
    return block.length >= 1 && block.length <= ModbusMaster::kResultCount;
}

bool RecorderCycle::SendRequest(int /*code*/) {
    // Column 11 also lands here when Continue's FirstUnitColumn finds no unit with a type text.
    if (Cursor.column != kModuleColumn && !UnitColumn(Cursor.column)) {
        EndRecording("Recording stopped: no identified unit has a register block to read");
        return false;
    }
    Block block;
    if (!BlockAtCursor(block))
        return SkipBlock("no readable address and length");
    int active = 0;
    for (int k = 1; k <= 4; ++k)
        active += s_.Host().Channel(k).Active ? 1 : 0;
    // Every unit block goes to its own unit; the power modules belong to unit 1.
    const int unit = Cursor.column == kModuleColumn ? 1 : (Cursor.column + 1) / 2;
    // With more than one active channel, SelectUnitLink may reopen channel 1's serial line with
    // this unit's settings if the reopen-at-resendings option is on; otherwise a shared serial
    // line only changes the unit address.
    s_.SelectUnitLink(unit, active > 1);
    s_.Steering(StateKey{}).CurrentRequest = {std::to_string(block.address),
                                              std::to_string(block.length), ""};
    // References above 40000 read holding registers, those above 30000 read input registers and
    // those below 10000 read coils; a reference from 10000 to 30000 sends nothing and the block is
    // skipped.
    if (!s_.ReadByReference(block.address, block.length))
        return SkipBlock("the address is in no register range");
    sent_ = block;
    return true;
}

bool RecorderCycle::SkipBlock(const std::string& why) {
    const auto& grid = host_.RecordTables().blocks.Grid();
    s_.LogFailure("Recorder block skipped (" + why + "): row " + std::to_string(Cursor.row) +
                  ", address \"" + grid.Cell(Cursor.column, Cursor.row) + "\", length \"" +
                  grid.Cell(Cursor.column + 1, Cursor.row) + "\"");
    // The cursor moves on and the timer is re-armed as after a reply; returning false tells the
    // sequencer nothing went out, so no reply is awaited.
    Continue();
    return false;
}

void RecorderCycle::HandleReply(int /*code*/, const ResultValues& values) {
    s_.Loop().ProcessMessages();
    // In the module column the cursor row is the module number; rows past kPowerModuleCount are
    // read but not decoded, and the cursor still moves on.
    if (UnitColumn(Cursor.column))
        DecodeUnitBlock((Cursor.column + 1) / 2, sent_.address, sent_.length, values);
    else if (Cursor.column == kModuleColumn && Cursor.row >= 1 &&
             Cursor.row <= pultrix::kPowerModuleCount)
        DecodeModuleBlock(Cursor.row, sent_.address, sent_.length, values);
    Continue();
}

void RecorderCycle::HandleFailure(int /*code*/) {
    // The cursor stays where it is, so a re-armed tick reads the same block again.
    failure_.Fail();
}

void RecorderCycle::Continue() {
    if (AdvanceRecorderCursor()) {
        // A sample that could not be written has already stopped the recording; returning here
        // leaves the timer off.
        if (!AppendSampleLines())
            return;
        if (host_.RecordingRunning())
            host_.PlotLiveTraces();
        Cursor.column = FirstUnitColumn(kPastLastColumn);
    }
    // StartAvailable is false while a recording runs, so the next block goes out at the next tick;
    // after Stop the cycle ends here.
    if (!host_.StartAvailable())
        s_.Rearm();
}

void RecorderCycle::EndRecording(const std::string& why) {
    s_.LogFailure(why);
    if (host_.RecordingRunning()) {
        host_.StopRecording();
        s_.Host().ShowMessage(why);
    }
}

void RecorderCycle::WarnOnce(const std::string& key, const std::string& what) {
    // Keys such as "2/7" or "PEBB3/7" make one bad row report once, however many samples read it.
    if (warned_.insert(key).second)
        s_.LogFailure(what);
}

void RecorderCycle::DecodeUnitBlock(int unit, int address, int received,
                                    const ResultValues& values) {
    pultrix::RecordValueTable& table = host_.RecordTables().Values(unit);
    const pultrix::TripTable& trips = host_.RecordTables().trips;
    const pultrix::TripTextLists lists = {&trips.file, &trips.Unit(1), &trips.Unit(2),
                                          &trips.Unit(3), &trips.Unit(4)};
    // Value i belongs to reference address + i: a block at 40101 of length 3 covers 40101 to
    // 40103. Row 0 is not searched, the first matching row wins, and a value with no matching row
    // is dropped.
    for (int i = 0; i < received; ++i) {
        int row = 1;
        for (; row < table.RowCount(); ++row) {
            try {
                if (pultrix::NumberFromText(table.Cell(pultrix::kRecAddress, row)) == address + i)
                    break;
            } catch (const txt::EConvertError&) {
            }
        }
        if (row >= table.RowCount())
            continue;
        const std::string key = std::to_string(unit) + "/" + std::to_string(row);
        const std::string where =
            "Unit " + std::to_string(unit) + ", address " + table.Cell(pultrix::kRecAddress, row);
        const auto gain = GainOf(table.Cell(pultrix::kRecGain, row));
        if (!gain) {
            WarnOnce(key, where + ": the gain \"" + table.Cell(pultrix::kRecGain, row) +
                              "\" is no divisor; the value is not converted");
            continue;
        }
        const auto x = static_cast<std::uint32_t>(values[static_cast<std::size_t>(i)] & 0xFFFF);
        const std::string previous = table.Cell(pultrix::kRecValue, row);
        std::string value;
        if (table.Cell(pultrix::kRecValueFormat, row) == "E") {
            value = pultrix::ExponentWordToText(static_cast<std::int32_t>(x));
        } else {
            // Only unit 1's rows marked double are read as 32 bits: the high word is value i and
            // the low word is value i + 1, which the next pass also matches to its own row.
            if (unit == 1 && table.Cell(pultrix::kRecDouble, row) == "Y") {
                // The low word must have come with this block.
                if (i + 1 >= received) {
                    WarnOnce(key, where +
                                      ": the low word of the 32-bit value is outside the "
                                      "block; the value is not converted");
                    continue;
                }
                const auto low =
                    static_cast<std::uint16_t>(values[static_cast<std::size_t>(i + 1)] & 0xFFFF);
                value = Quotient(static_cast<double>(pultrix::RecordedWideValue(
                                     static_cast<std::uint16_t>(x), low)),
                                 *gain);
            } else {
                // Other rows take the word as signed: with gain 10, a word of 250 gives 25.
                value = SignedQuotient(static_cast<std::uint16_t>(x), *gain, false);
            }
            try {
                // A trip row's text replaces the number, as does the bit text of a row whose
                // digital cell is not "N"; if either conversion throws, the quotient stays.
                if (table.Cell(pultrix::kRecTrip, row) == "Y")
                    value = pultrix::TripText(static_cast<std::uint16_t>(x),
                                              static_cast<std::int16_t>(unit), lists);
                else if (table.Cell(pultrix::kRecDigital, row) != "N")
                    value = pultrix::BitsText(static_cast<std::int16_t>(x),
                                              table.Cell(pultrix::kRecDigital, row));
            } catch (const txt::EConvertError&) {
                WarnOnce(key, where + ": the bit mask \"" + table.Cell(pultrix::kRecDigital, row) +
                                  "\" is no number");
            }
        }
        table.SetCell(pultrix::kRecOld, row, previous);
        table.SetCell(pultrix::kRecValue, row,
                      WithPrefix(value, table.Cell(pultrix::kRecUnitPrefix, row)));
        // Stored in decimal, e.g. 65535 for 0xFFFF; UnitField writes it for trip rows.
        table.SetCell(pultrix::kRecRaw, row, std::to_string(x));
    }
}

void RecorderCycle::DecodeModuleBlock(int module, int address, int received,
                                      const ResultValues& values) {
    pultrix::RecordTables& tables = host_.RecordTables();
    auto& rows = tables.pebb.modules.at(static_cast<std::size_t>(module - 1)).rows;
    std::int32_t step = 25;
    try {
        step = pultrix::NumberFromText(tables.pebb.registerStep);
    } catch (const txt::EConvertError&) {
    }
    // Module rows hold module 1's addresses: with a step of 25, the default when registerStep is
    // no number, a row reading 100 matches reference 150 in module 3.
    const std::int32_t offset = (module - 1) * step;
    for (int i = 0; i < received; ++i) {
        int row = 1;
        for (; row < rows.RowCount(); ++row) {
            const std::string& cell = rows.Cell(pultrix::kRecAddress, row);
            if (cell.empty() || cell[0] != 'C')
                continue;
            try {
                if (pultrix::NumberFromText(cell) + offset == address + i)
                    break;
            } catch (const txt::EConvertError&) {
            }
        }
        if (row >= rows.RowCount())
            continue;
        const std::string key = "PEBB" + std::to_string(module) + "/" + std::to_string(row);
        const auto gain = GainOf(rows.Cell(pultrix::kRecGain, row));
        if (!gain) {
            WarnOnce(key, "Module " + std::to_string(module) + ", address " +
                              rows.Cell(pultrix::kRecAddress, row) + ": the gain \"" +
                              rows.Cell(pultrix::kRecGain, row) +
                              "\" is no divisor; the value is not converted");
            continue;
        }
        const auto x = static_cast<std::uint32_t>(values[static_cast<std::size_t>(i)] & 0xFFFF);
        const std::string& format = rows.Cell(pultrix::kRecValueFormat, row);
        // 'E' decodes an exponent word and 'U' an unsigned quotient; anything else, an empty
        // format included, gives a signed quotient.
        const char kind = format.empty() ? 0 : format[0];
        std::string value;
        if (kind == 'E') {
            value = pultrix::ExponentWordToText(static_cast<std::int32_t>(x));
        } else {
            value = SignedQuotient(static_cast<std::uint16_t>(x), *gain, kind == 'U');
            // The raw word indexes hcb: word 3 gives hcb[3], and a word past its end gives an
            // empty text.
            if (rows.Cell(pultrix::kRecTrip, row) == "H")
                value = x < tables.hcb.size() ? tables.hcb[x] : std::string();
        }
        rows.SetCell(pultrix::kRecOld, row, rows.Cell(pultrix::kRecValue, row));
        rows.SetCell(pultrix::kRecValue, row,
                     WithPrefix(value, rows.Cell(pultrix::kRecUnitPrefix, row)));
        rows.SetCell(pultrix::kRecRaw, row, std::to_string(x));
    }
}

bool RecorderCycle::AdvanceRecorderCursor() {
    const auto& grid = host_.RecordTables().blocks.Grid();
    // An empty cell ends a column; the loop moves two columns right to row 1 until that cell is
    // filled or the last column is passed. From column 7 with the next row empty and no PEBB view,
    // it goes to 9, then to 11, and returns true.
    ++Cursor.row;
    while (grid.Cell(Cursor.column, Cursor.row).empty() && Cursor.column != kPastLastColumn) {
        Cursor.column += 2;
        Cursor.row = 1;
        // Only the starting column skips units without a type text; later unit columns are read
        // whenever their row 1 is filled.
        if (Cursor.column == kModuleColumn && !host_.PebbView())
            Cursor.column = kPastLastColumn;
    }
    return Cursor.column == kPastLastColumn;
}

std::string SampleTimeStamp(std::int64_t wallMs, const std::string& longTimeFormat) {
    const rt::LocalDateTime now = rt::ToLocalDateTime(wallMs);
    // The time alone: the date part of the format is empty, and so is the blank before the time.
    const std::string text = rt::DateTimeText(now, {"", longTimeFormat});
    return text.substr(1) + "," + std::to_string(now.millisecond);
}

std::vector<std::string> RecorderCycle::SampleLines(const std::string& timeStamp) const {
    pultrix::RecordTables& tables = host_.RecordTables();
    std::vector<std::string> lines;
    // Each unit with a type text gets one line, "time;unit;field;...;", with ';' after the last
    // field too.
    for (int unit = 1; unit <= pultrix::kUnitCount; ++unit) {
        if (s_.Units()[static_cast<std::size_t>(unit)].TypeText.empty())
            continue;
        const pultrix::RecordValueTable& table = tables.Values(unit);
        std::string line = timeStamp + ";" + std::to_string(unit) + ";";
        for (int row = 1; row < table.RowCount(); ++row)
            line += UnitField(table, row) + ";";
        lines.push_back(std::move(line));
    }
    // Present modules get lines only with PEBB view, and they write the shown values without the
    // base-unit scaling of unit fields.
    if (!host_.PebbView())
        return lines;
    for (int module = 1; module <= pultrix::kPowerModuleCount; ++module) {
        const pultrix::PebbModule& pebb =
            tables.pebb.modules.at(static_cast<std::size_t>(module - 1));
        if (!pebb.present)
            continue;
        std::string line = timeStamp + ";PEBB" + std::to_string(module) + ";";
        for (int row = 1; row < pebb.rows.RowCount(); ++row)
            line += pebb.rows.Cell(pultrix::kRecValue, row) + ";";
        lines.push_back(std::move(line));
    }
    return lines;
}

bool RecorderCycle::AppendSampleLines() {
    const std::vector<std::string> lines =
        SampleLines(SampleTimeStamp(s_.Loop().WallClockMs(), host_.LongTimeFormat()));
    const std::string path = host_.WorkingFilePath();
    {
        std::ofstream file(txt::FileSystemPath(path), std::ios::binary | std::ios::app);
        for (const std::string& line : lines)
            file << line << "\r\n";
        file.flush();
        // The stream state covers a failed open as well as a failed write or flush; the file
        // closes before the recording is stopped.
        if (file)
            return true;
    }
    EndRecording("Recording stopped: the sample could not be written to " + path);
    return false;
}

}  // namespace comm
