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

// The step of the rated voltage ("nennspg") a write of `which` entries of `set` sends: the set's,
// where the write sends it; else nothing.
std::optional<int> VoltageStepWritten(const TCfgInfo& set, WrittenEntries which) {
    const int index = set.RatedVoltageEntry();
    if (index < 0 || !set.RatedVoltageOfSet())
        return std::nullopt;
    const CfgEntry& voltage = set.entries[static_cast<std::size_t>(index)];
    if (!SendsEntry(voltage, which))
        return std::nullopt;
    return static_cast<int>(voltage.value.Read(voltage.type));
}

// The voltage values of `set` a write of `which` entries does not send, for a write that gives a
// drive of `model` another rated voltage: their words would stand for other volts. Each is read
// at the drive's rating now and marked in `kept`, to be written again after the new one, so that
// the drive keeps the volts it holds. 0, or the status of the read that failed.
int ReadVoltagesKept(TQLT& drive, TCfgInfo& set, WrittenEntries which, std::vector<bool>& kept) {
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        CfgEntry& entry = set.entries[i];
        if (!ConvertsByTheRatedVoltage(entry) || SendsEntry(entry, which))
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

// Waits until the drive releases its parameters for a write, asking the user again while it
// does not; nothing when released, else what the write ends with (2 when the user cancelled).
std::optional<int> WaitForRelease(TQLT& drive) {
    std::uint8_t released = 0;
    while (true) {
        if (const int status = drive.ReadLogicalBool(kReleased, 0, &released); status != 0)
            return ShowTransferError(drive.Host(), 912, status);
        if (released != 0)
            return std::nullopt;
        if (ShowTransferMessage(drive.Host(), 13953, 913, 13212,
                                rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION) == rt::IDCANCEL)
            return 2;
    }
}

// A write of a set under way: the entries it sends, the rating its values are checked on and
// what it has written so far.
struct SetWrite {
    TQLT& drive;
    TCfgInfo& set;
    WrittenEntries which;
    int activeIndex = -1;
    int switchIndex = -1;
    // The data set and the switch as the drive holds them: the end of the write restores them
    // where the file does not name them, and a write that fails part way puts them back.
    Switching found;
    // The drive as rated when the values reach it, and the entry of the rated voltage the write
    // sends before every other value (-1: it sends none).
    DriveSession meeting;
    int voltageIndex = -1;
    // The voltage values the write does not send but writes again at the new rating.
    std::vector<bool> kept;
    // The parameters written so far, which a stopped write names: the drive keeps them.
    std::vector<std::string> written;

    CfgEntry& Entry(int i) const { return set.entries[static_cast<std::size_t>(i)]; }
    CfgEntry& Active() const { return Entry(activeIndex); }
    CfgEntry& SetSwitch() const { return Entry(switchIndex); }
    // The data set and the switch, which the write restores at its end.
    bool Restored(int i) const { return i == activeIndex || i == switchIndex; }
    bool Sends(int i) const {
        return SendsEntry(Entry(i), which) || kept[static_cast<std::size_t>(i)];
    }
};

// Checks every value before the first write: a value its variable cannot take stops the whole
// transfer with the drive untouched (also a rated voltage the drive's variant does not take,
// which the drive's config word tells). (A read-only variable is passed over by the write.)
// 0, or the status of the refusal shown.
int CheckBeforeWriting(const SetWrite& write) {
    if (write.voltageIndex >= 0) {
        const CfgEntry& voltage = write.Entry(write.voltageIndex);
        const auto step = static_cast<int>(voltage.value.Read(voltage.type));
        if (const int status = write.drive.CheckRatedVoltage(step); status != 0)
            return ShowValueRefused(write.drive, voltage, status, write.meeting);
    }
    for (int i = 0; i < write.set.Count(); ++i) {
        const CfgEntry& entry = write.Entry(i);
        const bool restored = write.Restored(i);
        if (!restored && !write.Sends(i))
            continue;
        if (const int status =
                CheckValue(entry, restored ? 0 : DataSetIndex(entry.flags), write.meeting);
            status != 0 && status != status::kReadOnly)
            return ShowValueRefused(write.drive, entry, status, write.meeting);
    }
    return 0;
}

// A failure once the write has begun: shown (naming parameter `key` and what was written, where
// there is a key), with the switch and the data set put back as the write found them. Returns
// the status.
int StopWrite(const SetWrite& write, int number, int status, const std::string& key) {
    if (key.empty())
        ShowTransferError(write.drive.Host(), number, status);
    else
        ShowTransferStop(write.drive.Host(), write.drive.Language(), number, status, key,
                         write.written);
    RestoreSwitching(write.drive, write.found);
    return status;
}

// Writes `entry` to data set `dataSet`, noting it among the parameters written when it went
// out; the status.
int WriteEntry(SetWrite& write, CfgEntry& entry, int dataSet) {
    const int status = WriteTyped(write.drive, entry, dataSet);
    if (status == 0 && HasWrittenType(entry))
        write.written.push_back(dataSet > 0 ? entry.key + " (" + std::to_string(dataSet) + ")"
                                            : entry.key);
    return status;
}

// Writes the entries other than the rated voltage, the data set and the switch in the set's
// order, switching the drive to each entry's data set as it changes; `entrySet` ends as the
// data set of the last entry. What only the drive decides (a rated voltage its variant refuses)
// or a failing link stops the write at that parameter, which the message names.
int WriteEntriesBySet(SetWrite& write, TransferProgress& progress, int& entrySet) {
    int lastSet = -1;
    for (int i = 0; i < write.set.Count(); ++i) {
        if (write.Restored(i) || i == write.voltageIndex)
            continue;
        CfgEntry& entry = write.Entry(i);
        entrySet = DataSetIndex(entry.flags);
        if (entrySet != 0 && entrySet != lastSet) {
            progress.Step(write.Active().key, entrySet);
            if (const int status = write.drive.WriteLogicalInt(kActiveSet, 0, entrySet);
                status != 0)
                return StopWrite(write, 916, status, {});
            lastSet = entrySet;
        }
        progress.Step(entry.key, entrySet);
        if (!write.Sends(i))
            continue;
        if (const int status = WriteEntry(write, entry, entrySet);
            status != 0 && status != status::kReadOnly)
            return StopWrite(write, 917, status, entry.key);
    }
    return 0;
}

// Writes the checked set: external data-set switching off, the rated voltage first, the other
// entries, then the switch and the data set the set holds.
int WriteInOrder(SetWrite& write, TransferProgress& progress) {
    TQLT& drive = write.drive;
    progress.Step(write.SetSwitch().key);
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, 0); status != 0)
        return StopWrite(write, 915, status, {});
    if (write.voltageIndex >= 0) {
        CfgEntry& voltage = write.Entry(write.voltageIndex);
        progress.Step(voltage.key);
        if (const int status = WriteEntry(write, voltage, 0);
            status != 0 && status != status::kReadOnly)
            return StopWrite(write, 917, status, voltage.key);
    }
    int entrySet = 0;
    if (const int status = WriteEntriesBySet(write, progress, entrySet); status != 0)
        return status;
    progress.Step(write.SetSwitch().key, entrySet);
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, write.SetSwitch().value.AsByte());
        status != 0)
        return ShowTransferError(drive.Host(), 918, status);
    progress.Step(write.Active().key, entrySet);
    if (const int status = drive.WriteLogicalInt(kActiveSet, 0, write.Active().value.AsInt());
        status != 0)
        return ShowTransferError(drive.Host(), 919, status);
    return 0;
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
    if (const std::optional<int> ended = WaitForRelease(drive))
        return *ended;
    const int activeIndex = set.FindEntryByAddress(nullptr, kActiveSet);
    const int switchIndex = set.FindEntryByAddress(nullptr, kSetSwitch);
    if (activeIndex < 0 || switchIndex < 0) {
        // Not the cancel code: the set cannot be written.
        ShowTransferMessage(drive.Host(), 13100, 914, 13213, rt::MB_OK | rt::MB_ICONSTOP);
        return status::kUnknownVariable;
    }
    Switching found;
    if (const int status = ReadSwitching(drive, found); status != 0)
        return ShowTransferError(drive.Host(), 927, status);
    if (which == WrittenEntries::NamedByFile) {
        CfgEntry& active = set.entries[static_cast<std::size_t>(activeIndex)];
        CfgEntry& setSwitch = set.entries[static_cast<std::size_t>(switchIndex)];
        if (!(active.flags & cfg::kFound))
            active.value = TypedNumber::Int(found.activeSet);
        if (!(setSwitch.flags & cfg::kFound))
            setSwitch.value = TypedNumber::Byte(found.setSwitch);
    }
    // A rated voltage the write sends goes first: the drive converts every value after it by
    // that voltage, and the values are checked on the drive so rated. A voltage value the write
    // does not send is written again at the new rating, with the volts the drive holds now.
    const DriveSession& session = drive.Settings().Session;
    const std::optional<int> voltageStep = VoltageStepWritten(set, which);
    SetWrite write{.drive = drive,
                   .set = set,
                   .which = which,
                   .activeIndex = activeIndex,
                   .switchIndex = switchIndex,
                   .found = found,
                   .meeting = voltageStep ? session.AfterRatedVoltageWrite(*voltageStep) : session,
                   .voltageIndex = voltageStep ? set.RatedVoltageEntry() : -1,
                   .kept = std::vector<bool>(set.entries.size()),
                   .written = {}};
    if (write.meeting.RatedVoltage != session.RatedVoltage)
        if (const int status = ReadVoltagesKept(drive, set, which, write.kept); status != 0)
            return ShowTransferError(drive.Host(), 911, status);
    if (const int status = CheckBeforeWriting(write); status != 0)
        return status;
    return WriteInOrder(write, progress);
}

}  // namespace korvane
