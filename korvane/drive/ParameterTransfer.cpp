// Parameter-set transfers: the choice of the model series, the 207x transfers over the text
// protocol, and the transfers between a drive and a parameter-set file.
#include "korvane/drive/ParameterTransfer.h"

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TransferProgress.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"
#include "platform/text/ReadableFile.h"

namespace korvane {

namespace {

constexpr std::uint16_t kTriggerAddress = 0x0EAA;
constexpr int kTriggerValue = 255;
constexpr int kTriggerWaitMs = 10000;
// The rated voltage a parameter-set file gave the drive before its other values.
constexpr int kRatedAnew = 13301;

// Why the description a file is read by did not load: none chosen, a file that cannot be read,
// one that describes no parameter.
constexpr int kNoDescription = 13302;
constexpr int kUnreadableDescription = 13303;
constexpr int kDescriptionWithoutEntries = 13304;

bool Used(const CfgEntry& entry) {
    return (entry.flags & cfg::kShown) != 0;
}

int WriteEntries(TQLT& drive, ui::TForm* parent, WrittenEntries which, TCfgInfo& set) {
    return drive.Settings().Session.DriveFamily == 1
               ? WriteParameterSet207x(drive, parent, which, set)
               : WriteParameterSet208x(drive, parent, which, set);
}

// The entries a write of the whole file would have sent that the file leaves out.
int LeftOutByFile(const TSystemSettings& settings, const TCfgInfo& set) {
    int left = 0;
    for (const CfgEntry& entry : set.entries) {
        const bool written = settings.Session.DriveFamily == 1
                                 ? Used(entry)
                                 : entry.type == 'b' || entry.type == 'g' || entry.type == 'f';
        if (written && ParFileCarries(settings, entry) && !(entry.flags & cfg::kFound))
            ++left;
    }
    return left;
}

// The fault of a parameter-set file that cannot be read because the description it is read by,
// `path`, did not load: which description and why.
txt::Refusal DescriptionFault(TSprache* language, const std::string& path) {
    if (path.find_first_not_of(' ') == std::string::npos)
        return FileFault(language, kNoDescription, {});
    const txt::ReadableFile file(txt::FileSystemPath(path), DescriptionFileKind(path));
    if (!file)
        return FileFault(language, kUnreadableDescription, {path, file.Error().message()});
    return FileFault(language, kDescriptionWithoutEntries, {path});
}

}  // namespace

bool SendsEntry(const CfgEntry& entry, WrittenEntries which) {
    switch (which) {
        case WrittenEntries::Changed:
            return (entry.flags & cfg::kChanged) != 0;
        case WrittenEntries::All:
            return true;
        case WrittenEntries::NamedByFile:
            return (entry.flags & cfg::kFound) != 0;
    }
    return false;
}

int ReadParameterSet(TQLT& drive, ui::TForm* parent, TCfgInfo& set) {
    return drive.Settings().Session.DriveFamily == 1 ? ReadParameterSet207x(drive, parent, set)
                                                     : ReadParameterSet208x(drive, parent, set);
}

int WriteParameterSet(TQLT& drive, ui::TForm* parent, bool writeAll, TCfgInfo& set) {
    return WriteEntries(drive, parent, writeAll ? WrittenEntries::All : WrittenEntries::Changed,
                        set);
}

int ReadParameterSet207x(TQLT& drive, ui::TForm* parent, TCfgInfo& set) {
    TransferProgress progress(drive.Host(), parent, 13209, 13203);
    if (const int status = drive.PrepareTransfer(progress.Sink()); status != 0)
        return ShowTransferError(drive.Host(), 904, status);
    for (int i = 0; i < set.Count(); ++i) {
        const CfgEntry& entry = set.entries[static_cast<std::size_t>(i)];
        if (!Used(entry))
            continue;
        progress.Step(entry.key);
        int value = 0;
        if (entry.flags & cfg::kByName) {
            if (const int status = drive.QueryValue(entry.key.c_str(), &value); status != 0)
                return ShowTransferError(drive.Host(), 905, status);
        } else if (const int status = drive.ReadWord(entry.address, &value); status != 0) {
            return ShowTransferError(drive.Host(), 906, status);
        }
        set.SetEntryRaw(i, value);
    }
    return 0;
}

namespace {

// What the passes of a 207x write sent: whether an entry asks for the trigger, whether a changed
// parameter or variable went out, and whether a value went out at all (not only a query that
// found it in place).
struct SentValues {
    bool trigger = false;
    bool storeParameters = false;
    bool storeVariables = false;
    bool sent = false;
};

// Checks every value before the first write: a word no write sends stops the whole write with
// the drive untouched. 0, or the status of the refusal shown.
int CheckBeforeWriting207x(TQLT& drive, WrittenEntries which, const TCfgInfo& set) {
    for (const CfgEntry& entry : set.entries) {
        if (!Used(entry) || !SendsEntry(entry, which))
            continue;
        if (const int status = TextExchange::CheckSentValue(static_cast<int>(EntryWord(entry)));
            status != 0)
            return ShowTransferRefusal(drive.Host(), drive.Language(),
                                       entry.flags & cfg::kByName ? 921 : 922, status, entry.key);
    }
    return 0;
}

// Every entry of the set, or of the file, goes through both stores: the first pass sends a
// parameter by its name, the second writes its word. (The changed flags are cleared as the
// entries go out, so the second pass of a write of the changed entries writes only these.)
// 0, or the status of the transfer that stopped the write.
int SendBothPasses(TQLT& drive, TransferProgress& progress, WrittenEntries which, TCfgInfo& set,
                   SentValues& sent) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (CfgEntry& entry : set.entries) {
            const bool changed = (entry.flags & cfg::kChanged) != 0;
            if (!Used(entry) || !SendsEntry(entry, which))
                continue;
            if (entry.flags & cfg::kTrigger)
                sent.trigger = true;
            const auto value = static_cast<int>(EntryWord(entry));
            progress.Step(entry.key);
            bool wrote = false;
            if (pass == 1 && (entry.flags & cfg::kByName)) {
                // A parameter the drive refuses is not passed over: the set stays changed.
                if (const int status = drive.SendValue(entry.key.c_str(), value, true, &wrote);
                    status != 0)
                    return ShowTransferStop(drive.Host(), drive.Language(), 921, status, entry.key,
                                            sent.sent);
                sent.storeParameters = sent.storeParameters || changed;
            } else {
                if (const int status = drive.WriteMemoryWord(entry.address, value, true, &wrote);
                    status != 0)
                    return ShowTransferStop(drive.Host(), drive.Language(), 922, status, entry.key,
                                            sent.sent);
                sent.storeVariables = sent.storeVariables || changed;
            }
            sent.sent = sent.sent || wrote;
            entry.flags &= ~cfg::kChanged;
        }
    }
    return 0;
}

// Has the drive store its parameters (BEL) and variables ("U1") where a write of every entry
// or a changed one asks for it, then writes the trigger word where an entry asks for it. 0, or
// the status of the store that failed.
int StoreAndTrigger(TQLT& drive, TransferProgress& progress, bool writeAll,
                    const SentValues& sent) {
    if (writeAll || sent.storeParameters) {
        progress.Step(13214);
        if (const int status = drive.SendModeCommand("\a"); status != 0)
            return ShowTransferError(drive.Host(), 923, status);
    }
    if (writeAll || sent.storeVariables) {
        progress.Step(13217);
        if (const int status = drive.SendModeCommand("U1"); status != 0)
            return ShowTransferError(drive.Host(), 924, status);
    }
    if (sent.trigger) {
        progress.Step(13206);
        drive.WriteMemoryWord(kTriggerAddress, kTriggerValue, true);
        drive.Wait(kTriggerWaitMs);
    }
    return 0;
}

}  // namespace

int WriteParameterSet207x(TQLT& drive, ui::TForm* parent, WrittenEntries which, TCfgInfo& set) {
    TransferProgress progress(drive.Host(), parent, 13210, 13203);
    if (const int status = CheckBeforeWriting207x(drive, which, set); status != 0)
        return status;
    if (const int status = drive.PrepareTransfer(progress.Sink()); status != 0)
        return ShowTransferError(drive.Host(), 920, status);
    SentValues sent;
    if (const int status = SendBothPasses(drive, progress, which, set, sent); status != 0)
        return status;
    return StoreAndTrigger(drive, progress, which != WrittenEntries::Changed, sent);
}

bool SaveDriveParameters(TQLT& drive, ui::TForm* parent, const std::string& path) {
    TCfgInfo set(drive.Settings(), drive.Host());
    bool written = set.LoadCnf(drive.Settings().Profile.CnfPath, true) == 0 &&
                   ReadParameterSet(drive, parent, set) == 0;
    if (written) {
        // Every value read replaces the file's: a rewrite of an existing file changes the values
        // of changed entries only.
        for (CfgEntry& entry : set.entries)
            if (drive.Settings().Session.DriveFamily != 1 || Used(entry))
                entry.flags |= cfg::kChanged;
        written = set.WriteParFile(path, false);
    }
    if (!written) {
        ShowTransferMessage(drive.Host(), 13100, 926, 13216, rt::MB_OK | rt::MB_ICONSTOP);
        return false;
    }
    ShowTransferMessage(drive.Host(), 13953, 925, 13215, rt::MB_OK | rt::MB_ICONINFORMATION);
    return true;
}

bool WriteParFileToDrive(TQLT& drive, ui::TForm* parent, const std::string& path) {
    TCfgInfo set(drive.Settings(), drive.Host());
    // A description that does not load reads no file: the message names it and says why.
    const std::string& description = drive.Settings().Profile.CnfPath;
    const ParFileReading read = set.LoadCnf(description, true) == 0
                                    ? set.ReadParFile(path)
                                    : DescriptionFault(drive.Language(), description);
    const int voltsBefore = drive.Settings().Session.RatedVoltage;
    const bool written = read && WriteEntries(drive, parent, WrittenEntries::NamedByFile, set) == 0;
    if (!written) {
        // A value the file gives a parameter that cannot be taken: nothing was sent, and the
        // message says which parameter it is.
        CoreMessage message = CoreMessage::Text(13100, 939, 13225, rt::MB_OK | rt::MB_ICONSTOP);
        if (TSprache* language = drive.Language(); language && !read)
            message.detail = ParFileFaultText(*language, read.Why());
        Report(drive.Host(), message);
        return false;
    }
    if (TSprache* language = drive.Language()) {
        std::string text = language->Text(13224);
        if (const int left = LeftOutByFile(drive.Settings(), set); left > 0)
            text += "\n" + language->Format(13239, {left});
        // A file of another rated voltage gave the drive its own first.
        if (const int volts = drive.Settings().Session.RatedVoltage; volts != voltsBefore) {
            const int index = set.RatedVoltageEntry();
            text +=
                "\n" +
                language->Format(
                    kRatedAnew,
                    {index >= 0 ? set.entries[static_cast<std::size_t>(index)].key : std::string(),
                     static_cast<long long>(volts), static_cast<long long>(voltsBefore)});
        }
        ShowTransferMessage(drive.Host(), 13953, 938, text, rt::MB_OK | rt::MB_ICONINFORMATION);
    }
    return true;
}

}  // namespace korvane
