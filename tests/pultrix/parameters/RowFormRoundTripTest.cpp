// Every row form, every register value: the registers read as the import reads them (shown text
// and format value), the shown text typed back as the user would type it gives back the same
// registers (or ones that read as the same text), the format value of an untouched import is
// written back as the registers it was read from, a parameter file saved with the value opens to
// the very registers, and a default given as the shown text is held in registers that read as
// that text. The sweep runs through the row codec the paths share; at
// about 65 values of each form the import's decoder, the commits (a value of several registers
// committed with its part fields as they opened), the export's data text, the parameter file's
// line, its open and the table build themselves are run and must give what the codec gives. A value
// of several registers sweeps each register over every value with the others at fixed words.
//
// The figures of each form are pinned in its table row: values swept, values that come back as
// the very registers, values that come back as other registers reading the same text, and the
// exceptions, each with the reason the form cannot do better.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/ParameterFile.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/TransferRequests.h"
#include "pultrix/parameters/ValueCommit.h"
#include "tests/pultrix/parameters/CommitOutcome.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/ImportedRegisters.h"

namespace pultrix {
namespace {

using Fields = std::map<int, std::string>;
using Words = std::vector<std::uint16_t>;

// How the registers of a form are swept.
enum class Sweep {
    Single,  // the one register over 0 to 65535
    Wide,    // the high word over 0 to 65535 against one of kDenseWords as low word, and the other
             // way
    Parts,   // each register (or list element) over 0 to 65535, the others at kFixedWords
};

// The words every pair sweep meets: the ends and both sides of the sign change.
const Words kDenseWords = {0, 32767, 32768, 65535};
// The values the other registers of a value of several registers hold while one is swept: all of
// them at one of these, changing from value to value by a hash of the swept value, so that each
// fixed value meets every kind of swept value (every step of a gain, both signs, both ends)
// while each register's values are read once, not once per fixed value.
const Words kFixedWords = {0, 7, 1234, 40000, 65535};

// The word of `words` that goes with swept value `swept`.
std::uint16_t WordFor(const Words& words, std::int32_t swept) {
    const std::uint32_t hash = static_cast<std::uint32_t>(swept) * 2654435761u;
    return words[(hash >> 16) % words.size()];
}

// How many values came back how, in each path.
struct Figures {
    std::int64_t swept = 0;
    std::int64_t identical = 0;    // the very registers
    std::int64_t sameReading = 0;  // other registers that read as the same text
    std::int64_t exceptions = 0;   // neither
    bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& f, std::ostream* out) {
    *out << f.swept << " swept, " << f.identical << " identical, " << f.sameReading
         << " same reading, " << f.exceptions << " exceptions";
}

struct FormCase {
    const char* name;
    Fields fields;  // logical fields besides the ones every row has (see LineOf)
    Sweep sweep;
    Figures typed;     // shown text typed back through the commit
    Figures exported;  // format value of an untouched import written back
    Figures defaults;  // the shown text as the description's default (number forms)
    // Why the exceptions cannot come back: the form's own arithmetic or display.
    const char* exceptionsWhy = "";
    const char* panelType = "INV";
    const char* referenceMaximum = "5000";
    const char* texts = "*English;Value";
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

// A number row at 40101, menu 1.01, writable, alone in its read block, with a range far wider
// than any register holds: the register decides.
std::string LineOf(const FormCase& c) {
    Fields fields = {{1, "40101"},        {2, "1.01"},        {3, "0"},  {4, "1"},
                     {6, "-99999999999"}, {7, "99999999999"}, {23, "N"}, {25, "1"}};
    for (const auto& [n, text] : c.fields)
        fields[n] = text;
    fields[5] = fields[25];
    return testing::DescriptionLine(fields);
}

constexpr std::int64_t kAll = 65536;
// Every so many values the paths themselves are run beside the codec.
constexpr std::int64_t kPathStride = 1009;
// About as many path runs as a single register's sweep gets, whatever the form's sweep.
constexpr std::int64_t PathStride(std::int64_t swept) {
    return std::max(kPathStride, swept / (kAll / kPathStride) | 1);
}

// The values a sweep of a value of `registers` registers visits.
std::int64_t SweptCount(Sweep sweep, int registers) {
    switch (sweep) {
        case Sweep::Single:
            return kAll;
        case Sweep::Wide:
            return 2 * kAll;
        case Sweep::Parts:
            break;
    }
    return kAll * registers;
}

int RegistersOf(const Fields& fields) {
    const auto at = fields.find(25);
    return at == fields.end() ? 1 : std::stoi(at->second);
}

constexpr Figures AllIdentical(std::int64_t swept) {
    return {swept, swept, 0, 0};
}

// A form whose every value comes back as the very registers in every path.
FormCase Exact(const char* name, Fields fields, Sweep sweep = Sweep::Single) {
    const int registers = RegistersOf(fields);
    const Figures all = AllIdentical(SweptCount(sweep, registers));
    return FormCase{name, std::move(fields), sweep, all, all, all};
}

// A form whose typed values and defaults come back as `typed` says, and whose format values are
// written back as the very registers.
FormCase Typed(const char* name, Fields fields, Figures typed, const char* why = "",
               Sweep sweep = Sweep::Single) {
    FormCase c = Exact(name, std::move(fields), sweep);
    c.typed = c.defaults = typed;
    c.exceptionsWhy = why;
    return c;
}

// `c` with its context or language line changed.
FormCase OnPanel(FormCase c, const char* panelType) {
    c.panelType = panelType;
    return c;
}
FormCase WithMaximum(FormCase c, const char* referenceMaximum) {
    c.referenceMaximum = referenceMaximum;
    return c;
}
FormCase WithTexts(FormCase c, const char* texts) {
    c.texts = texts;
    return c;
}

// The table of forms. Where a form's own arithmetic or display cannot give a value back, its
// exceptions are counted and the reason is given.
const std::vector<FormCase>& Forms() {
    static const std::vector<FormCase> forms = {
        Exact("no gain: the register as it stands", {{12, " "}}),
        Exact("N, gain 1", {{12, "1"}, {20, "N"}}),
        Exact("N, gain 10, 1 decimal", {{12, "10"}, {20, "N"}, {21, "1"}}),
        Exact("N, gain 100, 2 decimals", {{12, "100"}, {20, "N"}, {21, "2"}}),
        Exact("N, gain 1000, 3 decimals", {{12, "1000"}, {20, "N"}, {21, "3"}}),
        // The shown text has one place less than the gain's step: the text comes back as
        // the register of its first step. -0,01 to -0,09 show "-0,0" (the cut keeps the sign
        // of a number between -1 and 0), which no register reads as.
        Typed("N, gain 100, 1 decimal", {{12, "100"}, {20, "N"}, {21, "1"}}, {kAll, 6553, 58974, 9},
              "-0,01 to -0,09 show -0,0, which no register reads as"),
        // A gain that is not a power of ten: the quotient is cut to the row's decimals; the cut
        // text times the gain, truncated, falls a step below whenever the quotient had more
        // places, and the register above, which shows the text, is taken.
        Exact("N, gain 3, 2 decimals", {{12, "3"}, {20, "N"}, {21, "2"}}),
        Exact("no type, gain 10, 1 decimal", {{12, "10"}, {21, "1"}}),
        Exact("S_Int, gain 10, 1 decimal", {{12, "10"}, {20, "S_Int"}, {21, "1"}}),
        Exact("U_Int, gain 10, 1 decimal", {{12, "10"}, {20, "U_Int"}, {21, "1"}}),
        Exact("U_Int, gain 1", {{12, "1"}, {20, "U_Int"}}),
        Exact("a type that converts nothing, gain 10, 2 decimals",
              {{12, "10"}, {20, "X"}, {21, "2"}}),
        // The encoder keeps two or three significant digits, rounded up; where a word shows the
        // text typed (a plain word from 2048 on, an exponent word of more digits), that word is
        // taken. A negative value above -1 (-0,01 on two places) shows "-0" ("-0,00"), which is
        // 0: typed back, it is the word of 0.
        Typed("E, 0 decimals", {{12, "1"}, {20, "E"}}, {kAll, 45545, 13769, 6222},
              "-0,1 to -0,00000001 show -0, which is 0"),
        Typed("E, 2 decimals", {{12, "1"}, {20, "E"}, {21, "2"}}, {kAll, 49231, 12129, 4176},
              "-0,001 to -0,00000001 show -0,00, which is 0"),
        Exact("H", {{12, "1"}, {20, "H"}}),
        // A whole percentage of the maximum: every register of one percentage reads the same.
        Typed("Ref%, gain 100, 2 decimals, maximum 5000", {{12, "100"}, {19, "Ref%"}, {21, "2"}},
              {kAll, 1311, 64225, 0}),
        // The maximum is no multiple of 100: every register of one percentage reads the same.
        // A typed percentage takes the smallest register that reads as it.
        WithMaximum(
            Typed("Ref%, gain 1, maximum 4095", {{12, "1"}, {19, "Ref%"}}, {kAll, 1601, 63935, 0}),
            "4095"),
        // Registers 32769 to 33095 read as 100 to 32700, which are held below the mark.
        Typed("high range, gain 1", {{12, "1"}, {17, "Y"}}, {kAll, 65209, 327, 0}),
        Typed("high range, gain 100, 2 decimals", {{12, "100"}, {17, "Y"}, {21, "2"}},
              {kAll, 65209, 327, 0}),
        // On a soft starter registers 1 to 32767 read as themselves and so do 32769 to 65535
        // (less 32768): a typed value goes to the offset one.
        OnPanel(Typed("high range on a soft starter, gain 1", {{12, "1"}, {17, "Y"}},
                      {kAll, 32769, 32767, 0}),
                "SLQ"),
        OnPanel(Typed("high range on a soft starter, gain 100, 2 decimals",
                      {{12, "100"}, {17, "Y"}, {21, "2"}}, {kAll, 32769, 32767, 0}),
                "SLQ"),
        Exact("wide, no type, gain 100", {{12, "100"}, {13, "kWh"}, {21, "2"}, {25, "2"}},
              Sweep::Wide),
        Exact("wide, H", {{12, "1"}, {13, "W"}, {20, "H"}, {25, "2"}}, Sweep::Wide),
        // The import combines the numbers two exponent words stand for; typed back, the number
        // is sent as two words that make it, not always the ones read. The format value keeps
        // the two registers read.
        Typed("wide, E", {{12, "1"}, {13, "W"}, {20, "E"}, {25, "2"}}, {2 * kAll, 38404, 92668, 0},
              "", Sweep::Wide),
        Exact("time", {{8, "0:00:00"}, {12, "1"}, {20, "T"}, {25, "3"}}, Sweep::Parts),
        Exact("separated by '.', shown with leading zeros", {{12, "1"}, {24, "."}, {25, "3"}},
              Sweep::Parts),
        Exact("dotted, 0.0.0.0", {{8, "0.0.0.0"}, {12, "1"}, {24, "."}, {25, "4"}}, Sweep::Parts),
        // A negative first part: its sign is taken as the sign, not as the separator.
        Exact("separated by '-'", {{12, "1"}, {24, "-"}, {25, "2"}}, Sweep::Parts),
        Exact("separated by '/'", {{12, "1"}, {24, "/"}, {25, "3"}}, Sweep::Parts),
        Exact("separated by ':'", {{12, "1"}, {24, ":"}, {25, "2"}}, Sweep::Parts),
        Exact("separated by a blank", {{12, "1"}, {24, " "}, {25, "2"}}, Sweep::Parts),
        Exact("separated, U_Int with a gain",
              {{12, "10"}, {20, "U_Int"}, {21, "1"}, {24, "/"}, {25, "2"}}, Sweep::Parts),
        // A part shows fewer places than the gain's step: retyped, it comes back as the register
        // of its first step. The format value keeps the registers read.
        Typed("separated by ':', U_Int, gain 100, 1 decimal",
              {{12, "100"}, {20, "U_Int"}, {21, "1"}, {24, ":"}, {25, "2"}},
              {2 * kAll, 5246, 125826, 0}, "", Sweep::Parts),
        // The first part shows the quotient cut to no places: -1 to -9 show "-0", which no
        // register reads as (with the first register at 65535 while the second is swept too).
        Typed("separated by ':', N, gain 10, no decimals",
              {{12, "10"}, {20, "N"}, {24, ":"}, {25, "2"}}, {2 * kAll, 19660, 98304, 13108},
              "-1 to -9 show -0, which no register reads as", Sweep::Parts),
        // A part of -0,1 to -0,00000001 (the fixed word 65535 among them) shows "-0", which is 0.
        Typed("exponent words, three registers separated by ':'",
              {{12, "1"}, {20, "E"}, {24, ":"}, {25, "3"}}, {3 * kAll, 30348, 112044, 54216},
              "a part of -0,1 to -0,00000001 shows -0, which is 0", Sweep::Parts),
        // More registers than the import shows: the format value keeps them all; no part
        // editor takes them.
        Typed("six registers separated by ':', N, gain 10, no decimals",
              {{12, "10"}, {20, "N"}, {24, ":"}, {25, "6"}}, {6 * kAll, 0, 0, 6 * kAll},
              "no part editor takes more than four registers", Sweep::Parts),
        // Kept registers joined by ':' go from the last to the first, as a data text of six
        // registers reads them.
        Typed("six registers separated by '/', U_Int, gain 10, 1 decimal",
              {{12, "10"}, {20, "U_Int"}, {21, "1"}, {24, "/"}, {25, "6"}},
              {6 * kAll, 0, 0, 6 * kAll}, "no part editor takes more than four registers",
              Sweep::Parts),
        Typed("twelve registers separated by ':', S_Int, gain 100, 1 decimal",
              {{12, "100"}, {20, "S_Int"}, {21, "1"}, {24, ":"}, {25, "12"}},
              {12 * kAll, 0, 0, 12 * kAll}, "no part editor takes more than four registers",
              Sweep::Parts),
        Exact("hexadecimal, two registers", {{12, "1"}, {20, "H"}, {24, "."}, {25, "2"}},
              Sweep::Parts),
        Exact("hexadecimal, two registers, separator ':'",
              {{12, "1"}, {20, "H"}, {24, ":"}, {25, "2"}}, Sweep::Parts),
        // Three registers whose hexadecimal digits run together unevenly keep their registers.
        Exact("hexadecimal, three registers", {{12, "1"}, {20, "H"}, {25, "3"}}, Sweep::Parts),
        // Values of several registers separated by ':' whose text also reads as other register
        // words: the format value keeps the registers, so a file saved with them opens to them.
        // The high range of the first register: registers 32769 to 33095 read as 100 to 32700,
        // which are held below the mark.
        Typed("high range, separated by ':'",
              {{12, "1"}, {17, "Y"}, {20, "N"}, {24, ":"}, {25, "2"}}, {2 * kAll, 130745, 327, 0},
              "", Sweep::Parts),
        // On a soft starter the first register reads 1 to 32767 alike with and without the
        // offset, and a typed value takes the offset one.
        OnPanel(Typed("high range on a soft starter, separated by ':'",
                      {{12, "1"}, {17, "Y"}, {20, "N"}, {24, ":"}, {25, "2"}},
                      {2 * kAll, 72104, 58968, 0}, "", Sweep::Parts),
                "SLQ"),
        // Every register of one percentage reads the same.
        Typed("Ref%, separated by ':'", {{12, "1"}, {19, "Ref%"}, {24, ":"}, {25, "2"}},
              {2 * kAll, 27547, 103525, 0}, "", Sweep::Parts),
        // The high range is a rule of one register: a wide number is its two registers' own
        // 32-bit number, read and typed alike.
        Exact("wide, high range, gain 1", {{12, "1"}, {13, "W"}, {17, "Y"}, {25, "2"}},
              Sweep::Wide),
        Exact("wide, high range, gain 100, 2 decimals",
              {{12, "100"}, {13, "kWh"}, {17, "Y"}, {21, "2"}, {25, "2"}}, Sweep::Wide),
        // A gain written with a decimal part of zeros is that whole number.
        Exact("N, gain written 10,0, 1 decimal", {{12, "10,0"}, {20, "N"}, {21, "1"}}),
        // A register outside the list shows "+++" or "---", which is no entry of it.
        WithTexts(Typed("list of -2 to 5", {{3, "5"}, {6, "-2"}}, {kAll, 8, 0, kAll - 8},
                        "a value outside the list shows +++ or ---, no entry of it"),
                  "*English;Mode;M;L;Z;A;B;C;D;E"),
        WithTexts(Typed("list of three elements", {{3, "3"}, {6, "0"}, {25, "3"}},
                        {3 * kAll, 6, 0, 3 * kAll - 6},
                        "a value outside the list shows +++ or ---, no entry of it (the other "
                        "elements' fixed values lie outside it but for 0)",
                        Sweep::Parts),
                  "*English;Mode;A;B;C;D"),
        // A special value shows a text where its exponent word reads below 0,1, else its
        // number; its file and export give every register back. A text is chosen from the list
        // beside the number (from field 4: "Max" and the blank of field 5), a number typed.
        WithTexts(
            Typed("special value, E, gain 1", {{3, "2"}, {6, "0"}, {15, "Y"}, {12, "1"}, {20, "E"}},
                  {kAll, 38076, 14185, 13275},
                  "the text of field 3 (the words of -1 to 0,1) is no entry of a list from field "
                  "4, and 0,1 to 0,9 show 0, whose word names it; the numbers below -2147483647 "
                  "lie below the row's lowest value"),
            "*English;Limit;Off;Max"),
    };
    return forms;
}

// The file source of a parameter file of one row, for ReadParameterFile: its description is the
// row's, its table is built as the program builds it.
class OneRowFileHost : public ParameterFileHost {
  public:
    OneRowFileHost(ParameterData& data, std::vector<std::string> description, FormContext context)
        : data_(data), description_(std::move(description)), context_(std::move(context)) {}

    std::string ProgramDirectory() const override { return "/nonexistent"; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool LoadFileDescriptions() override {
        data_.file.descriptions.lines = description_;
        return true;
    }
    void BuildFileTable(bool build) override {
        GridBuildInputs inputs;
        inputs.panelType = context_.panelType;
        inputs.referenceMaximum = context_.referenceMaximum;
        BuildParameterGrid(data_.file, ParameterSource::File, build, inputs);
    }
    void LookUpFileRatings() override {}
    FormContext FileFormContext() const override { return context_; }

    std::vector<std::string> messages;

  private:
    ParameterData& data_;
    const std::vector<std::string> description_;
    const FormContext context_;
};

class RowFormRoundTripTest : public ::testing::TestWithParam<FormCase> {
  protected:
    RowFormRoundTripTest()
        : c(GetParam()),
          line(LineOf(c)),
          context{c.panelType, c.referenceMaximum},
          form(RowFormOfLine(line, c.texts, context)),
          editor(ChooseCellEditor(line, form)),
          entries(ListEntries(c.texts, static_cast<int>(form.highest - form.lowest + 1), 3)) {}

    // Visits the words of every swept value.
    template <typename Visit>
    void ForEachSweptWords(Visit visit) const {
        Words words;
        switch (c.sweep) {
            case Sweep::Single:
                words = {0};
                for (std::int32_t w = 0; w < kAll; ++w) {
                    words[0] = static_cast<std::uint16_t>(w);
                    visit(words);
                }
                return;
            case Sweep::Wide:
                for (std::int32_t w = 0; w < kAll; ++w) {
                    const std::uint16_t dense = WordFor(kDenseWords, w);
                    words = {static_cast<std::uint16_t>(w), dense};
                    visit(words);
                    words = {dense, static_cast<std::uint16_t>(w)};
                    visit(words);
                }
                return;
            case Sweep::Parts:
                for (std::size_t i = 0; i < static_cast<std::size_t>(form.registers); ++i)
                    for (std::int32_t w = 0; w < kAll; ++w) {
                        words.assign(static_cast<std::size_t>(form.registers),
                                     WordFor(kFixedWords, w));
                        words[i] = static_cast<std::uint16_t>(w);
                        visit(words);
                    }
                return;
        }
    }

    // The registers the shown text gives when the user types it back, as the row's editor takes
    // it; nothing when the commit refuses it.
    // `wired`: the drive is sent the value read.
    std::optional<Words> TypedBack(const std::string& shown, const Words& words, bool wired) const {
        std::optional<Words> back = Typed(shown, words);
        if (back == words)
            return wired ? back : std::nullopt;
        // The commit takes only what it can write to the drive.
        const RowReading held = back ? ReadRow(form, *back) : RowReading{};
        return back && WireText(form, held.format, held.shown) ? back : std::nullopt;
    }

    std::optional<Words> Typed(const std::string& shown, const Words& words) const {
        const txt::Refusable<std::optional<Words>> typed =
            txt::CatchRefusal([&]() -> std::optional<Words> {
                switch (editor) {
                    case CellEditorKind::Number: {
                        const std::string entry =
                            EntersHex(form) ? shown : FixedDecimalText(shown, EntryDecimals(form));
                        return TypedRegisters(form, entry, Range()).Value();
                    }
                    case CellEditorKind::ListAndNumber: {
                        // A text of the list is chosen from it; a number is typed beside it,
                        // where one whose register names a text is refused.
                        if (const std::optional<int> entry = OfferedEntry(shown))
                            return Words{EntryRegister(form, *entry).Value()};
                        const std::string entry = FixedDecimalText(shown, EntryDecimals(form));
                        return TypedRegisters(form, entry, Range()).Value();
                    }
                    case CellEditorKind::Time: {
                        const std::array<std::string, 3> parts = SplitTimeValue(shown);
                        return TypedPartRegisters(form, {parts.begin(), parts.end()}).Value();
                    }
                    case CellEditorKind::Parts:
                        // Every part field the editor shows for the registers, typed again.
                        return TypedPartRegisters(form, PartTexts(form, words)).Value();
                    case CellEditorKind::List:
                        return ChosenBack(shown, words);
                    default:
                        return std::nullopt;
                }
            });
        return typed ? *typed : std::nullopt;
    }

    // The registers of a default written in decimal (a hexadecimal row's too), as the table build
    // holds it: like a typed number, through the gate.
    txt::Refusable<Words> DefaultRegisters(const std::string& text) const {
        return txt::CatchRefusal([&] {
            const std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
            if (!value)
                throw txt::Refusal{"no number"};
            if (EntersHex(form))
                return HeldRegisters(form, StepValue(form, *value, 1).Value(), text).Value();
            return TypedRegisters(form, text).Value();
        });
    }

    // The range the number editor shows: the row's minimum and maximum.
    ValueRange Range() const { return {CsvField(line, 6, true), CsvField(line, 7, true)}; }

    // The entry of the list beside a special value's number that shows `shown`.
    std::optional<int> OfferedEntry(const std::string& shown) const {
        const std::vector<std::string> offered =
            ListEntries(c.texts, std::stoi(c.fields.at(3)), form.firstEntryField);
        const auto at = std::find(offered.begin(), offered.end(), shown);
        return at == offered.end() ? std::nullopt
                                   : std::optional<int>(static_cast<int>(at - offered.begin()));
    }

    // A list: each element's text chosen from the entries.
    std::optional<Words> ChosenBack(const std::string& shown, const Words& words) const {
        Words chosen = words;
        // The shown text holds the elements' texts from the last register to the first.
        for (int k = 0; k < form.registers; ++k) {
            const std::string text = form.registers == 1
                                         ? shown
                                         : (static_cast<std::size_t>(k) < shown.size()
                                                ? shown.substr(static_cast<std::size_t>(k), 1)
                                                : std::string());
            const auto at = std::find(entries.begin(), entries.end(), text);
            const bool oneCharacterEach =
                form.registers == 1 || shown.size() == static_cast<std::size_t>(form.registers);
            if (at == entries.end() || !oneCharacterEach)
                return std::nullopt;
            chosen[static_cast<std::size_t>(form.registers - 1 - k)] =
                EntryRegister(form, static_cast<int>(at - entries.begin())).Value();
        }
        return chosen;
    }

    void Count(Figures& figures, const std::optional<Words>& back, const Words& words,
               const std::string& shown) const {
        ++figures.swept;
        if (back && *back == words)
            ++figures.identical;
        else if (back && ReadRow(form, *back).shown == shown)
            ++figures.sameReading;
        else
            ++figures.exceptions;
    }

    // The paths themselves at one value: the import's decoder, the commit of the shown text,
    // the export's data text and the table build give what the codec gives.
    void PathsGiveWhatTheCodecGives(const Words& words, const RowReading& reading) const {
        const std::vector<std::int32_t> registers(words.begin(), words.end());
        const testing::ImportedValue imported =
            testing::ImportRegisters(line, registers, c.panelType, c.referenceMaximum, c.texts);
        ASSERT_EQ(imported.text, reading.shown);
        ASSERT_EQ(imported.format, reading.format);

        ParameterSourceData source;
        source.descriptions.lines = {"[PARAMETER SETS]", line, c.texts};
        source.table.SetRowCount(2);
        source.table.SetCell(0, 1, " 1.01");
        source.table.SetCell(4, 1, imported.text);
        source.table.SetCell(8, 1, imported.format);
        const ExportData data =
            ExportDataText(source, {40101, form.registers, "1.01"}, 0, 0, context);
        ASSERT_TRUE(data.complete);
        // The export holds the registers to the row's range too.
        RangeInputs sentRange;
        sentRange.data = &source;
        sentRange.line = line;
        sentRange.position = 1;
        const txt::Refusable<WireValue> wire =
            WireText(form, reading.format, reading.shown, SentValueRange(form, sentRange));
        if (wire) {
            ASSERT_EQ(data.text, wire->text == reading.format ? wire->text + ";" : wire->text);
            ASSERT_TRUE(data.refused.empty());
        } else {
            ASSERT_EQ(data.refused.size(), 1u);
        }
        // A parameter file keeps the format value as it stands, and opens to the registers.
        const ParameterFileSource file{"QTR-0022", "V4.10",       {"QTRV4.10.csv"},
                                       false,      &source.table, "4"};
        const txt::Refusable<std::vector<std::string>> saved =
            ComposeParameterFile(file, CustomerData{});
        ASSERT_TRUE(saved) << saved.Why().reason;
        const auto saved_line = std::find_if(saved->begin(), saved->end(),
                                             [](const auto& l) { return l.starts_with(" 1.01;"); });
        ASSERT_NE(saved_line, saved->end());
        ASSERT_EQ(CsvField(*saved_line, 7), reading.format);
        ParameterData opened;
        CustomerData customer;
        OneRowFileHost host(opened, source.descriptions.lines, context);
        ASSERT_EQ(
            ReadParameterFile("saved.dat", txt::JoinTextLines(*saved), opened, customer, host),
            ParameterFileOpen::Opened);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front();
        ASSERT_EQ(FormatRegisters(form, opened.file.table.Cell(8, 1)), words);

        CommitInputs in;
        in.data = &source;
        in.row = 1;
        in.column = 4;
        in.setIncrement = 250;
        in.panelType = c.panelType;
        in.referenceMaximum = c.referenceMaximum;
        txt::Refusable<CommitResult> result = CommitResult{};
        RangeInputs range;
        range.data = &source;
        range.line = line;
        range.position = 1;
        switch (editor) {
            case CellEditorKind::ListAndNumber:
                if (const std::optional<int> entry = OfferedEntry(reading.shown)) {
                    result = CommitListChoice(in, *entry, std::stoi(c.fields.at(3)), 0, 0);
                    break;
                }
                [[fallthrough]];
            case CellEditorKind::Number: {
                const ParameterRange limits = ShowParameterRange(range);
                result = CommitNumberValue(in, reading.shown, limits.minimum, limits.maximum);
                break;
            }
            case CellEditorKind::Time: {
                const std::array<std::string, 3> parts = SplitTimeValue(reading.shown);
                result = CommitPartValue(in, {parts.begin(), parts.end()});
                break;
            }
            case CellEditorKind::Parts: {
                // The part fields as the editor opens them, committed as they stand: every part
                // keeps its register.
                const std::array<std::string, 4> parts =
                    PartFields(form, reading.shown, reading.format);
                result = CommitPartValue(in, {parts.begin(), parts.begin() + form.registers});
                break;
            }
            default:
                return;  // a list's choice is its entry: the sweep chose it above
        }
        const std::optional<Words> back =
            editor == CellEditorKind::Parts
                ? std::optional<Words>(words)
                : TypedBack(reading.shown, words,
                            WireText(form, reading.format, reading.shown).Taken());
        if (!back) {
            ASSERT_EQ(Status(result), kRefused);
            return;
        }
        ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
        const RowReading held = ReadRow(form, *back);
        ASSERT_EQ(source.table.Cell(8, 1), held.format);
        ASSERT_EQ(source.table.Cell(4, 1), held.shown);

        if (form.kind != RowKind::Number ||
            (form.composition != Composition::Single && form.composition != Composition::Wide))
            return;
        // The shown text as the default of a new table.
        const std::string text = EntersHex(form) ? txt::IntToStr(words[0]) : reading.shown;
        Fields fields = c.fields;
        fields[8] = text;
        FormCase withDefault = c;
        withDefault.fields = fields;
        ParameterSourceData built;
        built.descriptions.lines = {"[PARAMETER SETS]", LineOf(withDefault), c.texts};
        GridBuildInputs inputs;
        inputs.panelType = c.panelType;
        inputs.referenceMaximum = c.referenceMaximum;
        const std::vector<std::string> refusals =
            BuildParameterGrid(built, ParameterSource::Connected, true, inputs);
        ASSERT_TRUE(refusals.empty()) << refusals.front();
        const RowReading defaultReading = ReadRow(form, DefaultRegisters(text).Value());
        ASSERT_EQ(built.table.Cell(8, 1), defaultReading.format);
        ASSERT_EQ(built.table.Cell(4, 1), defaultReading.shown);
        ASSERT_EQ(built.table.Cell(3, 1), defaultReading.shown);
    }

    const FormCase& c;
    const std::string line;
    const FormContext context;
    const RowForm form;
    const CellEditorKind editor;
    const std::vector<std::string> entries;  // of a list
};

TEST_P(RowFormRoundTripTest, EveryRegisterValueComesBack) {
    Figures typed;
    Figures exported;
    Figures reopened;
    Figures defaults;
    const bool numberDefault =
        form.kind == RowKind::Number &&
        (form.composition == Composition::Single || form.composition == Composition::Wide);
    std::int64_t n = 0;
    const std::int64_t stride = PathStride(c.exported.swept);
    ForEachSweptWords([&](const Words& words) {
        if (HasFatalFailure())
            return;
        const RowReading reading = ReadRow(form, words);
        const txt::Refusable<WireValue> wire = WireText(form, reading.format, reading.shown);
        Count(typed, TypedBack(reading.shown, words, wire.Taken()), words, reading.shown);

        std::optional<Words> written;
        if (wire)
            written = DataTextWords(wire->text, wire->registers);
        Count(exported, written, words, reading.shown);

        // A parameter file saves the shown text and the format value; its open reads the format
        // value the way that gives back the shown text.
        std::optional<Words> opened;
        if (const txt::Refusable<RowReading> saved =
                SavedValue(form, reading.format, reading.shown))
            opened = FormatRegisters(form, saved->format);
        Count(reopened, opened, words, reading.shown);

        if (numberDefault) {
            // A description gives its default in decimal, a hexadecimal row's too.
            const std::string text = EntersHex(form) ? txt::IntToStr(words[0]) : reading.shown;
            std::optional<Words> held;
            if (const txt::Refusable<Words> registers = DefaultRegisters(text))
                held = *registers;
            Count(defaults, held, words, reading.shown);
        }
        if (n++ % stride == 0) {
            ASSERT_NO_FATAL_FAILURE(PathsGiveWhatTheCodecGives(words, reading)) << n;
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(typed, c.typed) << c.exceptionsWhy;
    EXPECT_EQ(exported, c.exported) << c.exceptionsWhy;
    // A file saved with any value the registers hold opens to those very registers.
    EXPECT_EQ(reopened, AllIdentical(reopened.swept));
    if (numberDefault) {
        EXPECT_EQ(defaults, c.defaults) << c.exceptionsWhy;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, RowFormRoundTripTest, ::testing::ValuesIn(Forms()),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return "Form" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace pultrix
