// The 208x parameter-set transfers over the logical variables: value types found by probing,
// the wait for the drive's release, and the data-set switching that a write needs and restores.
#include <optional>
#include <vector>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TransferProgress.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/VariableWords.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kConfig = 0;
constexpr int kReleased = 7;  // status_fg
constexpr int kActiveSet = 39;
constexpr int kSetSwitch = 40;

// Reads `entry` by `type` into its value; the status of the read.
int ReadTyped(TQLT& drive, CfgEntry& entry, char type, int dataSet) {
    int status = 0;
    if (type == 'b') {
        std::uint8_t byte = 0;
        status = drive.ReadLogicalBool(entry.address, dataSet, &byte);
        if (status == 0)
            entry.value = TypedNumber::Byte(byte);
    } else if (type == 'g') {
        int integer = 0;
        status = drive.ReadLogicalInt(entry.address, dataSet, &integer);
        if (status == 0)
            entry.value = TypedNumber::Int(integer);
    } else {
        float real = 0.0f;
        status = drive.ReadLogicalFloat(entry.address, dataSet, &real);
        if (status == 0)
            entry.value = TypedNumber::Float(real);
    }
    return status;
}

// The value of `entry` by its type, as the logical access takes it.
struct TypedValue {
    int type = kTypeInt;
    std::uint8_t byte = 0;
    int integer = 0;
    float real = 0.0f;
    void* Address() {
        return type == kTypeByte    ? static_cast<void*>(&byte)
               : type == kTypeFloat ? static_cast<void*>(&real)
                                    : static_cast<void*>(&integer);
    }
};

TypedValue ValueOf(const CfgEntry& entry) {
    TypedValue value;
    value.type = entry.type == 'b' ? kTypeByte : entry.type == 'f' ? kTypeFloat : kTypeInt;
    value.byte = entry.value.AsByte();
    value.integer = entry.value.AsInt();
    value.real = entry.value.AsFloat();
    return value;
}

// Whether a write sends an entry of this type at all.
bool HasWrittenType(const CfgEntry& entry) {
    return entry.type == 'b' || entry.type == 'g' || entry.type == 'f';
}

// What the write of `entry` would be refused with before any word moves, on the drive rated as
// `meeting` when the value reaches it.
int CheckValue(const CfgEntry& entry, int dataSet, const DriveSession& meeting) {
    if (!HasWrittenType(entry))
        return 0;
    TypedValue value = ValueOf(entry);
    return TQLT::CheckLogicalWrite(entry.address, dataSet, value.type, value.Address(), meeting);
}

// Writes `entry` by its type; written, the entry takes the value the drive holds (the value of
// the word written, as a read gives it back), so that the set shows what the drive holds.
int WriteTyped(TQLT& drive, CfgEntry& entry, int dataSet) {
    if (!HasWrittenType(entry))
        return 0;
    TypedValue value = ValueOf(entry);
    const int status =
        drive.AccessValue(entry.address, dataSet, value.type, value.Address(), false);
    if (TypedNumber held;
        status == 0 && HeldEntryValue(entry, entry.value, drive.Settings().Session, held) == 0)
        entry.value = held;
    return status;
}

// A value refused before the first write: message 917 names the parameter and, for a value its
// words cannot hold on the drive rated as `meeting`, the value and the range they hold (not the
// range of a 207x word, which the status text gives). Returns the status.
int ShowValueRefused(TQLT& drive, const CfgEntry& entry, int status, const DriveSession& meeting) {
    TSprache* language = drive.Language();
    const std::optional<std::pair<std::string, std::string>> range =
        language && status == status::kOutOfRange ? WrittenRangeTexts(entry, meeting)
                                                  : std::nullopt;
    std::string reason;
    if (range)
        reason =
            language->Format(13242, {TypedValueText(entry.value, entry.type == 'f' ? 'f' : 'g'),
                                     entry.key, range->first, range->second});
    return ShowTransferRefusal(drive.Host(), language, 917, status, entry.key, reason);
}

// The rated voltage a write of `which` entries of `set` gives the drive: the set's, where the
// write sends it; else nothing.
std::optional<int> VoltageWritten(const TCfgInfo& set, WrittenEntries which) {
    const int index = set.RatedVoltageEntry();
    if (index < 0 || !SendsEntry(set.entries[static_cast<std::size_t>(index)], which))
        return std::nullopt;
    return set.RatedVoltageOfSet();
}

// A voltage value of the motor, which the drive converts by its rated voltage.
bool IsVoltageValue(const CfgEntry& entry) {
    return entry.address < kVariableCount && entry.type == 'f' &&
           LogicalVariables[entry.address].rule == VariableRule::RatedVoltageTenth;
}

// The voltage values of `set` a write of `which` entries does not send, for a write that gives a
// drive of `model` another rated voltage: their words would stand for other volts. Each is read
// at the drive's rating now and marked in `kept`, to be written again after the new one, so that
// the drive keeps the volts it holds. 0, or the status of the read that failed.
int ReadVoltagesKept(TQLT& drive, TCfgInfo& set, WrittenEntries which, std::vector<bool>& kept) {
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        CfgEntry& entry = set.entries[i];
        if (!IsVoltageValue(entry) || SendsEntry(entry, which))
            continue;
        if (const int status = ReadTyped(drive, entry, 'f', DataSetIndex(entry.flags)); status != 0)
            return status;
        kept[i] = true;
    }
    return 0;
}

// The data set and the switch of external data-set switching as the drive holds them.
struct Switching {
    int activeSet = 0;
    std::uint8_t setSwitch = 0;
};

int ReadSwitching(TQLT& drive, Switching& found) {
    if (const int status = drive.ReadLogicalInt(kActiveSet, 0, &found.activeSet); status != 0)
        return status;
    return drive.ReadLogicalBool(kSetSwitch, 0, &found.setSwitch);
}

// Writes the switch and then the data set back, each failure shown with its message (918, 919).
void RestoreSwitching(TQLT& drive, const Switching& found) {
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, found.setSwitch); status != 0)
        ShowTransferError(drive.Host(), 918, status);
    if (const int status = drive.WriteLogicalInt(kActiveSet, 0, found.activeSet); status != 0)
        ShowTransferError(drive.Host(), 919, status);
}

}  // namespace

int ReadParameterSet208x(TQLT& drive, ui::TForm* parent, TCfgInfo& set) {
    TransferProgress progress(drive.Host(), parent, 13209, 13862);
    int config = 0;
    if (const int status = drive.ReadLogicalInt(kConfig, 0, &config); status != 0)
        return ShowTransferError(drive.Host(), 907, status);
    for (CfgEntry& entry : set.entries) {
        const int dataSet = DataSetIndex(entry.flags);
        progress.Step(entry.key, dataSet);
        int status = 0;
        if (entry.type == 0) {
            status = status::kWrongType;
            for (const char type : {'b', 'g', 'f'}) {
                status = ReadTyped(drive, entry, type, dataSet);
                if (status != status::kWrongType) {
                    entry.type = type;
                    break;
                }
            }
            if (status == status::kWrongType)
                return ShowTransferError(drive.Host(), 910, status);
        } else if (entry.type == 'b' || entry.type == 'g' || entry.type == 'f') {
            status = ReadTyped(drive, entry, entry.type, dataSet);
        } else {
            continue;
        }
        if (status != 0)
            return ShowTransferError(drive.Host(), 911, status);
    }
    return 0;
}

int WriteParameterSet208x(TQLT& drive, ui::TForm* parent, WrittenEntries which, TCfgInfo& set) {
    TransferProgress progress(drive.Host(), parent, 13210, 13211);
    std::uint8_t released = 0;
    while (true) {
        if (const int status = drive.ReadLogicalBool(kReleased, 0, &released); status != 0)
            return ShowTransferError(drive.Host(), 912, status);
        if (released != 0)
            break;
        if (ShowTransferMessage(drive.Host(), 13953, 913, 13212,
                                rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION) == rt::IDCANCEL)
            return 2;
    }
    const int activeIndex = set.FindEntryByAddress(nullptr, kActiveSet);
    const int switchIndex = set.FindEntryByAddress(nullptr, kSetSwitch);
    if (activeIndex < 0 || switchIndex < 0) {
        // Not the cancel code: the set cannot be written.
        ShowTransferMessage(drive.Host(), 13100, 914, 13213, rt::MB_OK | rt::MB_ICONSTOP);
        return status::kUnknownVariable;
    }
    CfgEntry& active = set.entries[static_cast<std::size_t>(activeIndex)];
    CfgEntry& setSwitch = set.entries[static_cast<std::size_t>(switchIndex)];
    // The data set and the switch as the drive holds them: the end of the write restores them
    // where the file does not name them, and a write that fails part way puts them back.
    Switching found;
    if (const int status = ReadSwitching(drive, found); status != 0)
        return ShowTransferError(drive.Host(), 927, status);
    if (which == WrittenEntries::NamedByFile) {
        if (!(active.flags & cfg::kFound))
            active.value = TypedNumber::Int(found.activeSet);
        if (!(setSwitch.flags & cfg::kFound))
            setSwitch.value = TypedNumber::Byte(found.setSwitch);
    }
    // A rated voltage the write sends goes first: the drive converts every value after it by
    // that voltage, and the values are checked on the drive so rated. A voltage value the write
    // does not send is written again at the new rating, with the volts the drive holds now.
    const DriveSession& session = drive.Settings().Session;
    const std::optional<int> newVolts = VoltageWritten(set, which);
    const DriveSession meeting = newVolts ? session.AtRatedVoltage(*newVolts) : session;
    const int voltageIndex = newVolts ? set.RatedVoltageEntry() : -1;
    std::vector<bool> kept(set.entries.size());
    if (ConvertsVoltage(session.ModelNumber) && meeting.RatedVoltage != session.RatedVoltage)
        if (const int status = ReadVoltagesKept(drive, set, which, kept); status != 0)
            return ShowTransferError(drive.Host(), 911, status);
    const auto sends = [&](int i) {
        return SendsEntry(set.entries[static_cast<std::size_t>(i)], which) ||
               kept[static_cast<std::size_t>(i)];
    };
    // Every value is checked before the first write: a value its variable cannot take stops the
    // whole transfer with the drive untouched (also a rated voltage the drive's variant does not
    // take, which the drive's config word tells). (A read-only variable is passed over below.)
    if (voltageIndex >= 0) {
        const CfgEntry& voltage = set.entries[static_cast<std::size_t>(voltageIndex)];
        const auto step = static_cast<int>(voltage.value.Read(voltage.type));
        if (const int status = drive.CheckRatedVoltage(step); status != 0)
            return ShowValueRefused(drive, voltage, status, meeting);
    }
    for (int i = 0; i < set.Count(); ++i) {
        const CfgEntry& entry = set.entries[static_cast<std::size_t>(i)];
        const bool restored = i == activeIndex || i == switchIndex;
        if (!restored && !sends(i))
            continue;
        if (const int status = CheckValue(entry, restored ? 0 : DataSetIndex(entry.flags), meeting);
            status != 0 && status != status::kReadOnly)
            return ShowValueRefused(drive, entry, status, meeting);
    }
    // The parameters written so far, which a stopped write names: the drive keeps them.
    std::vector<std::string> written;
    // A failure from here on puts the switch and the data set back as the write found them.
    const auto stop = [&](int number, int status, const std::string& key) {
        if (key.empty())
            ShowTransferError(drive.Host(), number, status);
        else
            ShowTransferStop(drive.Host(), drive.Language(), number, status, key, written);
        RestoreSwitching(drive, found);
        return status;
    };
    progress.Step(setSwitch.key);
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, 0); status != 0)
        return stop(915, status, {});
    // What only the drive decides (a rated voltage its variant refuses) or a failing link stops
    // the write at that parameter, which the message names.
    const auto write = [&](CfgEntry& entry, int dataSet) {
        const int status = WriteTyped(drive, entry, dataSet);
        if (status == 0 && HasWrittenType(entry))
            written.push_back(dataSet > 0 ? entry.key + " (" + std::to_string(dataSet) + ")"
                                          : entry.key);
        return status;
    };
    if (voltageIndex >= 0) {
        CfgEntry& voltage = set.entries[static_cast<std::size_t>(voltageIndex)];
        progress.Step(voltage.key);
        if (const int status = write(voltage, 0); status != 0 && status != status::kReadOnly)
            return stop(917, status, voltage.key);
    }
    int lastSet = -1;
    int entrySet = 0;
    for (int i = 0; i < set.Count(); ++i) {
        if (i == activeIndex || i == switchIndex || i == voltageIndex)
            continue;
        CfgEntry& entry = set.entries[static_cast<std::size_t>(i)];
        entrySet = DataSetIndex(entry.flags);
        if (entrySet != 0 && entrySet != lastSet) {
            progress.Step(active.key, entrySet);
            if (const int status = drive.WriteLogicalInt(kActiveSet, 0, entrySet); status != 0)
                return stop(916, status, {});
            lastSet = entrySet;
        }
        progress.Step(entry.key, entrySet);
        if (!sends(i))
            continue;
        if (const int status = write(entry, entrySet); status != 0 && status != status::kReadOnly)
            return stop(917, status, entry.key);
    }
    progress.Step(setSwitch.key, entrySet);
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, setSwitch.value.AsByte());
        status != 0)
        return ShowTransferError(drive.Host(), 918, status);
    progress.Step(active.key, entrySet);
    if (const int status = drive.WriteLogicalInt(kActiveSet, 0, active.value.AsInt()); status != 0)
        return ShowTransferError(drive.Host(), 919, status);
    return 0;
}

}  // namespace korvane
