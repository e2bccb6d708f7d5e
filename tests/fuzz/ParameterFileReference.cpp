// The registers a parameter file's format value stands for: see ParameterFileReference.h.

#include "tests/fuzz/ParameterFileReference.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "pultrix/description/TextFields.h"

namespace fuzz {

namespace {

// A description field by its logical number (the file's columns 4 to 18 hold fields 3 to 17,
// column 3 field 18), without the blanks around it.
std::string Field(const std::string& line, int field) {
    const int column = field >= 3 && field <= 17 ? field + 1 : field == 18 ? 3 : field;
    std::string text = pultrix::CsvField(line, column);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<long long> WholeOf(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    for (std::size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    return std::atoll(text.c_str());
}

// A number as the file writes it: blanks around it, an optional sign, digits with one ',' among
// or behind them. Held as "-" or "", the whole digits without leading zeros, ',' and the fraction
// without trailing zeros, so that the same number gives the same key.
std::optional<std::string> NumberKey(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t comma = text.find(',');
    std::string whole(text.substr(0, comma));
    std::string fraction(comma == std::string_view::npos ? "" : text.substr(comma + 1));
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (const std::string* digits : {&whole, &fraction})
        for (const char c : *digits)
            if (c < '0' || c > '9')
                return std::nullopt;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (fraction.find_first_not_of('0') == std::string::npos)
        fraction.clear();
    if (whole.empty() && fraction.empty())
        negative = false;
    return (negative ? "-" : "") + whole + "," + fraction;
}

// The general number text of num / den (den > 0): at most 15 significant digits, rounded, ','
// before the fraction, no trailing zeros.
std::string GeneralText(long long num, long long den) {
    const bool negative = num < 0;
    unsigned long long n = static_cast<unsigned long long>(std::llabs(num));
    const auto d = static_cast<unsigned long long>(den);
    std::string digits = std::to_string(n / d);
    const std::size_t wholeDigits = digits.size();
    unsigned long long rest = n % d;
    for (int i = 0; i < 20; ++i) {
        rest *= 10;
        digits += static_cast<char>('0' + rest / d);
        rest %= d;
    }
    std::size_t wholeLength = wholeDigits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    const std::size_t cut = first + 15;
    if (cut < digits.size()) {
        const bool up = digits[cut] >= '5';
        digits.resize(cut);
        for (std::size_t i = cut; up && i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++wholeLength;
            }
        }
    }
    std::string integer = digits.substr(0, std::min(wholeLength, digits.size()));
    std::string fraction = digits.size() > wholeLength ? digits.substr(wholeLength) : "";
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = integer + (fraction.empty() ? "" : "," + fraction);
    return negative && text != "0" ? "-" + text : text;
}

// The decoder's cut of a number text to `n` decimals (the fraction cut, never rounded; a short
// fraction padded by at most four zeros; the sign of a number between -1 and 0 kept).
std::string FixedDecimal(const std::string& t, int n) {
    if (t == "-")
        return "";
    for (const char c : t)
        if (static_cast<unsigned char>(c) > ':')
            return t;
    const std::size_t separator = t.find_first_of(",.");
    const std::string integer =
        separator == std::string::npos ? t : (separator == 0 ? "0" : t.substr(0, separator));
    std::string fraction = (separator == std::string::npos ? "" : t.substr(separator + 1)) + "0";
    const long long v = std::atoll(integer.c_str());
    std::string result;
    if (n == 0) {
        result = std::to_string(v);
    } else if (static_cast<int>(fraction.size()) < n) {
        const int shortfall = n - static_cast<int>(fraction.size());
        if (shortfall <= 4)
            fraction.append(static_cast<std::size_t>(shortfall), '0');
        result = std::to_string(v) + "," + fraction;
    } else if (static_cast<int>(fraction.size()) > n) {
        result = std::to_string(v) + "," + fraction.substr(0, static_cast<std::size_t>(n));
    } else {
        result = integer + "," + fraction;
    }
    if (integer.starts_with('-') && !result.starts_with('-'))
        result = "-" + result;
    return result;
}

// An exponent word's text: a plain integer, or the signed mantissa times its power of ten.
std::string ExponentText(std::uint16_t w) {
    if ((w & 0x8000) == 0)
        return std::to_string(w);
    const int m = w & 2047;
    if (m == 0)
        return "0";
    const int e = (w >> 11) & 15;
    const bool negative = m > 1024;
    std::string t = std::to_string(negative ? 2048 - m : m);
    if (e <= 7) {
        t.append(static_cast<std::size_t>(e), '0');
    } else {
        const auto d = static_cast<std::size_t>(16 - e);
        if (t.size() > d)
            t.insert(t.size() - d, ",");
        else
            t = "0," + std::string(d - t.size(), '0') + t;
    }
    return negative ? "-" + t : t;
}

std::string HexText(std::uint16_t w) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(w >> shift) & 15];
    const std::size_t first = text.find_first_not_of('0');
    return text.substr(std::min<std::size_t>(first == std::string::npos ? 2 : first, 2));
}

// What the description says of a value of several registers.
struct RowFields {
    std::string gain;
    long long g = 1;
    std::string type;
    int decimals = 0;
    bool highRange = false;
    bool dotted = false;
    std::string separator;
    int registers = 0;
};

long long Signed(std::uint16_t w) {
    return w > 32768 ? static_cast<long long>(w) - 65536 : w;
}

// The decoder's text of register `w`, part `index` (from 0), without the leading "0".
std::string PartText(const RowFields& f, std::uint16_t w, int index) {
    if (f.gain.empty())
        return std::to_string(w);
    if (f.type == "H")
        return HexText(w);
    std::string text;
    if (f.type == "E")
        text = ExponentText(w);
    else if (f.type == "S_Int" && index < 4)
        text = GeneralText(Signed(w), f.g);
    else if (f.type == "U_Int")
        text = GeneralText(w, f.g);
    else if ((f.type == "N" || f.type.empty()) && index == 0)
        text = GeneralText(Signed(w), f.g);
    else
        text = std::to_string(w);
    if (f.highRange && index == 0)
        text = w <= 32768 ? GeneralText(w, f.g) : GeneralText((w - 32768LL) * 100, f.g);
    return FixedDecimal(text, f.decimals);
}

// The decoder's text of register `w` as part `index` of the value: a part after the first with a
// leading "0" when one character long, unless the value is dotted.
std::string ShownPart(const RowFields& f, std::uint16_t w, int index) {
    const std::string text = PartText(f, w, index);
    return index > 0 && text.size() == 1 && !f.dotted ? "0" + text : text;
}

// For part `index` of the row, the registers by the number key of their text.
using PartTable = std::map<std::string, std::vector<std::uint16_t>>;

const PartTable& PartTableOf(const RowFields& f, const std::string& line, int index) {
    static std::map<std::pair<std::string, int>, PartTable> tables;
    const auto key = std::make_pair(line, index);
    if (const auto found = tables.find(key); found != tables.end())
        return found->second;
    PartTable& table = tables[key];
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w)
        if (const std::optional<std::string> number =
                NumberKey(PartText(f, static_cast<std::uint16_t>(w), index)))
            table[*number].push_back(static_cast<std::uint16_t>(w));
    return table;
}

std::vector<std::string> SplitBy(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The list notation: every item the digits of a register, the items cut where the data text
// cuts them (';', ':', '.' or a blank), one behind the last allowed; with ':' and 6 or 12 items,
// from the last register to the first as well.
void ReadList(const std::string& format, int registers, ReferenceRegisters& reference) {
    std::string text = format;
    if (!text.empty() && std::string_view(";:. ").find(text.back()) != std::string_view::npos)
        text.pop_back();
    std::vector<std::uint16_t> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(";:. ", start), text.size());
        const std::string item = text.substr(start, end - start);
        if (item.empty() || item.size() > 5 ||
            item.find_first_not_of("0123456789") != std::string::npos ||
            std::atol(item.c_str()) > 65535)
            return;
        words.push_back(static_cast<std::uint16_t>(std::atol(item.c_str())));
        start = end + 1;
    }
    if (static_cast<int>(words.size()) != registers)
        return;
    reference.decided = true;
    reference.lists.push_back(words);
    if ((registers == 6 || registers == 12) && format.find(':') != std::string::npos)
        reference.lists.emplace_back(words.rbegin(), words.rend());
}

// Hexadecimal texts that run together: each way of cutting them into the registers' texts.
void ReadHex(const RowFields& f, const std::string& format, std::size_t at,
             std::vector<std::uint16_t>& words, ReferenceRegisters& reference) {
    if (static_cast<int>(words.size()) == f.registers) {
        if (at != format.size())
            return;
        std::vector<std::vector<std::uint16_t>> cut;
        for (const std::uint16_t w : words)
            cut.push_back({w});
        reference.parts.push_back(std::move(cut));
        return;
    }
    for (std::size_t length = 2; length <= 4 && at + length <= format.size(); ++length) {
        const std::string piece = format.substr(at, length);
        if (piece.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            continue;
        const auto w = static_cast<std::uint16_t>(std::stoul(piece, nullptr, 16));
        if (HexText(w) != piece)
            continue;
        words.push_back(w);
        ReadHex(f, format, at + length, words, reference);
        words.pop_back();
    }
}

}  // namespace

bool ReferenceRegisters::Allows(const std::vector<std::uint16_t>& words) const {
    for (const std::vector<std::uint16_t>& list : lists)
        if (list == words)
            return true;
    for (const auto& candidates : parts) {
        bool all = candidates.size() == words.size();
        for (std::size_t i = 0; all && i < words.size(); ++i)
            all = std::find(candidates[i].begin(), candidates[i].end(), words[i]) !=
                  candidates[i].end();
        if (all)
            return true;
    }
    return false;
}

ReferenceRegisters ReferenceRegistersOf(const std::string& line, const std::string& blockLine,
                                        const std::string& format) {
    ReferenceRegisters reference;
    RowFields f;
    f.gain = Field(line, 12);
    f.type = Field(line, 20);
    f.highRange = Field(line, 17) == "Y";
    f.dotted = Field(line, 8) == "0.0.0.0";
    // Hexadecimal texts run together whatever the separator field says.
    f.separator = f.type == "H" && !f.gain.empty() ? "" : pultrix::CsvField(line, 24);
    const std::optional<long long> registers = WholeOf(Field(line, 25));
    const std::optional<long long> decimals = WholeOf(Field(line, 21));
    const std::optional<long long> gain = WholeOf(f.gain);
    // A value row of two to six registers, not wide, joined by a separator, read by its number
    // texts alone (no special name, trip word or bit text in place of the number).
    if (Field(line, 3) != "0" || !registers || *registers < 2 || *registers > 6 ||
        !Field(blockLine, 13).empty() || f.separator == " " || Field(line, 8) == "0:00:00" ||
        !Field(line, 19).empty() || Field(line, 22) == "Y" || Field(line, 23) != "N" ||
        (!f.gain.empty() && (!gain || *gain <= 0 || !decimals || *decimals < 0 || *decimals > 8)))
        return reference;
    f.registers = static_cast<int>(*registers);
    f.g = gain.value_or(1);
    f.decimals = static_cast<int>(decimals.value_or(0));
    ReadList(format, f.registers, reference);
    if (f.separator.empty()) {
        std::vector<std::uint16_t> words;
        if (f.type == "H" && !f.gain.empty()) {
            ReadHex(f, format, 0, words, reference);
            reference.decided = true;
        }
        return reference;
    }
    const std::vector<std::string> parts = SplitBy(format, f.separator);
    if (static_cast<int>(parts.size()) != f.registers)
        return reference;
    std::vector<std::vector<std::uint16_t>> candidates;
    bool asDecoded = true;
    for (int i = 0; i < f.registers; ++i) {
        const std::string& part = parts[static_cast<std::size_t>(i)];
        const std::optional<std::string> number = NumberKey(part);
        if (!number)
            return reference;
        const PartTable& table = PartTableOf(f, line, i);
        const auto found = table.find(*number);
        candidates.push_back(found == table.end() ? std::vector<std::uint16_t>{} : found->second);
        asDecoded = asDecoded && !candidates.back().empty() &&
                    ShownPart(f, candidates.back().front(), i) == part;
    }
    reference.decided = true;
    reference.asDecoded = asDecoded;
    reference.parts.push_back(std::move(candidates));
    return reference;
}

}  // namespace fuzz
