/*
 * Parses printf-style placeholders in language texts and fills them only with arguments of the
 * matching kind. PlaceholderKinds reduces a format to one letter per placeholder ('i' integer, 'f'
 * floating, 's' string), or nothing when any placeholder is malformed. FormatText renders each
 * placeholder whose argument fits and copies the others as they stand. SafeFormat builds the
 * literal form of a refused text, with plain placeholders in the same order. The last three
 * functions turn line breaks into visible marks and join or split ';' lists.
 */
#include "korvane/drive/TextFormat.h"

#include <algorithm>
#include <cstdio>

namespace korvane {

namespace {

// Caps every width and precision read, so "%999d" renders as "%255d" and a rendered field stays
// within Render's buffer.
constexpr int kMaxWidth = 255;

struct Placeholder {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the conversion letter
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
    // FormatText consumes an argument only for placeholders whose kind is not 0.
    char kind = 0;  // 'i', 'f', 's'; 0 for "%%"
};

char KindOf(char conversion) {
    switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            return 'i';
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return 'f';
        case 's':
            return 's';
        default:
            return 0;
    }
}

// Advances `i` past the digits; the running value is clamped at each digit, so long digit runs
// cannot overflow.
int ReadNumber(std::string_view format, std::size_t& i) {
    int value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = std::min(kMaxWidth, value * 10 + (format[i] - '0'));
        ++i;
    }
    return value;
}

// The placeholder starting at the '%' at `at`, or nothing when it is malformed.
std::optional<Placeholder> ParsePlaceholder(std::string_view format, std::size_t at) {
    Placeholder p;
    p.begin = at;
    std::size_t i = at + 1;
    if (i < format.size() && format[i] == '%') {
        p.end = i + 1;
        return p;
    }
    // Flags are kept in the order written so that Conversion can rebuild the placeholder.
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
        p.flags += format[i++];
    if (i < format.size() && format[i] >= '0' && format[i] <= '9')
        p.width = ReadNumber(format, i);
    if (i < format.size() && format[i] == '.') {
        ++i;
        p.precision = ReadNumber(format, i);
    }
    // Length modifiers are skipped: Conversion later supplies its own length for the argument's
    // type.
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l' || format[i] == 'L'))
        ++i;
    // A '%' whose placeholder runs to the end of the text, or whose conversion letter is unknown
    // ('n', 'p'), is malformed.
    if (i >= format.size())
        return std::nullopt;
    p.conversion = format[i];
    p.kind = KindOf(p.conversion);
    if (!p.kind)
        return std::nullopt;
    p.end = i + 1;
    return p;
}

// Rebuilds the placeholder with the given length, e.g. flags "-", width 5, 'd' and "ll" give
// "%-5lld".
std::string Conversion(const Placeholder& p, const char* length) {
    std::string text = "%" + p.flags;
    if (p.width >= 0)
        text += std::to_string(p.width);
    if (p.precision >= 0)
        text += "." + std::to_string(p.precision);
    return text + length + p.conversion;
}

std::string Render(const Placeholder& p, const TextArg& arg) {
    char out[2 * kMaxWidth + 64];
    if (p.kind == 'i') {
        const long long value = std::get<long long>(arg);
        // '%c' takes an int, so no length is added and the value is narrowed.
        if (p.conversion == 'c')
            std::snprintf(out, sizeof out, Conversion(p, "").c_str(), static_cast<int>(value));
        else
            std::snprintf(out, sizeof out, Conversion(p, "ll").c_str(), value);
        return out;
    }
    if (p.kind == 'f') {
        std::snprintf(out, sizeof out, Conversion(p, "").c_str(), std::get<double>(arg));
        return out;
    }
    // Strings are padded by hand: precision cuts first, then width pads with spaces, on the right
    // with '-'. For example "%-5.2s" of "abcd" gives "ab   ".
    std::string text = std::get<std::string>(arg);
    if (p.precision >= 0 && text.size() > static_cast<std::size_t>(p.precision))
        text.resize(static_cast<std::size_t>(p.precision));
    if (p.width > 0 && text.size() < static_cast<std::size_t>(p.width)) {
        const std::string pad(static_cast<std::size_t>(p.width) - text.size(), ' ');
        text = p.flags.find('-') != std::string::npos ? text + pad : pad + text;
    }
    return text;
}

bool Fits(char kind, const TextArg& arg) {
    return (kind == 'i' && std::holds_alternative<long long>(arg)) ||
           (kind == 'f' && std::holds_alternative<double>(arg)) ||
           (kind == 's' && std::holds_alternative<std::string>(arg));
}

}  // namespace

// For example "%d of %5s, %%" gives "is"; "%%" adds no letter.
std::optional<std::string> PlaceholderKinds(std::string_view format) {
    std::string kinds;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        const auto p = ParsePlaceholder(format, i);
        if (!p)
            return std::nullopt;
        if (p->kind)
            kinds += p->kind;
        i = p->end - 1;
    }
    return kinds;
}

std::string FormatText(std::string_view format, const std::vector<TextArg>& args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        const auto p = ParsePlaceholder(format, i);
        // A malformed '%' is copied alone; scanning resumes after it, so the rest is copied as
        // plain text.
        if (!p) {
            out += '%';
            continue;
        }
        if (!p->kind) {
            out += '%';
        } else if (next != args.end() && Fits(p->kind, *next)) {
            out += Render(*p, *next++);
        } else {
            out.append(format.substr(p->begin, p->end - p->begin));
            if (next != args.end())
                ++next;
        }
        i = p->end - 1;
    }
    return out;
}

// For example "50%" with kinds "i" gives "50%% %d", which prints "50%" and then the one integer
// argument.
std::string SafeFormat(std::string_view text, std::string_view kinds) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    for (char kind : kinds)
        out += kind == 'i' ? " %d" : kind == 'f' ? " %f" : " %s";
    return out;
}

std::string WithVisibleLineBreaks(std::string_view text) {
    constexpr char kPilcrow = '\xB6';  // Windows-1252
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += kPilcrow;
            // A CR LF pair becomes one mark; a lone CR or LF becomes one mark each.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string JoinedList(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

// Empty items are dropped, so "a;;b;" gives {"a", "b"} and an empty list gives none.
std::vector<std::string> SeparatedItems(const std::string& list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find(';', start);
        // With no further ';', npos as the count takes the rest of the list.
        std::string item = list.substr(start, end == std::string::npos ? end : end - start);
        if (!item.empty())
            items.push_back(std::move(item));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return items;
}

}  // namespace korvane
