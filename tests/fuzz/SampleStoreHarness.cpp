// The sample store's loader against a reader written here from the recording file's layout
// (RecordingReference.h):
//   - a file whose header is no recording's (the date line, the unit lines of channels 1 to 4,
//     the fifteen module lines or none, the heading lines of units 1 to 4, each as the layout
//     fixes it) is refused by name: the loader names the first line the layout does not allow;
//   - a recording loads with the data lines of each source (tag "1" to "4", "PEBB1" to
//     "PEBB15") in file order, up to the first line that begins with '[' or before the first
//     line the recorder does not write, which it names, and the sample count the lines give;
//   - every field taken is the text between its two ';' exactly, kept whole however long, " " for
//     an empty one and for one the line lacks up to the field count, "" beyond.
//
// The input: a byte that chooses the field count (2 to 41), then the file.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pultrix/recorder/RecordingReader.h"
#include "pultrix/recorder/SampleStore.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/RecordingReference.h"

namespace {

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
    const fuzz::RecordingReading expected = fuzz::ReadRecording(text);

    pultrix::RecordingReader reader(path);
    reader.ReadAll();
    txt::Refusable<pultrix::RecordedSamples> read = reader.Take();
    if (expected.faultLine != 0) {
        const std::string line = "line " + std::to_string(expected.faultLine);
        FUZZ_CHECK(!read, "a file whose " + line + " is no recording's was not refused as none");
        FUZZ_CHECK(reader.FaultLine() == expected.faultLine &&
                       NamesLine(read.Why().reason, expected.faultLine),
                   "the refusal names " + std::to_string(reader.FaultLine()) + " (\"" +
                       read.Why().reason + "\"), not " + line);
        return 0;
    }
    FUZZ_CHECK(read, "a recording was not read: " + read.Why().reason);
    pultrix::RecordedSamples samples = std::move(read).Value();
    FUZZ_CHECK(samples.LoadedSampleCount() == expected.SampleCount(),
               "the loaded sample count is " + std::to_string(samples.LoadedSampleCount()) +
                   ", the lines give " + std::to_string(expected.SampleCount()));
    FUZZ_CHECK(samples.DamagedLine() == expected.damagedLine &&
                   (expected.damagedLine == 0 || NamesLine(samples.Damage(), expected.damagedLine)),
               "the damaged line is " + std::to_string(samples.DamagedLine()) + " (\"" +
                   samples.Damage() + "\"), the lines give " +
                   std::to_string(expected.damagedLine));

    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> counts;
    counts.fill(static_cast<int>(count));
    store.Replace(std::move(samples), counts);
    for (std::size_t source = 0; source < fuzz::kRecordingSources; ++source) {
        const pultrix::SampleList list = store.Source(static_cast<int>(source));
        const std::vector<std::string_view>& lines = expected.lines[source];
        FUZZ_CHECK(list.size() == lines.size(),
                   "source " + std::to_string(source) + " holds " + std::to_string(list.size()) +
                       " samples, the file " + std::to_string(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const pultrix::SampleFields fields = list[i];
            const std::vector<std::string_view> texts = fuzz::RecordingFields(lines[i]);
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
