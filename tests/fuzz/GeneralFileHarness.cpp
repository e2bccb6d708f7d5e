// Pultrix's start-up reading of general.csv, through the program started on the input as its
// general.csv (no settings file), against a reader written here from the file's layout: the start
// goes on exactly when the file version, read as a decimal number, is at least the required one;
// then the language items are the first ten rows of [LANGUAGES], the company data the three lines
// after [COMPANY] that carry their names, and the language applied (item 1's, then the row the
// input chooses) sets each message text and the list language to its row's field under the key,
// the right-hand column of a key given twice, and leaves the texts of keys the key row lacks.
//
// The input: one byte that chooses the language row applied after the start (its number from the
// key row on, so beyond [LANGUAGES]END too), then general.csv.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/shell/PultrixProgram.h"
#include "tests/fuzz/DescriptionReference.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/PultrixProgramFolder.h"

namespace {

using fuzz::description::Field;
using Lines = std::vector<std::string>;

std::size_t FirstLine(const Lines& lines, const std::string& first, std::size_t from = 0) {
    while (from < lines.size() && Field(lines[from], 1) != first)
        ++from;
    return from;
}

// What the start-up and a language take from the file.
struct Reading {
    bool versionPasses = false;
    Lines languages;  // the menu's rows
    pultrix::CompanyInfo company;
};

Reading ReadStartUp(const Lines& lines) {
    Reading reading;
    const std::size_t section = FirstLine(lines, "[FILE VERSION]");
    const std::size_t row = FirstLine(lines, "1", section + 1);
    const std::string version =
        section < lines.size() && row < lines.size() ? Field(lines[row], 2) : std::string(" ");
    try {
        reading.versionPasses = fuzz::description::Decimal(version) - 3.1 >= -0.001;
    } catch (const fuzz::description::Refused&) {
        reading.versionPasses = false;
    }
    std::size_t next = FirstLine(lines, "[LANGUAGES]");
    if (next == lines.size()) {
        next = 0;
    } else {
        for (next += 2; next < lines.size(); ++next) {
            if (lines[next].empty() || Field(lines[next], 1) == "[LANGUAGES]END")
                break;
            reading.languages.push_back(Field(lines[next], 1));
        }
    }
    std::size_t at = FirstLine(lines, "[COMPANY]", next) + 1;
    const auto take = [&](const char* name, std::string& target) {
        if (at < lines.size() && Field(lines[at++], 1) == name)
            target = Field(lines[at - 1], 2);
    };
    if (at <= lines.size()) {
        take("COMPANY NAME", reading.company.CompanyName);
        take("COMPANY LOGO", reading.company.BrandKey);
        take("APPLICATION NAME", reading.company.ApplicationName);
    }
    return reading;
}

// The texts a language sets: the thirteen messages and the list language.
struct Texts {
    Lines messages;
    std::string listLanguage;
};

// Applies the row of `name`: searched from the line after the key row to the end of the file.
void Apply(const Lines& lines, const std::string& name, Texts& texts) {
    texts.listLanguage = name;
    const std::size_t section = FirstLine(lines, "[LANGUAGES]");
    if (section + 1 >= lines.size())
        return;
    const std::string& keys = lines[section + 1];
    const std::size_t row = FirstLine(lines, name, section + 2);
    if (row >= lines.size())
        return;
    const int columns = static_cast<int>(std::count(keys.begin(), keys.end(), ';'));
    for (int k = 2; k <= columns + 1; ++k) {
        const std::string key = Field(keys, k);
        const std::string text = Field(lines[row], k);
        if (key == "LanguageInLists")
            texts.listLanguage = text;
        for (int i = 0; i < pultrix::MessageTable::kCount; ++i)
            if (key == "ERR_MSG" + std::to_string(i + 1))
                texts.messages[static_cast<std::size_t>(i)] = text;
    }
}

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "|" + line;
    return text;
}

Texts ProgramTexts(pultrix::PultrixProgram& program) {
    Texts texts{{}, program.Unit.ListLanguage};
    for (int i = 0; i < pultrix::MessageTable::kCount; ++i)
        texts.messages.push_back(program.FormMain.Messages.Text(i));
    return texts;
}

void CheckTexts(pultrix::PultrixProgram& program, const Texts& expected, const std::string& when) {
    const Texts texts = ProgramTexts(program);
    FUZZ_CHECK(texts.messages == expected.messages,
               when + ": the messages " + Joined(texts.messages) + ", the reference's " +
                   Joined(expected.messages));
    FUZZ_CHECK(texts.listLanguage == expected.listLanguage,
               when + ": the list language \"" + texts.listLanguage + "\", the reference's \"" +
                   expected.listLanguage + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PultrixProgramFolder& folder = fuzz::ThePultrixProgramFolder();
    fuzz::Input input(data, size);
    const std::uint8_t chosen = input.Byte();
    const std::string_view file = input.Rest();
    fuzz::WriteScratchFile("program/general.csv", file);
    std::filesystem::remove(folder.folder / "settings.set");
    // The texts before any language: the message table's own and no list language.
    Texts initial{{}, ""};
    const pultrix::MessageTable messages;
    for (int i = 0; i < pultrix::MessageTable::kCount; ++i)
        initial.messages.push_back(messages.Text(i));
    auto program = folder.Start();

    const Lines lines = fuzz::description::FileLines(file, pultrix::kGeneralLineLimit);
    const Reading reading = ReadStartUp(lines);
    pultrix::TFormMain& main = program->FormMain;
    FUZZ_CHECK(main.StartedUp() == reading.versionPasses,
               std::string("the start-up ") + (main.StartedUp() ? "went on" : "ended") +
                   " where the file version says otherwise");
    if (!reading.versionPasses)
        return 0;

    for (int item = 1; item <= pultrix::kLanguageItems; ++item) {
        const auto index = static_cast<std::size_t>(item - 1);
        const bool shown = index < reading.languages.size();
        FUZZ_CHECK(main.LanguageItem(item).Visible() == shown,
                   "language item " + std::to_string(item) + (shown ? " hidden" : " shown"));
        if (shown)
            FUZZ_CHECK(main.LanguageItem(item).Caption() == reading.languages[index],
                       "language item " + std::to_string(item) + " \"" +
                           main.LanguageItem(item).Caption() + "\", the reference's \"" +
                           reading.languages[index] + "\"");
    }
    const pultrix::CompanyInfo& company = main.Company;
    FUZZ_CHECK(company.CompanyName == reading.company.CompanyName &&
                   company.BrandKey == reading.company.BrandKey &&
                   company.ApplicationName == reading.company.ApplicationName,
               "the company data \"" + company.CompanyName + "\", \"" + company.BrandKey +
                   "\", \"" + company.ApplicationName + "\", the reference's \"" +
                   reading.company.CompanyName + "\", \"" + reading.company.BrandKey + "\", \"" +
                   reading.company.ApplicationName + "\"");

    // Item 1's language at the start, then the chosen row's.
    const std::string first = reading.languages.empty() ? "Language1" : reading.languages[0];
    Apply(lines, first, initial);
    CheckTexts(*program, initial, "the start-up's language \"" + first + "\"");
    const std::size_t keys = FirstLine(lines, "[LANGUAGES]") + 1;
    const std::size_t row = keys + 1 + chosen % 16;
    if (row < lines.size()) {
        const std::string name = Field(lines[row], 1);
        main.ApplyLanguage(name);
        Apply(lines, name, initial);
        CheckTexts(*program, initial, "the language \"" + name + "\"");
    }
    return 0;
}
