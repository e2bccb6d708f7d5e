// Parameter sets end to end over pseudo-terminals in real time: read a drive's set, save it as a
// file, change the file, write it back and look into the drive's memory. The 207x drive is the
// simulated drive on its text protocol, the 208x drive the simulated interface device behind
// libqlt2082.so.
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
#include "korvane/windows/DialogHost.h"
#include "platform/os/PortNames.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/Registry.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/qltsim/LineServer.h"
#include "tools/sim207x/PtyServer.h"

namespace {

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
