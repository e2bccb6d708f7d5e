// The entry of the logical access: a variable's id, value type and access checked, its value
// taken from and handed to the caller by type, and the typed forms of the access.
#include "korvane/drive/LogicalVariableAccess.h"

#include <cstring>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/VariableWords.h"

namespace korvane {

namespace {

using namespace status;

}  // namespace

// Only references and pointers are kept, so settings, exchange and the config code must outlive
// the object. The config code is shared with whoever passed it.
LogicalVariableAccess::LogicalVariableAccess(TSystemSettings& settings, TComThread* thread,
                                             rt::EventLoop* clock, TextExchange& exchange,
                                             int& configCode)
    : settings_(settings),
      thread_(thread),
      clock_(clock),
      exchange_(exchange),
      configCode_(configCode) {}

// Admits the access first. A write converts the caller's value and hands it to the write rules. A
// read goes through the read rules and stores, through `value`, the field that matches `type`.
DriveStatus LogicalVariableAccess::AccessValue(int id, int dataSet, int type, void* value,
                                               bool read) {
    const LogicalVariable* variable = nullptr;
    if (const DriveStatus status = Admit(id, dataSet, type, read, variable); status != 0)
        return status;
    if (!read)
        return WriteRule(*variable, dataSet, Given(type, value));
    LogicalValue result;
    if (const DriveStatus status = ReadRule(*variable, dataSet, result); status != 0)
        return status;
    // Admit has already matched `type` against the variable's own type, so only that type arrives
    // here.
    switch (type) {
        case kTypeByte:
            *static_cast<std::uint8_t*>(value) = result.byte;
            break;
        case kTypeInt:
            *static_cast<int*>(value) = result.integer;
            break;
        case kTypeFloat:
            *static_cast<float*>(value) = result.real;
            break;
        default:
            // Every other type copies the whole text buffer, so the caller's buffer needs room for
            // sizeof result.text bytes.
            std::memcpy(value, result.text, sizeof result.text);
            break;
    }
    return kOk;
}

// Runs the same admission as a write, then HeldValue against the given session, and reads or
// writes no word.
DriveStatus LogicalVariableAccess::CheckWrite(int id, int dataSet, int type, const void* value,
                                              const DriveSession& drive) {
    const LogicalVariable* variable = nullptr;
    if (const DriveStatus status = Admit(id, dataSet, type, false, variable); status != 0)
        return status;
    // `held` is filled and discarded; only the status is returned.
    LogicalValue held;
    return HeldValue(*variable, Given(type, value), drive, held);
}

// A null `value` or a text type leaves `given` as constructed, so no characters pass through it.
LogicalValue LogicalVariableAccess::Given(int type, const void* value) {
    LogicalValue given;
    if (!value)
        return given;
    switch (type) {
        case kTypeByte:
            given.byte = *static_cast<const std::uint8_t*>(value);
            break;
        case kTypeInt:
            given.integer = *static_cast<const int*>(value);
            break;
        case kTypeFloat:
            given.real = *static_cast<const float*>(value);
            break;
        default:
            break;
    }
    return given;
}

DriveStatus LogicalVariableAccess::Admit(int id, int dataSet, int type, bool read,
                                         const LogicalVariable*& variable) {
    // Any id outside 0 to kVariableCount - 1 is refused before the table is indexed.
    if (id < 0 || id >= kVariableCount)
        return kUnknownVariable;
    variable = &LogicalVariables[static_cast<std::size_t>(id)];
    // Access and type are checked before the data set, so a read-only variable written in data set
    // 2 gives kReadOnly rather than kDataSetOneOnly.
    if (const DriveStatus status = CheckAccess(read, variable->readOnly, type == variable->type);
        status != 0)
        return status;
    if (variable->dataSetOneOnly && dataSet != 1)
        return kDataSetOneOnly;
    return kOk;
}

// A write to a read-only variable fails first, and otherwise only the type match decides. A read
// is never refused for being read-only.
DriveStatus LogicalVariableAccess::CheckAccess(bool read, bool readOnly, bool typeMatches) {
    if (!read && readOnly)
        return kReadOnly;
    return typeMatches ? kOk : kWrongType;
}

DriveStatus LogicalVariableAccess::ReadLogicalBool(int id, int dataSet, std::uint8_t* value) {
    return AccessValue(id, dataSet, kTypeByte, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalInt(int id, int dataSet, int* value) {
    return AccessValue(id, dataSet, kTypeInt, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalFloat(int id, int dataSet, float* value) {
    return AccessValue(id, dataSet, kTypeFloat, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalText(int id, int dataSet, char* text) {
    return AccessValue(id, dataSet, kTypeText, text, true);
}
DriveStatus LogicalVariableAccess::WriteLogicalBool(int id, int dataSet, std::uint8_t value) {
    return AccessValue(id, dataSet, kTypeByte, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalInt(int id, int dataSet, int value) {
    return AccessValue(id, dataSet, kTypeInt, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalFloat(int id, int dataSet, float value) {
    return AccessValue(id, dataSet, kTypeFloat, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalText(int id, int dataSet, const char* text) {
    // The const is cast away only to fit AccessValue's pointer parameter, and Given reads nothing
    // for the text type.
    return AccessValue(id, dataSet, kTypeText, const_cast<char*>(text), false);
}

}  // namespace korvane
