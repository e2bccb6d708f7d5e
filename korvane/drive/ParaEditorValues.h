#pragma once
// The value rules of the parameter editor, free of its window: the list line of an entry, what
// its detail fields show, and whether a typed value is accepted. 207x entries hold a raw drive
// value scaled by their factor (or its inverse); 208x entries hold typed values whose limits may
// be the current values of other entries of the set. A typed value that is not taken is a
// txt::Refusal.
#include <optional>
#include <string>

#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/text/Refusal.h"

namespace korvane {

// "key\ttext\tvalue\tunit", the value as its entry type shows it (EntryValueText: three places
// for type 'f', none for the others).
std::string ListLine207x(const CfgEntry& entry);
// "key\t(set)\ttext\tvalue text": the set character 'G' for index 0, else its digit; false when
// the value text could not be formed (the line then ends after the text's tab).
bool ListLine208x(const CfgEntry& entry, std::string& line);

// What the detail fields show for an entry without a selection list: 207x values and limits
// through the entry type's conversion (EntryScaling), 208x values as the list writes them.
struct EntryDetails {
    std::string address;  // 207x "%04x" of the address; 208x the key
    std::string factor;   // 207x the factor to three places; empty on 208x
    std::string range;    // empty when the limits are not known
    std::string value;
};
EntryDetails DescribeEntry207x(const CfgEntry& entry);
EntryDetails DescribeEntry208x(const TCfgInfo& set, int index);

// Takes `text` as the new value of a 207x entry: the text the value edit shows afterwards (the
// value of the word it gave: a word the entry takes whose shown value is the typed one exactly,
// EntryScaling's WordShowing, else ChosenWord: a value typed between two steps of the factor is
// shown on the step the drive gets), or a refusal when the value is not taken (not a
// number, not finite, a factor that scales no word as
// ScalesByItsFactor says, 0 with inverse scaling or a value beyond its factor, whose cut gives
// the word 0 that stands for 0 by rule, outside the raw limits or outside
// -32767..32767, which a write can send, an unknown type); the entry is then unchanged. A text of
// more than 18 significant digits stands for every value between its first 18 digits and one unit
// of the 18th further: it is taken when they all give the same raw value, else refused as
// txt::RefusalKind::FurtherDigitsDecide. The refusals carry no reason: the editor takes the typed
// text back and tells only the further digits.
txt::Refusable<std::string> CommitEntry207x(CfgEntry& entry, const std::string& text);
// The same for entry `index` of a 208x set; limits that name another entry need it resolved.
// The value taken is the one the drive holds once it is written (HeldEntryValue, on the drive as
// the set's values meet it, TCfgInfo::SessionOfSet): a typed 12.34 of a tenths variable is taken
// and shown as 12.300, as a read of the drive gives it back. A value no word of the variable holds
// is refused as txt::RefusalKind::BeyondTheField (WrittenRangeTexts gives the range). A new value
// of the set's rated voltage ("nennspg") holds every voltage value of the set again as the drive,
// so rated, holds it once written: the editor's lines of those entries change with it.
txt::Refusable<std::string> CommitEntry208x(TCfgInfo& set, int index, const std::string& text);
// Item `item` of the selection list of entry `index` of a 208x set as its new value, refused as
// CommitEntry208x refuses a value no word holds; the entry is then unchanged. A rated voltage
// chosen holds the set's voltage values again as CommitEntry208x does.
txt::Refusable<int> ChooseEntry208x(TCfgInfo& set, int index, int item);
// Whether a write of the drive changes the variable of a 208x entry: not for a read-only one nor
// for the set point, whose values the editor does not take.
bool WrittenByTheDrive208x(const CfgEntry& entry);

// A limit typed for a 207x entry in the description editor, as the raw value it stands for
// through `scaling` (of type `type`, inversely scaled where `inverse`): a value of 0 with inverse
// scaling gives 0. Refused for a text that is no number or starts with a letter, for a raw value
// outside -32766..32766, and as FurtherDigitsDecide where the digits beyond the 18th decide.
txt::Refusable<int> TypedLimit207x(const EntryScaling& scaling, char type, bool inverse,
                                   const std::string& text);

// Whether the factor of a 207x entry scales its words: a finite number other than 0 whose words
// give values the value field shows exactly (at the type's places), not all of them 0. A
// whole-number or real entry whose factor does not (0, infinite, NaN, beyond the float range,
// 1e30, 1e-30) shows no value of its words or the same for every word, takes no typed value, and
// the editor names it.
bool ScalesByItsFactor(const CfgEntry& entry);
// The factor of such an entry as its description gave it to the float ("0", "inf", "nan").
std::string FactorText(const CfgEntry& entry);

// The motor model's value for a listed 207x entry: "F0", "F1", "F2", "F31" and any key starting
// with 'T'; nothing for other keys.
std::optional<int> MotorValueFor(const std::string& key, const TMotorData& motor);
// Sets the raw value `raw` into a 207x entry with the physical value it stands for (with inverse
// scaling the word 0 stands for 0); false when it held it already or when a write could not send
// it (outside -32767..32767).
bool TakeRawValue(CfgEntry& entry, int raw);

}  // namespace korvane
