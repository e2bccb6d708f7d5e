// Every reader of the suite, through the program's own function, against every odd file: a FIFO
// without a writer, a FIFO whose writer stays silent, a link to /dev/zero, a sparse file of 1 GiB
// and a folder (tests/support/OddFiles.h). Each is refused before it is read or waited for, with
// the reason where the reader tells the user, and nothing is written; a reader that waits or
// reads without end is a child process killed at the bound, which fails its case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flash/Unit1.h"
#include "flash/files/Crypt.h"
#include "korvane/curves/CurveFile.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LanguageFile.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TArrayString.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/windows/CfgChanges.h"
#include "platform/gfx/BmpFile.h"
#include "platform/gfx/Jpeg.h"
#include "platform/gfx/PictureFiles.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/DeviceLookup.h"
#include "pultrix/description/GeneralLookup.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/NewParameterFile.h"
#include "pultrix/parameters/ParameterFile.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/SampleStore.h"
#include "tests/pultrix/description/FakeLookupContext.h"
#include "tests/pultrix/parameters/ParameterFileFixture.h"
#include "tests/support/OddFiles.h"

namespace {

namespace fs = std::filesystem;
using test_support::OddFile;
using test_support::OddFileReason;
using test_support::OddFileRefusal;

constinit const txt::FileKind kTestFiles{"test file", txt::kMiB};

// A reader: the name of the file it is given (some readers go by the name), and what it makes of
// the odd file at `path`: the words of what is wrong, empty when it refused the file as it must.
// Each reads first and then looks at what the read left (the operands of a sum of texts are
// evaluated in no fixed order).
struct Reader {
    const char* name;
    const char* fileName;
    std::function<std::string(const std::string& path, OddFile odd)> read;
};

// "" when `shown` is exactly `expected`, otherwise both.
std::string Expect(const std::string& what, const std::vector<std::string>& shown,
                   const std::vector<std::string>& expected) {
    if (shown == expected)
        return {};
    return what + " " + ::testing::PrintToString(shown) + ", not " +
           ::testing::PrintToString(expected);
}

std::string ExpectRefusal(const std::string& what, const std::error_code& error, OddFile odd) {
    if (error == OddFileRefusal(odd))
        return {};
    return what + " gave \"" + error.message() + "\"";
}

std::string Unless(bool refused, const std::string& wrong) {
    return refused ? std::string() : wrong;
}

// A description lookup context whose program directory is the folder of `path`.
pultrix::testing::FakeLookupContext ContextFor(const std::string& path) {
    pultrix::testing::FakeLookupContext context;
    context.programDirectory = fs::path(path).parent_path().string();
    return context;
}

// What a reader of device descriptions did wrong with `context` on the odd file at `path`: it
// must show the message that names the file and says why, and reset the channels `reset`.
std::string DeviceFileRefused(const pultrix::testing::FakeLookupContext& context,
                              const std::string& path, OddFile odd, const std::string& reset) {
    return Expect("it showed", context.messages,
                  {"File not found  " + path + " (" +
                   OddFileReason(odd, pultrix::kDescriptionFiles) + ")"}) +
           Unless(context.resetChannels == reset, "channel " + reset + " was not reset");
}

// A value of the device file at `path` looked up for channel 1, or for channel 2 to 4 during its
// handshake (`pendingCommand`), where the nearest-version search looks for the file.
std::string DeviceValueOfOddFile(const std::string& path, OddFile odd, int channel,
                                 int pendingCommand) {
    auto context = ContextFor(path);
    context.pendingCommand = pendingCommand;
    context.deviceFile[static_cast<std::size_t>(channel)] = path;
    const auto value =
        pultrix::DeviceValue(context, pultrix::ParameterSource::Connected, '6', "1", 1);
    return Unless(value.IsUnreadable(), "it found a value") +
           DeviceFileRefused(context, path, odd, std::to_string(channel));
}

// What `use` finds wrong with Flash's main window, made for the folder of `path` with a settings
// store of its own beside it, on a loop of its own.
std::string WithFlashWindow(
    const std::string& path,
    const std::function<std::string(flash::TForm1& form, rt::ScriptedInteraction& dialogs)>& use) {
    const fs::path folder = fs::path(path).parent_path() / ".." / "flash-registry";
    fs::create_directories(folder);
    ::setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1);
    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    rt::SetApplication(&loop);
    std::string wrong;
    {
        flash::TForm1 form(loop, dialogs, fs::path(path).parent_path().string());
        wrong = use(form, dialogs);
    }
    rt::SetApplication(nullptr);
    return wrong;
}

// The parameter descriptions of channel 1 loaded from the device file at `path`, chosen by hand
// or found by the nearest-version search.
std::string LoadDataFileOfOddFile(const std::string& path, OddFile odd,
                                  pultrix::DeviceFileSelection selection) {
    auto context = ContextFor(path);
    context.selection[1] = selection;
    context.manualFiles[1] = {path};
    context.deviceFile[1] = path;
    pultrix::ParameterData data;
    pultrix::TripTable trips;
    const bool loaded =
        pultrix::LoadDataFile(pultrix::ParameterSource::Connected, context, data, trips);
    return Unless(!loaded, "it loaded descriptions") + DeviceFileRefused(context, path, odd, "1");
}

struct NoRecording : pultrix::RecordDefinitionsHost {
    pultrix::RecordedUnitFiles RecordedUnit(int) const override { return {}; }
    std::string OpenedSettingsPath() const override { return ""; }
    void PaintChannelMarkers() override {}
};

korvane::TSystemSettings KorvaneSettings(int model) {
    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(model);
    return settings;
}

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        // The platform's readers.
        {"txt::ReadFileBytes", "file",
         [](const std::string& path, OddFile odd) {
             std::string bytes;
             return ExpectRefusal("the read", txt::ReadFileBytes(path, kTestFiles, bytes), odd);
         }},
        {"txt::ReadTextLines", "file",
         [](const std::string& path, OddFile odd) {
             std::vector<std::string> lines;
             return ExpectRefusal("the read", txt::ReadTextLines(path, kTestFiles, lines), odd);
         }},
        {"txt::TextFileReader", "file",
         [](const std::string& path, OddFile odd) {
             txt::TextFileReader reader(kTestFiles);
             const bool opened = reader.Open(path);
             return Unless(!opened, "it opened") + ExpectRefusal("the open", reader.Error(), odd);
         }},
        {"txt::ReadSettingsBytes", "settings.ini",
         [](const std::string& path, OddFile odd) {
             std::string bytes;
             return ExpectRefusal("the read", txt::ReadSettingsBytes(path, bytes), odd);
         }},
        {"os::ReadProfileString", "settings.ini",
         [](const std::string& path, OddFile) {
             return Unless(os::ReadProfileString(path, "S", "K", "default") == "default",
                           "it read a value");
         }},
        {"gfx::ReadBmpFile", "picture.bmp",
         [](const std::string& path, OddFile) {
             return Unless(!gfx::ReadBmpFile(path), "it read a picture");
         }},
        {"gfx::LoadJpegFile", "picture.jpg",
         [](const std::string& path, OddFile odd) {
             const txt::Refusable<gfx::Bitmap> read = gfx::LoadJpegFile(path);
             return Unless(!read, "it read a picture") +
                    Expect("it said", {read ? std::string() : read.Why().reason},
                           {"File not found : " + path + " (" +
                            OddFileReason(odd, gfx::kPictureFiles) + ")"});
         }},

        // Pultrix: the general description file, a device description at connect, the record
        // definitions, the parameter loader, a parameter file's "Open File", the new file's size
        // list, a recording loaded and one saved as a copy.
        {"pultrix::GeneralValue", "general.csv",
         [](const std::string& path, OddFile odd) {
             auto context = ContextFor(path);
             const bool unreadable = pultrix::GeneralValue(context, '5', 1, 1).IsUnreadable();
             return Unless(unreadable, "it found a value") +
                    Expect("it showed", context.messages,
                           {"File not found   general.csv (" +
                            OddFileReason(odd, pultrix::kDescriptionFiles) + ")"});
         }},
        {"pultrix::DeviceValue at connect", "QTRV4.10.csv",
         [](const std::string& path, OddFile odd) {
             return DeviceValueOfOddFile(path, odd, 1, 0);
         }},
        // The nearest-version search of a device file at connect: the file the drive names is
        // the odd one; the search finds no other and passes on why it took none.
        {"pultrix::DeviceValue at a handshake, through the folder search", "QTRV4.10.csv",
         [](const std::string& path, OddFile odd) {
             return DeviceValueOfOddFile(path, odd, 2, 23);
         }},
        {"pultrix::LoadDataFile at connect, through the folder search", "QTRV4.10.csv",
         [](const std::string& path, OddFile odd) {
             return LoadDataFileOfOddFile(path, odd, pultrix::DeviceFileSelection::Automatic);
         }},
        {"pultrix::LoadRecordDefinitions", "QTRV4.10.csv",
         [](const std::string& path, OddFile odd) {
             auto context = ContextFor(path);
             context.deviceFile[1] = path;
             NoRecording host;
             pultrix::RecordTables tables;
             const bool loaded = pultrix::LoadRecordDefinitions(1, context, host, tables);
             return Unless(!loaded, "it loaded definitions") +
                    Expect("it showed", context.messages,
                           {"File not found  " + path + " (" +
                            OddFileReason(odd, pultrix::kDescriptionFiles) + ")"});
         }},
        {"pultrix::LoadDataFile", "QTRV4.10.csv",
         [](const std::string& path, OddFile odd) {
             return LoadDataFileOfOddFile(path, odd, pultrix::DeviceFileSelection::Manual);
         }},
        {"pultrix::OpenParameterFile", "drive.dat",
         [](const std::string& path, OddFile odd) {
             auto context = ContextFor(path);
             pultrix::ParameterData data;
             pultrix::CustomerData customer;
             pultrix::testing::FileSourceHost host(context, data);
             const auto opened = pultrix::OpenParameterFile(path, data, customer, host);
             return Unless(opened == pultrix::ParameterFileOpen::NotRead, "it read the file") +
                    Expect("it showed", host.messages,
                           {"Could not open " + path + " (" +
                            OddFileReason(odd, pultrix::kParameterFiles) + ")"});
         }},
        {"pultrix::ListDriveSizes", "QTRV4.10.csv",
         [](const std::string& path, OddFile) {
             return Unless(pultrix::ListDriveSizes(path, "VALDREX").sizes.empty(),
                           "it listed sizes");
         }},
        // A recording is read whole as far as memory goes, once its header shows it is one:
        // a file of zeros is refused by its first line.
        {"pultrix::RecordedSamples::Read", "inspelning.rec",
         [](const std::string& path, OddFile odd) {
             pultrix::RecordedSamples samples;
             const txt::Refusable<void> read =
                 samples.Read(path, [] { return std::uint64_t{256} << 20; });
             if (read)
                 return std::string("it was read");
             if (odd == OddFile::SparseGigabyte)
                 return Unless(read.Why().reason.starts_with("The file " + path +
                                                             " is no recording: line 1 "),
                               "it was not refused by its first line: " + read.Why().reason);
             return Expect("it said", {read.Why().reason},
                           {"The recording " + path + " cannot be opened (" +
                            OddFileReason(odd, pultrix::kRecordingFiles) + ")."});
         }},
        // The copy of a loaded recording: the file the user loaded may have been replaced.
        // A recording has no bound but memory, and the copy takes none: a large one is copied.
        {"pultrix::SaveRecordingCopy", "inspelning.rec",
         [](const std::string& path, OddFile odd) {
             if (odd == OddFile::SparseGigabyte)
                 return std::string();
             const std::string target = fs::path(path).parent_path() / "copy.rec";
             const txt::Refusable<void> saved =
                 pultrix::SaveRecordingCopy(path, target, {"comment"});
             return Expect("it said", {saved ? std::string("saved") : saved.Why().reason},
                           {"The recording " + path + " cannot be opened (" +
                            OddFileReason(odd, pultrix::kRecordingFiles) + ")."});
         }},

        // Flash: the firmware file chosen with "Open...", and the container key file.
        {"flash::TForm1::Open1Click", "image.bin",
         [](const std::string& path, OddFile odd) {
             return WithFlashWindow(
                 path, [&](flash::TForm1& form, rt::ScriptedInteraction& dialogs) {
                     dialogs.AnswerFileDialog(path);
                     form.Open1.UserClick();
                     return Expect("it showed", dialogs.MessageTexts(),
                                   {"Can't read file " + path + " (" +
                                    OddFileReason(odd, flash::kFirmwareFiles) + ")."}) +
                            Unless(!form.MegaFlash1.Enabled() && !form.FlashPLC1.Enabled() &&
                                       !form.FlashProduction1.Enabled(),
                                   "a flash item is enabled");
                 });
         }},
        // The firmware file named on the command line of an unattended run.
        {"flash::TForm1::ReadCommandLine", "image.bin",
         [](const std::string& path, OddFile odd) {
             return WithFlashWindow(
                 path, [&](flash::TForm1& form, rt::ScriptedInteraction& dialogs) {
                     form.ReadCommandLine({path, "mega"});
                     form.FormPaint();
                     const std::string reason = OddFileReason(odd, flash::kFirmwareFiles);
                     return Expect("it showed", dialogs.MessageTexts(),
                                   {"Can't read file " + path + " (" + reason + ")."}) +
                            Expect("its status lines say",
                                   {form.Label4.Caption(), form.Label8.Caption()},
                                   {"Can't read file:", reason}) +
                            Unless(form.ExitStatus ==
                                       flash::UnattendedExitStatus(flash::RunOutcome::None),
                                   "its exit status is " + std::to_string(form.ExitStatus));
                 });
         }},
        {"flash::LoadMaskTables", "container.key",
         [](const std::string& path, OddFile) {
             return Unless(!flash::LoadMaskTables(path), "it read a key");
         }},

        // Korvane: parameter-set files of both series in every form, read and rewritten (the
        // old file is read for its backup), a description image, a language file, command
        // files and their parts, and a curve file.
        {"korvane::TCfgInfo::ReadParFile (207x)", "drive.par",
         [](const std::string& path, OddFile) {
             auto settings = KorvaneSettings(2075);
             korvane::TCfgInfo set(settings);
             return Unless(!set.ReadParFile(path), "it read the file");
         }},
        // A 208x file is read as a profile and, without its header, in the column form.
        {"korvane::TCfgInfo::ReadParFile (208x)", "drive.par",
         [](const std::string& path, OddFile) {
             auto settings = KorvaneSettings(2082);
             korvane::TCfgInfo set(settings);
             return Unless(!set.ReadParFile(path), "it read the file");
         }},
        {"korvane::TCfgInfo::WriteParFile (207x)", "drive.par",
         [](const std::string& path, OddFile) {
             auto settings = KorvaneSettings(2075);
             korvane::TCfgInfo set(settings);
             return Unless(!set.WriteParFile(path, false), "it wrote the file");
         }},
        {"korvane::TCfgInfo::WriteParFile (208x)", "drive.par",
         [](const std::string& path, OddFile) {
             auto settings = KorvaneSettings(2082);
             korvane::TCfgInfo set(settings);
             return Unless(!set.WriteParFile(path, false), "it wrote the file");
         }},
        {"korvane::TCfgInfo::LoadCnf", "drive.cnf",
         [](const std::string& path, OddFile) {
             auto settings = KorvaneSettings(2075);
             korvane::TCfgInfo set(settings);
             return Unless(set.LoadCnf(path, true) == 1, "it loaded the description");
         }},
        {"korvane::ReadLanguageFile", "englisch.lng",
         [](const std::string& path, OddFile odd) {
             const korvane::LanguageLoad load = korvane::ReadLanguageFile(path);
             return Unless(!load.data, "it loaded a language") +
                    Expect(
                        "it said", {load.error},
                        {"cannot be opened (" + OddFileReason(odd, korvane::kLanguageFiles) + ")"});
         }},
        {"korvane::IsLanguageFile", "englisch.lng",
         [](const std::string& path, OddFile) {
             return Unless(!korvane::IsLanguageFile(path), "it took it for a language file");
         }},
        {"korvane::SplitCommandFile", "drive.kom",
         [](const std::string& path, OddFile odd) {
             return ExpectRefusal("the split", korvane::SplitCommandFile(nullptr, path).error, odd);
         }},
        {"korvane::JoinCommandFile", "drive.kom",
         [](const std::string& path, OddFile) {
             const std::string command = fs::path(path).parent_path() / "joined.kom";
             return Unless(!korvane::JoinCommandFile(nullptr, command, path, path),
                           "it joined the parts");
         }},
        {"korvane::ReadCommandSection", "drive.kom",
         [](const std::string& path, OddFile) {
             korvane::TArrayString variables;
             std::vector<std::string> programs;
             return Unless(korvane::ReadCommandSection(path, variables, programs, 64, false) ==
                               korvane::status::kCommandFileNotOpened,
                           "it read the file");
         }},
        // The copies of a file taken before it is rewritten: the backup of a configuration the
        // editor saves or a conversion replaces, and the copy of a parameter set saved under
        // another name. Neither the copy nor the backup is written.
        {"txt::CopyToBackup", "lift.cfg",
         [](const std::string& path, OddFile) {
             const std::string backup = fs::path(path).parent_path() / "lift.bak";
             return Unless(!txt::CopyToBackup(path, backup, txt::kSettingsFiles),
                           "it made a backup");
         }},
        {"txt::CopyFileWhole", "drive.par",
         [](const std::string& path, OddFile) {
             const std::string copy = fs::path(path).parent_path() / "copy.par";
             return Unless(!txt::CopyFileWhole(path, copy, korvane::kParameterSetFiles),
                           "it made a copy");
         }},
        {"korvane::WriteCfgChanges", "lift.cfg",
         [](const std::string& path, OddFile) {
             korvane::changestruct change;
             change.key = "F3";
             change.text = "Acceleration";
             return Unless(!korvane::WriteCfgChanges(path, {change}, true), "it wrote the changes");
         }},
        {"korvane::ReadCurveFile", "curves.iwk",
         [](const std::string& path, OddFile) {
             return Unless(!korvane::ReadCurveFile(path, true), "it read curves");
         }},
    };
    return readers;
}

TEST(EveryReaderTest, EveryReaderRefusesEveryOddFileWithoutWaitingOrWriting) {
    const fs::path top = fs::temp_directory_path() / ("every_reader_" + std::to_string(::getpid()));
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const fs::path folder = top / "files";
        fs::remove_all(top);
        fs::create_directories(folder);
        EXPECT_EQ(
            test_support::EveryOddFileRefused(
                reader.name, folder / reader.fileName,
                [&](OddFile odd) { return reader.read((folder / reader.fileName).string(), odd); }),
            "");
    }
    fs::remove_all(top);
}

}  // namespace
