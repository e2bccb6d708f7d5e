// The record definitions of a device file ("[RECORD VALUES]", "[RECORD PEBB]", "[TRIP MESSAGES]",
// "[HCB MESSAGES]") and the unit's recorder block of the settings file ("[OscilloscopeN]"), loaded
// by LoadRecordDefinitions and by a reader written here from the sections' layout: both fill the
// same channel rows (every column, the hidden high words), block plan, power modules, trip and
// HCB texts and saved Draw, Color, Min and Max columns; a number that the strict reading refuses
// refuses the whole file, naming it, and changes no table; a refused settings file keeps the
// device file's rows and names the settings file.
//
// The input: one byte of choices (the type: unit 1 to 4, of a channel or of a loaded recording;
// the applied language), the device file up to a NUL byte, then the settings file (none when
// empty).

#include <optional>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/RecordDefinitions.h"
#include "tests/fuzz/DescriptionReference.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/pultrix/description/FakeLookupContext.h"

namespace {

using fuzz::description::Field;
using fuzz::description::FileLines;
using fuzz::description::NumberOf;
using fuzz::description::Refused;
using pultrix::RecordTables;
using Lines = std::vector<std::string>;

// Test host: every unit's recording reports the device file "device.csv", the settings path is
// whatever the harness sets, and marker painting does nothing.
struct RecorderHost : pultrix::RecordDefinitionsHost {
    std::string settingsPath;
    pultrix::RecordedUnitFiles RecordedUnit(int) const override { return {"", "", "device.csv"}; }
    std::string OpenedSettingsPath() const override { return settingsPath; }
    void PaintChannelMarkers() override {}
};

// Field 2 gives the count, and the texts are fields 3 to count+2, capped at 1000. With fields
// "*English", "2", "A", "B", "C" the result is {A, B}; a count of zero or below gives none.
std::vector<std::string> CountedTexts(const std::string& line) {
    const std::int32_t count = NumberOf(Field(line, 2));
    std::vector<std::string> texts;
    for (std::int32_t i = 1; i <= count && i <= 1000; ++i)
        texts.push_back(Field(line, i + 2));
    return texts;
}

// A section closes at a line whose first field is its header followed by END, such as "[RECORD
// VALUES]END".
bool IsEnd(const std::string& line, const std::string& section) {
    return Field(line, 1) == section + "END";
}

// The reading of the sections, from their layout, into `tables` (fresh ones).
class Reference {
  public:
    // Types above 10 are loaded recordings of unit type-10, so type 13 reads as unit 3. The
    // captions' language falls back to "*English" unless the applied language appears in the
    // device file.
    Reference(const Lines& lines, int type, const std::string& language, RecordTables& tables)
        : lines_(lines), type_(type), unit_(type > 10 ? type - 10 : type), tables_(tables) {
        applied_ = "*" + language;
        record_ = "*English";
        // Only the first [RECORD VALUES] section is scanned: a line whose first field is the
        // applied language there switches every caption to it, so German captions need a "*German"
        // line in that section.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (Field(lines[i], 1) != "[RECORD VALUES]")
                continue;
            for (std::size_t j = i + 1; j < lines.size() && !IsEnd(lines[j], "[RECORD VALUES]");
                 ++j)
                if (Field(lines[j], 1) == applied_)
                    record_ = applied_;
            break;
        }
    }

    // One cursor, next_, walks the file once. Each section reader consumes through its END line,
    // so the loop resumes after it, and lines outside sections are skipped. A later section of the
    // same kind overwrites an earlier one. PEBB rows are read only for unit 1. Trip texts are
    // stored for any type except 1. Message sections are always consumed, even when unused, so the
    // cursor gets past them.
    void Read() {
        while (next_ < lines_.size()) {
            const std::string first = Field(lines_[next_++], 1);
            if (first == "[RECORD VALUES]") {
                RecordValues();
            } else if (first == "[RECORD PEBB]" && unit_ == 1) {
                RecordPebb();
            } else if (first == "[TRIP MESSAGES]") {
                auto texts = Messages("[TRIP MESSAGES]");
                if (texts && type_ != 1)
                    tables_.trips.Unit(unit_) = *texts;
            } else if (first == "[HCB MESSAGES]") {
                if (auto texts = Messages("[HCB MESSAGES]"))
                    tables_.hcb = *texts;
            }
        }
    }

  private:
    // The next line of the section, or nothing at its END line or the end of the file.
    std::optional<std::string> Next(const std::string& section) {
        // The END line is consumed too, so the caller's next read starts after the section.
        if (next_ >= lines_.size())
            return std::nullopt;
        const std::string& line = lines_[next_++];
        if (IsEnd(line, section))
            return std::nullopt;
        return line;
    }

    // The section's first line that does not start with '/'; an empty line counts as the head.
    std::optional<std::string> Head(const std::string& section) {
        while (auto line = Next(section))
            if (line->empty() || line->front() != '/')
                return line;
        return std::nullopt;
    }

    // Row 0 is kept and the unit's blocks are cleared before the head is checked, so even a
    // section without a head empties the earlier rows.
    void RecordValues() {
        pultrix::RecordValueTable& rows = tables_.Values(unit_);
        rows.SetRowCount(1);
        tables_.blocks.ClearUnit(unit_);
        const auto head = Head("[RECORD VALUES]");
        if (!head)
            return;
        // The head's first field is the block count, whatever the number of '%' entries that
        // follow.
        tables_.blocks.SetBlockCount(unit_, NumberOf(Field(*head, 1)));
        int block = 0;
        while (auto line = Next("[RECORD VALUES]")) {
            if (line->empty() || line->front() == '/' || line->front() == '[')
                continue;
            // A caption line in the chosen language renames the latest channel; before any channel
            // (RowCount 1) it is ignored.
            if (line->front() == '*') {
                if (Field(*line, 1) == record_ && rows.RowCount() > 1)
                    rows.SetCell(pultrix::kRecDescription, rows.RowCount() - 1, Field(*line, 2));
            } else if (line->front() == '%') {
                // A '%' marks the next line as the block line, whose fields 1 to 3 fill block 1,
                // 2, ... in order. If the section ends instead, the reading stops with the END
                // line already consumed.
                const auto blockLine = Next("[RECORD VALUES]");
                if (!blockLine)
                    return;
                tables_.blocks.SetUnitBlock(unit_, ++block, Field(*blockLine, 1),
                                            Field(*blockLine, 2), Field(*blockLine, 3));
            } else {
                AddChannel(rows, *line);
            }
        }
    }

    // Each channel line appends one row built from its fields, in column order.
    void AddChannel(pultrix::RecordValueTable& rows, const std::string& line) {
        using namespace pultrix;
        const int row = rows.RowCount();
        rows.SetRowCount(row + 1);
        // Dashes are shown unless field 7 is "Y" or field 8 is "N". For example, field 7 "N" with
        // field 8 "Y" gives "------------", and field 7 "Y" gives "0".
        const bool dashes = Field(line, 7) != "Y" && Field(line, 8) != "N";
        // When field 9 is "Y", columns 11 and 12 stay empty. Otherwise they hold "0" (unit 1) or
        // "1", and "100".
        const bool time = Field(line, 9) == "Y";
        const std::string cells[] = {Field(line, 1),
                                     "",
                                     dashes ? "------------" : "0",
                                     "",
                                     Field(line, 4),
                                     "",
                                     Field(line, 3),
                                     Field(line, 8),
                                     Field(line, 9),
                                     Field(line, 10),
                                     Field(line, 7),
                                     time ? "" : (unit_ == 1 ? "0" : "1"),
                                     time ? "" : "100",
                                     "0",
                                     "0",
                                     Field(line, 11),
                                     ""};
        for (int column = 0; column < kRecColumnCount; ++column)
            rows.SetCell(column, row, cells[column]);
        // Field 10 "H" hides the row, while its cells are still stored.
        rows.SetRowShown(row, Field(line, 10) != "H");
    }

    // Every power module gets identical rows. Unlike unit channels, column 2 is always "0",
    // columns 11 and 12 always "0" and "100", and no row is hidden.
    void RecordPebb() {
        using namespace pultrix;
        PebbTable& pebb = tables_.pebb;
        for (PebbModule& module : pebb.modules)
            module.rows.SetRowCount(1);
        pebb.rowCaptions.clear();
        const auto head = Head("[RECORD PEBB]");
        if (!head)
            return;
        // The head's first field is the register step between modules, kept as text and parsed at
        // each block line.
        pebb.registerStep = Field(*head, 1);
        while (auto line = Next("[RECORD PEBB]")) {
            if (line->empty() || line->front() == '/' || line->front() == '[')
                continue;
            if (line->front() == '*') {
                if (Field(*line, 1) == record_ && !pebb.rowCaptions.empty())
                    pebb.rowCaptions.back() = Field(*line, 2);
            } else if (line->front() == '%') {
                const auto blockLine = Next("[RECORD PEBB]");
                if (!blockLine)
                    return;
                // Module k's block starts at base + step*(k-1). With base 1000 and step 64, module
                // 1 gets 1000, module 2 gets 1064 and module 15 gets 1896, all with the caption
                // from field 3.
                const std::int64_t base = NumberOf(Field(*blockLine, 2));
                const std::int64_t step = NumberOf(pebb.registerStep);
                for (int k = 1; k <= kPowerModuleCount; ++k)
                    tables_.blocks.SetModuleBlock(k, std::to_string(base + step * (k - 1)),
                                                  Field(*blockLine, 3));
            } else {
                const std::string cells[] = {Field(*line, 1),
                                             "",
                                             "0",
                                             "",
                                             Field(*line, 4),
                                             "",
                                             Field(*line, 3),
                                             Field(*line, 8),
                                             Field(*line, 9),
                                             Field(*line, 10),
                                             Field(*line, 7),
                                             "0",
                                             "100",
                                             "0",
                                             "0",
                                             Field(*line, 11)};
                for (PebbModule& module : pebb.modules) {
                    const int row = module.rows.RowCount();
                    module.rows.SetRowCount(row + 1);
                    for (int column = 0; column < 16; ++column)
                        module.rows.SetCell(column, row, cells[column]);
                }
                // One empty caption per row keeps the captions aligned with the module rows, so a
                // later '*' line fills the latest one.
                pebb.rowCaptions.emplace_back();
            }
        }
    }

    // Reads to the section's END line. The last line in the applied language wins, and with none
    // the result is empty, so the tables keep their earlier texts.
    std::optional<std::vector<std::string>> Messages(const std::string& section) {
        std::optional<std::vector<std::string>> texts;
        while (auto line = Next(section))
            if (Field(*line, 1) == applied_)
                texts = CountedTexts(*line);
        return texts;
    }

    // A reference to the caller's lines: in the harness the temporary from FileLines lives until
    // Read() returns in the same expression.
    const Lines& lines_;
    int type_;
    int unit_;
    RecordTables& tables_;
    std::string applied_;
    std::string record_;
    // The shared cursor of Read and every section reader.
    std::size_t next_ = 0;
};

// The saved Draw, Color, Min and Max columns of the unit, by row position.
void ApplySaved(const Lines& settings, int unit, pultrix::RecordValueTable& rows) {
    // Only the first "[OscilloscopeN]" header counts; without one the rows stay as the device file
    // left them.
    const std::string header = "[Oscilloscope" + std::to_string(unit) + "]";
    std::size_t at = 0;
    while (at < settings.size() && Field(settings[at], 1) != header)
        ++at;
    if (at == settings.size())
        return;
    // Field 2 is the saved row count, cut to the channel rows present. A saved count of 5 with 3
    // channels (RowCount 4) updates rows 1 to 3, and a count of zero or below updates none.
    const std::int64_t saved = NumberOf(Field(settings[at], 2));
    const int lastRow = static_cast<int>(std::min<std::int64_t>(saved, rows.RowCount() - 1));
    // The four lines after the header give Draw, Color, Min and Max in that order, and row r takes
    // field r+1; row 0 is never touched. A file ending early leaves the remaining columns.
    for (const int column :
         {pultrix::kRecDraw, pultrix::kRecColor, pultrix::kRecMin, pultrix::kRecMax}) {
        if (++at >= settings.size())
            return;
        for (int row = 1; row <= lastRow; ++row)
            rows.SetCell(column, row, Field(settings[at], row + 1));
    }
}

// Everything the tables hold, as lines of text.
std::vector<std::string> Snapshot(const RecordTables& tables) {
    std::vector<std::string> out;
    // Lists the logical row count, then every stored row with its hidden mark and all cells, so
    // rows stored beyond the count are compared too.
    const auto grid = [&out](const std::string& name, const auto& rows, int columns) {
        out.push_back(name + " rows " + std::to_string(rows.RowCount()));
        for (int row = 0; row < rows.StoredRowCount(); ++row) {
            std::string line =
                name + " " + std::to_string(row) + (rows.RowShown(row) ? "" : " hidden");
            for (int column = 0; column < columns; ++column)
                line += " |" + rows.Cell(column, row);
            out.push_back(line);
        }
    };
    for (int unit = 1; unit <= pultrix::kUnitCount; ++unit) {
        grid("unit " + std::to_string(unit), tables.Values(unit), pultrix::kRecColumnCount);
        out.push_back("blocks of unit " + std::to_string(unit) + ": " +
                      std::to_string(tables.blocks.BlockCount(unit)));
        out.push_back("trips of unit " + std::to_string(unit) + ":");
        for (const std::string& text : tables.trips.Unit(unit))
            out.back() += " |" + text;
    }
    grid("blocks", tables.blocks.Grid(), pultrix::RecordBlockTable::kColumnCount);
    out.push_back("step " + tables.pebb.registerStep);
    // Of the power modules only 1 and 15 are listed.
    grid("module 1", tables.pebb.modules[0].rows, pultrix::kRecColumnCount);
    grid("module 15", tables.pebb.modules[14].rows, pultrix::kRecColumnCount);
    out.push_back("captions:");
    for (const std::string& caption : tables.pebb.rowCaptions)
        out.back() += " |" + caption;
    out.push_back("hcb:");
    for (const std::string& text : tables.hcb)
        out.back() += " |" + text;
    return out;
}

// Pads the shorter list with "(none)", so an extra line on either side is reported; it returns
// empty when both match.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)";
        const std::string right = i < b.size() ? b[i] : "(none)";
        if (left != right)
            return "the loader has \"" + left + "\", the reference \"" + right + "\"";
    }
    return "";
}

// True when any message contains the path as a substring.
bool Names(const std::vector<std::string>& messages, const std::string& path) {
    for (const std::string& message : messages)
        if (message.find(path) != std::string::npos)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    // Bits 0-1 pick unit 1 to 4, bit 2 turns it into a recording type (unit+10) and bit 3 applies
    // German. For example, 0x0E gives unit 3, type 13 and German.
    const std::uint8_t choices = input.Byte();
    const int unit = 1 + (choices & 3);
    const int type = (choices & 4) ? unit + 10 : unit;
    const std::string language = (choices & 8) ? "German" : "English";
    const std::string_view device = input.Part('\0');
    const std::string_view settings = input.Rest();

    pultrix::testing::FakeLookupContext context;
    context.programDirectory = fuzz::ScratchFolder().string();
    context.listLanguage = language;
    const std::string devicePath = fuzz::WriteScratchFile("device.csv", device).string();
    // Every unit points to the same device file with automatic selection, whichever unit the type
    // picks.
    for (int channel = 1; channel <= pultrix::kUnitCount; ++channel) {
        context.selection[channel] = pultrix::DeviceFileSelection::Automatic;
        context.deviceFile[channel] = devicePath;
    }
    RecorderHost host;
    host.settingsPath = (fuzz::ScratchFolder() / "recorder.set").string();
    // The settings file is removed first so that an empty settings part means no file rather than
    // one left by an earlier input.
    std::filesystem::remove(host.settingsPath);
    if (!settings.empty())
        fuzz::WriteScratchFile("recorder.set", settings);

    RecordTables tables;
    const bool loaded = pultrix::LoadRecordDefinitions(type, context, host, tables);

    RecordTables expected;
    bool refused = false;
    try {
        // A refusal anywhere in the reading resets the expected tables to fresh ones, since a
        // refused device file must change no table.
        Reference(FileLines(device, pultrix::kDeviceLineLimit), type, language, expected).Read();
    } catch (const Refused&) {
        refused = true;
        expected = RecordTables{};
    }
    // The loader and the reference must agree on taking the device file before their tables are
    // compared.
    FUZZ_CHECK(loaded == !refused, std::string("the loader ") + (loaded ? "took" : "refused") +
                                       " a device file the reference " +
                                       (refused ? "refuses" : "takes"));
    if (refused) {
        FUZZ_CHECK(Names(context.messages, devicePath), "a refusal that does not name the file");
    } else {
        // The saved columns are applied to a copy, so a refused settings file leaves the expected
        // rows as the device file gave them.
        pultrix::RecordValueTable withSaved = expected.Values(unit);
        try {
            ApplySaved(FileLines(settings, 0), unit, withSaved);
            expected.Values(unit) = withSaved;
            FUZZ_CHECK(context.messages.empty(),
                       "a message on a file the reference takes: " + context.messages.front());
        } catch (const Refused&) {
            // A refused settings file must be named in a message, and the loader's rows must still
            // match the device file's.
            FUZZ_CHECK(Names(context.messages, host.settingsPath),
                       "a refused settings file that the message does not name");
        }
    }
    // The whole snapshot is compared, so any table the loader touched differently shows as the
    // first differing line.
    const std::string difference = FirstDifference(Snapshot(tables), Snapshot(expected));
    FUZZ_CHECK(difference.empty(), difference);
    return 0;
}
