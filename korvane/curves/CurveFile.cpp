#include "korvane/curves/CurveFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "korvane/drive/FileKinds.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

constexpr std::size_t kLineLimit = 4096;

std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FirstWord(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    return word;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A number as the file writes it: an optional sign, digits, then optionally '.' and digits (at
// least one digit in all). Nothing else: no exponent, no other notation, nothing behind it.
bool IsDecimalText(std::string_view text) {
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (std::size_t at = start; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            ++digits;
        else if (text[at] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

// Whole digits only, within 32 bits unsigned.
std::optional<std::uint32_t> WholeNumber(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
    if (text.size() > 10)
        return std::nullopt;
    const unsigned long long value = std::stoull(std::string(text));
    if (value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The word behind the first occurrence of `word` (blanks between them).
std::string_view WordAfter(std::string_view line, const char* word) {
    std::size_t at = line.find(word);
    if (at == std::string_view::npos)
        return {};
    at += std::strlen(word);
    while (at < line.size() && IsSpace(line[at]))
        ++at;
    std::size_t end = at;
    while (end < line.size() && !IsSpace(line[end]))
        ++end;
    return line.substr(at, end - at);
}

// The number behind `word`, as the file writes it.
std::optional<double> NumberAfter(const std::string& line, const char* word) {
    const std::string text(WordAfter(line, word));
    if (!IsDecimalText(text))
        return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The milliseconds of a sample's time: the integer part of the exact value of its text times
// 1000 (a text of the form the file writes), within 2000000 seconds.
std::optional<int> Milliseconds(std::string_view text) {
    if (!IsDecimalText(text))
        return std::nullopt;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    whole.remove_prefix(std::min(whole.size(), whole.find_first_not_of('0')));
    constexpr long long kLongestMs = 2'000'000'000;
    if (whole.size() > 7)
        return std::nullopt;
    long long ms = 0;
    for (char c : whole)
        ms = ms * 10 + (c - '0');
    for (std::size_t i = 0; i < 3; ++i)
        ms = ms * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (ms > kLongestMs)
        return std::nullopt;
    return static_cast<int>(negative ? -ms : ms);
}

// "Kurve", blanks and the curve's number 1 to 6 at the start of `text` (blanks before it), and
// behind the number only blanks up to the end or, in a curve line, up to its first '|'.
int CurveNumber(std::string_view text, bool curveLine) {
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (text.substr(at, 5) != "Kurve")
        return 0;
    for (at += 5; at < text.size() && IsSpace(text[at]);)
        ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    const auto number = WholeNumber(text.substr(at, end - at));
    std::string_view rest = text.substr(end);
    if (curveLine)
        rest = rest.substr(0, rest.find('|'));
    for (char c : rest)
        if (!IsSpace(c))
            return 0;
    return number && *number >= 1 && *number <= kMaxCurves ? static_cast<int>(*number) : 0;
}

Tini_struct ParseCurveLine(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = line.find('|');
    while (at != std::string::npos) {
        const std::size_t next = line.find('|', at + 1);
        fields.push_back(Trim(
            line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1)));
        at = next;
    }
    return DefinitionFromFields(fields);
}

// A value as the file writes it: on 207x a whole number with an optional sign within 32 bits, on
// 208x a decimal number of a float.
bool ParseValue(const std::string& token, bool series207x, std::int32_t& value) {
    if (series207x) {
        const bool sign = !token.empty() && (token[0] == '-' || token[0] == '+');
        const auto magnitude = WholeNumber(std::string_view(token).substr(sign ? 1 : 0));
        const long long number = token[0] == '-' ? -static_cast<long long>(magnitude.value_or(0))
                                                 : magnitude.value_or(0);
        if (!magnitude || number < INT32_MIN || number > INT32_MAX)
            return false;
        value = static_cast<std::int32_t>(number);
        return true;
    }
    if (!IsDecimalText(token))
        return false;
    const float number = std::strtof(token.c_str(), nullptr);
    if (!std::isfinite(number))
        return false;
    value = FloatBits(number);
    return true;
}

// The curve and diagram lines of a curve file's head, before its table of samples.
struct CurveFileHeader {
    std::array<std::optional<Tini_struct>, kMaxCurves> curveLines;
    std::vector<std::string> diagramLines;
};

// Reads the head up to the table's heading ("Zeit"): the curve lines by their number, the
// diagram lines, and the time base into `file`.
CurveFileHeader ReadHeader(txt::TextFileReader& reader, LoadedCurveFile& file) {
    CurveFileHeader header;
    int curveLineCount = 0;
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.empty() || line[0] == ';')
            continue;
        const std::string word = FirstWord(line);
        if (word == "Kurve" && curveLineCount < kMaxCurves) {
            const int n = CurveNumber(line, true);
            if (n >= 1) {
                header.curveLines[static_cast<std::size_t>(n - 1)] = ParseCurveLine(line);
                ++curveLineCount;
            }
        } else if (word == "Diagramm" && header.diagramLines.size() < kMaxDiagrams) {
            header.diagramLines.push_back(line);
        } else if (word == "Zeitbasis") {
            if (const auto total = NumberAfter(line, "Gesamt"))
                file.Messdauer = static_cast<float>(*total);
            if (const auto interval = WholeNumber(WordAfter(line, "Intervall")))
                file.Messintervall = *interval;
        } else if (word == "Zeit") {
            break;
        }
    }
    return header;
}

// Puts the curves each diagram line names into the diagrams of `file`, a curve without its line
// left out; the data column of every curve placed, in window order.
std::vector<int> PlaceCurves(const CurveFileHeader& header, LoadedCurveFile& file) {
    std::vector<int> columns;
    for (const std::string& diagramLine : header.diagramLines) {
        DiagramCurves diagram;
        std::size_t at = diagramLine.find(':');
        while (at != std::string::npos) {
            const std::size_t next = diagramLine.find(',', at + 1);
            const std::size_t from = at + 1;
            const int k =
                CurveNumber(std::string_view(diagramLine)
                                .substr(from, next == std::string::npos ? next : next - from),
                            false);
            if (k >= 1 && header.curveLines[static_cast<std::size_t>(k - 1)] &&
                columns.size() < kMaxCurves) {
                CurveSlot& slot = diagram.Slots[static_cast<std::size_t>(diagram.CurveCount++)];
                static_cast<Tini_struct&>(slot) =
                    *header.curveLines[static_cast<std::size_t>(k - 1)];
                columns.push_back(k - 1);
            }
            at = next;
        }
        file.Diagrams.push_back(diagram);
    }
    return columns;
}

// The sample of a line of the table: its time and the value of each of `columns`; nothing for a
// comment, a line without a time or one that lacks a value or holds one the series cannot have.
std::optional<FileSample> SampleOfLine(const std::string& line, const std::vector<int>& columns,
                                       bool series207x) {
    if (line.empty() || line[0] == ';')
        return std::nullopt;
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    const std::optional<int> ms = tokens.empty() ? std::nullopt : Milliseconds(tokens[0]);
    if (!ms)
        return std::nullopt;
    FileSample sample;
    sample.ElapsedMs = *ms;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const std::size_t token = static_cast<std::size_t>(columns[k]) + 1;
        if (token >= tokens.size() || !ParseValue(tokens[token], series207x, sample.Value[k]))
            return std::nullopt;
    }
    return sample;
}

}  // namespace

std::string CurveFileDate(const rt::LocalDateTime& t) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return Format("%s %s %2d %02d:%02d:%02d %04d", kDays[(t.dayOfWeek % 7 + 7) % 7],
                  kMonths[(t.month + 11) % 12], t.day, t.hour, t.minute, t.second, t.year);
}

std::vector<std::string> CurveFileLines(const CurveSetup& setup,
                                        const std::vector<nPktStruct>& samples, bool series207x,
                                        const rt::LocalDateTime& recorded) {
    std::vector<std::string> lines = {"Aufgezeichnet am " + CurveFileDate(recorded), "", ""};
    lines.push_back(
        "          | Bezeichnung          | Adresse    | Einheit    | Min-Wert   | Max-Wert");
    lines.push_back(std::string(79, '-'));
    const int curves = setup.CurveCount();
    for (int k = 0; k < curves; ++k) {
        const CurveSlot& c = *setup.Curve(k);
        const char* designator = c.Designator.c_str();
        if (series207x && !c.Formula.empty())
            lines.push_back(Format(
                " Kurve %i  | %-20s | %-10s | %-10s | %-10s | %-10s | %-20s | %-10s | %-10s | "
                "%-10s | %-10s | %-10s",
                k + 1, designator, c.Address.c_str(), c.Unit.c_str(), c.MinText.c_str(),
                c.MaxText.c_str(), c.Formula.c_str(), c.DisplayFactor.c_str(), c.Input2.c_str(),
                c.Input3.c_str(), c.Input4.c_str(), c.Input5.c_str()));
        else
            lines.push_back(Format(" Kurve %i  | %-20s | %-10s | %-10s | %-10s | %-10s", k + 1,
                                   designator, series207x ? c.Address.c_str() : designator,
                                   c.Unit.c_str(), c.MinText.c_str(), c.MaxText.c_str()));
    }
    lines.emplace_back();
    int k = 0;
    for (int d = 0; d < setup.DiagramCount(); ++d) {
        std::string line = Format("Diagramm %i:", d + 1);
        for (int c = 0; c < setup.Diagrams[static_cast<std::size_t>(d)].CurveCount; ++c)
            line += Format("%cKurve %i", c == 0 ? ' ' : ',', ++k);
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.push_back(Format("Zeitbasis : Gesamt %f s  Intervall %i ms",
                           static_cast<double>(setup.Messdauer),
                           static_cast<int>(setup.Messintervall)));
    lines.emplace_back();
    std::string heading = "Zeit t    ";
    for (k = 1; k <= curves; ++k)
        heading += Format("Kurve %1i   ", k);
    lines.push_back(heading);
    for (const nPktStruct& sample : samples) {
        std::string line = Format(" %.3f", static_cast<double>(sample.Time));
        for (k = 0; k < curves; ++k) {
            const std::int32_t v = sample.Value[static_cast<std::size_t>(k)];
            line += series207x ? Format("     %5i", v)
                               : Format("  %8.3f", static_cast<double>(ValueAsFloat(v)));
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<LoadedCurveFile> ReadCurveFile(const std::string& path, bool series207x) {
    txt::TextFileReader reader(kCurveFiles, kLineLimit);
    if (!reader.Open(path))
        return std::nullopt;
    LoadedCurveFile file;
    const CurveFileHeader header = ReadHeader(reader, file);
    const std::vector<int> columns = PlaceCurves(header, file);
    std::string line;
    while (reader.ReadLine(line))
        if (std::optional<FileSample> sample = SampleOfLine(line, columns, series207x))
            file.Samples.push_back(*sample);
    return file;
}

}  // namespace korvane
