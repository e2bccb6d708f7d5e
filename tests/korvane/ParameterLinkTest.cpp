// Parameter sets end to end over pseudo-terminals in real time: read a drive's set, save it as a
// file, change the file, write it back and look into the drive's memory. The 207x drive is the
// simulated drive on its text protocol, the 208x drive the simulated interface device behind
// libqlt2082.so. A 208x drive's rated voltage changed by a file and by the parameter editor on
// line, played on its real widgets, checked against the device's write log and a fresh read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DriveChoice.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/CommandFileCommands.h"
#include "korvane/windows/DialogHost.h"
#include "korvane/windows/FileOperations.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/os/PortNames.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/Registry.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/platform/qt/WindowDriver.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/qltsim/LineServer.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using korvane::TParaEditorDialog;
using korvane::TQLT;

// The data file's rated current of the 2 A code (config code 0) of a 2082, which the drive's
// identity read at connection looks up.
constexpr const char* kRatedCurrents = "[QLT2082]\n2=3.0\n";

class ParameterLink : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(SUITE_BINARY_DIR) /
                  ("korvane_parameter_link-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Settings().Session.Choose(1, -1);  // COM1, no model chosen
        Settings().Profile.DataFilePath.Set(Path("Korvane.dat"));
        Settings().Profile.UseSettingsFile(Path("Korvane.ini"));
        // The language gives the fixed lines of a parameter block and the messages.
        os::WriteProfileString(Settings().Profile.IniPath, "System", "SprachDll",
                               std::string(KORVANE_LANGUAGES) + "/englisch.lng");
        rt::SetApplication(&loop_);
        language_ = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop_, services_, Settings()));
    }
    void TearDown() override {
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Replaces the first `from` of the file by `to`.
    void Edit(const std::string& name, const std::string& from, const std::string& to) const {
        std::string content = Read(name);
        const auto at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << content;
        Write(name, content.replace(at, from.size(), to));
    }

    // A 2082 drive: the next drive object reaches the simulated interface device behind `pty` as
    // Com1.
    void Use208xOn(PtyPair& pty) {
        ChooseDrive(Settings().Session, Settings().Session.ComPortNumber, 2082);
        setenv("SUITE_REGISTRY_DIR", folder_.c_str(), 1);
        unsetenv("QLT2082_DEVICE_OBJECT");
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        registry.OpenKey(os::kPortTableKey, true);
        registry.WriteString("Com1", pty.DevicePath());
    }

    std::filesystem::path folder_;
    rt::ManualLoop loop_{rt::ManualLoop::Clock::Real};
    rt::ScriptedInteraction services_;
    // The application object owns the settings record the drive object is given.
    std::unique_ptr<korvane::CsApplication> app =
        std::make_unique<korvane::CsApplication>(loop_, services_);
    korvane::TSystemSettings& Settings() { return app->Settings(); }
    korvane::TSprache* language_ = nullptr;
};

TEST_F(ParameterLink, Drive207xSetSavedChangedAndWrittenBack) {
    Settings().Session.SelectFamilyOf(2075);
    Write("drive.cfg",
          "[Parameter]\n"
          "F3=Beschleunigung;0x1a0;ms;-100;1000;1.000000;0x00210000;g\n"
          "F5=Verborgen;0x1a4;;0;1000;1.000000;0x00000000;g\n"
          "[Variable]\n"
          "0E30=Drehzahl;0x0e30;1/min;0;5000;0.500000;0x00010000;f\n"
          "0E32=Versatz;0x0e32;;-100;100;1.000000;0x00010000;g\n");
    Settings().Profile.CnfPath.Set(Path("drive.cfg"));
    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server(pty.Master(), drive);
    korvane::DialogHost host([this] { return app->Language(); });
    TQLT qlt(Settings(), app->Language(),
             std::make_unique<korvane::TComThread207x>(
                 [path = pty.DevicePath()](int) { return os::OpenTermiosDevice(path); }),
             loop_, &host);
    ASSERT_TRUE(korvane::SaveDriveParameters(qlt, nullptr, Path("set.par")));
    const std::string saved = Read("set.par");
    EXPECT_NE(saved.find("F3      ;Beschleunigung\r\n12\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("l[0E32  ;Versatz\r\nm42n\r\n"), std::string::npos) << saved;

    Edit("set.par", "F3      ;Beschleunigung\r\n12\r\n", "F3      ;Beschleunigung\r\n8n\r\n");
    Edit("set.par", "m3120\r\n", "m1500\r\n");
    {
        korvane::TCfgInfo set(Settings());
        ASSERT_EQ(set.LoadCnf(Settings().Profile.CnfPath.Value(), true), 0);
        ASSERT_TRUE(set.ReadParFile(Path("set.par"))) << Read("set.par");
        ASSERT_EQ(korvane::WriteParameterSet(qlt, nullptr, true, set), 0);
    }
    ASSERT_TRUE(korvane::WriteParFileToDrive(qlt, nullptr, Path("set.par")));
    qlt.Close();
    ASSERT_EQ(services_.Shown().size(), 2u);
    EXPECT_EQ(services_.Shown()[0].caption, "Information - message no. 925");
    EXPECT_EQ(services_.Shown()[1].caption, "Information - message no. 938");
    server.WithDrive([](sim207x::Drive207x& d) {
        EXPECT_EQ(d.Parameter("F3"), -8);
        EXPECT_EQ(d.Word(0x0E30), 1500);
        EXPECT_EQ(d.Word(0x0E32), -42);
        EXPECT_EQ(d.Parameter("F5"), 250);  // not in the set
    });
}

TEST_F(ParameterLink, Drive208xSetSavedChangedAndWrittenBack) {
    PtyPair pty;
    Use208xOn(pty);
    qltsim::InterfaceDevice device;
    device.SetRegister(0xFE40, 0x1000);       // released for writing
    device.SetRegister(0xB60E, 500);          // fmaxabs 50.0
    device.SetRegister(0xB616, 0x0400);       // data set 3 active
    device.SetRegister(0xB650 + 0x150, 450);  // fmax of data set 1: 45.0
    device.SetRegister(0xB650, 300);          // fmax of data set 4: 30.0
    qltsim::LineServer server(pty.Master(), device);
    Write("Korvane.dat",
          "[Grenzwerte]\n"
          "fmaxabs=Max. Frequenz;Hz;10;0;200\n"
          "akt_ds=Aktiver Datensatz;;10;1;4\n"
          "ds_ex=Externe Umschaltung;;10;0;1\n"
          "[Datensatz]\n"
          "fmax=Max;Hz;9;0;fmaxabs\n");
    Write("anlage.cfg", "[Auswahl]\nfmaxabs=1\nakt_ds=1\nds_ex=1\nfmax=1\n");
    Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    {
        korvane::DialogHost host([this] { return app->Language(); });
        TQLT qlt(Settings(), app->Language(), TQLT::MakeComThread(Settings()), loop_, &host);
        ASSERT_EQ(Settings().Session.LinkBaudRate, 9600);
        ASSERT_TRUE(korvane::SaveDriveParameters(qlt, nullptr, Path("set.par")));
        const std::string saved = Read("set.par");
        EXPECT_NE(saved.find("[Grenzwerte]\r\nfmaxabs=50.000\r\nakt_ds=3\r\nds_ex=0\r\n"),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find("[Datensatz1]\r\nfmax=45.000\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("[Datensatz4]\r\nfmax=30.000\r\n"), std::string::npos) << saved;

        Edit("set.par", "[Datensatz4]\r\nfmax=30.000", "[Datensatz4]\r\nfmax=42.500");
        ASSERT_TRUE(korvane::WriteParFileToDrive(qlt, nullptr, Path("set.par")));
        qlt.Close();
    }
    server.WithDevice([](qltsim::InterfaceDevice& d) {
        EXPECT_EQ(d.Register(0xB650), 425);
        EXPECT_EQ(d.Register(0xB650 + 0x150), 450);
        EXPECT_EQ(d.Register(0xB616), 0x0400);  // data set 3 active again
    });
    unsetenv("SUITE_REGISTRY_DIR");
}

// A parameter-set file that would give the drive a rated voltage its variant does not take (400 V
// to a drive of 230 V and 440 V) is refused before the drive gets a single write, naming the
// parameter: the drive's config word tells it before the first write.
TEST_F(ParameterLink, Drive208xRatedVoltageItsVariantDoesNotTakeGetsNoWrite) {
    PtyPair pty;
    Use208xOn(pty);
    qltsim::InterfaceDevice device;
    device.SetRegister(0xFE40, 0x1000);       // released for writing
    device.SetRegister(0xFE00, 0x0040);       // the variant without 400 V
    device.SetRegister(0xB616, 0x0400);       // data set 3 active
    device.SetRegister(0xB650 + 0x150, 450);  // fmax of data set 1: 45.0
    std::vector<std::string> written;
    device.SetWriteLog([&written](const std::string& line) { written.push_back(line); });
    qltsim::LineServer server(pty.Master(), device);
    Write("Korvane.dat",
          "[Grenzwerte]\n"
          "fmaxabs=Max. Frequenz;Hz;10;0;200\n"
          "akt_ds=Aktiver Datensatz;;10;1;4\n"
          "ds_ex=Externe Umschaltung;;10;0;1\n"
          "passwort=Passwort;;10;0;65535\n"
          "nennspg=Nennspannung;;10;0;2\n"
          "[Datensatz]\n"
          "fmax=Max;Hz;1;0;fmaxabs\n" +
              std::string(kRatedCurrents));
    Write("anlage.cfg", "[Auswahl]\nfmaxabs=1\nakt_ds=1\nds_ex=1\npasswort=1\nnennspg=1\nfmax=1\n");
    Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    Write("set.par",
          "[Kopf]\nUmrichter=2082\nUnenn=400\n"
          "[Grenzwerte]\nfmaxabs=60.000\nakt_ds=3\nds_ex=0\npasswort=7\nnennspg=1\n"
          "[Datensatz1]\nfmax=50.000\n");
    {
        korvane::DialogHost host([this] { return app->Language(); });
        TQLT qlt(Settings(), app->Language(), TQLT::MakeComThread(Settings()), loop_, &host);
        ASSERT_EQ(qlt.ReadDriveIdentity(), 0);
        ASSERT_EQ(Settings().Session.RatedVoltage, 230);
        EXPECT_FALSE(korvane::WriteParFileToDrive(qlt, nullptr, Path("set.par")));
        qlt.Close();
    }
    ASSERT_EQ(services_.Shown().size(), 2u);
    EXPECT_EQ(services_.Shown()[0].caption, "Error - message no. 917");
    EXPECT_EQ(services_.Shown()[0].text,
              std::string(language_->CommErrorText(korvane::status::kVariantRefused)) + "\n" +
                  language_->Format(13243, {"nennspg"}));
    EXPECT_EQ(services_.Shown()[1].caption, "Error - message no. 939");
    server.WithDevice([&written](qltsim::InterfaceDevice& d) {
        EXPECT_EQ(written, std::vector<std::string>{});
        EXPECT_EQ(d.Register(0xB60E), 0);
        EXPECT_EQ(d.Register(0xB616), 0x0400);
    });
    EXPECT_EQ(Settings().Session.RatedVoltage, 230);
    unsetenv("SUITE_REGISTRY_DIR");
}

// A drive of 230 V and 440 V, at 230 V (config word bit 6, "nennspg" 0), behind the simulated
// interface device, with a set of the rated voltage (a list) and the voltage of data set 4; and
// the lines its write log has for a word written.
class RatedVoltageLink : public ParameterLink {
  protected:
    void SetUp() override {
        ParameterLink::SetUp();
        Use208xOn(pty);
        device.SetRegister(0xFE40, 0x1000);  // released for writing
        device.SetRegister(0xFE00, 0x0040);  // the variant of 230 V and 440 V, 2 A
        device.SetRegister(0xB63C, 0);       // at 230 V
        device.SetRegister(0xB616, 0x0000);  // data set 4 active, switch off
        device.SetRegister(0xB672, 3984);    // the voltage of data set 4: 230.016 V
        device.SetWriteLog([this](const std::string& line) { written.push_back(line); });
        server = std::make_unique<qltsim::LineServer>(pty.Master(), device);
        Write("Korvane.dat", std::string(kRatedCurrents) +
                                 "[Grenzwerte]\n"
                                 "akt_ds=Aktiver Datensatz;;10;1;4\n"
                                 "ds_ex=Externe Umschaltung;;10;0;1\n"
                                 "nennspg=Nennspannung;tab;10;0;2\n"
                                 "[Datensatz]\n"
                                 "unom=Spannung;V;8;0;1000\n"
                                 "[tab]\n"
                                 "nennspg=3;230 V;400 V;440 V\n");
        Write("anlage.cfg", "[Auswahl]\nakt_ds=1\nds_ex=1\nnennspg=1\nunom=1\n");
        Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    }
    void TearDown() override {
        server.reset();
        unsetenv("SUITE_REGISTRY_DIR");
        ParameterLink::TearDown();
    }
    // The drive object of the program, its identity read.
    std::unique_ptr<TQLT> Connect() {
        auto qlt = std::make_unique<TQLT>(Settings(), app->Language(),
                                          TQLT::MakeComThread(Settings()), loop_, &host);
        EXPECT_EQ(qlt->ReadDriveIdentity(), 0);
        EXPECT_EQ(Settings().Session.RatedVoltage, 230);
        return qlt;
    }
    // The words written since the last call, as the write log has them.
    std::vector<std::string> Written() {
        std::vector<std::string> lines;
        server->WithDevice([&](qltsim::InterfaceDevice&) { lines.swap(written); });
        return lines;
    }
    static std::string Holding(int address, int value) {
        return "unit 1 holding " + std::to_string(address) + " " + std::to_string(value);
    }
    // A write of the set that rates the drive 440 V and gives data set 4 396 V: the switch off,
    // the rated voltage first, then the data set and its voltage (word 3600: 396 V at 440 V, at
    // both its addresses), then the switch and the data set put back.
    static std::vector<std::string> RatedAnewWrites() {
        return {Holding(0xB616, 0),    Holding(0xB63C, 2),    Holding(0xB616, 0),
                Holding(0xB672, 3600), Holding(0xB68A, 3600), Holding(0xB616, 0),
                Holding(0xB616, 0)};
    }

    PtyPair pty;
    qltsim::InterfaceDevice device;
    std::vector<std::string> written;  // while the server runs: only through WithDevice
    std::unique_ptr<qltsim::LineServer> server;
    korvane::DialogHost host{[this] { return app->Language(); }};
};

// The file path, through the run command of the menu (10012): the file that gives "nennspg" 440 V
// under a header of 230 V is refused by name and the drive gets no word; a set saved from a 440 V
// drive rates it 440 V first and gives it 396 V as 396 V, which a fresh read gives back, and the
// message says so.
TEST_F(RatedVoltageLink, AFileRatesTheDriveBeforeItsValuesThroughTheRunCommand) {
    TQLT& qlt = *app->SetDrive(Connect());
    korvane::CommandFileCommands commands(*app, korvane::FileOperations::Default(*app),
                                          korvane::ProgramCommandFileServices(*app));
    Written();
    Write("contradicting.par",
          "[Kopf]\nUmrichter=2082\nUnenn=230\n[Grenzwerte]\nnennspg=2\n[Datensatz4]\nunom=207\n");
    services_.AnswerFileDialog(Path("contradicting.par"));
    app->Command(korvane::CommandFileCommands::kCmRunVariables);
    ASSERT_EQ(services_.MessageTexts(),
              (std::vector<std::string>{language_->Text(13225) + "\n" +
                                        language_->Format(13300, {"nennspg", 2, 440, 230})}));
    EXPECT_EQ(Written(), std::vector<std::string>{});
    EXPECT_EQ(Settings().Session.RatedVoltage, 230);

    Write("saved.par",
          "[Kopf]\nUmrichter=2082\nUnenn=440\n[Grenzwerte]\nakt_ds=4\nds_ex=0\nnennspg=2\n"
          "[Datensatz4]\nunom=396.000\n");
    services_.Clear();
    services_.AnswerFileDialog(Path("saved.par"));
    app->Command(korvane::CommandFileCommands::kCmRunVariables);
    ASSERT_EQ(services_.MessageTexts(),
              (std::vector<std::string>{language_->Text(13224) + "\n" +
                                        language_->Format(13301, {"nennspg", 440, 230})}));
    EXPECT_EQ(Written(), RatedAnewWrites());
    EXPECT_EQ(Settings().Session.RatedVoltage, 440);

    korvane::TCfgInfo back(Settings());
    ASSERT_EQ(back.LoadCnf(Path("anlage.cfg"), true), 0);
    ASSERT_EQ(korvane::ReadParameterSet(qlt, nullptr, back), 0);
    std::vector<std::string> values;
    for (const korvane::CfgEntry& entry : back.entries)
        values.push_back(entry.key + "=" + korvane::TypedValueText(entry.value, entry.type));
    EXPECT_EQ(values,
              (std::vector<std::string>{"akt_ds=4", "ds_ex=0", "nennspg=2", "unom=396.000"}));
    app->SetDrive(nullptr);
}

// The parameter editor on line, as the user plays it on the real widgets: the voltage of data set
// 4 typed as 396 at 230 V shows what a 230 V drive holds, by keys the rated voltage then goes from
// 230 V to 440 V in its list and the voltage's line shows what the drive holds at the new rating,
// the wheel moves it back and forth, the voltage is typed as 396 again and taken as the drive will
// hold it; nothing is written before the transfer button is clicked. Then the rated voltage goes
// first and 396 V reaches the drive as 396 V (at the old 230 V it would be the word 6859, 754.5 V
// to the drive); a fresh editor on the drive shows what was chosen, and the identity line the
// drive's new voltage.
TEST_F(RatedVoltageLink, TheOnLineEditorRatesTheDriveBeforeItsValuesByKeysWheelAndMouse) {
    qtp::EnsureApplication();
    std::unique_ptr<TQLT> qlt = Connect();
    qtp::QtBinding binding;
    qttest::WindowDriver driver{binding};
    const auto pump = [this] {
        qtp::ProcessPendingEvents();
        loop_.ProcessMessages();
        qtp::ProcessPendingEvents();
    };
    korvane::MdiWindowState state;
    const auto open = [&] {
        state.DriveEditorOpen = 1;
        auto editor = std::make_unique<TParaEditorDialog>(nullptr, *language_, Settings(), &state,
                                                          "", qlt.get(), korvane::FileOperations{});
        editor->Create();
        binding.Attach(*editor);
        editor->Show();
        pump();
        return editor;
    };
    std::unique_ptr<TParaEditorDialog> editor = open();
    ASSERT_EQ(editor->Lines(), (std::vector<std::string>{
                                   "akt_ds\t(G)\tAktiver Datensatz\t4\t",
                                   "ds_ex\t(G)\tExterne Umschaltung\t0",
                                   "nennspg\t(G)\tNennspannung\t230 V",
                                   "unom\t(4)\tSpannung\t230.016\tV",
                               }));
    Written();
    ui::TControl& list = *editor->Item(TParaEditorDialog::kList);
    ui::TControl& choice = *editor->Item(TParaEditorDialog::kSelection);
    ui::TControl& value = *editor->Item(TParaEditorDialog::kValue);

    // From the list `down` lines to the voltage, Enter to its value: 396 typed and taken.
    const auto type396 = [&](int down) {
        ASSERT_TRUE(driver.HasFocus(list));
        for (int line = 0; line < down; ++line)
            driver.Key(list, Qt::Key_Down);
        driver.Key(list, Qt::Key_Return);
        pump();
        ASSERT_TRUE(driver.HasFocus(value));
        driver.Retype(value, "396");
        driver.Key(value, Qt::Key_Return);
        pump();
    };

    // Keys: at 230 V, 396 is the word 6859 there, 396.005 V.
    driver.Click(list);
    type396(3);
    EXPECT_EQ(editor->Lines()[3], "unom\t(4)\tSpannung\t396.005\tV");
    // Up to the rated voltage, Enter to its choices, down twice: at 440 V the voltage typed before
    // shows what the drive will hold once the set is written, 396.000 (the word 3600).
    ASSERT_TRUE(driver.HasFocus(list));
    driver.Key(list, Qt::Key_Up);
    driver.Key(list, Qt::Key_Return);
    pump();
    ASSERT_TRUE(driver.HasFocus(choice));
    driver.Key(choice, Qt::Key_Down);
    driver.Key(choice, Qt::Key_Down);
    pump();
    EXPECT_EQ(editor->Lines()[2], "nennspg\t(G)\tNennspannung\t440 V");
    EXPECT_EQ(editor->Lines()[3], "unom\t(4)\tSpannung\t396.000\tV");
    // The wheel: up to 400 V and down to 440 V again.
    driver.Wheel(choice, -1);
    pump();
    EXPECT_EQ(editor->Lines()[2], "nennspg\t(G)\tNennspannung\t400 V");
    EXPECT_EQ(editor->Lines()[3], "unom\t(4)\tSpannung\t396.000\tV");
    driver.Wheel(choice, 1);
    pump();
    EXPECT_EQ(editor->Lines()[2], "nennspg\t(G)\tNennspannung\t440 V");
    // Enter back to the list, and 396 typed for the voltage at 440 V.
    driver.Key(choice, Qt::Key_Return);
    pump();
    type396(1);
    EXPECT_EQ(editor->Lines()[3], "unom\t(4)\tSpannung\t396.000\tV");
    EXPECT_EQ(Written(), std::vector<std::string>{});
    EXPECT_TRUE(services_.MessageTexts().empty());

    // The mouse: the transfer button.
    driver.ClickMiddle(*editor->Item(TParaEditorDialog::kTransfer));
    pump();
    EXPECT_TRUE(services_.MessageTexts().empty());
    EXPECT_EQ(Written(), RatedAnewWrites());
    EXPECT_TRUE(editor->NoUnsavedChange());
    EXPECT_EQ(editor->ItemText(TParaEditorDialog::kFactor), "2 A /  3.00 A / 440 V");
    const std::vector<std::string> chosen = editor->Lines();
    editor.reset();

    // Read back fresh (a read that fails ends the test here, before its lines are looked at).
    editor = open();
    ASSERT_EQ(editor->Lines(), chosen);
    EXPECT_EQ(editor->Lines()[3], "unom\t(4)\tSpannung\t396.000\tV");
    EXPECT_EQ(Written(), std::vector<std::string>{});
    editor.reset();
    qlt->Close();
}

// A drive connected through the interface device keeps its own rated voltage: a parameter-set
// file of a 230 V drive is refused before the 400 V drive gets a single write, naming both
// voltages, and the drive's voltage is still the one it was read with.
TEST_F(ParameterLink, Drive208xOfAnotherRatedVoltageGetsNoWriteFromTheFile) {
    PtyPair pty;
    Use208xOn(pty);
    qltsim::InterfaceDevice device;
    device.SetRegister(0xFE40, 0x1000);  // released for writing
    device.SetRegister(0xFE00, 0x0000);  // no variant: a 400 V drive
    device.SetRegister(0xB672, 1234);    // unom of data set 4
    qltsim::LineServer server(pty.Master(), device);
    Write("Korvane.dat", std::string(kRatedCurrents) +
                             "[Grenzwerte]\n"
                             "akt_ds=Aktiver Datensatz;;10;1;4\n"
                             "ds_ex=Externe Umschaltung;;10;0;1\n"
                             "[Datensatz]\n"
                             "unom=Spannung;V;8;0;5000\n");
    Write("anlage.cfg", "[Auswahl]\nakt_ds=1\nds_ex=1\nunom=1\n");
    Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    Write("set.par", "[Kopf]\nUmrichter=2082\nUnenn=230\n[Datensatz4]\nunom=360.000\n");
    korvane::DialogHost host([this] { return app->Language(); });
    TQLT qlt(Settings(), app->Language(), TQLT::MakeComThread(Settings()), loop_, &host);
    ASSERT_EQ(qlt.ReadDriveIdentity(), 0);
    ASSERT_EQ(Settings().Session.RatedVoltage, 400);
    std::size_t before = 0;
    server.WithDevice([&](qltsim::InterfaceDevice& d) { before = d.Requests().size(); });
    EXPECT_FALSE(korvane::WriteParFileToDrive(qlt, nullptr, Path("set.par")));
    qlt.Close();
    ASSERT_EQ(services_.Shown().size(), 1u);
    EXPECT_EQ(services_.Shown()[0].caption, "Error - message no. 939");
    EXPECT_EQ(services_.Shown()[0].text,
              language_->Text(13225) + "\n" + language_->Format(13288, {230, 400}));
    EXPECT_EQ(Settings().Session.RatedVoltage, 400);
    server.WithDevice([&](qltsim::InterfaceDevice& d) {
        for (std::size_t i = before; i < d.Requests().size(); ++i)
            EXPECT_FALSE(d.Requests()[i].write) << i;
        EXPECT_EQ(d.Register(0xB672), 1234);
    });
    unsetenv("SUITE_REGISTRY_DIR");
}

// A parameter-set file whose values the words of a 230 V drive cannot all hold (a voltage beyond
// them, a negative one, a password beyond a word, a pulse frequency beyond its steps), or that
// gives a whole-number parameter no whole number, is refused before the drive gets a single
// write: the interface device sees reads only, and the message names the parameter.
TEST_F(ParameterLink, Drive208xFileWithAValueNoWordHoldsWritesNothing) {
    PtyPair pty;
    Use208xOn(pty);
    qltsim::InterfaceDevice device;
    device.SetRegister(0xFE40, 0x1000);  // released for writing
    device.SetRegister(0xFE00, 0x0040);  // the variant of 230 V and 440 V: 230 V
    device.SetRegister(0xB616, 0x8400);  // data set 3 active, switched externally
    qltsim::LineServer server(pty.Master(), device);
    Write("Korvane.dat",
          "[Grenzwerte]\n"
          "akt_ds=Aktiver Datensatz;;10;1;4\n"
          "ds_ex=Externe Umschaltung;;10;0;1\n"
          "passwort=Passwort;;10;0;65535\n"
          "[Datensatz]\n"
          "fmax=Max;Hz;1;0;200\n"
          "unom=Spannung;V;1;0;5000\n"
          "pfreq=Taktfrequenz;;1;0;2\n" +
              std::string(kRatedCurrents));
    Write("anlage.cfg", "[Auswahl]\nakt_ds=1\nds_ex=1\npasswort=1\nfmax=1\nunom=1\npfreq=1\n");
    Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    const struct {
        const char* value;  // the one value the file gets wrong
        std::vector<std::string> captions;
        std::string named;
    } cases[] = {
        {"unom=4000", {"Error - message no. 917", "Error - message no. 939"}, "unom"},
        {"unom=-5", {"Error - message no. 917", "Error - message no. 939"}, "unom"},
        {"pfreq=3", {"Error - message no. 917", "Error - message no. 939"}, "pfreq"},
        {"passwort=70000", {"Error - message no. 917", "Error - message no. 939"}, "passwort"},
        {"passwort=inf", {"Error - message no. 939"}, "passwort"},
        {"passwort=12.7", {"Error - message no. 939"}, "passwort"},
    };
    korvane::DialogHost host([this] { return app->Language(); });
    TQLT qlt(Settings(), app->Language(), TQLT::MakeComThread(Settings()), loop_, &host);
    ASSERT_EQ(qlt.ReadDriveIdentity(), 0);
    ASSERT_EQ(Settings().Session.RatedVoltage, 230);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Good values first, so that the write would have begun before the wrong one.
        const std::string key = std::string(c.value).substr(0, std::string(c.value).find('='));
        std::string file = "[Kopf]\nUmrichter=2082\nUnenn=230\n[Grenzwerte]\nds_ex=1\nakt_ds=3\n";
        file += key == "passwort" ? std::string(c.value) + "\n" : "passwort=7\n";
        file += "[Datensatz1]\nfmax=45.000\n";
        file += key == "unom" ? std::string(c.value) + "\n" : "unom=230.000\n";
        file += key == "pfreq" ? std::string(c.value) + "\n" : "pfreq=1\n";
        Write("set.par", file);
        std::size_t before = 0;
        server.WithDevice([&](qltsim::InterfaceDevice& d) { before = d.Requests().size(); });
        services_.Clear();
        EXPECT_FALSE(korvane::WriteParFileToDrive(qlt, nullptr, Path("set.par")));
        std::vector<std::string> captions;
        for (const auto& shown : services_.Shown())
            captions.push_back(shown.caption);
        EXPECT_EQ(captions, c.captions);
        ASSERT_FALSE(services_.Shown().empty());
        EXPECT_NE(services_.Shown()[0].text.find("parameter " + c.named), std::string::npos)
            << services_.Shown()[0].text;
        server.WithDevice([&](qltsim::InterfaceDevice& d) {
            int writes = 0;
            for (std::size_t i = before; i < d.Requests().size(); ++i)
                writes += d.Requests()[i].write ? 1 : 0;
            EXPECT_EQ(writes, 0);
            EXPECT_EQ(d.Register(0xB616), 0x8400);
        });
    }
    qlt.Close();
    unsetenv("SUITE_REGISTRY_DIR");
}

}  // namespace
