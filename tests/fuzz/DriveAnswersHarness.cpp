// The 207x drive's answers as the drive object reads them (TQLT over its text protocol), with a
// drive that answers each text sent with the next answer the input gives, against a reader written
// here from the protocol: the receive text holds what the receive thread appended (pieces of at
// most 256 bytes, a NUL byte ending a piece, a piece that would fill the buffer dropped); each
// primitive gives the status the protocol gives for the answer, and a value it takes is the number
// the answer's text gives by the strict rule of its form (the digits up to the end of the drive's
// line or the form's closing mark, within the range of the value), never a leading part of it nor
// a number the read cut; a block listing is the text between the echo and the end mark, whole.
//
// The input: one byte choosing the primitive, a 16-bit value (the address or the value written),
// then the drive's answers, one per text sent, separated by 0xFF bytes.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/WordNotation.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"
#include "tests/korvane/ScriptedComThread.h"

namespace {

using namespace korvane::status;

// The drive's answers in turn; silent once they run out.
struct Answers {
    std::vector<std::string> texts;
    std::size_t next = 0;
    std::vector<std::string> sent;

    std::string Take(const std::string& text) {
        sent.push_back(text);
        return next < texts.size() ? texts[next++] : std::string();
    }
};

// The receive text after an answer: pieces of at most 256 bytes, each cut at a NUL byte, a piece
// that would bring the text to 2000 characters or more left out.
std::string Received(const std::string& answer) {
    std::string text;
    for (std::size_t at = 0; at < answer.size(); at += 256) {
        const std::string piece = answer.substr(at, 256);
        if (text.size() + piece.size() < 2000)
            text += piece.substr(0, piece.find('\0'));
    }
    return text;
}

// What a reference read sees: the first `size` characters of the receive text.
struct Read {
    std::string text;
};

Read ReadOf(const std::string& received, std::size_t size) {
    return {received.substr(0, size)};
}

// The number at `at` of `read`: optional blanks, an optional sign, decimal digits, then `end`,
// all within what was read; within `low`..`high`.
std::optional<long long> NumberAt(const Read& read, std::size_t at, char end, long long low,
                                  long long high) {
    const std::string& t = read.text;
    while (at < t.size() && t[at] == ' ')
        ++at;
    const bool negative = at < t.size() && t[at] == '-';
    if (at < t.size() && (t[at] == '-' || t[at] == '+'))
        ++at;
    const std::size_t first = at;
    long long value = 0;
    for (; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at) {
        value = value * 10 + (t[at] - '0');
        if (value > 1'000'000'000'000LL)
            return std::nullopt;
    }
    if (at == first || at == t.size() || t[at] != end)
        return std::nullopt;
    value = negative ? -value : value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

int SignExtended(long long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// A query's answer: nothing at all -8; no mark `missing`; the word after the first mark up to the
// end of the line, else -6.
int AskNumber(const std::string& received, char mark, int missing, int& value) {
    const Read read = ReadOf(received, 256);
    if (read.text.empty())
        return kNoReply;
    const std::size_t at = read.text.find(mark);
    if (at == std::string::npos)
        return missing;
    const auto number = NumberAt(read, at + 1, '\r', -32768, 65535);
    if (!number)
        return kUnparsable;
    value = SignExtended(*number);
    return kOk;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The protocol's result of one primitive and the value it took, as the reference reads them.
struct Outcome {
    int status = 0;
    std::optional<long long> value;
    std::string listing;
    bool operator==(const Outcome&) const = default;
};

std::string Shown(const Outcome& outcome) {
    return "status " + std::to_string(outcome.status) + ", value " +
           (outcome.value ? std::to_string(*outcome.value) : "-") + ", listing \"" +
           outcome.listing + "\"";
}

class Reference {
  public:
    explicit Reference(const std::vector<std::string>& answers) : answers_(answers) {}

    std::string Next() { return Received(next_ < answers_.size() ? answers_[next_++] : ""); }

    Outcome QueryValue() {
        int value = 0;
        const int status = AskNumber(Next(), '?', kNoQuestionMark, value);
        return Taken(status, value);
    }
    Outcome ReadWord() {
        int value = 0;
        const int status = AskNumber(Next(), '=', kNoEquals, value);
        return Taken(status, value);
    }
    Outcome ReadLong() {
        const Outcome low = ReadWord();
        if (low.status != kOk)
            return {low.status, {}, ""};
        const Outcome high = ReadWord();
        if (high.status != kOk)
            return {high.status, {}, ""};
        return {kOk,
                static_cast<int>((static_cast<std::uint32_t>(*high.value) << 16) |
                                 (static_cast<std::uint32_t>(*low.value) & 0xFFFF)),
                ""};
    }
    // Line 1 of the answer, whole: ended by its CR, within what a read takes (256 characters);
    // '=' and a number up to the end of the line.
    Outcome QueryAfterEquals() {
        const std::string received = Next();
        const std::size_t cr = received.find('\r');
        const std::size_t end = cr == std::string::npos ? cr : received.find('\r', cr + 1);
        if (end == std::string::npos || end - cr - 1 > 256)
            return {0, {}, ""};
        const Read line{received.substr(cr + 1, end - cr)};
        const std::size_t equals = line.text.find('=');
        const auto number = equals == std::string::npos
                                ? std::nullopt
                                : NumberAt(line, equals + 1, '\r', INT32_MIN, INT32_MAX);
        return number ? Outcome{1, number, ""} : Outcome{0, {}, ""};
    }
    // "(l:" and the number up to ")": the number at the answer's fourth character.
    Outcome QueryNumber() {
        const Read read = ReadOf(Next(), 20);
        const auto number =
            read.text.size() > 3 ? NumberAt(read, 3, ')', INT32_MIN, INT32_MAX) : std::nullopt;
        return number ? Outcome{1, number, ""} : Outcome{0, {}, ""};
    }
    // The address read: "(l:", the number, ")".
    Outcome ReadAddress() {
        const Read read = ReadOf(Next(), 19);
        const auto number = read.text.starts_with("(l:")
                                ? NumberAt(read, 3, ')', INT32_MIN, INT32_MAX)
                                : std::nullopt;
        return number ? Outcome{1, number, ""} : Outcome{0, {}, ""};
    }
    // The curve variable read: "(l:", a sign ('+', '-' or a blank), five digits (five to ten for
    // a 32-bit value), ")", within the first 19 characters.
    Outcome ReadVariable(bool wide) {
        const std::string read = Next().substr(0, 19);
        const std::size_t at = read.find("(l:");
        if (at == std::string::npos || at + 4 > read.size())
            return {0, {}, ""};
        const char sign = read[at + 3];
        std::size_t end = at + 4;
        while (end < read.size() && read[end] >= '0' && read[end] <= '9')
            ++end;
        const std::size_t digits = end - at - 4;
        if ((sign != '+' && sign != '-' && sign != ' ') || end >= read.size() || read[end] != ')' ||
            digits < 5 || digits > (wide ? 10u : 5u))
            return {0, {}, ""};
        const long long number = std::stoll(read.substr(at + 4, digits));
        const long long value = sign == '-' ? -number : number;
        if (value < INT32_MIN || value > INT32_MAX)
            return {0, {}, ""};
        return {2, value, ""};
    }
    Outcome SendValue(int value, bool verify, const std::string& name) {
        if (value < -32767 || value > 32767)
            return {kOutOfRange, {}, ""};
        if (verify) {
            const Outcome current = QueryValue();
            if (current.status != kOk || *current.value == value)
                return {current.status, {}, ""};
            return {Confirmed(value), {}, ""};
        }
        return {Echoed(name + "\r" + korvane::NotationText(value) + "\r"), {}, ""};
    }
    Outcome WriteMemoryWord(int address, int value, bool verify) {
        if (value < -32767 || value > 32767)
            return {kOutOfRange, {}, ""};
        char text[32];
        std::snprintf(text, sizeof text, "L[%x\rm[%x\r", static_cast<unsigned>(address),
                      static_cast<unsigned>(static_cast<std::uint16_t>(value)));
        if (verify) {
            const Outcome current = ReadWord();
            if (current.status != kOk || *current.value == value)
                return {current.status, {}, ""};
            return {Confirmed(value), {}, ""};
        }
        return {Echoed(text), {}, ""};
    }
    Outcome ProbeLink() { return {Holds(ReadOf(Next(), 20).text, ">Syntax ?\r"), {}, ""}; }
    Outcome TestLink() {
        if (!Holds(ReadOf(Next(), 20).text, ">Syntax ?\r"))
            Next();
        if (!Holds(ReadOf(Next(), 20).text, ">Syntax ?\r"))
            return {0, {}, ""};
        return {ReadOf(Next(), 256).text == ";;;TEST;;;\r>Syntax ?\r", {}, ""};
    }
    Outcome ReadErrorState() {
        if (!Holds(ReadOf(Next(), 20).text, "(E00)"))
            Next();
        return {ReadOf(Next(), 20).text == "(E00)", {}, ""};
    }
    Outcome StoreVariables() {
        const std::string received = Next();
        for (int poll = 0; poll < 6; ++poll) {
            const std::string reply = ReadOf(received, 256).text;
            if (reply.empty())
                return {kNoReply, {}, ""};
            if (Holds(reply, "> 1: Variablen ins EEPROM\r>EEPROM fertig\r"))
                return {kOk, {}, ""};
        }
        return {kStoreNotConfirmed, {}, ""};
    }
    // The line "gib 0 bis 31" or "gib 0 bis 63" within 300 characters, ended by its CR or by
    // the end of a reply read whole.
    Outcome SelectCommandBlock() {
        const std::string read = ReadOf(Next(), 300).text;
        Next();
        if (read.empty())
            return {kNoReply, {}, ""};
        const auto holds = [&read](const std::string& line) {
            for (std::size_t at = 0; (at = read.find(line, at)) != std::string::npos; ++at)
                if (at + line.size() == read.size() ? read.size() < 300
                                                    : read[at + line.size()] == '\r')
                    return true;
            return false;
        };
        if (holds("gib 0 bis 31"))
            return {32, {}, ""};
        if (holds("gib 0 bis 63"))
            return {64, {}, ""};
        return {kUnparsable, {}, ""};
    }
    // The text after the echo of SOH, the block and CR, up to EOT, within 300 characters.
    Outcome OpenCommandBlock(int block) {
        const std::string sent = "\x01" + std::to_string(block) + "\r";
        const std::string reply = ReadOf(Next(), 300).text;
        if (reply.empty())
            return {kNoReply, {}, ""};
        const std::size_t echo = reply.find(sent);
        if (echo == std::string::npos)
            return {kBlockNotEchoed, {}, ""};
        const std::string after = reply.substr(echo + sent.size());
        const std::size_t end = after.find('\x04');
        if (end == std::string::npos)
            return {kBlockWithoutEnd, {}, ""};
        return {static_cast<int>(end), {}, after.substr(0, end)};
    }

  private:
    static Outcome Taken(int status, int value) {
        return status == kOk ? Outcome{status, value, ""} : Outcome{status, {}, ""};
    }
    int Confirmed(int value) {
        const Read read = ReadOf(Next(), 256);
        if (read.text.empty())
            return kNoReply;
        const std::size_t at = read.text.find('=');
        if (at == std::string::npos)
            return kNoEquals;
        const auto number = NumberAt(read, at + 1, '\r', -32768, 65535);
        return number && SignExtended(*number) == value ? kOk : kConfirmationDiffers;
    }
    int Echoed(const std::string& text) {
        const std::string reply = ReadOf(Next(), 256).text;
        return reply.empty() ? kNoReply : reply == text ? kOk : kConfirmationDiffers;
    }

    const std::vector<std::string>& answers_;
    std::size_t next_ = 0;
};

constexpr int kPrimitives = 17;

Outcome Run(int primitive, std::uint16_t word, korvane::TQLT& drive) {
    const int value = static_cast<std::int16_t>(word);
    int read = 0;
    const auto status = [&](int s) {
        return Outcome{s, s == kOk ? std::optional<long long>(read) : std::nullopt, ""};
    };
    const auto taken = [&](bool t) {
        return Outcome{t, t ? std::optional<long long>(read) : std::nullopt, ""};
    };
    switch (primitive) {
        case 0:
            return status(drive.QueryValue("F3", &read));
        case 1:
            return status(drive.ReadWord(word, &read));
        case 2:
            return status(drive.ReadLong(word, &read));
        case 3:
            return taken(drive.QueryAfterEquals("l[F2", &read));
        case 4:
            return taken(drive.QueryNumber("l=00F2", &read));
        case 5: {
            // Its callers take a value only where it read one field.
            const bool one = drive.ReadAddress(word, &read, false) == 1;
            return {one, one ? std::optional<long long>(read) : std::nullopt, ""};
        }
        case 6:
        case 7: {
            char text[16];
            // A 32-bit designator carries 'l' behind three hexadecimal digits.
            if (primitive == 7)
                std::snprintf(text, sizeof text, "0x%03xl", word & 0xFFFu);
            else
                std::snprintf(text, sizeof text, "0x%04x", word);
            korvane::VariableDesignator designator{text, -1};
            const korvane::DriveResult result = drive.ReadVariable(designator, &read);
            return {result.value, result == 2 ? std::optional<long long>(read) : std::nullopt, ""};
        }
        case 8:
        case 9:
            return {drive.SendValue("F3", value, primitive == 8), {}, ""};
        case 10:
        case 11:
            return {drive.WriteMemoryWord(0x0F06, value, primitive == 10), {}, ""};
        case 12:
            return {drive.ProbeLink(), {}, ""};
        case 13:
            return {drive.TestLink(), {}, ""};
        case 14:
            return {drive.ReadErrorState(), {}, ""};
        case 15:
            return {drive.StoreVariables(), {}, ""};
        default: {
            if (word & 1)
                return {drive.SelectCommandBlock().value, {}, ""};
            std::string listing;
            const korvane::DriveResult result = drive.OpenCommandBlock(word % 64, &listing);
            return {result.value, {}, listing};
        }
    }
}

Outcome Expected(int primitive, std::uint16_t word, Reference& reference) {
    const int value = static_cast<std::int16_t>(word);
    switch (primitive) {
        case 0:
            return reference.QueryValue();
        case 1:
            return reference.ReadWord();
        case 2:
            return reference.ReadLong();
        case 3:
            return reference.QueryAfterEquals();
        case 4:
            return reference.QueryNumber();
        case 5:
            return reference.ReadAddress();
        case 6:
        case 7:
            return reference.ReadVariable(primitive == 7);
        case 8:
        case 9:
            return reference.SendValue(value, primitive == 8, "F3");
        case 10:
        case 11:
            return reference.WriteMemoryWord(0x0F06, value, primitive == 10);
        case 12:
            return reference.ProbeLink();
        case 13:
            return reference.TestLink();
        case 14:
            return reference.ReadErrorState();
        case 15:
            return reference.StoreVariables();
        default:
            return (word & 1) ? reference.SelectCommandBlock()
                              : reference.OpenCommandBlock(word % 64);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rt::ManualLoop loop;
    fuzz::Input input(data, size);
    const int primitive = input.Byte() % kPrimitives;
    const std::uint16_t word = input.Word();
    std::vector<std::string> answers;
    while (!input.Empty())
        answers.emplace_back(input.Part('\xFF'));

    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    Answers drive{answers, 0, {}};
    auto thread = std::make_unique<ScriptedComThread>();
    thread->answer = [&drive](const std::string& sent) { return drive.Take(sent); };
    korvane::TQLT qlt(settings, &fuzz::KorvaneLanguage(), std::move(thread), loop,
                      &fuzz::KorvaneHost());

    const Outcome outcome = Run(primitive, word, qlt);
    Reference reference(answers);
    const Outcome expected = Expected(primitive, word, reference);
    FUZZ_CHECK(outcome == expected, "primitive " + std::to_string(primitive) + " gives " +
                                        Shown(outcome) + ", the protocol " + Shown(expected));
    return 0;
}
