// The 208x parameter-set transfers over the logical variables: value types found by probing,
// the wait for the drive's release, and the data-set switching that a write needs and restores.
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TransferProgress.h"
#include "korvane/drive/VariableNames.h"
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
    // The data set and the switch are restored at the end: to what the drive holds where the
    // file does not name them.
    if (which == WrittenEntries::NamedByFile) {
        if (!(active.flags & cfg::kFound)) {
            int number = 0;
            if (const int status = drive.ReadLogicalInt(kActiveSet, 0, &number); status != 0)
                return ShowTransferError(drive.Host(), 927, status);
            active.value = TypedNumber::Int(number);
        }
        if (!(setSwitch.flags & cfg::kFound)) {
            std::uint8_t on = 0;
            if (const int status = drive.ReadLogicalBool(kSetSwitch, 0, &on); status != 0)
                return ShowTransferError(drive.Host(), 927, status);
            setSwitch.value = TypedNumber::Byte(on);
        }
    }
    progress.Step(setSwitch.key);
    if (const int status = drive.WriteLogicalBool(kSetSwitch, 0, 0); status != 0)
        return ShowTransferError(drive.Host(), 915, status);
    int lastSet = -1;
    int entrySet = 0;
    for (int i = 0; i < set.Count(); ++i) {
        if (i == activeIndex || i == switchIndex)
            continue;
        const CfgEntry& entry = set.entries[static_cast<std::size_t>(i)];
        entrySet = DataSetIndex(entry.flags);
        if (entrySet != 0 && entrySet != lastSet) {
            progress.Step(active.key, entrySet);
            if (const int status = drive.WriteLogicalInt(kActiveSet, 0, entrySet); status != 0)
                return ShowTransferError(drive.Host(), 916, status);
            lastSet = entrySet;
        }
        progress.Step(entry.key, entrySet);
        if (!SendsEntry(entry, which))
            continue;
        int status = 0;
        if (entry.type == 'b')
            status = drive.WriteLogicalBool(entry.address, entrySet, entry.value.AsByte());
        else if (entry.type == 'f')
            status = drive.WriteLogicalFloat(entry.address, entrySet, entry.value.AsFloat());
        else if (entry.type == 'g')
            status = drive.WriteLogicalInt(entry.address, entrySet, entry.value.AsInt());
        // A value the drive cannot take (one beyond the words of its variable) stops the
        // write at that parameter, which the message names.
        if (status != 0 && status != status::kReadOnly)
            return ShowTransferStop(drive.Host(), drive.Language(), 917, status, entry.key, false);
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
