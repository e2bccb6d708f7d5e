// Korvane's program globals (plain pointers to the application object, its settings record, its
// language and its drive) are set by CsApplication::ShareGlobals alone. Everything else reaches
// those objects through the application object or is given them: the scan reads every source
// file of the tree and fails on any other line that names one of the globals.
//
// The settings record's parts are written by their owners alone: the fields of the drive
// session and of the command buffer are read-only outside their own steps (ReadOnlyField.h), so
// the compiler refuses a write. The second scan is a second check: it takes the field names from
// the parts' headers and fails on any line of the program's other files that writes one, and on
// any program file that uses the tests' way of writing a field.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/IncludeScan.h"

namespace fs = std::filesystem;

namespace {

// The files that declare and define the globals, and this scan.
const std::set<std::string> kDeclaringFiles = {"korvane/drive/SystemSettings.h",
                                               "korvane/drive/SystemSettings.cpp",
                                               "tests/platform/ui/KorvaneGlobalsTest.cpp"};
// The file of the one function that sets them, and the line that begins its definition; its
// body ends at the first line that is a closing brace alone.
const std::string kSetterFile = "korvane/core/CsApplication.cpp";
const std::string kSetterStart = "void CsApplication::ShareGlobals(";

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `line` names one of the globals as a whole word outside an include directive.
bool NamesAGlobal(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\b)");
    for (const std::string name : {"SystemSettings", "TheApplication", "TheLanguage", "TheDrive"}) {
        for (auto at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at == 0 || !IsWordCharacter(line[at - 1])) &&
                (end == line.size() || !IsWordCharacter(line[end])))
                return !std::regex_search(line, include);
        }
    }
    return false;
}

// The fields a part's header declares: the data members of its one struct, with their default.
std::vector<std::string> FieldsOf(const std::string& header) {
    std::ifstream in(fs::path(SUITE_SOURCE_DIR) / header);
    static const std::regex member(R"(^    [\w:<>, ]+ (\w+)( = [^;]+|\{[^;]*\})?;$)");
    std::vector<std::string> fields;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind("    using ", 0) != 0 && std::regex_match(line, m, member))
            fields.push_back(m[1]);
    }
    return fields;
}

// `line` without its comment and with its string and character literals emptied.
std::string CodeOf(const std::string& line) {
    static const std::regex literal(R"("([^"\\]|\\.)*"|'([^'\\]|\\.)*')");
    std::string code = std::regex_replace(line, literal, "\"\"");
    if (const auto comment = code.find("//"); comment != std::string::npos)
        code.erase(comment);
    return code;
}

// What writes a field of one part of the record: assigning it or an element of it, changing it
// in place, taking its address or its member pointer, or replacing the part as a whole.
class PartWrites {
  public:
    PartWrites(std::vector<std::string> fields, std::string part)
        : fields_(std::move(fields)), part_(std::move(part)) {
        std::string names;
        for (const std::string& field : fields_)
            names += (names.empty() ? "" : "|") + field;
        const std::string member = R"((\.|->)\s*()" + names + R"()\b(\s*\[[^\]]*\])*)";
        writes_ = {
            std::regex(member + R"(\s*(=[^=]|=$|\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<=|>>=|\+\+|--))"),
            std::regex(R"((\+\+|--)\s*[\w.>()\[\]-]*)" + member),
            std::regex(member + R"(\s*\.\s*(clear|assign|append|resize|fill|swap|push_back|erase|)"
                                R"(insert)\s*\()"),
            std::regex(R"((^|[^&\w)\]]\s*)&\s*[\w.>()\[\]-]*)" + member),
            std::regex(R"(\b(DriveSession|CommandBufferState)\s*::\s*()" + names + R"()\b)"),
            std::regex(R"((\.|->)\s*)" + part_ + R"(\s*(=[^=]|=$))"),
        };
    }

    // Whether the source line `line` writes a field of the part.
    bool In(const std::string& line) const {
        if (!Names(line))
            return false;
        const std::string code = CodeOf(line);
        for (const std::regex& write : writes_)
            if (std::regex_search(code, write))
                return true;
        return false;
    }

  private:
    bool Names(const std::string& line) const {
        for (const std::string& field : fields_)
            if (line.find(field) != std::string::npos)
                return true;
        return line.find(part_) != std::string::npos;
    }

    std::vector<std::string> fields_;
    std::string part_;
    std::vector<std::regex> writes_;
};

// The lines of the program's files outside `allowed` (a folder ending in '/', or a file) that
// write a field of `header`'s part.
std::vector<std::string> WritersOf(const std::string& header, const std::string& part,
                                   const std::vector<std::string>& allowed) {
    const PartWrites writes(FieldsOf(header), part);
    std::vector<std::string> offenders;
    layering::ForEachSourceFile(
        fs::path(SUITE_SOURCE_DIR) / "korvane", [](const fs::path&) { return false; },
        [&](const fs::path& relative, std::istream& in) {
            const std::string file = "korvane/" + relative.generic_string();
            for (const std::string& owner : allowed)
                if (file.rfind(owner, 0) == 0 && (owner.back() == '/' || file == owner))
                    return;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (writes.In(line))
                    offenders.push_back(file + ":" + std::to_string(number) + ": " + line);
        });
    return offenders;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

}  // namespace

TEST(KorvaneSettingsParts, TheScanKnowsEachPartsFieldsAndWhatWritesThem) {
    const std::vector<std::string> session = FieldsOf("korvane/drive/DriveSession.h");
    EXPECT_EQ(session, (std::vector<std::string>{"ComPortNumber", "LinkBaudRate", "DriveFamily",
                                                 "OfflineFlag", "ModelNumber", "FirmwareText",
                                                 "RatedVoltage", "DriveVoltage", "RatedCurrentCode",
                                                 "RatedCurrent", "FrequencyScale"}));
    const std::vector<std::string> buffer = FieldsOf("korvane/drive/CommandBufferState.h");
    EXPECT_EQ(buffer, (std::vector<std::string>{"BlockCount", "BufferCapacity", "BlockFill",
                                                "BlockSelection", "TotalFill", "BlockFillValid"}));
    const struct {
        const char* line;
        bool writes;
    } cases[] = {
        {"settings_.Session.DriveFamily = 1;", true},
        {"s->Session.LinkBaudRate=-1;", true},
        {"settings.Session.ModelNumber =", true},
        {"settings.Buffer.BlockFill[3] += fill;", true},
        {"++settings.Buffer.TotalFill;", true},
        {"settings.Buffer.BlockCount--;", true},
        {"settings.Session.FirmwareText.clear();", true},
        {"std::sscanf(text, \"%d\", &settings.Session.ModelNumber);", true},
        {"auto field = &DriveSession::RatedVoltage;", true},
        {"settings.Session = other.Session;", true},
        {"settings.Buffer = {};", true},
        {"if (settings.Session.DriveFamily == 1)", false},
        {"on = on && settings.Session.OfflineFlag == 0;", false},
        {"const int fill = settings.Buffer.BlockFill[i];", false},
        {"settings.Session.TakeLinkBaudRate(baud);", false},
        {"settings.Buffer.SetFill(block, fill);", false},
        {"// settings.Session.DriveFamily = 1;", false},
        {"Show(\"x.Session.ModelNumber = 2\");", false},
    };
    const PartWrites sessionWrites(session, "Session");
    const PartWrites bufferWrites(buffer, "Buffer");
    for (const auto& c : cases)
        EXPECT_EQ(sessionWrites.In(c.line) || bufferWrites.In(c.line), c.writes) << c.line;
}

TEST(KorvaneSettingsParts, OnlyTheirOwnStepsWriteTheSessionAndTheCommandBuffer) {
    EXPECT_EQ(Lines(WritersOf("korvane/drive/DriveSession.h", "Session",
                              {"korvane/drive/DriveSession.cpp", "korvane/drive/DriveSession.h"})),
              "");
    EXPECT_EQ(Lines(WritersOf(
                  "korvane/drive/CommandBufferState.h", "Buffer",
                  {"korvane/drive/CommandBufferState.cpp", "korvane/drive/CommandBufferState.h"})),
              "");
    std::vector<std::string> testWriters;
    layering::ForEachSourceFile(
        fs::path(SUITE_SOURCE_DIR) / "korvane", [](const fs::path&) { return false; },
        [&](const fs::path& relative, std::istream& in) {
            const std::string file = "korvane/" + relative.generic_string();
            if (file == "korvane/drive/ReadOnlyField.h")
                return;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (CodeOf(line).find("WritableForTests") != std::string::npos)
                    testWriters.push_back(file + ":" + std::to_string(number) + ": " + line);
        });
    EXPECT_EQ(Lines(testWriters), "");
}

TEST(KorvaneGlobals, OnlyTheApplicationObjectSetsThemAndNothingElseNamesThem) {
    std::vector<std::string> offenders;
    bool setterSeen = false;
    layering::ForEachSourceFile(
        SUITE_SOURCE_DIR, [](const fs::path&) { return false; },
        [&](const fs::path& relative, std::istream& in) {
            const std::string file = relative.generic_string();
            if (kDeclaringFiles.count(file))
                return;
            bool inSetter = false;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (file == kSetterFile && line.rfind(kSetterStart, 0) == 0)
                    setterSeen = inSetter = true;
                else if (inSetter && line == "}")
                    inSetter = false;
                if (!inSetter && NamesAGlobal(line))
                    offenders.push_back(file + ":" + std::to_string(number) + ": " + line);
            }
        });
    EXPECT_TRUE(setterSeen) << kSetterStart << " not found in " << kSetterFile;
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (const auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}
