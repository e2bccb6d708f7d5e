/*
 * Reads one field of general.csv. GeneralValue opens the file in the program directory, searches
 * for the key's row from the digit's section on and wraps the field as a LookupResult.
 * GeneralLookup turns that result into the old text form.
 */
#include "pultrix/description/GeneralLookup.h"

#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

LookupResult GeneralValue(LookupContext& context, char digit, std::int32_t key, int n) {
    txt::TextFileReader reader(kDescriptionFiles, kGeneralLineLimit);
    // A file that does not open gives Unreadable, after the message box, so callers can tell it
    // apart from a missing key.
    if (!reader.Open(txt::JoinPath(context.ProgramDirectory(), kGeneralFileName))) {
        context.ShowMessage(context.MessageText(0) + " " + " " + kGeneralFileName +
                            txt::ReasonNote(reader.Error()));
        return LookupResult::Unreadable();
    }
    // The key is matched as decimal text, so 42 looks for field 1 equal to "42".
    const auto row = FindRowAfterSection(reader, GeneralSectionName(digit), txt::IntToStr(key));
    // A key that is not found reads as a missing value, whatever the file's last line holds.
    return row ? LookupResult::Found(CsvField(*row, n + 1)) : LookupResult::Missing();
}

// Unreadable becomes "" and Missing becomes " " through LookupResult::Text.
std::string GeneralLookup(LookupContext& context, char digit, std::int32_t key, int n) {
    return GeneralValue(context, digit, key, n).Text();
}

}  // namespace pultrix
