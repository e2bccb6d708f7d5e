#include "korvane/drive/ParameterFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

// The reasons a value of a parameter-set file is not taken.
constexpr int kNoWordText = 13240;
constexpr int kNotationText = 13241;

// The values of a signed 16-bit word.
constexpr long long kWordMin = -32768;
constexpr long long kWordMax = 32767;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<int> WordOfHex(long long number) {
    if (number < 0 || number > 0xFFFF)
        return std::nullopt;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
}

bool ParseRawValueLine(LineSource& file, std::string& line, int& valueOut, ValueLineFault* fault) {
    const auto refuse = [fault](ValueLineFault why) {
        if (fault)
            *fault = why;
        return false;
    };
    while (!line.empty() && line[0] == ';') {
        if (!file.Read(line))
            return refuse(ValueLineFault::NotTheNotation);
        line = Upper(line);
    }
    const char* at = line.c_str();
    if (*at == 'M' || *at == 'm')
        ++at;
    char* end = nullptr;
    errno = 0;
    if (*at == '[') {
        if (!std::isxdigit(static_cast<unsigned char>(at[1])))
            return refuse(ValueLineFault::NotTheNotation);
        const long long number = std::strtoll(at + 1, &end, 16);
        const std::optional<int> word = errno == ERANGE ? std::nullopt : WordOfHex(number);
        if (!word)
            return refuse(ValueLineFault::BeyondAWord);
        valueOut = *word;
        return true;
    }
    if (!std::isdigit(static_cast<unsigned char>(*at)))
        return refuse(ValueLineFault::NotTheNotation);
    const long long magnitude = std::strtoll(at, &end, 10);
    const long long value = *end == 'N' || *end == 'n' ? -magnitude : magnitude;
    if (errno == ERANGE || value < kWordMin || value > kWordMax)
        return refuse(ValueLineFault::BeyondAWord);
    valueOut = static_cast<int>(value);
    return true;
}

std::string BackupPath(const std::string& path) {
    const std::size_t nameStart = path.find_last_of("\\/") + 1;
    const std::size_t dot = path.rfind('.');
    const std::size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
    return path.substr(0, stem) + ".bak";
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(txt::FileSystemPath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return !in.bad();
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::size_t stop = end;
        if (!last && stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string ParValueFaultText(TSprache& language, const ParValueFault& fault) {
    return language.Format(
        fault.cause == ParValueFault::Cause::NotTheNotation ? kNotationText : kNoWordText,
        {fault.key});
}

std::string FileText(TSprache* language, int id) {
    return language ? language->Text(id) : std::string();
}

}  // namespace korvane
