// The parameter part of a device description file, read for the parameter file's source by
// LoadDataFile and by a reader written here from the sections' layout: both give the same
// description lines (each data line followed by its text line of the applied language, else its
// English one, else an empty one), the same trip texts and the same request and block-write
// lists; a write order or register count that is no whole number, or a number the strict reading
// refuses, refuses the load, naming it, and changes nothing of the source; a file that does not
// open is named and changes nothing. And the new-file wizard's sizes (ListDriveSizes) of the same
// file: the rows of its "[SIZES]" section that its type or brand lists, each rating the number
// its text gives by the rating rule, or, a rating that holds no number, refused by name, the
// list ending with the rows before it.
//
// The input: one byte of choices (the applied language, the brand, a second data file, a second
// data file that is missing, a data-file list left empty for the name built from the file's
// identity), the first device file up to a NUL byte, then the second.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/NewParameterFile.h"
#include "tests/fuzz/DescriptionReference.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/pultrix/description/FakeLookupContext.h"

namespace {

using fuzz::description::Field;
using fuzz::description::FileLines;
using fuzz::description::NumberOf;
using fuzz::description::Refused;
using fuzz::description::StrictInteger;
using Lines = std::vector<std::string>;

bool IsEnd(const std::string& line, const std::string& section) {
    return Field(line, 1) == section + "END";
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// What a load gives the source.
struct Loaded {
    Lines descriptions;
    std::optional<Lines> trips;  // nothing: no file had the trip section
    Lines requests;
    Lines blockWrites;
};

// The "[PARAMETER SETS]" and "[TRIP MESSAGES]" sections of one file, appended to `loaded`.
void ReadSections(const Lines& lines, const std::string& applied, Loaded& loaded) {
    std::string key = "*English";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Field(lines[i], 1) != "[PARAMETER SETS]")
            continue;
        for (std::size_t j = i + 1; j < lines.size() && !IsEnd(lines[j], "[PARAMETER SETS]"); ++j)
            if (Field(lines[j], 1) == applied)
                key = applied;
        break;
    }
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& head = lines[i++];
        if (Field(head, 1) == "[PARAMETER SETS]") {
            if (loaded.descriptions.empty())
                loaded.descriptions.push_back(head);
            // Each data line with the first line of the key before the next data line, else the
            // last English one there, else an empty English one.
            std::optional<std::size_t> data;
            // The key's and the English line by their places in the file, `none` before one.
            constexpr std::size_t none = std::string::npos;
            std::size_t text = none;
            std::size_t english = none;
            const auto close = [&] {
                if (data)
                    loaded.descriptions.push_back(text != none      ? lines[text]
                                                  : english != none ? lines[english]
                                                                    : std::string("*English;"));
                data.reset();
                text = none;
                english = none;
            };
            for (; i < lines.size() && !IsEnd(lines[i], "[PARAMETER SETS]"); ++i) {
                const std::string& line = lines[i];
                if (line.empty())
                    continue;
                const std::string first = Field(line, 1);
                if (first == key) {
                    if (text == none)
                        text = i;
                } else if (first == "*English") {
                    english = i;
                } else if (line[0] != '*' && line[0] != '/' && line[0] != '[') {
                    close();
                    loaded.descriptions.push_back(line);
                    data = i;
                }
            }
            close();
        } else if (Field(head, 1) == "[TRIP MESSAGES]") {
            loaded.trips.emplace();
            for (; i < lines.size() && !IsEnd(lines[i], "[TRIP MESSAGES]"); ++i) {
                if (Field(lines[i], 1) != applied)
                    continue;
                loaded.trips->clear();
                const std::int32_t count = NumberOf(Field(lines[i], 2));
                for (std::int32_t k = 1; k <= std::min(count, 1000); ++k)
                    loaded.trips->push_back(Field(lines[i], k + 2));
            }
        }
    }
}

// The request list: the read groups, then the write groups pass by pass over the write orders.
// Fields are physical: 1 address, 2 menu, 5 write order, 6 read count, 25 register count,
// 26 the set flag.
Lines RequestList(const Lines& descriptions) {
    Lines list;
    for (std::size_t i = 1; i < descriptions.size(); i += 2) {
        const std::string& line = descriptions[i];
        if (Field(line, 6) != "x")
            list.push_back(Field(line, 1) + ";" + Field(line, 2) + ";" + Field(line, 26) + ";" +
                           Field(line, 6) + ";" + Field(line, 25) + ";");
    }
    std::size_t placed = 0;
    for (int order = 1; order <= 9; ++order) {
        for (std::size_t i = 1; i < descriptions.size(); i += 2) {
            const std::string& line = descriptions[i];
            if (IsBlank(Field(line, 5)) || StrictInteger(Field(line, 5)) != order)
                continue;
            StrictInteger(Field(line, 25));
            const std::string group = Field(line, 1) + ";" + Field(line, 2) + ";" +
                                      (Field(line, 26) == "Y" ? "S" : "P") + ";" +
                                      std::to_string(order) + ";" + Field(line, 25) + ";";
            if (list.size() > placed)
                list[placed] += group;
            else
                list.push_back("0;0;0;0;0;" + group);
            ++placed;
        }
    }
    return list;
}

struct WriteGroup {
    std::string address;
    std::int32_t decoded;
    std::string letter;
    std::int32_t count;
};

std::optional<WriteGroup> WriteGroupOf(const std::string& entry) {
    const std::string address = Field(entry, 6);
    if (IsBlank(address) || NumberOf(address) == 0)
        return std::nullopt;
    return WriteGroup{address, NumberOf(address), Field(entry, 8), StrictInteger(Field(entry, 10))};
}

// The block writes: from the first entry on, up to the first without a write group, single
// registers of one letter at consecutive addresses merged into blocks of at most 20.
Lines BlockWrites(const Lines& requests) {
    Lines blocks;
    std::size_t next = 0;
    while (next < requests.size()) {
        const auto first = WriteGroupOf(requests[next]);
        if (!first)
            break;
        const std::string& entry = requests[next++];
        int registers = first->count;
        std::int64_t last = first->decoded;
        while (first->count == 1 && registers < 20 && next < requests.size()) {
            const auto following = WriteGroupOf(requests[next]);
            if (!following || following->letter != first->letter ||
                following->decoded != last + 1 || following->count != 1)
                break;
            last = following->decoded;
            ++registers;
            ++next;
        }
        blocks.push_back("0;0;0;0;0;" + first->address + ";" + Field(entry, 7) + ";" +
                         first->letter + ";" + Field(entry, 9) + ";" + std::to_string(registers));
    }
    return blocks;
}

// The sizes of the wizard, or the rows before a rating that holds no number with `refused` set.
struct Sizes {
    Lines rows;
    bool refused = false;
    std::string refusedType;
};

// A rating as a plain number text: "M" multiplies by 1000000, "K" or "k" by 1000 (the last such
// letter counts), "W", "w", "A" and blanks are dropped, "_" and "." are the decimal comma (as the
// lookups of the file read its values); the rest is read as a decimal number. An empty or blank
// rating gives "0".
std::string Rating(const std::string& rating) {
    if (IsBlank(rating))
        return "0";
    double multiplier = 1;
    std::string kept;
    for (char c : rating) {
        if (c == 'M' || c == 'K' || c == 'k')
            multiplier = c == 'M' ? 1000000 : 1000;
        else if (c == '_' || c == '.')
            kept += ',';
        else if (c != 'W' && c != 'w' && c != 'A' && c != ' ')
            kept += c;
    }
    return txt::FloatToStr(fuzz::description::Decimal(kept) * multiplier);
}

Sizes DriveSizes(const Lines& lines, const std::string& fileType, bool zema) {
    Sizes sizes;
    std::size_t i = 2;
    while (i < lines.size() && Field(lines[i], 1) != "[SIZES]")
        ++i;
    for (++i; i < lines.size() && Field(lines[i], 1) != "[SIZES]END"; ++i) {
        const std::string type = Field(lines[i], zema ? 5 : 2);
        const std::string code = type.substr(0, 3);
        const bool listed = zema || code == fileType || code == "HWT" || code == "LNP" ||
                            code == "GXR" || code == "TZV";
        if (type == " " || !listed)
            continue;
        try {
            sizes.rows.push_back(type + "|" + Rating(Field(lines[i], 3)) + "|" +
                                 Rating(Field(lines[i], 4)));
        } catch (const Refused&) {
            sizes.refused = true;
            sizes.refusedType = type;
            break;
        }
    }
    return sizes;
}

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool Names(const std::vector<std::string>& messages, const std::string& what) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
        return message.find(what) != std::string::npos;
    });
}

// The source as the load left it.
Loaded SourceOf(const pultrix::ParameterData& data, const pultrix::TripTable& trips) {
    return {data.file.descriptions.lines, trips.file, data.file.requests.entries,
            data.file.blockWrites.entries};
}

void CheckSame(const Loaded& read, const Loaded& expected) {
    FUZZ_CHECK(read.descriptions == expected.descriptions,
               "the descriptions read:\n" + Joined(read.descriptions) + "the reference's:\n" +
                   Joined(expected.descriptions));
    FUZZ_CHECK(read.trips == expected.trips.value_or(Lines{}),
               "the trip texts read:\n" + Joined(read.trips.value_or(Lines{})) +
                   "the reference's:\n" + Joined(expected.trips.value_or(Lines{})));
    FUZZ_CHECK(read.requests == expected.requests, "the request list:\n" + Joined(read.requests) +
                                                       "the reference's:\n" +
                                                       Joined(expected.requests));
    FUZZ_CHECK(read.blockWrites == expected.blockWrites,
               "the block writes:\n" + Joined(read.blockWrites) + "the reference's:\n" +
                   Joined(expected.blockWrites));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();
    const std::string language = (choices & 1) ? "German" : "English";
    const bool zema = choices & 2;
    const bool byIdentity = choices & 16;
    const bool second = (choices & 4) && !byIdentity;
    const bool missing = choices & 8;
    const std::string_view first = input.Part('\0');
    const std::string_view other = input.Rest();

    const std::filesystem::path folder = fuzz::ScratchFolder() / "program";
    std::filesystem::create_directories(folder);
    const std::string firstName = "ABC10P05.csv";
    fuzz::WriteScratchFile("program/" + firstName, first);
    std::filesystem::remove(folder / "two.csv");
    if (second && !missing)
        fuzz::WriteScratchFile("program/two.csv", other);

    pultrix::testing::FakeLookupContext context;
    context.programDirectory = folder.string();
    context.listLanguage = language;
    pultrix::ParameterData parameters;
    parameters.fileIdentity.deviceType = "ABC";
    parameters.fileIdentity.softwareVersion = "10P05";
    if (!byIdentity) {
        parameters.fileIdentity.dataFiles = {firstName};
        if (second)
            parameters.fileIdentity.dataFiles.push_back("two.csv");
    }
    // What the source held before: a load that is refused keeps it.
    const Loaded before{
        {"[PARAMETER SETS]", "1;1;0;1;1", "*English;Held"}, Lines{"held trip"}, {"1;1;0;1;1;"}, {}};
    parameters.file.descriptions.lines = before.descriptions;
    parameters.file.requests.entries = before.requests;
    pultrix::TripTable trips;
    trips.file = *before.trips;
    const bool taken =
        pultrix::LoadDataFile(pultrix::ParameterSource::File, context, parameters, trips);

    // The files in order, then the lists: the first refusal ends the load, naming its file.
    Loaded expected;
    bool refused = false;
    std::string named;
    try {
        named = firstName;
        ReadSections(FileLines(first, pultrix::kDeviceLineLimit), "*" + language, expected);
        if (second) {
            named = "two.csv";
            if (missing)
                throw Refused{};
            ReadSections(FileLines(other, pultrix::kDeviceLineLimit), "*" + language, expected);
        }
        named.clear();
        expected.requests = RequestList(expected.descriptions);
        expected.blockWrites = BlockWrites(expected.requests);
    } catch (const Refused&) {
        refused = true;
    }
    FUZZ_CHECK(!refused || named.empty() || Names(context.messages, named),
               "a refusal that does not name " + named);
    FUZZ_CHECK(taken == !refused, std::string("the load ") + (taken ? "took" : "refused") +
                                      " a file the reference " + (refused ? "refuses" : "takes"));
    if (refused) {
        FUZZ_CHECK(!context.messages.empty(), "a refused load said nothing");
        CheckSame(SourceOf(parameters, trips), before);
    } else {
        FUZZ_CHECK(context.messages.empty(),
                   "a message on a load the reference takes: " + context.messages.front());
        if (!expected.trips)
            expected.trips = before.trips;
        CheckSame(SourceOf(parameters, trips), expected);
    }

    // The new-file wizard's sizes of the first file.
    const std::string path = (folder / firstName).string();
    const Sizes sizes = DriveSizes(FileLines(first, pultrix::kDeviceLineLimit), "ABC", zema);
    const pultrix::DriveSizeList listed = pultrix::ListDriveSizes(path, zema ? "ZEMA" : "VALDREX");
    const std::string& refusal = listed.refusal;
    Lines rows;
    for (const pultrix::DriveSize& size : listed.sizes)
        rows.push_back(size.typeText + "|" + size.ratedCurrent + "|" + size.ratedPower);
    FUZZ_CHECK(rows == sizes.rows,
               "the sizes listed:\n" + Joined(rows) + "the reference's:\n" + Joined(sizes.rows));
    FUZZ_CHECK(refusal.empty() != sizes.refused,
               sizes.refused ? "a rating that holds no number was not refused"
                             : "a rating refused that the reference takes: " + refusal);
    FUZZ_CHECK(!sizes.refused || refusal.ends_with("(size " + sizes.refusedType + ")"),
               "the refusal \"" + refusal + "\" does not name the size " + sizes.refusedType);
    return 0;
}
