#pragma once
// Flash's main window: the file, build, size and checksum lines, the status and detail lines of
// a flashing run, the menus (the flash items enabled by the file checks, the expert menu hidden)
// and the open dialog. It holds the program's settings, the loaded image and the flashing run,
// which its timer drives.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "flash/Unit2.h"
#include "flash/files/Bininfo.h"
#include "flash/run/FirmwareImage.h"
#include "flash/run/FlashRun.h"
#include "flash/run/FlashRunHost.h"
#include "flash/run/FlashSequencer.h"
#include "flash/run/FlashSettings.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/TTimer.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/ReadableFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StdControls.h"

namespace flash {

inline constexpr const char* kFlashCaption = "Flash 5.10 2007-01-25";
inline constexpr const char* kOpenFilter =
    "Bin files (*.bin *.cbin)|*.bin;*.cbin|All files (*.*)|*.*";

// The largest firmware file read: an image fills at most the 512 KiB buffer (a larger file is
// read only as far as the buffer goes); a file beyond this bound is no firmware file at all.
inline constexpr std::uintmax_t kLargestFirmwareFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kFirmwareFiles{"firmware file", kLargestFirmwareFile};

// What LoadImageFile did with the chosen file.
struct ImageFileRead {
    // Bytes read into ImageBuffer: 0 for an empty file, -1 when it could not be read.
    std::int32_t count = 0;
    // Why it could not be read.
    std::error_code error;
    // A file was chosen and exists: ImageBuffer has been filled anew.
    bool opened = false;
    // The file's own size, which may exceed what the buffer takes.
    std::uintmax_t fileSize = 0;
    std::string fileName;
};

class TForm1 : public ui::TForm, private FlashRunHost {
  public:
    // `loop` is the window thread's event loop, on which Timer1 and the flashing run go;
    // `dialogs` shows the message boxes and the open dialog; `programDirectory` is where a key
    // file named without a folder lies. Creating the window runs FormCreate.
    TForm1(rt::EventLoop& loop, rt::UserInteraction& dialogs, std::string programDirectory);
    ~TForm1() override;

    // Start-up: the settings load. A stored value of the wrong kind is reported and keeps its
    // default.
    void FormCreate();
    // Creates the setup dialog from the settings as they stand after the command line.
    void CreateForm2();
    // The hidden access to the expert menu and its options.
    void Label1Click();
    void Label1DblClick();
    // A key released (or, where the platform reports presses only, pressed): `key` is its
    // virtual key code; the main-row digits and the letters give their own characters.
    void FormKeyUp(int key);
    void SkipFlashFileCheck1Click();
    void AlwaysFlashSlow1Click();
    void AlwaysFlashFast1Click();

    // "&Setup": shows the setup dialog modally.
    void Setup2Click();
    // The rest of start-up: the command line (the file as argument 1, then the options) and
    // NoSettingsSave when it holds two or more arguments. A bad option is reported and the
    // others still act; a number is digits after one sign at most.
    void ReadCommandLine(const std::vector<std::string>& arguments);
    // The first paint: starts the unattended run the command line asked for, waits on the event
    // loop until it has ended, sets ExitStatus and ends the program.
    void FormPaint();
    // Stops a run in progress at once (which closes the serial port) and saves the settings
    // unless NoSettingsSave is set.
    void FormClose(ui::TCloseAction& action);
    // "E&xit": closes the window as its frame does, which ends the program.
    void Exit1Click();

    // "&Open...": loads and checks a firmware file and enables the flash items it allows.
    void Open1Click();
    // Reads the file chosen in the open dialog (or the command-line file) into ImageBuffer.
    ImageFileRead LoadImageFile();
    // Shows the product name and build text of the bound information block.
    void ShowBuildInfo();

    // The Flash menu: each starts a flashing run.
    void MegaFlash1Click();
    void FlashPLC1Click();
    void FlashProduction1Click();
    // One tick of the flashing run.
    void Timer1Timer();

    FlashSettings Settings;
    FirmwareImage Image;
    BinInfo Info;
    rt::TTimer Timer1;
    // The flashing run, on the window's loop; and its state, read-only.
    FlashRun Run;
    const FlashSequencer& Sequencer;
    std::unique_ptr<TForm2> Form2;
    // The clicks counted on Label1 (5: keys are collected) and the keys collected.
    struct GuruAccess {
        std::int32_t ClickCount = 0;
        std::string KeyBuffer;
    } Access;
    std::string ProgramDirectory;

    // Start-up flags: the next load takes CommandLineFile instead of asking; closing saves
    // nothing.
    bool OpenFromCommandLine = false;
    bool NoSettingsSave = false;
    // The flash mode of the unattended run: 0 none, 1 Mega Flash, 2 Flash PLC, 3 Production.
    std::int32_t AutoFlashMode = 0;
    bool FirstPaintDone = false;
    // The program's exit status (see UnattendedExitStatus): after an unattended run, or the
    // "did not start" status when the command line asked for a flash that the file did not allow.
    int ExitStatus = 0;
    std::string CommandLineFile;

    rt::FileDialogOptions OpenDialog1;

    ui::TMainMenu MainMenu1{"MainMenu1"};
    ui::TMenuItem File1{&MainMenu1, "File1", "&File"};
    ui::TMenuItem Open1{&File1, "Open1", "&Open..."};
    ui::TMenuItem Save1{&File1, "Save1", "&Save"};
    ui::TMenuItem SaveAs1{&File1, "SaveAs1", "Save &As..."};
    ui::TMenuItem N1{&File1, "N1", "-"};
    ui::TMenuItem Exit1{&File1, "Exit1", "E&xit"};
    ui::TMenuItem Setup1{&MainMenu1, "Setup1", "&Setup"};
    ui::TMenuItem Setup2{&Setup1, "Setup2", "&Setup"};
    ui::TMenuItem Flash1{&MainMenu1, "Flash1", "F&lash"};
    ui::TMenuItem MegaFlash1{&Flash1, "MegaFlash1", "Mega Flash"};
    ui::TMenuItem FlashPLC1{&Flash1, "FlashPLC1", "Flash PLC"};
    ui::TMenuItem FlashProduction1{&Flash1, "FlashProduction1", "Flash Production"};
    ui::TMenuItem Guru{&MainMenu1, "Guru", "Guru"};
    ui::TMenuItem SkipFlashFileCheck1{&Guru, "SkipFlashFileCheck1", "Skip Flash File Check"};
    ui::TMenuItem AlwaysFlashSlow1{&Guru, "AlwaysFlashSlow1", "Always Flash Slow"};
    ui::TMenuItem AlwaysFlashFast1{&Guru, "AlwaysFlashFast1", "Always Flash Fast"};

    ui::TPanel Panel1{this, "Panel1"};
    ui::TLabel Label1{&Panel1, "Label1", "File Loaded:"};
    ui::TLabel Label5{&Panel1, "Label5"};
    ui::TLabel Label9{&Panel1, "Label9"};
    ui::TLabel Label10{&Panel1, "Label10"};
    ui::TLabel Label2{&Panel1, "Label2", "Size:"};
    ui::TLabel Label6{&Panel1, "Label6"};
    ui::TLabel Label3{&Panel1, "Label3", "Checksum:"};
    ui::TLabel Label7{&Panel1, "Label7"};
    ui::TLabel Label4{&Panel1, "Label4"};
    ui::TLabel Label8{&Panel1, "Label8"};

  private:
    // The command line's parts: the file named first, loaded as "Open..." loads it; an option
    // (in capitals), which sets what it names (true when it asks for a flash mode); the number
    // that follows an option's letter, or nothing after the message that it is none.
    void OpenCommandLineFile(const std::string& argument);
    bool ReadOption(const std::string& option);
    std::optional<std::int32_t> OptionNumber(const std::string& option);
    // The run's host: the status and detail lines, message boxes, the Flash menu and the
    // expert menu's ticks.
    void ShowStatus(const std::string& status, const std::string& detail) override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    void EnableFlashMenu(bool enabled) override;
    ExpertOptions Options() const override;

    void PlaceControls();
    void SetFlashItems(bool plc, bool mega, bool production);
    void ResetImageValues();
    // No image is held: no values, length, flags, flash items, sum or build lines.
    void ForgetImage();
    // A chosen file that gave no bytes: no image is held any more.
    void EndEmptyLoad(const ImageFileRead& read);
    // A load that ends with no usable image: the message, the image wiped, no flash item.
    void EndCorruptLoad(const std::string& message);
    // Decodes the container in ImageBuffer over its start for the checks; `rawCopy` receives
    // the container's first 262144 bytes to put back afterwards. False when the load ended.
    bool DecodeContainerForChecks(std::vector<std::uint8_t>& rawCopy);
    // The information-block checks; false when the load ended at a checksum mismatch.
    bool CheckImage(std::uint32_t sum);
    bool Ask(const std::string& question);
    std::string KeyFilePath() const;

    rt::EventLoop& loop_;
    rt::UserInteraction& dialogs_;
};

// The exit status of an unattended run that ended with `outcome`: 0 only for "Flashed OK",
// 1 sent but not verified, 2 flash error, 3 refused or stopped (also by closing the program
// during the run), 4 the run did not start.
int UnattendedExitStatus(RunOutcome outcome);

// The file name as Label5 shows it: a name longer than 32 characters as its first 3, "....",
// and its last 29.
std::string ShownFileName(const std::string& name);

}  // namespace flash
