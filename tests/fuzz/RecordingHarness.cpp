// Pultrix's recordings (".rec", ".peb"), against a reading of the header and data lines written
// here from the format: a recording opens to the identity its lines give (the date line, the
// device name, type, version and device file of each unit line, the type and build of each module
// line, the first and the last time of the data lines), and saved with a comment, it opens to the
// same identity with that comment; the sample count is the one the file's header and data lines
// give; the sample store loads the saved file and reads every sample of every source without
// reading beyond it.
//
// The input: the comment's lines up to a NUL byte, then the recording.

#include <string>
#include <vector>

#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/SampleStore.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

bool Blank(std::string_view field) {
    return field.empty() || field == " ";
}

// Field `k` of a ';'-separated line, empty when the line has fewer fields.
std::string_view FieldOf(std::string_view line, int k) {
    for (int i = 1; i < k; ++i) {
        const std::size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos)
            return {};
        line.remove_prefix(semicolon + 1);
    }
    return line.substr(0, line.find(';'));
}

// The lines of a recording: a CR at the end of a line, also of the last one, is no part of it.
std::vector<std::string> RecordingLines(std::string_view text) {
    std::vector<std::string> lines = fuzz::Lines(text);
    if (!lines.empty() && !text.ends_with('\n') && lines.back().ends_with('\r'))
        lines.back().pop_back();
    return lines;
}

// Field `k` as the readers take it: " " when it is empty or missing.
std::string Field(std::string_view line, int k) {
    const std::string_view field = FieldOf(line, k);
    return field.empty() ? " " : std::string(field);
}

// The identity the lines give, as Shown() writes it: the date line; fields 2 to 5 of the unit
// lines 2 to 5; when field 1 of line 6 is "PEBB1", fields 2 and 3 of the module lines 6 to 20;
// then, behind the four heading lines, the data lines up to one that begins with '[': field 1 of
// the first, and the last field 1 that is not blank.
std::string ExpectedIdentity(std::string_view text) {
    const std::vector<std::string> lines = RecordingLines(text);
    const auto line = [&](std::size_t n) {
        return n <= lines.size() ? lines[n - 1] : std::string();
    };
    const bool modules = FieldOf(line(6), 1) == "PEBB1";
    std::string start;
    std::string end;
    for (std::size_t n = modules ? 25 : 10; n <= lines.size() && !line(n).starts_with('['); ++n) {
        const std::string time = Field(line(n), 1);
        start = n == (modules ? 25u : 10u) ? time : start;
        end = time.find_first_not_of(' ') != std::string::npos ? time : end;
    }
    std::string shown = line(1) + "|" + start + "|" + end + "|" + (modules ? "PEBB" : "");
    for (std::size_t n = 2; n <= 5; ++n)
        shown += "|" + Field(line(n), 2) + ";" + Field(line(n), 3) + ";" + Field(line(n), 4) + ";" +
                 Field(line(n), 5);
    // Without module lines, the modules hold no texts.
    for (std::size_t n = 6; n <= 20; ++n)
        shown += modules ? "|" + Field(line(n), 2) + ";" + Field(line(n), 3) : "|;";
    return shown;
}

// The sample count as the header's present sources and the data lines give it: N, the data lines
// read up to a line that begins with '[' (plus the read that finds the end of the file when no such
// line ends them), less 2, divided by the lines of one sample; never below 0.
int ExpectedSampleCount(std::string_view text) {
    const std::vector<std::string> lines = fuzz::Lines(text);
    const auto line = [&](std::size_t n) {
        return n <= lines.size() ? lines[n - 1] : std::string();
    };
    int sources = 0;
    for (std::size_t n = 2; n <= 5; ++n)
        sources += !Blank(FieldOf(line(n), 2));
    const bool modules = FieldOf(line(6), 1) == "PEBB1";
    for (std::size_t n = 6; modules && n <= 20; ++n)
        sources += !Blank(FieldOf(line(n), 2));
    if (sources == 0)
        return 0;
    int reads = 0;
    bool ended = false;
    for (std::size_t n = modules ? 25 : 10; n <= lines.size() && !ended; ++n)
        if (!(ended = lines[n - 1].starts_with('[')))
            ++reads;
    reads += ended ? 0 : 1;
    return std::max(0, (reads - 2) / sources);
}

std::string Shown(const pultrix::RecordingIdentity& identity) {
    std::string text = identity.date + "|" + identity.startTime + "|" + identity.endTime + "|" +
                       (identity.modules ? "PEBB" : "");
    for (const pultrix::RecordingUnit& unit : identity.units)
        text += "|" + unit.deviceName + ";" + unit.typeText + ";" + unit.versionText + ";" +
                unit.deviceFile;
    for (const pultrix::RecordedModule& module : identity.moduleTexts)
        text += "|" + module.typeText + ";" + module.buildText;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    std::vector<std::string> comment;
    for (std::string_view lines = input.Part('\0'); !lines.empty();) {
        const std::size_t end = lines.find('\n');
        std::string line(lines.substr(0, end));
        std::erase(line, '\r');
        comment.push_back(line);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    const std::string_view text = input.Rest();
    const std::string source = fuzz::WriteScratchFile("recording.rec", text).string();
    const std::string saved = (fuzz::ScratchFolder() / "saved.rec").string();

    FUZZ_CHECK(pultrix::RecordedSampleCount(text) == ExpectedSampleCount(text),
               "the sample count is not the one the file gives");

    const std::string failure = pultrix::SaveRecordingCopy(source, saved, comment);
    FUZZ_CHECK(failure.empty(), "the recording was not saved: " + failure);
    const auto before = pultrix::ReadRecordingIdentity(source);
    const auto after = pultrix::ReadRecordingIdentity(saved);
    FUZZ_CHECK(before && after, "a recording did not open");
    FUZZ_CHECK(
        Shown(*before) == ExpectedIdentity(text),
        "the recording opens as " + Shown(*before) + ", its lines give " + ExpectedIdentity(text));
    // A file cut short in its header gets the comment section among its header lines, as the
    // working file of a recording saved a second time does: such a file shows no unit.
    const std::size_t headerLines = before->modules ? 24 : 9;
    if (fuzz::Lines(text).size() < headerLines)
        return 0;
    FUZZ_CHECK(Shown(*after) == Shown(*before),
               "the saved recording opens as another: " + Shown(*after) + " for " + Shown(*before));
    FUZZ_CHECK(after->comment == comment, "the saved comment opens as another");

    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> fieldCounts;
    fieldCounts.fill(2 + static_cast<int>(size % 40));
    // A file whose header is no recording's is refused as such.
    pultrix::RecordedSamples refused;
    FUZZ_CHECK(store.LoadRecordingToLists(saved, fieldCounts) ||
                   refused.Read(saved) == pultrix::RecordedSamples::Status::NoRecording,
               "the saved recording did not load");
    std::size_t read = 0;
    for (int source = 0; source < pultrix::kSampleSources; ++source) {
        const pultrix::SampleList samples = store.Source(source);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const pultrix::SampleFields fields = samples[i];
            for (std::size_t f = 0; f < fields.size(); ++f)
                read += fields[f].size();
        }
    }
    (void)read;
    return 0;
}
