/*
 * Generates a comment for each command line of a command program and rewrites the line for one of
 * four modes. CommentLine splits the line into command and comment. When the mode asks for
 * generated comments, CommentCommand pads the command and calls Generate, which dispatches on the
 * first character to one rule per command family. Each rule parses the operand with Parse, names
 * addresses through VariableText and picks a language text through CommandTextId. Rules that
 * expect their operand on the next line set state_ and keep savedLetter_, savedName_ or an operand
 * text, so the lines must be fed in program order to one object.
 */
#include "korvane/drive/TAutoKom.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

namespace {

// The column a command is padded to before " ; " and its comment.
constexpr std::size_t kCommandColumn = 9;
// The longest entry taken from the variable-text file before its ';' part is cut off.
constexpr std::size_t kMaxVariableText = 256;
// These are the text ids for a character without texts, for an unrecognised command (formatted
// with the command as written), and for a double-word address where only single words are allowed.
constexpr int kNoText = 14000;
constexpr int kUnknownCommand = 14001;
constexpr int kNoDoubleWord = 14002;

// The text `id` of `language`; empty without one.
std::string Text(TSprache* language, int id, bool report = true) {
    return language ? language->Text(id, report) : std::string();
}

std::string Format(TSprache* language, int id, std::initializer_list<TextArg> args) {
    return language ? language->Format(id, args) : std::string();
}

// Each byte goes through unsigned char, so characters above 127 do not reach toupper as negative
// values.
std::string ToUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An empty first character matches no set, so an empty command falls through to Unknown.
bool IsOneOf(char c, const char* set) {
    return c != '\0' && std::char_traits<char>::find(set, std::char_traits<char>::length(set), c);
}

// The states that wait for a value use this test to decide whether the next line continues the
// previous command or starts a new one.
bool StartsOperand(const std::string& text) {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '[');
}

// " 0, 2" for the value 5: the numbers of the set bits, lowest first.
std::string BitList(std::uint16_t value) {
    std::string list;
    for (int bit = 0; bit < 16; ++bit) {
        if (value & (1u << bit))
            list += " " + std::to_string(bit) + ",";
    }
    // This drops the comma after the last bit number; with no bit set, the list stays empty.
    if (!list.empty())
        list.pop_back();
    return list;
}

}  // namespace

// An operand as written: a number, an address in brackets (']' one word, ')' two), each with
// "N" marks that make the number or address negative or negate the variable's content.
struct TAutoKom::Operand {
    // The form comes from the marks after the digits: "12N" is NegativeNumber, "[1A]N" is
    // NegatedAddress and "[1AN)" is a negative double-word address. IsAddress relies on the four
    // address forms staying together in this order.
    enum Form {
        None,
        Number,
        NegativeNumber,
        Address,
        NegativeAddress,
        NegatedAddress,
        NegatedNegativeAddress,
        Invalid,    // read, but not one of the forms
        NotParsed,  // begins with neither a digit nor '[' (the state machine was reset)
    };
    Form form = None;
    bool doubleWord = false;
    // The digits as read, as a magnitude kept to 16 bits; the sign comes from the form.
    std::uint16_t value = 0;

    bool IsNumber() const { return form == Number || form == NegativeNumber; }
    bool IsAddress() const { return form >= Address && form <= NegatedNegativeAddress; }
    bool IsNegated() const { return form == NegatedAddress || form == NegatedNegativeAddress; }
    // The number with its sign.
    std::int16_t Signed() const {
        const auto v = static_cast<std::int16_t>(value);
        return form == NegativeNumber ? static_cast<std::int16_t>(-v) : v;
    }
    // The address meant: negative for the negative address forms.
    std::uint16_t Target() const {
        const bool negative = form == NegativeAddress || form == NegatedNegativeAddress;
        // Negation wraps in 16 bits, so "[10N]" targets 0x10000 - 0x10 = 0xFFF0.
        return negative ? static_cast<std::uint16_t>(-value) : value;
    }
};

// A command's operand-form texts follow its base id, and `sub` picks among them. Q and R share a
// base. The characters %, ., A, E, J, P and V ignore `sub` because they take no operand. For
// example, U with sub 5 gives 14175.
int CommandTextId(char c, int sub) {
    switch (c) {
        case '!':
            return 14450 + sub;
        case '"':
            return 14370 + sub;
        case '$':
            return 14320 + sub;
        case '&':
            return 14380 + sub;
        case '*':
            return 14350 + sub;
        case '+':
            return 14330 + sub;
        case '-':
            return 14340 + sub;
        case '/':
            return 14360 + sub;
        case '<':
            return 14400 + sub;
        case '>':
            return 14410 + sub;
        case '@':
            return 14390 + sub;
        case 'B':
            return 14020 + sub;
        case 'C':
            return 14030 + sub;
        case 'D':
            return 14040 + sub;
        case 'F':
            return 14480 + sub;
        case 'G':
            return 14060 + sub;
        case 'H':
            return 14070 + sub;
        case 'O':
            return 14120 + sub;
        case 'Q':
        case 'R':
            return 14150 + sub;
        case 'S':
            return 14160 + sub;
        case 'U':
            return 14170 + sub;
        case 'W':
            return 14190 + sub;
        case 'X':
            return 14200 + sub;
        case 'Y':
            return 14485 + sub;
        case 'Z':
            return 14255 + sub;
        case '\\':
            return 14420 + sub;
        case '%':
            return 14310;
        case '.':
            return 14470;
        case 'A':
            return 14010;
        case 'E':
            return 14050;
        case 'J':
            return 14080;
        case 'P':
            return 14130;
        case 'V':
            return 14185;
        default:
            return kNoText;
    }
}

// F0 to F31 map to ids 12011 to 12042, and Y0 and Y1 map to 12046 and 12047. When the language has
// no text at that id (looked up without reporting), the text 1600 ids higher is used instead.
std::string ParameterName(TSprache* language, char letter, int index = 0) {
    int id = 0;
    switch (letter) {
        case 'F':
            id = 12011 + index;
            break;
        case 'I':
            id = 12043;
            break;
        case 'K':
            id = 12044;
            break;
        case 'T':
            id = 12045;
            break;
        case 'Y':
            id = 12046 + index;
            break;
        default:
            return Text(language, kNoText);
    }
    const std::string name = Text(language, id, false);
    return name.empty() ? Text(language, id + 1600) : name;
}

// The drive description is loaded once. Without a loader or a description, VariableText falls back
// to the variable-text file.
TAutoKom::TAutoKom(const TSystemSettings& settings, TSprache* language,
                   const DescriptionLoader& load)
    : settings_(settings), language_(language) {
    if (load)
        description_ = load(settings.Profile.CnfPath);
}

TAutoKom::~TAutoKom() = default;

// Only the text up to the first CR or LF is rewritten, and CR LF is added back when the input had
// a line end. Lines of an open parenthesised group never get a generated comment. Because the
// group flag is checked both before and after SplitComment, the lines that open and close a group
// also stay uncommented.
int TAutoKom::CommentLine(std::string& text, int width, int mode) {
    width = std::max(width, 0);
    const auto end = text.find_first_of("\r\n");
    const bool hadEnd = end != std::string::npos;
    const std::string line = text.substr(0, end);
    const bool wasOpen = openGroup_;
    const bool blankStart = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    std::string command;
    std::string comment;
    // An empty line, or an indented line without ';', becomes the marker command ^M when comments
    // are added, and a bare ';' otherwise.
    if (line.empty() || (blankStart && line.find(';') == std::string::npos)) {
        command = mode == kAddMissing ? "^M" : ";";
    } else if (line[0] == ';') {
        // A whole-line comment is kept as it is when missing comments are added. In the other
        // modes its text after ';' and the blanks becomes the comment, and the command becomes
        // ';'.
        if (mode == kAddMissing) {
            command = line;
        } else {
            command = ";";
            const auto start = line.find_first_not_of(" \t", 1);
            comment = start == std::string::npos ? "" : line.substr(start);
        }
    } else {
        SplitComment(line, command, comment);
        // An indented line keeps the comment SplitComment found after the blanks, but its command
        // becomes ^M.
        if (blankStart)
            command = "^M";
    }
    // Both remove modes output only the command, because no comment is appended below;
    // kRemoveForSending also trims trailing blanks.
    if (mode == kRemoveForSending)
        command.erase(command.find_last_not_of(" \t") + 1);
    if (mode == kReplaceAll)
        comment.clear();
    std::string out = command;
    if ((mode == kAddMissing || mode == kReplaceAll) && !wasOpen && !openGroup_)
        out = CommentCommand(command, width - 2, comment);
    // The generated part gets width - 2 columns. The whole line is cut to 255 characters including
    // any CR LF, which leaves 253 before a line end.
    out = out.substr(0, kMaxLine - (hadEnd ? 2 : 0));
    if (hadEnd)
        out += "\r\n";
    text = std::move(out);
    return static_cast<int>(text.size());
}

// The command ends at the first blank, tab or ';', and a leading parenthesised group belongs to
// the command. A '(' without ')' opens a group: its lines are taken whole as commands until a line
// that holds ')'. For example, "F5  ; speed" gives "F5" and "speed".
void TAutoKom::SplitComment(const std::string& line, std::string& command, std::string& comment) {
    comment.clear();
    if (!line.empty() && line[0] == ';') {
        command.clear();
        comment = line;
        return;
    }
    if (openGroup_) {
        command = line;
        if (line.find(')') != std::string::npos)
            openGroup_ = false;
        return;
    }
    std::size_t start = 0;
    if (!line.empty() && line[0] == '(') {
        const auto close = line.find(')');
        if (close == std::string::npos) {
            openGroup_ = true;
            command = line;
            return;
        }
        start = close + 1;
    }
    const auto separator = line.find_first_of(" \t;", start);
    if (separator == std::string::npos) {
        command = line;
        return;
    }
    command = line.substr(0, separator);
    const auto rest = line.find_first_not_of(" \t;", separator);
    if (rest != std::string::npos)
        comment = line.substr(rest);
}

// Generate runs for every non-empty command, even a comment line, so the state machine sees every
// command. Only the generated text is cut to fit: with width 78 and a 9-column command, 78 - 9 - 3
// = 66 characters remain. An existing comment is kept whole.
std::string TAutoKom::CommentCommand(const std::string& command, int width,
                                     const std::string& existing) {
    if (command.empty())
        return existing.empty() ? "^M        ; " + Text(language_, 14497) : existing;
    std::string generated = Generate(ToUpper(command), command);
    std::string padded = command;
    if (padded.size() < kCommandColumn)
        padded.resize(kCommandColumn, ' ');
    const int room = std::max(width - static_cast<int>(padded.size()) - 3, 0);
    generated = generated.substr(0, static_cast<std::size_t>(room));
    if (command[0] == ';')
        return padded;
    return padded + " ; " + (existing.empty() ? generated : existing);
}

// State 0 starts a command, and state 1 reads an assignment target. States 2 and 6 (F, Y or a form
// letter given without operand) prepend the saved letter when the line begins with an operand.
// State 3 takes a value if the line begins with an operand, state 4 always takes one, and state 5
// (B, U or backslash without operand) always prepends the letter.
std::string TAutoKom::Generate(const std::string& upper, const std::string& original) {
    const std::string letter(1, savedLetter_);
    switch (state_) {
        case 0:
            return FirstCharacter(upper, original);
        case 1:
            return AssignmentTarget(upper, original);
        case 2:
        case 6:
            state_ = 0;
            if (StartsOperand(upper))
                return FirstCharacter(letter + upper, letter + original);
            return FirstCharacter(upper, original);
        case 3:
            if (StartsOperand(upper))
                return ValueRule(upper, original);
            state_ = 0;
            return FirstCharacter(upper, original);
        case 4:
            return ValueRule(upper, original);
        case 5:
            state_ = 0;
            return FirstCharacter(letter + upper, letter + original);
        default:
            return Text(language_, kNoText);
    }
}

std::string TAutoKom::Unknown(const std::string& original) const {
    return Format(language_, kUnknownCommand, {original});
}

// Plain numbers are read as decimal, and digits inside brackets or with `hexadecimal` set as
// hexadecimal. The value wraps modulo 65536, so "70000" reads as 4464. Text without a leading
// digit gives NotParsed and resets state_, which ends any wait for a continuation line.
TAutoKom::Operand TAutoKom::Parse(const std::string& text, bool hexadecimal) {
    Operand operand;
    if (text.empty())
        return operand;
    const bool bracket = !hexadecimal && text[0] == '[';
    const std::size_t first = bracket ? 1 : 0;
    const auto isDigit = [hexadecimal, bracket](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (hexadecimal || bracket) ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
    };
    if (first >= text.size() || !isDigit(text[first])) {
        state_ = 0;
        operand.form = Operand::NotParsed;
        return operand;
    }
    std::size_t at = first;
    unsigned value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        const unsigned digit = c <= '9' ? static_cast<unsigned>(c - '0') : c - 'A' + 10u;
        value = (value * ((hexadecimal || bracket) ? 16u : 10u) + digit) & 0xFFFF;
    }
    operand.value = static_cast<std::uint16_t>(value);
    const std::string marks = text.substr(at);
    // Outside brackets only "N" may follow the digits; any other marks make the operand Invalid.
    if (!bracket && !hexadecimal) {
        operand.form = marks.empty()  ? Operand::Number
                       : marks == "N" ? Operand::NegativeNumber
                                      : Operand::Invalid;
        return operand;
    }
    // Inside brackets ']' or ')' closes the address; read without them (an assignment target),
    // the bare number names the address as well.
    struct Pattern {
        const char* marks;
        Operand::Form form;
        bool doubleWord;
    };
    static constexpr Pattern kBracketed[] = {
        {"]", Operand::Address, false},         {"N]", Operand::NegativeAddress, false},
        {"]N", Operand::NegatedAddress, false}, {"N]N", Operand::NegatedNegativeAddress, false},
        {")", Operand::Address, true},          {"N)", Operand::NegativeAddress, true},
        {")N", Operand::NegatedAddress, true},  {"N)N", Operand::NegatedNegativeAddress, true},
    };
    static constexpr Pattern kTarget[] = {
        {"", Operand::Number, false},           {"N", Operand::NegativeNumber, false},
        {"]", Operand::Address, false},         {"N]", Operand::NegativeAddress, false},
        {"]N", Operand::NegatedAddress, false}, {"N]N", Operand::NegatedNegativeAddress, false},
    };
    operand.form = Operand::Invalid;
    const auto match = [&](const auto& patterns) {
        for (const Pattern& pattern : patterns) {
            if (marks == pattern.marks) {
                operand.form = pattern.form;
                operand.doubleWord = pattern.doubleWord;
            }
        }
    };
    if (bracket)
        match(kBracketed);
    else
        match(kTarget);
    return operand;
}

// The description is tried first. Next comes the [Variablen] entry of the variable-text file,
// keyed by four lowercase hex digits, taking the part before ';'. Failing both, the address is
// written in hexadecimal with an h, and a 0 goes before a leading letter: 0x1F gives 1fh and 0xA5
// gives 0a5h.
std::string TAutoKom::VariableText(std::uint16_t address) const {
    if (description_) {
        if (const std::string* text = description_->AddressText(address))
            return *text;
    }
    char key[8];
    std::snprintf(key, sizeof key, "%04x", address);
    if (!settings_.Profile.HelpVarPath.Value().empty()) {
        const std::string value =
            os::ReadProfileString(settings_.Profile.HelpVarPath, "Variablen", key, "")
                .substr(0, kMaxVariableText);
        const std::string name = value.substr(0, value.find(';'));
        if (!name.empty())
            return name;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", address);
    const std::string digits = hex;
    return (std::isalpha(static_cast<unsigned char>(digits[0])) ? "0" : "") + digits + "h";
}

// The second word of a double word lies two addresses above the first, so "[10)" names 0x10 and
// 0x12, joined by '/'.
std::string TAutoKom::AddressName(const Operand& operand) const {
    const std::uint16_t target = operand.Target();
    if (!operand.doubleWord)
        return VariableText(target);
    const bool negative =
        operand.form == Operand::NegativeAddress || operand.form == Operand::NegatedNegativeAddress;
    const auto second =
        static_cast<std::uint16_t>(negative ? 2 - operand.value : operand.value + 2);
    return VariableText(target) + "/" + VariableText(second);
}

// The rest of the line after the first character is the operand. The '.' command formats the
// operand remembered by the last '?' command.
std::string TAutoKom::FirstCharacter(const std::string& upper, const std::string& original) {
    const char c = upper.empty() ? '\0' : upper[0];
    const std::string operand = upper.empty() ? "" : upper.substr(1);
    if (c == '(' || c == ')')
        return Text(language_, 14490);
    if (c == ':') {
        const Operand number = Parse(operand, false);
        return number.form == Operand::Number ? Format(language_, 14003, {number.value})
                                              : Unknown(original);
    }
    // The characters '^', '=' and 'N' need a second letter, F, G or M, which picks a fixed text.
    if (IsOneOf(c, "^=N")) {
        const char second = upper.size() > 1 ? upper[1] : '\0';
        if (second == 'F')
            return Text(language_, 14495);
        if (second == 'G')
            return Text(language_, 14496);
        if (second == 'M')
            return Text(language_, 14497);
        return Unknown(original);
    }
    if (IsOneOf(c, "IKTFY"))
        return ParameterRule(c, operand, original);
    if (IsOneOf(c, "XZ"))
        return ExtendedRule(c, operand, original);
    if (IsOneOf(c, "$CDGHOS&<@"))
        return FormRule(c, operand, original, false);
    if (IsOneOf(c, "\"*+-/>"))
        return FormRule(c, operand, original, true);
    if (IsOneOf(c, "%.AEJPV")) {
        if (!operand.empty())
            return Unknown(original);
        return c == '.' ? Format(language_, 14470, {queryOperand_})
                        : Text(language_, CommandTextId(c, 0));
    }
    if (IsOneOf(c, "BQRU\\"))
        return RangedRule(c, operand, original);
    if (IsOneOf(c, "!WL?M"))
        return QueryRule(c, operand, original);
    if (c == '#')
        return AssignmentRule(operand, original);
    if (c == ';')
        return "";
    return Unknown(original);
}

// Only the commands of the double-word set accept a ')' address. Given no operand, $, C, D, G, H,
// O and S wait in state 6. A number takes text base + 1, an address base + 2 and a negated address
// base + 3. For $, the set bits of the number are listed instead: "$5" lists 0 and 2, and "$0"
// gives text 14324.
std::string TAutoKom::FormRule(char letter, const std::string& text, const std::string& original,
                               bool doubleWords) {
    const int base = CommandTextId(letter, 0);
    const Operand operand = Parse(text, false);
    switch (operand.form) {
        case Operand::None:
            if (IsOneOf(letter, "$CDGHOS")) {
                state_ = 6;
                savedLetter_ = letter;
            }
            return Text(language_, base);
        case Operand::NotParsed:
            return "";
        case Operand::Invalid:
            return Unknown(original);
        default:
            break;
    }
    if (operand.IsNumber()) {
        const std::int16_t value = operand.Signed();
        if (letter != '$')
            return Format(language_, base + 1, {value});
        const auto bits = static_cast<std::uint16_t>(value);
        return bits == 0 ? Text(language_, 14324) : Format(language_, base + 1, {BitList(bits)});
    }
    if (operand.doubleWord && !doubleWords)
        return Text(language_, kNoDoubleWord);
    return Format(language_, base + (operand.IsNegated() ? 3 : 2), {AddressName(operand)});
}

// L and ? always name an address, so a number operand is named as an address too; ? remembers that
// name for the '.' and '!' commands. M formats a number or an address. The ! and W commands reject
// double words and all negative forms.
std::string TAutoKom::QueryRule(char letter, const std::string& text, const std::string& original) {
    const Operand operand = Parse(text, false);
    const bool isLoad = letter == 'L' || letter == '?';
    if (!operand.IsNumber() && !operand.IsAddress())
        return Unknown(original);
    if (letter == 'M') {
        if (operand.IsNumber())
            return Format(language_, 14100, {operand.Signed()});
        return Format(language_, operand.IsNegated() ? 14102 : 14101, {AddressName(operand)});
    }
    if (isLoad) {
        const int base = letter == 'L' ? 14090 : 14460;
        if (operand.IsNumber()) {
            const std::string name = VariableText(static_cast<std::uint16_t>(operand.Signed()));
            if (letter == '?')
                queryOperand_ = name;
            return Format(language_, base, {name});
        }
        const std::string name = AddressName(operand);
        if (letter == '?')
            queryOperand_ = (operand.IsNegated() ? "-[" : "[") + name + "]";
        return Format(language_, base + (operand.IsNegated() ? 2 : 1), {name});
    }
    // '!' and W: a number, an address or a negated address; no negative forms.
    const int base = letter == 'W' ? 14190 : 14450;
    if (operand.doubleWord || operand.form == Operand::NegativeNumber ||
        operand.form == Operand::NegativeAddress || operand.form == Operand::NegatedNegativeAddress)
        return Unknown(original);
    if (operand.IsNumber()) {
        if (letter == 'W')
            return Format(language_, base, {operand.Signed()});
        return Format(language_, base, {operand.Signed(), queryOperand_});
    }
    const int id = base + (operand.IsNegated() ? 2 : 1);
    if (letter == 'W')
        return Format(language_, id, {AddressName(operand)});
    return Format(language_, id, {AddressName(operand), queryOperand_});
}

// I, K and T take a value on the same line and return to state 0. F and Y take an index or an
// address, save a name and wait in state 3 for the value. For example, "F5" followed by "100"
// gives the name of F5 = '100'.
std::string TAutoKom::ParameterRule(char letter, const std::string& text,
                                    const std::string& original) {
    const bool indexed = letter == 'F' || letter == 'Y';
    const Operand operand = Parse(text, false);
    // F or Y alone waits in state 2, so the next line is read as if it were written after the
    // letter.
    if (operand.form == Operand::None) {
        if (indexed) {
            state_ = 2;
            savedLetter_ = letter;
            return Text(language_, letter == 'F' ? 14480 : 14485);
        }
        savedName_ = ParameterName(language_, letter);
        state_ = 3;
        return savedName_;
    }
    if (operand.IsNumber()) {
        if (!indexed) {
            state_ = 0;
            return ParameterName(language_, letter) + " = '" + std::to_string(operand.Signed()) +
                   "'";
        }
        const int highest = letter == 'F' ? 31 : 1;
        // Only a plain number within the range counts as an index, so "F32" and "F5N" are unknown.
        if (operand.form != Operand::Number || operand.value > highest)
            return Unknown(original);
        savedName_ = ParameterName(language_, letter, operand.value);
        state_ = 3;
        return savedName_;
    }
    if (!operand.IsAddress() || operand.doubleWord)
        return Unknown(original);
    const std::string name = VariableText(operand.Target());
    const char* minus = operand.IsNegated() ? "-" : "";
    if (!indexed) {
        state_ = 0;
        return ParameterName(language_, letter) + " = '" + minus + "[" + name + "]'";
    }
    savedName_ = std::string(1, letter) + minus + "['" + name + "']";
    state_ = 3;
    return Format(language_, operand.IsNegated() ? 14482 : 14481, {name});
}

// A number or a single-word address completes the saved name and returns to state 0.
std::string TAutoKom::ValueRule(const std::string& text, const std::string& original) {
    const Operand operand = Parse(text, false);
    if (operand.IsNumber()) {
        state_ = 0;
        return savedName_ + " = '" + std::to_string(operand.Signed()) + "'";
    }
    if (operand.IsAddress() && !operand.doubleWord) {
        state_ = 0;
        const char* minus = operand.IsNegated() ? "-" : "";
        return savedName_ + " = '" + minus + "[" + VariableText(operand.Target()) + "]'";
    }
    return Unknown(original);
}

// X1 to X6 and Z0 to Z5 take texts 5 ids apart. X1 and X2 then wait for an assignment target, and
// the others wait for a value. An address is saved together with its number: "X[1A]" saves
// X26['name'].
std::string TAutoKom::ExtendedRule(char letter, const std::string& text,
                                   const std::string& original) {
    const Operand operand = Parse(text, false);
    if (operand.form == Operand::Number) {
        const int n = operand.value;
        const bool inRange = letter == 'X' ? (n >= 1 && n <= 6) : n <= 5;
        if (!inRange)
            return Unknown(original);
        savedName_ = Text(language_, CommandTextId(letter, 5 * n));
        state_ = (letter == 'X' && n <= 2) ? 1 : 4;
        return savedName_;
    }
    if (!operand.IsAddress() || operand.doubleWord)
        return Unknown(original);
    const std::string name = VariableText(operand.Target());
    const bool plain = operand.form == Operand::Address;
    const bool negative =
        operand.form == Operand::NegativeAddress || operand.form == Operand::NegatedNegativeAddress;
    const auto number = static_cast<std::int16_t>(negative ? -operand.value : operand.value);
    savedName_ =
        std::string(1, letter) + std::to_string(number) + (plain ? "['" : "-['") + name + "']";
    state_ = 4;
    return Format(language_, operand.form == Operand::NegatedAddress ? 14253 : 14252, {name});
}

std::string TAutoKom::RangedRule(char letter, const std::string& text,
                                 const std::string& original) {
    // B and R take 0 to 5, Q takes 0 to 2, U takes 0 to 9, and backslash takes 2 or 3. A number n
    // gives text sub n + 2 ("U3" gives 14175); an address gives sub 0, or 1 when negated.
    Operand operand = Parse(text, false);
    if (operand.form == Operand::None) {
        if (letter == 'Q' || letter == 'R') {
            operand.form = Operand::Number;  // counts as the number 0
        } else {
            state_ = 5;
            savedLetter_ = letter;
            return Text(language_, letter == 'B' ? 14028 : letter == 'U' ? 14182 : 14426);
        }
    }
    if (operand.form == Operand::Number) {
        int low = 0;
        int high = 5;
        if (letter == 'Q')
            high = 2;
        else if (letter == 'U')
            high = 9;
        else if (letter == '\\')
            low = 2, high = 3;
        const int n = operand.value;
        if (n < low || n > high)
            return Unknown(original);
        return Text(language_, CommandTextId(letter, n + 2));
    }
    if (operand.IsAddress()) {
        if (operand.doubleWord)
            return Text(language_, kNoDoubleWord);
        return Format(language_, CommandTextId(letter, operand.IsNegated() ? 1 : 0),
                      {VariableText(operand.Target())});
    }
    return Unknown(original);
}

// The value is saved as text for the target line. For example, "#5" followed by "1A" gives text
// 14440 with the name of 0x1A and 5.
std::string TAutoKom::AssignmentRule(const std::string& text, const std::string& original) {
    const Operand operand = Parse(text, false);
    if (operand.IsNumber()) {
        assignmentOperand_ = std::to_string(operand.Signed());
        state_ = 1;
        return Format(language_, 14431, {operand.Signed()});
    }
    if (operand.IsAddress()) {
        const std::string name = AddressName(operand);
        assignmentOperand_ = (operand.IsNegated() ? "-[" : "[") + name + "]";
        state_ = 1;
        return Format(language_, operand.IsNegated() ? 14433 : 14432, {name});
    }
    state_ = 0;
    return Unknown(original);
}

// The target is read in hexadecimal without brackets. A target with unknown marks, such as "1AX",
// leaves state 1 unchanged.
std::string TAutoKom::AssignmentTarget(const std::string& line, const std::string& original) {
    const Operand operand = Parse(line, true);
    int id = 0;
    if (operand.IsNumber())
        id = 14440;
    else if (operand.IsAddress())
        id = operand.IsNegated() ? 14442 : 14441;
    if (id == 0)
        return Unknown(original);
    state_ = 0;
    const auto target = operand.form == Operand::NegativeNumber
                            ? static_cast<std::uint16_t>(-operand.value)
                            : operand.Target();
    return Format(language_, id, {VariableText(target), assignmentOperand_});
}

}  // namespace korvane
