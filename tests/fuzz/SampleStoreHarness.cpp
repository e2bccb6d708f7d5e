// The sample store's loader against a reader written here from the recording file's layout:
//   - a file whose header is no recording's (the date line, the unit lines of channels 1 to 4,
//     the fifteen module lines or none, the heading lines of units 1 to 4, each as the layout
//     fixes it) is refused by name: the loader names the first line the layout does not allow;
//   - a recording loads with the data lines of each source (tag "1" to "4", "PEBB1" to
//     "PEBB15") in file order, up to the first line that begins with '[', and the sample count
//     the lines give;
//   - every field taken is the text between its two ';' exactly, kept whole however long, " " for
//     an empty one and for one the line lacks up to the field count, "" beyond.
//
// The input: a byte that chooses the field count (2 to 41), then the file.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pultrix/recorder/SampleStore.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

constexpr std::size_t kSources = 19;
constexpr std::size_t kLongestShortLine = 64 * 1024;

// The lines of a file: a line ends at LF; a CR before the LF, or at the very end of the file,
// belongs to the line end; a file that ends with a line end has no empty line after it.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The fields of a line: the texts before each ';', and the text after the last one when it is
// not empty (a line that carries fields ends with ';').
std::vector<std::string_view> FieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t from = 0; from < line.size();) {
        const std::size_t end = line.find(';', from);
        fields.push_back(line.substr(from, end == std::string_view::npos ? end : end - from));
        from = end == std::string_view::npos ? line.size() : end + 1;
    }
    return fields;
}

std::string_view Field(std::string_view line, std::size_t k) {
    const std::vector<std::string_view> fields = FieldsOf(line);
    return k >= 1 && k <= fields.size() ? fields[k - 1] : std::string_view();
}

bool Blank(std::string_view field) {
    return field.empty() || field == " ";
}

// The source a data line's tag names: 0 to 3 for "1" to "4", 4 to 18 for "PEBB1" to "PEBB15"
// (written without a leading zero); none for any other text.
int SourceOf(std::string_view tag) {
    for (int unit = 1; unit <= 4; ++unit)
        if (tag == std::to_string(unit))
            return unit - 1;
    for (int module = 1; module <= 15; ++module)
        if (tag == "PEBB" + std::to_string(module))
            return 3 + module;
    return -1;
}

// What the layout makes of a file.
struct Reading {
    int faultLine = 0;  // the first line the layout does not allow; 0 for a recording
    int sources = 0;    // the sources whose lines each sample carries
    std::array<std::vector<std::string_view>, kSources> lines;
    int dataLines = 0;
};

bool Heading(std::string_view line, int unit) {
    return Field(line, 1) == "Time " && Field(line, 2) == "Unit " + std::to_string(unit);
}

Reading Read(std::string_view text) {
    Reading reading;
    const std::vector<std::string_view> lines = LinesOf(text);
    const auto line = [&](int n) { return lines[static_cast<std::size_t>(n - 1)]; };
    const bool modules = lines.size() >= 6 && Field(line(6), 1) == "PEBB1";
    const int header = modules ? 24 : 9;
    for (int n = 1; n <= header && reading.faultLine == 0; ++n) {
        if (n > static_cast<int>(lines.size())) {
            reading.faultLine = n;
            break;
        }
        const std::string_view here = line(n);
        const bool shortLine = n <= 5 || (modules && n <= 20);
        bool allowed = !shortLine || here.size() <= kLongestShortLine;
        if (n >= 2 && n <= 5)
            allowed = allowed && Field(here, 1) == std::to_string(n - 1);
        else if (modules && n >= 6 && n <= 20)
            allowed = allowed && Field(here, 1) == "PEBB" + std::to_string(n - 5);
        else if (n > 5)
            allowed = Heading(here, n - (modules ? 20 : 5));
        if (!allowed)
            reading.faultLine = n;
        else if (n >= 2 && (n <= 5 || (modules && n <= 20)))
            reading.sources += Blank(Field(here, 2)) ? 0 : 1;
    }
    if (reading.faultLine != 0)
        return reading;
    for (std::size_t n = static_cast<std::size_t>(header); n < lines.size(); ++n) {
        if (lines[n].starts_with('['))
            break;
        ++reading.dataLines;
        if (const int source = SourceOf(Field(lines[n], 2)); source >= 0)
            reading.lines[static_cast<std::size_t>(source)].push_back(lines[n]);
    }
    return reading;
}

// Field `f` of a data line of `fields` as the store must give it with field count `count`.
std::string_view ExpectedField(const std::vector<std::string_view>& fields, std::size_t f,
                               std::size_t count) {
    if (f == 0 || f > std::max(fields.size(), count))
        return {};
    if (f > fields.size() || fields[f - 1].empty())
        return " ";
    return fields[f - 1];
}

// Whether `words` name line `n` ("line 7 is ...", "... before line 7, ...").
bool NamesLine(const std::string& words, int n) {
    const std::string line = "line " + std::to_string(n);
    const std::size_t at = words.find(line);
    return at != std::string::npos &&
           (at + line.size() == words.size() || words[at + line.size()] < '0' ||
            words[at + line.size()] > '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t count = 2 + input.Byte() % 40;
    const std::string_view text = input.Rest();
    const std::string path = fuzz::WriteScratchFile("recording.rec", text).string();
    const Reading expected = Read(text);

    pultrix::RecordedSamples samples;
    const pultrix::RecordedSamples::Status status = samples.Read(path);
    if (expected.faultLine != 0) {
        const std::string line = "line " + std::to_string(expected.faultLine);
        FUZZ_CHECK(status == pultrix::RecordedSamples::Status::NoRecording,
                   "a file whose " + line + " is no recording's was not refused as none");
        FUZZ_CHECK(samples.FaultLine() == expected.faultLine &&
                       NamesLine(samples.Fault(), expected.faultLine),
                   "the refusal names " + std::to_string(samples.FaultLine()) + " (\"" +
                       samples.Fault() + "\"), not " + line);
        return 0;
    }
    FUZZ_CHECK(status == pultrix::RecordedSamples::Status::Read,
               "a recording was not read: " + samples.Fault());
    const int sampleCount = expected.sources == 0 ? 0 : expected.dataLines / expected.sources;
    FUZZ_CHECK(samples.LoadedSampleCount() == sampleCount,
               "the loaded sample count is " + std::to_string(samples.LoadedSampleCount()) +
                   ", the lines give " + std::to_string(sampleCount));

    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> counts;
    counts.fill(static_cast<int>(count));
    store.Replace(std::move(samples), counts);
    for (std::size_t source = 0; source < kSources; ++source) {
        const pultrix::SampleList list = store.Source(static_cast<int>(source));
        const std::vector<std::string_view>& lines = expected.lines[source];
        FUZZ_CHECK(list.size() == lines.size(),
                   "source " + std::to_string(source) + " holds " + std::to_string(list.size()) +
                       " samples, the file " + std::to_string(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const pultrix::SampleFields fields = list[i];
            const std::vector<std::string_view> texts = FieldsOf(lines[i]);
            const std::size_t shown = std::max(texts.size(), count) + 1;
            FUZZ_CHECK(fields.size() == shown, "a sample has " + std::to_string(fields.size()) +
                                                   " fields, its line " + std::to_string(shown));
            for (std::size_t f = 0; f <= shown; ++f) {
                const std::string_view text = ExpectedField(texts, f, count);
                FUZZ_CHECK(fields[f] == text,
                           "field " + std::to_string(f) + " of sample " + std::to_string(i) +
                               " of source " + std::to_string(source) + " is '" +
                               std::string(fields[f]) + "', its text '" + std::string(text) + "'");
            }
        }
    }
    return 0;
}
