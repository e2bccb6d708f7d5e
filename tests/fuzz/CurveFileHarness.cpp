// Korvane's curve files (".iwk"), read by ReadCurveFile:
// - a file is read as a reader written here from the file's layout reads it: the curve lines by
//   their number after "Kurve", their fields between the '|' separators kept whole (the padding
//   blanks around them dropped, each cut to its width), the diagrams by their "Kurve n"
//   references, the time base by the numbers after "Gesamt" and "Intervall", and a sample line
//   only when its time and every value it is asked for are numbers of the form the file writes
//   them in (a decimal number; a whole number for a 207x value, the interval and a curve number),
//   each the number its text gives, never a leading part of it nor another notation;
// - a recording saved by the program (CurveFileLines) opens to the same curves, the time base as
//   written and every sample: its time to the millisecond its text gives and its values as
//   written.
//
// The input: one byte of choices (the model series, and whether the rest is a file or the
// recording to save), then the file, or the recording taken apart by fuzz::Input.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "korvane/curves/CurveFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

using korvane::Tini_struct;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A whole number: decimal digits only (leading zeros aside, at most twelve).
std::optional<long long> Digits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const std::size_t significant = std::min(text.find_first_not_of('0'), text.size());
    if (text.size() - significant > 12)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The decimal form: an optional sign, digits, then optionally '.' and digits.
bool IsDecimal(std::string_view text) {
    std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t integer = text.find_first_not_of("0123456789", at);
    const std::size_t digits = (integer == std::string_view::npos ? text.size() : integer) - at;
    if (integer == std::string_view::npos)
        return digits > 0;
    if (text[integer] != '.')
        return false;
    const std::string_view fraction = text.substr(integer + 1);
    return digits + fraction.size() > 0 &&
           fraction.find_first_not_of("0123456789") == std::string_view::npos;
}

// The milliseconds of a time in seconds: the integer part of its exact value times 1000.
std::optional<long long> Milliseconds(std::string_view text) {
    if (!IsDecimal(text))
        return std::nullopt;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string fraction(point == std::string_view::npos ? "" : text.substr(point + 1));
    fraction = (fraction + "000").substr(0, 3);
    const std::size_t significant = whole.find_first_not_of('0');
    if (significant != std::string_view::npos && whole.size() - significant > 7)
        return std::nullopt;
    long long ms = 0;
    for (char c : std::string(whole) + fraction)
        ms = ms * 10 + (c - '0');
    // A time beyond 2000000 s is no time of a recording.
    if (ms > 2000000000LL)
        return std::nullopt;
    return negative ? -ms : ms;
}

// The number after `word` followed by the blanks before it, up to a blank or the end.
std::optional<std::string> TextAfter(const std::string& line, const char* word) {
    const std::size_t at = line.find(word);
    if (at == std::string::npos)
        return std::nullopt;
    std::size_t start = at + std::strlen(word);
    while (start < line.size() && IsSpace(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !IsSpace(line[end]))
        ++end;
    return line.substr(start, end - start);
}

// "Kurve", blanks and the curve's number, then only blanks (or, in a curve line, a '|').
std::optional<int> CurveNumber(std::string_view text, bool curveLine) {
    const std::size_t at = text.find("Kurve");
    if (at == std::string_view::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < at; ++i)
        if (!IsSpace(text[i]))
            return std::nullopt;
    std::size_t start = at + 5;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    std::size_t end = text.find_first_not_of("0123456789", start);
    end = end == std::string_view::npos ? text.size() : end;
    const auto number = Digits(text.substr(start, end - start));
    std::string_view rest = text.substr(end);
    if (curveLine)
        rest = rest.substr(0, rest.find('|'));
    if (!number || rest.find_first_not_of(" \t\r\v\f\n") != std::string_view::npos || *number < 1 ||
        *number > korvane::kMaxCurves)
        return std::nullopt;
    return static_cast<int>(*number);
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Cut(const std::string& text, std::size_t width) {
    return text.substr(0, width - 1);
}

// A curve line's fields between its '|' separators, in the file's order.
Tini_struct CurveDefinition(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t at = line.find('|'); at != std::string::npos;) {
        const std::size_t next = line.find('|', at + 1);
        fields.push_back(
            Trimmed(line.substr(at + 1, next == std::string::npos ? next : next - at - 1)));
        at = next;
    }
    fields.resize(11);
    return Tini_struct{Cut(fields[0], 20),  Cut(fields[1], 10), Cut(fields[6], 10),
                       Cut(fields[7], 10),  Cut(fields[8], 10), Cut(fields[9], 10),
                       Cut(fields[10], 10), Cut(fields[5], 20), Cut(fields[2], 20),
                       Cut(fields[3], 20),  Cut(fields[4], 20)};
}

std::optional<std::int32_t> Value(const std::string& token, bool series207x) {
    if (series207x) {
        const bool sign = !token.empty() && (token[0] == '-' || token[0] == '+');
        const auto digits = Digits(std::string_view(token).substr(sign ? 1 : 0));
        const long long value = digits && token[0] == '-' ? -*digits : digits.value_or(0);
        if (!digits || value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (!IsDecimal(token))
        return std::nullopt;
    const float value = std::strtof(token.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return korvane::FloatBits(value);
}

// The file as read from its layout.
korvane::LoadedCurveFile Reference(const std::string& text, bool series207x) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line.substr(0, 4096));
        at = end + 1;
    }
    korvane::LoadedCurveFile file;
    std::array<std::optional<Tini_struct>, korvane::kMaxCurves> curves;
    int curveLines = 0;
    std::vector<std::string> diagrams;
    std::size_t next = 0;
    while (next < lines.size()) {
        const std::string& line = lines[next++];
        if (line.empty() || line[0] == ';')
            continue;
        const std::vector<std::string> words = Words(line);
        const std::string word = words.empty() ? "" : words[0];
        if (word == "Kurve" && curveLines < korvane::kMaxCurves) {
            if (const auto n = CurveNumber(line, true)) {
                curves[static_cast<std::size_t>(*n - 1)] = CurveDefinition(line);
                ++curveLines;
            }
        } else if (word == "Diagramm" && diagrams.size() < korvane::kMaxDiagrams) {
            diagrams.push_back(line);
        } else if (word == "Zeitbasis") {
            const auto total = TextAfter(line, "Gesamt");
            if (total && IsDecimal(*total) && std::isfinite(std::strtod(total->c_str(), nullptr)))
                file.Messdauer = static_cast<float>(std::strtod(total->c_str(), nullptr));
            const auto interval = TextAfter(line, "Intervall");
            const auto ms = interval ? Digits(*interval) : std::nullopt;
            if (ms && *ms <= 0xFFFFFFFFLL)
                file.Messintervall = static_cast<std::uint32_t>(*ms);
        } else if (word == "Zeit") {
            break;
        }
    }
    std::vector<int> columns;
    for (const std::string& line : diagrams) {
        korvane::DiagramCurves diagram;
        for (std::size_t from = line.find(':'); from != std::string::npos;) {
            const std::size_t to = line.find(',', from + 1);
            const auto k = CurveNumber(
                std::string_view(line).substr(
                    from + 1, to == std::string::npos ? std::string::npos : to - from - 1),
                false);
            if (k && curves[static_cast<std::size_t>(*k - 1)] &&
                columns.size() < korvane::kMaxCurves) {
                static_cast<Tini_struct&>(
                    diagram.Slots[static_cast<std::size_t>(diagram.CurveCount++)]) =
                    *curves[static_cast<std::size_t>(*k - 1)];
                columns.push_back(*k - 1);
            }
            from = to;
        }
        file.Diagrams.push_back(diagram);
    }
    for (; next < lines.size(); ++next) {
        if (lines[next].empty() || lines[next][0] == ';')
            continue;
        const std::vector<std::string> tokens = Words(lines[next]);
        const auto ms = tokens.empty() ? std::nullopt : Milliseconds(tokens[0]);
        if (!ms)
            continue;
        korvane::FileSample sample;
        sample.ElapsedMs = static_cast<int>(*ms);
        bool complete = true;
        for (std::size_t k = 0; k < columns.size() && complete; ++k) {
            const std::size_t token = static_cast<std::size_t>(columns[k]) + 1;
            const auto value =
                token < tokens.size() ? Value(tokens[token], series207x) : std::nullopt;
            complete = value.has_value();
            if (value)
                sample.Value[k] = *value;
        }
        if (complete)
            file.Samples.push_back(sample);
    }
    return file;
}

std::string Shown(const Tini_struct& d) {
    return "[" + d.Designator + "|" + d.Address + "|" + d.Unit + "|" + d.MinText + "|" + d.MaxText +
           "|" + d.Formula + "|" + d.DisplayFactor + "|" + d.Input2 + "|" + d.Input3 + "|" +
           d.Input4 + "|" + d.Input5 + "]";
}

std::string Shown(const korvane::LoadedCurveFile& file) {
    std::string text;
    for (const korvane::DiagramCurves& diagram : file.Diagrams) {
        text += "diagram:";
        for (int c = 0; c < diagram.CurveCount; ++c)
            text += " " + Shown(diagram.Slots[static_cast<std::size_t>(c)]);
        text += "\n";
    }
    text += "time base: " + (file.Messdauer ? std::to_string(*file.Messdauer) : "-") + " s " +
            (file.Messintervall ? std::to_string(*file.Messintervall) : "-") + " ms\n";
    for (const korvane::FileSample& sample : file.Samples) {
        text += std::to_string(sample.ElapsedMs) + " ms:";
        for (std::int32_t value : sample.Value)
            text += " " + std::to_string(value);
        text += "\n";
    }
    return text;
}

bool Same(const korvane::LoadedCurveFile& a, const korvane::LoadedCurveFile& b) {
    // Bit patterns compare the samples exactly; the time base by its value.
    return Shown(a) == Shown(b) && a.Messdauer == b.Messdauer;
}

// A text for a curve's field: what the input gives, without the characters the file cannot hold
// in a field ('|', ';', line breaks, control characters) nor the blanks around it, cut to its
// width.
std::string FieldText(fuzz::Input& input, std::size_t width) {
    std::string text;
    for (char c : input.Part('/'))
        if (static_cast<unsigned char>(c) >= ' ' && c != '|' && c != ';' && c != 0x7F)
            text += c;
    return Cut(Trimmed(Cut(text, width)), width);
}

// A recording made from the input, saved by the program and opened again.
void SaveAndOpen(fuzz::Input& input, bool series207x) {
    korvane::CurveSetup setup;
    const int diagrams = 1 + input.Byte() % korvane::kMaxDiagrams;
    setup.Diagrams.resize(static_cast<std::size_t>(diagrams));
    const int curves = input.Byte() % (korvane::kMaxCurves + 1);
    std::vector<Tini_struct> expected;
    for (int c = 0; c < curves; ++c) {
        Tini_struct d;
        d.Designator = FieldText(input, 20);
        d.Address = FieldText(input, 10);
        d.Unit = FieldText(input, 20);
        d.MinText = FieldText(input, 20);
        d.MaxText = FieldText(input, 20);
        if (input.Byte() & 1) {
            d.Formula = FieldText(input, 20);
            d.DisplayFactor = FieldText(input, 10);
            d.Input2 = FieldText(input, 10);
            d.Input3 = FieldText(input, 10);
            d.Input4 = FieldText(input, 10);
            d.Input5 = FieldText(input, 10);
        }
        setup.AddCurve(input.Byte() % diagrams, d);
    }
    std::uint32_t bits = static_cast<std::uint32_t>(input.Word()) << 16 | input.Word();
    float duration = 0;
    std::memcpy(&duration, &bits, sizeof duration);
    setup.Messdauer = std::isfinite(duration) ? duration : 2.5f;
    // An interval the window can set: milliseconds within the int range the file writes.
    setup.Messintervall =
        (static_cast<std::uint32_t>(input.Word()) << 16 | input.Word()) & 0x7FFFFFFF;
    std::vector<korvane::nPktStruct> samples;
    while (!input.Empty() && samples.size() < 40) {
        korvane::nPktStruct sample;
        sample.Time =
            static_cast<float>(input.Word()) * 30.0f / static_cast<float>(1 + input.Byte());
        for (std::int32_t& value : sample.Value) {
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(input.Word()) << 16 |
                                              input.Word());
            if (!series207x && !std::isfinite(korvane::ValueAsFloat(value)))
                value = 0;
        }
        samples.push_back(sample);
    }
    rt::LocalDateTime recorded{};
    std::string text;
    for (const std::string& line : korvane::CurveFileLines(setup, samples, series207x, recorded))
        text += line + "\r\n";
    const std::string path = fuzz::WriteScratchFile("saved.iwk", text).string();
    const auto opened = korvane::ReadCurveFile(path, series207x);
    FUZZ_CHECK(opened.has_value(), "a saved curve file does not open");

    // What the file says: the curves in diagram order, the time base as written, every sample.
    korvane::LoadedCurveFile written;
    for (const korvane::DiagramCurves& diagram : setup.Diagrams) {
        korvane::DiagramCurves curvesOf;
        curvesOf.CurveCount = diagram.CurveCount;
        for (int c = 0; c < diagram.CurveCount; ++c) {
            Tini_struct d = diagram.Slots[static_cast<std::size_t>(c)];
            if (!series207x) {
                d = Tini_struct{
                    d.Designator, Cut(d.Designator, 10), "", "", "", "", "", "", d.Unit, d.MinText,
                    d.MaxText};
            } else if (d.Formula.empty()) {
                d.DisplayFactor = d.Input2 = d.Input3 = d.Input4 = d.Input5 = "";
            }
            static_cast<Tini_struct&>(curvesOf.Slots[static_cast<std::size_t>(c)]) = d;
        }
        written.Diagrams.push_back(curvesOf);
    }
    char number[64];
    std::snprintf(number, sizeof number, "%f", static_cast<double>(setup.Messdauer));
    written.Messdauer = static_cast<float>(std::strtod(number, nullptr));
    written.Messintervall = setup.Messintervall;
    for (const korvane::nPktStruct& sample : samples) {
        korvane::FileSample read;
        std::snprintf(number, sizeof number, "%.3f", static_cast<double>(sample.Time));
        read.ElapsedMs = static_cast<int>(*Milliseconds(number));
        for (int k = 0; k < setup.CurveCount(); ++k) {
            std::int32_t value = sample.Value[static_cast<std::size_t>(k)];
            if (!series207x) {
                std::snprintf(number, sizeof number, "%.3f",
                              static_cast<double>(korvane::ValueAsFloat(value)));
                value = korvane::FloatBits(std::strtof(number, nullptr));
            }
            read.Value[static_cast<std::size_t>(k)] = value;
        }
        written.Samples.push_back(read);
    }
    FUZZ_CHECK(Same(*opened, written), "a saved recording opens as\n" + Shown(*opened) +
                                           "but was saved as\n" + Shown(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();
    const bool series207x = choices & 1;
    if (choices & 2) {
        SaveAndOpen(input, series207x);
        return 0;
    }
    const std::string text(input.Rest());
    const std::string path = fuzz::WriteScratchFile("input.iwk", text).string();
    const auto read = korvane::ReadCurveFile(path, series207x);
    FUZZ_CHECK(read.has_value(), "a curve file does not open");
    const korvane::LoadedCurveFile expected = Reference(text, series207x);
    FUZZ_CHECK(Same(*read, expected), "the file is read as\n" + Shown(*read) +
                                          "the reference reads it as\n" + Shown(expected));
    return 0;
}
