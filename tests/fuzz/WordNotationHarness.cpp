// The 207x word notation (WordNotation) and the value line of a 207x parameter block: a text is
// read as a reader written here from the notation reads it, or refused, never as its leading
// number; a word read is written again (NotationText, NotationHexText) as a text that reads back
// to the same word; a value line read with its comment lines before it (ParseRawValueLine) gives
// the word its value text gives; and a value line rewritten for a changed entry (the rewrite of an
// edited block: ReplaceValueInLine, and ReplaceValueInCommandLine for I, K or T with its value
// behind the letter) keeps its notation and its comment and reads back to the word written.
//
// The input: a 16-bit word (high byte first) for the rewrite, then the value line up to the first
// LF, then the lines that follow it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/WordNotation.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/WordNotationReference.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto written = static_cast<std::int16_t>(input.Word());
    const std::string line(input.Part('\n'));
    const std::vector<std::string> following = fuzz::Lines(input.Rest());

    // The notation alone.
    const txt::Refusable<int> word = korvane::ReadNotation(line);
    const fuzz::WrittenWord expected = fuzz::ReadWrittenWord(line);
    FUZZ_CHECK(word.Taken() == expected.word.has_value(),
               "the notation " + std::string(word ? "took" : "refused") + " \"" + line + "\"");
    if (word) {
        FUZZ_CHECK(*word == *expected.word, "\"" + line + "\" read as " + std::to_string(*word));
        FUZZ_CHECK(korvane::ReadNotation(korvane::NotationText(*word)).Value() == *word,
                   "the decimal text of " + std::to_string(*word) + " reads back otherwise");
        FUZZ_CHECK(korvane::ReadNotation("[" + korvane::NotationHexText(*word)).Value() == *word,
                   "the hexadecimal text of " + std::to_string(*word) + " reads back otherwise");
    } else {
        FUZZ_CHECK((word.Why().kind == txt::RefusalKind::BeyondTheField) == expected.beyond,
                   "\"" + line + "\" refused for another reason");
    }

    // The value line of a block: an optional 'M', comment lines before it taken from the file.
    korvane::LineSource file{.lines = following};
    std::string valueLine = Upper(line);
    const txt::Refusable<int> value = korvane::ParseRawValueLine(file, valueLine);
    std::string shown = Upper(line);
    std::size_t next = 0;
    while (!shown.empty() && shown[0] == ';' && next < following.size())
        shown = Upper(following[next++]);
    const bool comments = !shown.empty() && shown[0] == ';';
    const fuzz::WrittenWord fromLine =
        comments ? fuzz::WrittenWord{}
                 : fuzz::ReadWrittenWord(
                       std::string_view(shown).substr(!shown.empty() && shown[0] == 'M'));
    FUZZ_CHECK(value.Taken() == fromLine.word.has_value() && (!value || *value == *fromLine.word),
               "the value line \"" + shown + "\" read otherwise");

    // A changed entry's value rewritten in the line: in the line's own notation, the comment kept.
    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    korvane::TCfgInfo set(settings);
    for (const char* key : {"F3", "0B32", "I"}) {
        korvane::CfgEntry entry;
        entry.key = key;
        entry.factor = 1.0f;
        entry.type = 'g';
        set.entries.push_back(entry);
    }
    for (korvane::CfgEntry& entry : set.entries) {
        entry.raw = static_cast<std::uint16_t>(written);
        entry.flags |= korvane::cfg::kChanged;
    }
    if (!line.empty() && line.find_first_of("\r\n") == std::string::npos) {
        // F3's value line and a word's value line (behind 'm') as a taken line holds them.
        const std::string_view valueText =
            std::string_view(line).substr(line[0] == 'm' || line[0] == 'M' ? 1 : 0);
        if (korvane::ReadNotation(valueText)) {
            std::string rewritten = line;
            FUZZ_CHECK(
                set.ReplaceValueInLine(line[0] == 'm' || line[0] == 'M' ? "0B32" : "F3", rewritten),
                "no entry for the value line");
            korvane::LineSource none;
            std::string reread = Upper(rewritten);
            const txt::Refusable<int> back = korvane::ParseRawValueLine(none, reread);
            FUZZ_CHECK(back.Taken() && *back == written, "\"" + line + "\" rewritten with " +
                                                             std::to_string(written) + " as \"" +
                                                             rewritten + "\" reads back otherwise");
            const std::size_t at = line.size() - valueText.size();
            FUZZ_CHECK((valueText[0] == '[') == (rewritten.size() > at && rewritten[at] == '['),
                       "\"" + rewritten + "\" left the notation of \"" + line + "\"");
            const std::size_t comment = line.find(';');
            if (comment != std::string::npos)
                FUZZ_CHECK(rewritten.ends_with(line.substr(comment)),
                           "\"" + rewritten + "\" lost the comment of \"" + line + "\"");
        }
        // I with its value behind the letter.
        if (korvane::ReadNotation(line) && line[0] == '[') {
            std::string command = "I" + line;
            FUZZ_CHECK(set.ReplaceValueInCommandLine("I", command), "no entry for I");
            FUZZ_CHECK(
                command.starts_with("I[") &&
                    korvane::ReadNotation(std::string_view(command).substr(1)).Value() == written,
                "\"I" + line + "\" rewritten as \"" + command + "\" reads back otherwise");
        }
    }
    return 0;
}
