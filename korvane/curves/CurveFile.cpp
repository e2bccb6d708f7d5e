#include "korvane/curves/CurveFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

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

// The number after the first occurrence of `word`, as "%f" reads it.
std::optional<double> NumberAfter(const std::string& line, const char* word) {
    const auto at = line.find(word);
    if (at == std::string::npos)
        return std::nullopt;
    double value = 0.0;
    if (std::sscanf(line.c_str() + at + std::strlen(word), "%lf", &value) != 1 ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The curve number after "Kurve" at `at`, or 0.
int CurveNumberAt(const std::string& text, std::size_t at) {
    at = text.find("Kurve", at);
    if (at == std::string::npos)
        return 0;
    const char* start = text.c_str() + at + 5;
    char* end = nullptr;
    const long number = std::strtol(start, &end, 10);
    return end == start ? 0 : static_cast<int>(std::clamp(number, 0L, 1000L));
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

bool ParseValue(const std::string& token, bool series207x, std::int32_t& value) {
    const char* start = token.c_str();
    char* end = nullptr;
    if (series207x) {
        const long long number = std::strtoll(start, &end, 10);
        if (end == start || *end || number < INT32_MIN || number > INT32_MAX)
            return false;
        value = static_cast<std::int32_t>(number);
        return true;
    }
    const float number = std::strtof(start, &end);
    if (end == start || *end)
        return false;
    value = FloatBits(number);
    return true;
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
    std::array<std::optional<Tini_struct>, kMaxCurves> curveLines;
    int curveLineCount = 0;
    std::vector<std::string> diagramLines;
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.empty() || line[0] == ';')
            continue;
        const std::string word = FirstWord(line);
        if (word == "Kurve" && curveLineCount < kMaxCurves) {
            const int n = CurveNumberAt(line, 0);
            if (n >= 1 && n <= kMaxCurves) {
                curveLines[static_cast<std::size_t>(n - 1)] = ParseCurveLine(line);
                ++curveLineCount;
            }
        } else if (word == "Diagramm" && diagramLines.size() < kMaxDiagrams) {
            diagramLines.push_back(line);
        } else if (word == "Zeitbasis") {
            if (const auto total = NumberAfter(line, "Gesamt"))
                file.Messdauer = static_cast<float>(*total);
            if (const auto interval = NumberAfter(line, "Intervall"); interval && *interval >= 0)
                file.Messintervall = static_cast<std::uint32_t>(std::min(*interval, 4e9));
        } else if (word == "Zeit") {
            break;
        }
    }
    // The data column of every curve in window order.
    std::vector<int> columns;
    for (const std::string& diagramLine : diagramLines) {
        DiagramCurves diagram;
        std::size_t at = diagramLine.find(':');
        while (at != std::string::npos) {
            const std::size_t next = diagramLine.find(',', at + 1);
            const int k = CurveNumberAt(diagramLine.substr(at, next - at), 0);
            if (k >= 1 && k <= kMaxCurves && curveLines[static_cast<std::size_t>(k - 1)] &&
                columns.size() < kMaxCurves) {
                CurveSlot& slot = diagram.Slots[static_cast<std::size_t>(diagram.CurveCount++)];
                static_cast<Tini_struct&>(slot) = *curveLines[static_cast<std::size_t>(k - 1)];
                columns.push_back(k - 1);
            }
            at = next;
        }
        file.Diagrams.push_back(diagram);
    }
    while (reader.ReadLine(line)) {
        if (line.empty() || line[0] == ';')
            continue;
        std::istringstream in(line);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;)
            tokens.push_back(token);
        char* end = nullptr;
        const double time = tokens.empty() ? NAN : std::strtod(tokens[0].c_str(), &end);
        if (tokens.empty() || *end || !std::isfinite(time) || std::fabs(time) > 2e6)
            continue;
        FileSample sample;
        sample.ElapsedMs = static_cast<int>(time * 1000);
        bool complete = true;
        for (std::size_t k = 0; k < columns.size() && complete; ++k) {
            const std::size_t token = static_cast<std::size_t>(columns[k]) + 1;
            complete =
                token < tokens.size() && ParseValue(tokens[token], series207x, sample.Value[k]);
        }
        if (complete)
            file.Samples.push_back(sample);
    }
    return file;
}

}  // namespace korvane
