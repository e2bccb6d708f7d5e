#include "pultrix/description/RowForm.h"

#include "pultrix/description/TextFields.h"

namespace pultrix {

void SetReadings(RowForm& form) {
    const std::string& type = form.type;
    RegisterReading reading = RegisterReading::Padded;
    int first = 1;
    if (!form.converted)
        reading = RegisterReading::AsStored;
    else if (type == "H")
        reading = RegisterReading::Hex;
    else if (type == "E")
        reading = RegisterReading::Exponent;
    else if (type == "U_Int")
        reading = RegisterReading::Unsigned;
    form.firstReading = form.laterReading = reading;
    if (form.converted && type == "S_Int") {
        form.firstReading = RegisterReading::Signed;
        first = 4;
    } else if (form.converted && (type == "N" || IsBlankField(type))) {
        // A row with a gain and no type reads as "N": its first register signed and divided.
        form.firstReading = RegisterReading::Signed;
    }
    form.firstReadings = first;
}

RegisterReading ReadingAt(const RowForm& form, int index) {
    return index < form.firstReadings ? form.firstReading : form.laterReading;
}

FirstRegisterRule RuleAt(const RowForm& form, int index) {
    // A wide number is the one 32-bit number its two registers hold, read and entered alike:
    // the rules of a first register do not cut it.
    return index == 0 && form.converted && form.composition != Composition::Wide
               ? form.first
               : FirstRegisterRule::None;
}

}  // namespace pultrix
