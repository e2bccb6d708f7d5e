// Pultrix's recordings (".rec", ".peb"), against a reading of the header and data lines written
// from the format (RecordingReference.h): a file whose header is no recording's is refused; a
// recording opens to the identity its lines give (the date line, the device name, type, version
// and device file of each unit line, the type and build of each module line, the first and the
// last time of the data lines taken, up to one that begins with '[' or before the first damaged
// one, which it names), the comment after it up to its first damaged line, which it names, and
// the sample count the lines give; saved with a comment, it opens to the same identity with that
// comment, and its lines give the same data lines, while a comment that its readers would not
// take whole is not saved; the sample store loads the saved file and reads every sample of every
// source without reading beyond it.
//
// The input: the comment's lines up to a NUL byte, then the recording.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/SampleStore.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/RecordingReference.h"

namespace {

using fuzz::RecordingField;

// Field `k` as the readers take it: " " when it is empty or missing.
std::string Field(std::string_view line, std::size_t k) {
    const std::string_view field = RecordingField(line, k);
    return field.empty() ? " " : std::string(field);
}

// The identity the lines give, as Shown() writes it: the date line; fields 2 to 5 of the unit
// lines 2 to 5; when field 1 of line 6 is "PEBB1", fields 2 and 3 of the module lines 6 to 20;
// the first and the last time of the data lines taken.
std::string ExpectedIdentity(std::string_view text, const fuzz::RecordingReading& reading) {
    const std::vector<fuzz::RecordingLine> lines = fuzz::RecordingLines(text);
    const auto line = [&](std::size_t n) { return lines[n - 1].text; };
    std::string shown = std::string(line(1)) + "|" + reading.startTime + "|" + reading.endTime +
                        "|" + (reading.modules ? "PEBB" : "");
    for (std::size_t n = 2; n <= 5; ++n)
        shown += "|" + Field(line(n), 2) + ";" + Field(line(n), 3) + ";" + Field(line(n), 4) + ";" +
                 Field(line(n), 5);
    // Without module lines, the modules hold no texts.
    for (std::size_t n = 6; n <= 20; ++n)
        shown += reading.modules ? "|" + Field(line(n), 2) + ";" + Field(line(n), 3) : "|;";
    return shown;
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

    const fuzz::RecordingReading expected = fuzz::ReadRecording(text);
    pultrix::RecordedSamples before;
    const txt::Refusable<void> read = before.Read(source);
    const txt::Refusable<void> copied = pultrix::SaveRecordingCopy(source, saved, comment);
    std::size_t commentBytes = 0;
    const bool commentWritten = std::ranges::all_of(comment, [&](const std::string& line) {
        return fuzz::CommentLineWritten(line, true, commentBytes);
    });
    FUZZ_CHECK(copied.Taken() == commentWritten,
               commentWritten ? "the recording was not saved: " + copied.Why().reason
                              : "a comment that its readers do not take whole was saved");
    if (expected.faultLine != 0) {
        FUZZ_CHECK(!read, "a file whose line " + std::to_string(expected.faultLine) +
                              " is no recording's was read");
        return 0;
    }
    FUZZ_CHECK(read, "a recording was not read: " + read.Why().reason);
    FUZZ_CHECK(Shown(before.Identity()) == ExpectedIdentity(text, expected),
               "the recording opens as " + Shown(before.Identity()) + ", its lines give " +
                   ExpectedIdentity(text, expected));
    FUZZ_CHECK(before.Identity().comment == expected.comment,
               "the comment is not the one the file gives");
    FUZZ_CHECK(before.ViewSampleCount() == expected.ViewCount(),
               "the sample count is " + std::to_string(before.ViewSampleCount()) +
                   ", the file gives " + std::to_string(expected.ViewCount()));
    FUZZ_CHECK(
        before.DamagedLine() == expected.damagedLine &&
            before.Damage().starts_with(expected.damagedLine == 0
                                            ? std::string()
                                            : "line " + std::to_string(expected.damagedLine) + " "),
        "the damaged line is named as " + std::to_string(before.DamagedLine()) + " (\"" +
            before.Damage() + "\"), the file gives " + std::to_string(expected.damagedLine));
    FUZZ_CHECK(before.CommentDamagedLine() == expected.commentDamagedLine &&
                   before.CommentDamage().starts_with(
                       expected.commentDamagedLine == 0
                           ? std::string()
                           : "line " + std::to_string(expected.commentDamagedLine) + " "),
               "the damaged comment line is named as " +
                   std::to_string(before.CommentDamagedLine()) + " (\"" + before.CommentDamage() +
                   "\"), the file gives " + std::to_string(expected.commentDamagedLine));
    if (!commentWritten)
        return 0;

    pultrix::RecordedSamples after;
    const txt::Refusable<void> reopened = after.Read(saved);
    FUZZ_CHECK(reopened, "the saved recording did not open: " + reopened.Why().reason);
    FUZZ_CHECK(Shown(after.Identity()) == Shown(before.Identity()),
               "the saved recording opens as another: " + Shown(after.Identity()) + " for " +
                   Shown(before.Identity()));
    FUZZ_CHECK(after.Identity().comment == comment, "the saved comment opens as another");
    // The copy keeps every data line as it stands: the saved file's lines give the same.
    const std::optional<std::string> savedText = fuzz::ReadWholeFile(saved);
    FUZZ_CHECK(savedText && fuzz::ReadRecording(*savedText).lines == expected.lines,
               "the saved recording's data lines are not the ones it was saved from");

    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> fieldCounts;
    fieldCounts.fill(2 + static_cast<int>(size % 40));
    FUZZ_CHECK(store.LoadRecordingToLists(saved, fieldCounts), "the saved recording did not load");
    std::size_t reads = 0;
    for (int source = 0; source < pultrix::kSampleSources; ++source) {
        const pultrix::SampleList samples = store.Source(source);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const pultrix::SampleFields fields = samples[i];
            for (std::size_t f = 0; f < fields.size(); ++f)
                reads += fields[f].size();
        }
    }
    (void)reads;
    return 0;
}
