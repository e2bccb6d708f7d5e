#pragma once
// The one conversion of a parameter row's value, per row form (RowForm.h): registers to the text
// the table shows and the format value it keeps, a format value back to the registers it stands
// for, and a typed value, typed parts or a list entry to the registers that hold it. The table
// shows what the registers read back: a commit or a default writes the registers and shows their
// reading, so an unchanged shown text goes back as the registers it was read from (or as ones
// that read the same), and a value the registers cannot hold so is refused (txt::Refusal) with a
// reason that names the row and what its register holds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/text/ExactDecimal.h"
#include "platform/text/Refusal.h"
#include "pultrix/description/RowForm.h"

namespace pultrix {

// What the registers of a row read as.
struct RowReading {
    std::string shown;   // the value column's text
    std::string format;  // the format column's text (what an export writes back)
};

// The reading of `words`, the row's registers from its first (form.registers of them; a shorter
// span reads the missing ones as 0).
RowReading ReadRow(const RowForm& form, std::span<const std::uint16_t> words);

// The text a special value's register names: where the register, read as an exponent word, is
// below 0,1, the field of the language line at the magnitude of that number cut to a whole one,
// plus 3 (0 and -0,5 the first text, -2 the third). Nothing where the register shows as a
// number, nor where the magnitude lies beyond any field a line can have (an exponent word of
// ten million times its mantissa): such a word shows the number it is. The table, the import,
// a parameter file's open and the list editor's commit all read a special value so.
std::optional<std::string> SpecialValueText(const RowForm& form, std::uint16_t word);

// The register written for entry `entry` (from 0) of the row's list editor, which offers the
// language line's fields from form.firstEntryField on: the word the reading shows as that
// entry's text. A list's entry is the value lowest + entry; a special value's text of field 3 is
// the word 0 and that of field 3 + m the exponent word of -m (34815 - (m - 1)), which the drive's
// reading by the negative mantissa gives the same text. Refused where no register reads as the
// entry (a value beyond the list's highest or beyond a register, a field beyond the exponent
// word's mantissa).
txt::Refusable<std::uint16_t> EntryRegister(const RowForm& form, int entry);

// The text of register `index` (from 0) alone, as the row shows it.
std::string RegisterText(const RowForm& form, int index, std::uint16_t word);

// The first register's text as a decimal number (a hexadecimal register's value, a time's
// hours): what a row's display texts (bits, size keys) read.
std::string FirstRegisterNumber(const RowForm& form, std::uint16_t word);

// The registers a format value stands for, in register order: the inverse of the format ReadRow
// gives. Nothing for a text that holds no register value of the form. A number of several
// registers whose shown text does not give its registers back keeps the registers themselves,
// joined by RegisterJoiner: a format value that holds that character is read as register words,
// never as typed parts.
std::optional<std::vector<std::uint16_t>> FormatRegisters(const RowForm& form,
                                                          const std::string& format);

// A value saved in a parameter file: the text the table showed (`shown`) beside its format value,
// as the table takes them (SavedValue.cpp). A format value is read in the notation this program
// reads: earlier versions joined the register words of every row by ':' (6 or 12 of them last
// first), which a row whose own separator is ':' reads as typed parts, and a list written by hand
// may hold them in their own order; where these readings are other registers, the one whose
// registers show `shown` is taken, as the format value those registers read as, and the value is
// refused when none or several show it. Then the shown text is held to the registers the format
// value stands for, so that the table never shows one value while the export writes another:
// - a number's saved text, and that of a special value whose register shows as a number, is
//   taken where it reads as the value the registers show, by one rule in every form: without the
//   blanks around it, part by part the same number however written (hexadecimal digits in either
//   case), or a text that, typed into the editor, is sent through the gate as registers that show
//   the same ("10,20" and "10,24" for "10,2" of one decimal; never "0,1" for "0,0" where another
//   register shows "0,1"); a text that is no number by the strict rule is never read by its
//   leading number. It is then shown as the registers read. A blank text shows the registers'
//   text, and so does a special value's text that earlier builds showed for its register. Any
//   other text is refused, naming the row, the registers' text and the saved text;
// - a list's text, and a special value's whose register names one of its texts, is the
//   registers' text (its texts are of the description's language, so a saved one cannot be read
//   back): the saved text is replaced;
// - a text a row shows in place of its number (status, trip, bits, build, size or version) is
//   left as saved: the table's refresh makes the status, trip and bit texts of their one
//   register.
// A format value that holds no register value comes back as it is (the export names it).
txt::Refusable<RowReading> SavedValue(const RowForm& form, const std::string& format,
                                      const std::string& shown);

// The character that joins the registers of a format value kept as register words: ':', or '.'
// (then ' ') where the row's own separator holds ':'. A data text reads all three as separators.
char RegisterJoiner(const RowForm& form);

// The elements' numbers of a list's format value in the order it holds them (from the last
// register to the first), each ended by ':' (or ';').
std::vector<std::string> ElementTexts(const std::string& format);

// What the export and the on-line write send for a format value: a one-register value as the
// format column holds it, a value of several registers as its registers in order, each followed
// by ';'. The registers pass the gate (GateRegisters, Check) first: where they do not show the
// value the table shows beside them (`shown`; a blank one gives none), they are refused with what
// the drive would show. A value of another count of registers than the row's is not held to its
// shown text: the caller refuses it by its count. Refused without a reason (txt::Unworded) where
// the text holds no register value.
struct WireValue {
    std::string text;
    int registers = 0;
};
// The range a number must show within, both ends included, as the editor's range box shows it;
// an end that is empty (or no number) is open.
struct ValueRange {
    std::string lowest;
    std::string highest;
};
// `range` is the row's range the registers' reading must lie inside (a number shown outside it
// is refused with the range); open where not given.
txt::Refusable<WireValue> WireText(const RowForm& form, const std::string& format,
                                   const std::string& shown, const ValueRange& range = {});

// The value a path that sends registers was given: as the row shows a value, the whole text or
// the text of each part of a value the editor takes in parts (a time, a separated value); and
// the range it must show within.
struct GivenValue {
    std::vector<std::string> parts;
    ValueRange range;
};

// How the gate takes the registers it is handed.
enum class GateMode {
    // A writer's registers for a value typed or saved: where others show the value given
    // exactly, or lie nearer to it within its step and range, those are taken.
    Choose,
    // The registers a table holds beside the value it shows: taken as they are, or refused.
    Check,
};

// The one gate of every path that sends a value (the commit of every editor, a file's export):
// the registers `words` are read back by the row's reading (the text ReadRow shows) and taken
// where they show the value given (part by part the same number, a list's or a special value's
// text the same text) inside its range. Else, choosing: registers that show it exactly, or
// whose reading lies next to it with no register reading between (the value on the step its form
// holds: a gain's, the high range's hundreds, an exponent word's significant digits) inside the
// range, the writer's where it is one of them, else the one toward zero; a wide number is taken
// only exactly (its two exponent words are looked for among all that the reading combines into
// it). Otherwise refused, naming the value and what the drive would show ("The value 40000 of
// 2.01 would show -960000 ..."); a special value's number that reads as one of its texts is
// refused as such. A text shown in place of a number, a group's and a blank value are the
// registers' own.
txt::Refusable<std::vector<std::uint16_t>> GateRegisters(const RowForm& form,
                                                         std::vector<std::uint16_t> words,
                                                         const GivenValue& given, GateMode mode);

// A typed number on the step of register `index` of the row.
struct SteppedValue {
    // The value times the scale, truncated toward zero; in the high range above 32768 also on
    // that range's step of 100.
    std::int64_t onStep = 0;
    // The same before the high range's step: above 32768 it decides the register.
    std::int64_t onGainStep = 0;
    // The gain of a scaled reading; 1 where the table shows the register unscaled.
    std::int32_t scale = 1;
    // The value as a number, for range checks and the exponent form.
    double number = 0;
};

// `value` / `divisor` (divisor from 1) on the step of register `index`. Refused for a value beyond
// 64 bits.
txt::Refusable<SteppedValue> StepValue(const RowForm& form, const txt::ExactDecimal& value,
                                       std::int64_t divisor, int index = 0);

// The register of `stepped` at `index`, or the two registers of a wide row (high word first).
// Refused when the register cannot hold the value so that it reads back; the reason names the
// value as `noun` and `entry` ("value 600,00", "default 600,00").
txt::Refusable<std::vector<std::uint16_t>> HeldRegisters(const RowForm& form,
                                                         const SteppedValue& stepped,
                                                         const std::string& entry, int index = 0,
                                                         const std::string& noun = "value");

// True when register `index` of the row is typed in hexadecimal digits (a wide number is typed
// as the one decimal number it shows).
bool ReadsHexAt(const RowForm& form, int index);

// True when the number editor takes the row's value in hexadecimal digits.
bool EntersHex(const RowForm& form);

// The number of decimals a typed value is cut to: the row's, none for a number of two registers.
std::int16_t EntryDecimals(const RowForm& form);

// A typed text of register `index` as a number: hexadecimal digits where the register shows
// them, else a decimal number. Refused for another text.
txt::Refusable<txt::ExactDecimal> EntryValue(const RowForm& form, const std::string& text,
                                             int index = 0);

// The registers of a value typed in parts: a time's hours, minutes and seconds, or the parts of
// a value of several registers. Refused for a part its register cannot hold. A part with a
// register in `kept` (one entry per part, or none) was left as it opened: it keeps that register.
txt::Refusable<std::vector<std::uint16_t>> PartRegisters(
    const RowForm& form, const std::vector<std::string>& parts,
    const std::vector<std::optional<std::uint16_t>>& kept = {});

// The registers a typed number is sent as: the entry side's (EntryValue, StepValue,
// HeldRegisters) through the gate (GateRegisters, Choose) inside `range`; where the entry side
// makes no word of it, an exponent word that shows it exactly. `entry` is the text as the editor
// holds it, cut to the row's decimals (EntryDecimals); a refusal names it as `noun`.
txt::Refusable<std::vector<std::uint16_t>> TypedRegisters(const RowForm& form,
                                                          const std::string& entry,
                                                          const ValueRange& range = {},
                                                          const std::string& noun = "value");

// The registers a value typed in parts is sent as: PartRegisters through the gate (Choose);
// where the entry side makes no word of a part, an exponent word that shows it exactly.
txt::Refusable<std::vector<std::uint16_t>> TypedPartRegisters(
    const RowForm& form, const std::vector<std::string>& parts,
    const std::vector<std::optional<std::uint16_t>>& kept = {});

// The part fields of a value of several registers, one per register, as the row shows each
// register (a separated value's part after the first with its leading "0").
std::vector<std::string> PartTexts(const RowForm& form, std::span<const std::uint16_t> words);

}  // namespace pultrix
