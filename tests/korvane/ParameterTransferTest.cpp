// Parameter-set transfers against the drive models in the same process, on the virtual clock:
// the 207x text protocol with its two write passes and EEPROM stores, the 208x logical
// variables with type probing, the release loop and the data-set switching.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "DriveChoice.h"
#include "DriveFixture.h"
#include "ModelComThread.h"
#include "ParFileWords.h"
#include "RegisterDevice.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TComThread208x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/VariablePartLines.h"

namespace {

using korvane::CfgEntry;
using korvane::TCfgInfo;
using korvane::TypedNumber;
namespace cfg = korvane::cfg;
using namespace korvane::status;

class TransferTest : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        language_ = &LoadLanguage();
        settings.Session.Choose(1, -1);  // COM1, no model chosen
        services.Clear();
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& shown : services.Shown())
            captions.push_back(shown.caption);
        return captions;
    }

    korvane::TSprache* language_ = nullptr;
};

class Transfer207x : public TransferTest {
  protected:
    void SetUp() override {
        TransferTest::SetUp();
        settings.Session.SelectFamilyOf(2075);
        auto thread = std::make_unique<ModelComThread>(drive_, loop);
        thread_ = thread.get();
        qlt_ = std::make_unique<korvane::TQLT>(settings, language_, std::move(thread), loop, &host);
        drive_.SetWord(0x01A0, 77);
        const auto entry = [](const char* key, std::uint16_t address, std::uint32_t flags,
                              float factor) {
            CfgEntry e;
            e.key = key;
            e.address = address;
            e.flags = flags;
            e.factor = factor;
            return e;
        };
        set_.entries = {
            entry("F3", 0x01A0, cfg::kShown | cfg::kByName, 0.5f),
            entry("0E30", 0x0E30, cfg::kShown, 1.0f),
            entry("01D0", 0x01D0, cfg::kShown | cfg::kInverse, 1000.0f),
            entry("01D4", 0x01D4, cfg::kShown | cfg::kInverse, 1000.0f),  // reads 0
            entry("0E32", 0x0E32, 0, 1.0f),                               // not used
        };
    }
    void TearDown() override {
        qlt_.reset();
        TransferTest::TearDown();
    }
    // The lines the drive took since `from`.
    std::vector<std::string> LinesSince(std::size_t from) const {
        const auto& lines = drive_.Lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
    }
    std::size_t PreparationLines() {
        const std::size_t before = drive_.Lines().size();
        EXPECT_EQ(qlt_->PrepareTransfer(nullptr), kOk);
        return drive_.Lines().size() - before;
    }
    static std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // A description on file: F3 and F5 by name, two words, all used, lower limits of 1.
    void Describe() {
        Write("drive.cfg",
              "[Parameter]\r\n"
              "F3=Acceleration;0x1a0;ms;1;1000;1.000000;0x00210000;g\r\n"
              "F5=Deceleration;0x1a4;ms;1;1000;1.000000;0x00210000;g\r\n"
              "[Variable]\r\n"
              "0E30=Speed;0x0e30;1/min;1;5000;1.000000;0x00010000;g\r\n"
              "0E32=Offset;0x0e32;;-100;100;1.000000;0x00010000;g\r\n");
        settings.Profile.CnfPath.Set(Path("drive.cfg"));
    }

    sim207x::Drive207x drive_;
    ModelComThread* thread_ = nullptr;
    std::unique_ptr<korvane::TQLT> qlt_;
    TCfgInfo set_{settings};
};

TEST_F(Transfer207x, ReadTakesUsedEntriesByNameOrAddress) {
    const std::size_t start = drive_.Lines().size();
    ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, set_), kOk);
    EXPECT_EQ(set_.entries[0].raw, 12);  // F3 by name, not the word at its address
    EXPECT_FLOAT_EQ(set_.entries[0].value.AsFloat(), 6.0f);
    EXPECT_EQ(set_.entries[1].raw, 3120);
    EXPECT_FLOAT_EQ(set_.entries[2].value.AsFloat(), 2.0f);  // 1000 / 500
    EXPECT_EQ(set_.entries[3].value.AsFloat(), 0.0f);        // inverse scaling of raw 0
    const auto lines = LinesSince(start);
    EXPECT_EQ(CountOf(lines, "F3"), 1u);
    EXPECT_EQ(CountOf(lines, "l[e32"), 0u);  // the unused entry is not read
    EXPECT_TRUE(services.Shown().empty());

    drive_.SetFault(sim207x::Fault::Silent);
    EXPECT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, set_), kLinkTestFailed);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Error - message no. 901", "Error - message no. 904"}));
}

TEST_F(Transfer207x, WriteWithoutChangesSendsOnlyThePreparation) {
    const std::size_t preparation = PreparationLines();
    const std::size_t start = drive_.Lines().size();
    EXPECT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set_), kOk);
    EXPECT_EQ(drive_.Lines().size() - start, preparation);
    EXPECT_EQ(CountOf(LinesSince(start), "U1"), 0u);
}

TEST_F(Transfer207x, WriteAllWritesEveryUsedEntryTwiceThenStores) {
    ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, set_), kOk);
    set_.entries[0].raw = static_cast<std::uint16_t>(-5);
    set_.entries[1].raw = 42;
    const std::size_t start = drive_.Lines().size();
    ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, true, set_), kOk);
    EXPECT_EQ(drive_.Parameter("F3"), -5);
    EXPECT_EQ(drive_.Word(0x01A0), -5);  // the second pass by address
    EXPECT_EQ(drive_.Word(0x0E30), 42);
    const auto lines = LinesSince(start);
    EXPECT_EQ(CountOf(lines, "F3"), 1u);
    EXPECT_EQ(CountOf(lines, "l[1a0"), 1u);
    EXPECT_EQ(CountOf(lines, "l[e30"), 2u);
    EXPECT_EQ(CountOf(lines, "m[2a"), 1u);  // the second write finds the value in place
    EXPECT_EQ(CountOf(lines, "l[e32"), 0u);
    const auto bel = std::find(lines.begin(), lines.end(), "\a");
    ASSERT_NE(bel, lines.end());
    EXPECT_EQ(std::find(bel, lines.end(), "U1") + 1, lines.end());  // BEL, then U1 last
    EXPECT_EQ(drive_.Word(0x0EAA), 0);                              // no entry asks for the trigger
}

TEST_F(Transfer207x, ChangedEntriesOnlyWithTheirStoreAndTheTrigger) {
    set_.entries[1].raw = 7;
    set_.entries[1].flags |= cfg::kChanged | cfg::kTrigger;
    const std::size_t start = drive_.Lines().size();
    const rt::Millis before = loop.Now();
    ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set_), kOk);
    const auto lines = LinesSince(start);
    EXPECT_EQ(drive_.Word(0x0E30), 7);
    EXPECT_EQ(CountOf(lines, "\a"), 0u);  // no parameter changed
    EXPECT_EQ(CountOf(lines, "U1"), 1u);
    EXPECT_EQ(drive_.Word(0x0EAA), 255);
    EXPECT_GE(loop.Now() - before, 10000);  // the trigger's wait
    EXPECT_EQ(set_.entries[1].flags & cfg::kChanged, 0u);
}

TEST_F(Transfer207x, ARefusedParameterStopsTheWriteIsNamedAndStaysChanged) {
    set_.entries[0].key = "Q9";  // a name the drive does not know
    set_.entries[0].flags |= cfg::kChanged;
    int status = korvane::WriteParameterSet(*qlt_, nullptr, false, set_);
    EXPECT_LT(status, 0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 921"}));
    EXPECT_EQ(services.Shown()[0].text, std::string(language_->CommErrorText(status)) +
                                            "\nThe transfer stopped at parameter Q9.");
    EXPECT_TRUE(set_.entries[0].flags & cfg::kChanged);
    EXPECT_EQ(CountOf(drive_.Lines(), "\a"), 0u);

    // A value went out before it: it is in the working memory, not stored, and the message
    // says so.
    services.Clear();
    CfgEntry first = set_.entries[0];
    first.key = "F5";
    first.raw = 77;
    set_.entries.insert(set_.entries.begin(), first);
    status = korvane::WriteParameterSet(*qlt_, nullptr, false, set_);
    EXPECT_EQ(drive_.Parameter("F5"), 77);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 921"}));
    EXPECT_EQ(services.Shown()[0].text, std::string(language_->CommErrorText(status)) +
                                            "\nThe transfer stopped at parameter Q9. " +
                                            language_->Text(13238));
    EXPECT_EQ(CountOf(drive_.Lines(), "\a"), 0u);
    EXPECT_EQ(CountOf(drive_.Lines(), "U1"), 0u);
}

TEST_F(Transfer207x, AFileWrittenToTheDriveLeavesWhatItDoesNotNameAsTheDriveHoldsIt) {
    Describe();
    Write("set.par",
          "P=\r\nF3      ;Acceleration\r\n8n\r\n;\r\nl[0E30  ;Speed\r\nm1500\r\n;\r\n"
          "U1\r\n=P\r\n");
    const std::size_t start = drive_.Lines().size();
    ASSERT_TRUE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
    EXPECT_EQ(drive_.Parameter("F3"), -8);
    EXPECT_EQ(drive_.Word(0x0E30), 1500);
    EXPECT_EQ(drive_.Parameter("F5"), 250);  // not 0, though 0 lies below its lower limit
    EXPECT_EQ(drive_.Word(0x0E32), -42);
    const auto lines = LinesSince(start);
    EXPECT_EQ(CountOf(lines, "F5"), 0u);
    EXPECT_EQ(CountOf(lines, "l[e32"), 0u);
    EXPECT_EQ(CountOf(lines, "\a"), 1u);  // what was written is stored
    EXPECT_EQ(CountOf(lines, "U1"), 1u);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
    EXPECT_EQ(services.Shown()[0].text,
              "The parameter set has been written to the drive.\n2 parameters that the file does "
              "not name were left as the drive holds them.");
}

TEST_F(Transfer207x, SavingOverAnExistingFileWritesTheValuesRead) {
    Describe();
    Write("set.par",
          "; old set\r\nP=\r\nF3      ;Acceleration\r\n5\r\n;\r\nF5      ;Deceleration\r\n7\r\n"
          ";\r\nl[0E30  ;Speed\r\nm100\r\n;\r\nl[0E32  ;Offset\r\nm1\r\n;\r\nU1\r\n=P\r\n");
    ASSERT_TRUE(korvane::SaveDriveParameters(*qlt_, nullptr, Path("set.par")));
    EXPECT_EQ(Read("set.par"),
              "; old set\r\nP=\r\nF3      ;Acceleration\r\n12\r\n;\r\nF5      ;Deceleration\r\n"
              "250\r\n;\r\nl[0E30  ;Speed\r\nm3120\r\n;\r\nl[0E32  ;Offset\r\nm42n\r\n;\r\nU1\r\n"
              "=P\r\n");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 925"}));
}

// A description that does not load reads no parameter-set file: message 939 names the
// description and why, as the other faults of the file are named, and the drive gets nothing.
TEST_F(Transfer207x, ADescriptionThatDoesNotLoadIsNamedWithWhy) {
    Write("set.par", "P=\r\nF3      ;Acceleration\r\n8n\r\n;\r\nU1\r\n=P\r\n");
    Write("empty.cfg", "[Parameter]\r\n[Variable]\r\n");
    std::filesystem::create_directory(Path("folder.cfg"));
    const struct {
        std::string description;
        std::string why;
    } cases[] = {
        {"", language_->Text(13302)},
        {Path("missing.cfg"),
         language_->Format(13303,
                           {Path("missing.cfg"),
                            std::make_error_code(std::errc::no_such_file_or_directory).message()})},
        {Path("missing.cnf"),
         language_->Format(13303,
                           {Path("missing.cnf"),
                            std::make_error_code(std::errc::no_such_file_or_directory).message()})},
        {Path("folder.cfg"),
         language_->Format(13303, {Path("folder.cfg"),
                                   std::make_error_code(std::errc::is_a_directory).message()})},
        {Path("empty.cfg"), language_->Format(13304, {Path("empty.cfg")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        settings.Profile.CnfPath.Set(c.description);
        services.Clear();
        const std::size_t before = drive_.Lines().size();
        EXPECT_FALSE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
        EXPECT_EQ(drive_.Lines().size(), before);
        ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
        EXPECT_EQ(services.Shown()[0].text, language_->Text(13225) + "\n" + c.why);
    }
}

// A drive set saved to a parameter-set file and written back from it, over values on, inside and
// outside the limits of each entry (a 0 below the lower limit among them, as a drive holds a
// value never set): the drive holds again what it held. An entry that is not read (F6 is not
// used) has no value: the file gives it its lower limit in raw units.
TEST_F(Transfer207x, ASavedSetWrittenBackGivesTheDriveWhatItHeld) {
    Write("drive.cfg",
          "[Parameter]\r\n"
          "F3=Acceleration;0x1a0;s;10;50;0.100000;0x00210000;f\r\n"
          "F5=Deceleration;0x1a4;s;-100;-10;1.000000;0x00210000;g\r\n"
          "F6=Unused;0x1a6;s;10;50;0.100000;0x00000000;f\r\n"
          "[Variable]\r\n"
          "0E30=Period;0x0e30;ms;200;20;1000.000000;0x00050000;f\r\n"
          "0E32=Offset;0x0e32;V;-100;100;0.500000;0x00010000;f\r\n");
    settings.Profile.CnfPath.Set(Path("drive.cfg"));
    drive_.SetParameter("F6", 33);
    const struct {
        const char* what;
        int f3, f5, period, offset;
    } cycles[] = {
        {"all 0", 0, 0, 0, 0},
        {"lower limits", 10, -100, 200, -100},
        {"upper limits", 50, -10, 20, 100},
        {"below", 9, -101, 201, -101},
        {"above", 51, -9, 19, 101},
        {"the ends of a write", 32767, -32767, 32767, -32767},
        {"inside", 37, -55, 125, 0},
    };
    for (const auto& c : cycles) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("set.par"));
        drive_.SetParameter("F3", c.f3);
        drive_.SetParameter("F5", c.f5);
        drive_.SetWord(0x0E30, c.period);
        drive_.SetWord(0x0E32, c.offset);
        services.Clear();
        ASSERT_TRUE(korvane::SaveDriveParameters(*qlt_, nullptr, Path("set.par")));
        const std::string saved = Read("set.par");
        EXPECT_NE(saved.find("F6      ;Unused\r\n10\r\n"), std::string::npos) << saved;
        // Something else on the drive, then the file.
        drive_.SetParameter("F3", 1234);
        drive_.SetParameter("F5", 1234);
        drive_.SetWord(0x0E30, 1234);
        drive_.SetWord(0x0E32, 1234);
        ASSERT_TRUE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par"))) << saved;
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 925",
                                                        "Information - message no. 938"}));
        EXPECT_EQ(drive_.Parameter("F3"), c.f3) << saved;
        EXPECT_EQ(drive_.Parameter("F5"), c.f5) << saved;
        EXPECT_EQ(drive_.Word(0x0E30), c.period) << saved;
        EXPECT_EQ(drive_.Word(0x0E32), c.offset) << saved;
        EXPECT_EQ(drive_.Parameter("F6"), 33);
    }
}

// A word of -32768 cannot be written back (a write sends -32767 to 32767): the write names it
// before it sends anything, also the values of the set that it could send.
TEST_F(Transfer207x, ASavedWordThatCannotBeWrittenBackIsNamed) {
    Describe();
    drive_.SetWord(0x0E32, -32768);
    ASSERT_TRUE(korvane::SaveDriveParameters(*qlt_, nullptr, Path("set.par")));
    EXPECT_NE(Read("set.par").find("l[0E32  ;Offset\r\nm32768n\r\n"), std::string::npos);
    services.Clear();
    const std::size_t before = drive_.Lines().size();
    EXPECT_FALSE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
    EXPECT_EQ(drive_.Lines().size(), before);  // not even the preparation
    ASSERT_EQ(Captions(),
              (std::vector<std::string>{"Error - message no. 922", "Error - message no. 939"}));
    EXPECT_EQ(services.Shown()[0].text, std::string(language_->CommErrorText(kOutOfRange)) + "\n" +
                                            language_->Format(13243, {"0E32"}));
}

// A file written to the drive over the edges of a 16-bit word, for every kind of value line: the
// drive takes what a write sends (-32767 to 32767) as the file gives it; -32768, which a word
// holds but a write cannot send, is refused at its parameter before the write sends anything; a
// number no word holds, and a value not in the file's notation (-5 for "5n", a sign or a blank
// before hexadecimal digits, more than the number), stops the read, so nothing reaches the drive,
// and the message names the parameter and why.
TEST_F(Transfer207x, AFileValueNoDriveWordHoldsReachesNoDriveAndIsNamed) {
    Write("drive.cfg",
          "[Parameter]\r\n"
          "F3=Acceleration;0x1a0;s;10;50;0.100000;0x00210000;f\r\n"
          "K=Gain;0x1b0;;-100;100;1.000000;0x00210000;g\r\n"
          "[Variable]\r\n"
          "0E30=Offset;0x0e30;V;-100;100;0.500000;0x00010000;f\r\n");
    settings.Profile.CnfPath.Set(Path("drive.cfg"));
    using par_file_words::FileWord;
    const struct {
        const char* what;
        const char* key;
        const char* lines;
        bool decimal;
        std::function<int()> held;
        int stopMessage;  // of a write that cannot send the value
    } kinds[] = {
        {"named, decimal", "F3", "F3\r\n%s\r\n", true, [this] { return drive_.Parameter("F3"); },
         921},
        {"word, decimal", "0E30", "l[0E30\r\nm%s\r\n", true, [this] { return drive_.Word(0x0E30); },
         922},
        {"word, hexadecimal", "0E30", "l[0E30\r\nm[%s\r\n", false,
         [this] { return drive_.Word(0x0E30); }, 922},
        {"in the command line", "K", "K[%s\r\n", false, [this] { return drive_.Parameter("K"); },
         921},
    };
    for (const auto& kind : kinds) {
        for (const auto& value : kind.decimal
                                     ? std::span<const FileWord>(par_file_words::kDecimalWords)
                                     : std::span<const FileWord>(par_file_words::kHexWords)) {
            SCOPED_TRACE(std::string(kind.what) + " " + value.text);
            char lines[128];
            std::snprintf(lines, sizeof lines, kind.lines, value.text);
            Write("set.par", std::string("P=\r\n") + lines + "U1\r\n=P\r\n");
            drive_.SetParameter("F3", 1234);
            drive_.SetParameter("K", 1234);
            drive_.SetWord(0x0E30, 1234);
            services.Clear();
            const std::size_t before = drive_.Lines().size();
            const bool written = korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par"));
            if (!value.raw) {
                EXPECT_FALSE(written);
                EXPECT_EQ(kind.held(), 1234);
                EXPECT_EQ(drive_.Lines().size(), before);  // not even the preparation
                ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
                // A value line not written as a value is none: its command line is named.
                const std::string text = lines;
                const std::string command = text.substr(0, text.find('\r'));
                const std::size_t second = text.find('\n') + 1;
                const std::string valueLine = text.substr(second, text.find('\r', second) - second);
                const bool noValueLine =
                    std::string(kind.key) != "K" && !korvane::WrittenAsAValue(valueLine);
                EXPECT_EQ(services.Shown()[0].text,
                          language_->Text(13225) + "\n" +
                              (noValueLine ? korvane::LineFaultText(
                                                 *language_,
                                                 {2, command, korvane::line_fault::kNoValueLine})
                                           : language_->Format(value.named, {kind.key})));
            } else if (*value.raw == -32768) {
                EXPECT_FALSE(written);
                ASSERT_EQ(Captions(), (std::vector<std::string>{
                                          "Error - message no. " + std::to_string(kind.stopMessage),
                                          "Error - message no. 939"}));
                EXPECT_NE(services.Shown()[0].text.find("parameter " + std::string(kind.key)),
                          std::string::npos)
                    << services.Shown()[0].text;
                EXPECT_EQ(kind.held(), 1234);
                EXPECT_EQ(drive_.Lines().size(), before);
            } else {
                EXPECT_TRUE(written);
                EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
                EXPECT_EQ(kind.held(), *value.raw);
            }
        }
    }
}

class Transfer208x : public TransferTest {
  protected:
    void SetUp() override {
        TransferTest::SetUp();
        ChooseDrive(settings.Session, settings.Session.ComPortNumber, 2082);
        settings.Session.TakeRatedCurrent(40.0f);
        device_ = std::make_unique<RegisterDevice>();
        device_->registers[0xFE40] = 0x1000;  // released for writing
        device_->registers[0xB616] = 0x0800;  // data set 2 active (4 - 2), switch off
        device_->registers[0xB650] = 500;     // fmax of data set 4: 50.0
        korvane::DeviceObjectSource source{[this] { return device_.get(); }, [](CQlt2082Com*) {}};
        qlt_ = std::make_unique<korvane::TQLT>(
            settings, language_, std::make_unique<korvane::TComThread208x>(source), loop, &host);
        const auto entry = [](const char* key, std::uint32_t group, char type) {
            CfgEntry e;
            e.key = key;
            e.address = static_cast<std::uint16_t>(korvane::FindVariableId(key));
            e.flags = group | cfg::kShown;
            e.type = type;
            e.factor = 1.0f;
            return e;
        };
        set_.entries = {
            entry("nennstrom", cfg::kConstant, 'g'), entry("akt_ds", cfg::kConstant, 'g'),
            entry("ds_ex", cfg::kConstant, 'b'),     entry("fmax", cfg::kDataSet1, 'f'),
            entry("dreh", cfg::kDataSet1, 'b'),      entry("fmax", cfg::kDataSet4, 'f'),
        };
    }
    void TearDown() override {
        qlt_.reset();
        TransferTest::TearDown();
    }
    // The values written to a word, in order.
    std::vector<int> WritesTo(int address) const {
        std::vector<int> values;
        for (const auto& [at, value] : device_->writes)
            if (at == address)
                values.push_back(value);
        return values;
    }

    std::unique_ptr<RegisterDevice> device_;
    std::unique_ptr<korvane::TQLT> qlt_;
    TCfgInfo set_{settings};
};

TEST_F(Transfer208x, ReadFindsTheTypeOfAnUntypedEntry) {
    set_.entries.erase(set_.entries.begin());  // nennstrom needs the data file
    set_.entries[0].type = 0;                  // akt_ds: the drive answers it as an integer
    ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, set_), kOk);
    EXPECT_EQ(set_.entries[0].type, 'g');
    EXPECT_EQ(set_.entries[0].value, TypedNumber::Int(2));
    EXPECT_EQ(set_.entries[4].value, TypedNumber::Float(50.0f));

    device_->failing.insert(0xB650);
    EXPECT_NE(korvane::ReadParameterSet(*qlt_, nullptr, set_), kOk);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 911"}));
}

TEST_F(Transfer208x, WriteSwitchesDataSetsAndRestoresThem) {
    set_.entries[1].value = TypedNumber::Int(2);   // akt_ds as read
    set_.entries[2].value = TypedNumber::Byte(0);  // ds_ex as read
    set_.entries[3].value = TypedNumber::Float(45.5f);
    set_.entries[4].value = TypedNumber::Byte(1);
    set_.entries[5].value = TypedNumber::Float(60.0f);
    // nennstrom cannot be written (kReadOnly): passed over without a message.
    ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, true, set_), kOk);
    EXPECT_TRUE(services.Shown().empty());
    EXPECT_EQ(device_->registers[0xB650 + 0x150], 455);
    EXPECT_EQ(device_->registers[0xB650], 600);
    EXPECT_EQ(device_->registers[0x0066] & 0x0200, 0x0200);  // dreh goes to the control word
    // The active set goes to 1 and 4 for the entries and back to 2 at the end.
    const std::vector<int> activeSets = WritesTo(0xB616);
    ASSERT_FALSE(activeSets.empty());
    EXPECT_EQ(activeSets.back(), 0x0800);
    EXPECT_EQ(device_->registers[0xB616], 0x0800);
    EXPECT_EQ(set_.entries[3].flags & cfg::kChanged, 0u);

    // Without write all only changed entries are written.
    device_->writes.clear();
    set_.entries[5].value = TypedNumber::Float(12.0f);
    ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set_), kOk);
    EXPECT_EQ(device_->registers[0xB650], 600);
    set_.entries[5].flags |= cfg::kChanged;
    ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set_), kOk);
    EXPECT_EQ(device_->registers[0xB650], 120);
    EXPECT_TRUE(set_.entries[5].flags & cfg::kChanged);  // changed flags stay set
}

TEST_F(Transfer208x, WaitsForTheReleaseUntilCancelled) {
    device_->registers[0xFE40] = 0;
    services.AnswerMessageBox(rt::IDOK);
    services.AnswerMessageBox(rt::IDCANCEL);
    EXPECT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, true, set_), 2);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 913",
                                                    "Information - message no. 913"}));
    EXPECT_TRUE(device_->writes.empty());
}

TEST_F(Transfer208x, SetWithoutTheDataSetVariablesIsNotWritten) {
    set_.entries.erase(set_.entries.begin() + 1);  // no akt_ds
    const int status = korvane::WriteParameterSet(*qlt_, nullptr, true, set_);
    EXPECT_NE(status, kOk);
    EXPECT_NE(status, 2);  // a failure, not a cancel
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 914"}));
    EXPECT_TRUE(device_->writes.empty());
}

TEST_F(Transfer208x, AFileWrittenToTheDriveLeavesWhatItDoesNotNameAsTheDriveHoldsIt) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\nfmaxabs=Max. Frequenz;Hz;10;0;200\r\n"
          "akt_ds=Aktiver Datensatz;;10;1;4\r\nds_ex=Externe Umschaltung;;10;0;1\r\n"
          "[Datensatz]\r\nfmax=Max;Hz;9;0;fmaxabs\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nfmaxabs=1\r\nakt_ds=1\r\nds_ex=1\r\nfmax=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    // Neither the limit, the data set, the switch nor data set 1.
    Write("set.par", "[Kopf]\r\nUmrichter=2082\r\n[Datensatz4]\r\nfmax=42.500\r\n");
    device_->registers[0xB60E] = 500;          // fmaxabs 50.0
    device_->registers[0xB650 + 0x150] = 450;  // fmax of data set 1: 45.0
    ASSERT_TRUE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
    EXPECT_EQ(device_->registers[0xB650], 425);
    EXPECT_EQ(device_->registers[0xB650 + 0x150], 450);
    EXPECT_EQ(device_->registers[0xB60E], 500);
    EXPECT_TRUE(WritesTo(0xB60E).empty());
    EXPECT_EQ(device_->registers[0xB616], 0x0800);  // data set 2 active again, switch off
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
    EXPECT_EQ(services.Shown()[0].text,
              "The parameter set has been written to the drive.\n4 parameters that the file does "
              "not name were left as the drive holds them.");
}

// A 230 V drive's rated voltage saved to a parameter-set file and written back gives the drive
// the word it held: the file keeps the volts the word stands for (word x 0.1 / 1.732050808), to
// three places where those read back as that very value and otherwise in the fewest digits that
// do, never rounded to a tenth, and those bring back the word, the highest one too.
TEST_F(Transfer208x, ARatedVoltageSavedAndWrittenBackGivesTheDriveItsWord) {
    Write(
        "Korvane.dat",
        "[Grenzwerte]\r\nakt_ds=Aktiver Datensatz;;10;1;4\r\nds_ex=Externe Umschaltung;;10;0;1\r\n"
        "[Datensatz]\r\nunom=Spannung;V;1;0;5000\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\nunom=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    settings.Session.TakeRatedVoltage(230);
    constexpr int kUnomOfSet1 = 0xB672 + 0x150;
    constexpr int kSecondOfSet1 = 0xB68A + 0x150;
    const struct {
        int word;
        const char* saved;
    } cases[] = {
        {3986, "unom=230.13182"}, {3984, "unom=230.01634"}, {1, "unom=0.057735026"},
        {65535, "unom=3783.665"}, {0, "unom=0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::filesystem::remove(Path("set.par"));
        device_->registers[kUnomOfSet1] = c.word;
        services.Clear();
        ASSERT_TRUE(korvane::SaveDriveParameters(*qlt_, nullptr, Path("set.par")));
        const std::string saved = Read("set.par");
        EXPECT_NE(saved.find(std::string("[Datensatz1]\r\n") + c.saved + "\r\n"), std::string::npos)
            << saved;
        device_->registers[kUnomOfSet1] = 1234;
        device_->registers[kSecondOfSet1] = 1234;
        ASSERT_TRUE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par"))) << saved;
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 925",
                                                        "Information - message no. 938"}));
        EXPECT_EQ(device_->registers[kUnomOfSet1], c.word);
        EXPECT_EQ(device_->registers[kSecondOfSet1], c.word);
    }
}

// A 208x file written to the drive: a number its entry's type holds reaches the drive where the
// words of its variable hold it; where they do not (also a pulse frequency beyond its steps and a
// voltage beyond the words of a 230 V drive), the whole write is refused before its first write,
// naming the parameter and the range of its words. A text that is no number of the type (beyond
// an int or a float, not whole, infinity, hexadecimal, more than its number) stops the read, so
// nothing reaches the drive either, and the message names the parameter. An on/off value is the
// number 0 or 1: any other text (also one that "%d" would cut to 1 or 0) stops the read in the
// same way, naming the parameter as one switched by 0 and 1.
TEST_F(Transfer208x, AFileValueBeyondItsWordsOrItsTypeIsNamedAndNeverSentAsAnother) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\nakt_ds=Aktiver Datensatz;;10;1;4\r\n"
          "ds_ex=Externe Umschaltung;;10;0;1\r\npasswort=Passwort;;10;-32768;65535\r\n"
          "[Datensatz]\r\nfmax=Max;Hz;8;0;200\r\ndreh=Drehrichtung;;8;0;1\r\n"
          "pfreq=Taktfrequenz;;8;0;2\r\nunom=Spannung;V;8;0;5000\r\n");
    Write("anlage.cfg",
          "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\npasswort=1\r\nfmax=1\r\ndreh=1\r\n"
          "pfreq=1\r\nunom=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    settings.Session.TakeRatedVoltage(230);
    enum Outcome { kSent, kRefusedBeforeWriting, kNotRead, kNeitherOnNorOff };
    const struct {
        const char* section;
        const char* key;
        const char* text;
        Outcome outcome;
        int word;                // the drive's word (its bit 9 for "dreh") after a write
        const char* range = "";  // of a value refused before writing
    } cases[] = {
        {"Grenzwerte", "passwort", "65535", kSent, 0xFFFF},
        {"Grenzwerte", "passwort", " 12 ", kSent, 12},
        {"Grenzwerte", "passwort", "12.0", kSent, 12},
        // A whole word reads as 0 .. 65535: -1 would be held as 65535, -32768 as 32768.
        {"Grenzwerte", "passwort", "-1", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "-32768", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "65536", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "-32769", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "70000", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "2147483647", kRefusedBeforeWriting, 0, "0 .. 65535"},
        {"Grenzwerte", "passwort", "2147483648", kNotRead, 0},
        {"Grenzwerte", "passwort", "-2147483649", kNotRead, 0},
        {"Grenzwerte", "passwort", "4294967296", kNotRead, 0},
        {"Grenzwerte", "passwort", "99999999999999999999", kNotRead, 0},
        {"Grenzwerte", "passwort", "12.7", kNotRead, 0},
        {"Grenzwerte", "passwort", "inf", kNotRead, 0},
        {"Grenzwerte", "passwort", "nan", kNotRead, 0},
        {"Grenzwerte", "passwort", "0x10", kNotRead, 0},
        {"Grenzwerte", "passwort", "12abc", kNotRead, 0},
        {"Grenzwerte", "passwort", "abc", kNotRead, 0},
        {"Grenzwerte", "passwort", "", kNotRead, 0},
        {"Datensatz4", "fmax", "6553.5", kSent, 65535},
        {"Datensatz4", "fmax", "6553.6", kRefusedBeforeWriting, 0, "0.000 .. 6553.500"},
        {"Datensatz4", "fmax", "-1", kRefusedBeforeWriting, 0, "0.000 .. 6553.500"},
        {"Datensatz4", "fmax", "1e39", kNotRead, 0},
        {"Datensatz4", "fmax", "-1e39", kNotRead, 0},
        {"Datensatz4", "fmax", "12.5Hz", kNotRead, 0},
        {"Datensatz4", "fmax", "inf", kNotRead, 0},
        {"Datensatz4", "pfreq", "-253", kSent, 0xFF00},
        {"Datensatz4", "pfreq", "3", kRefusedBeforeWriting, 0, "-253 .. 2"},
        {"Datensatz4", "pfreq", "-254", kRefusedBeforeWriting, 0, "-253 .. 2"},
        {"Datensatz4", "unom", "3783.665", kSent, 65535},
        {"Datensatz4", "unom", "4000", kRefusedBeforeWriting, 0, "0.000 .. 3783.665"},
        {"Datensatz4", "unom", "-5", kRefusedBeforeWriting, 0, "0.000 .. 3783.665"},
        {"Datensatz4", "dreh", "1", kSent, 1},
        {"Datensatz4", "dreh", "0", kSent, 0},
        {"Datensatz4", "dreh", " 1 ", kSent, 1},
        {"Datensatz4", "dreh", "1.0", kSent, 1},
        {"Datensatz4", "dreh", "4294967297", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "abc", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "2", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "-1", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "nan", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "0x1", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "1abc", kNeitherOnNorOff, 0},
        {"Datensatz4", "dreh", "1.9", kNeitherOnNorOff, 0},
        {"Grenzwerte", "ds_ex", "2", kNeitherOnNorOff, 0},
    };
    const std::map<std::string, std::function<int()>> words = {
        {"passwort", [this] { return device_->registers[0xB610]; }},
        {"fmax", [this] { return device_->registers[0xB650]; }},
        {"dreh", [this] { return device_->registers[0x0066] >> 9 & 1; }},
        {"pfreq", [this] { return device_->registers[0xB646]; }},
        {"unom", [this] { return device_->registers[0xB672]; }},
        {"ds_ex", [this] { return device_->registers[0xB616] >> 15 & 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        Write("set.par", std::string("[Kopf]\r\nUmrichter=2082\r\nUnenn=230\r\n[") + c.section +
                             "]\r\n" + c.key + "=" + c.text + "\r\n");
        device_->registers[0xB610] = 0x1234;
        device_->registers[0xB650] = 500;
        device_->registers[0xB646] = 0x0100;
        device_->registers[0xB672] = 2300;
        device_->registers[0x0066] = c.word == 1 ? 0 : 0x0200;  // the other state of "dreh"
        device_->registers[0xB616] = 0x8800;                    // data set 2, switched externally
        const int before = words.at(c.key)();
        device_->writes.clear();
        services.Clear();
        const bool written = korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par"));
        EXPECT_EQ(written, c.outcome == kSent);
        switch (c.outcome) {
            case kSent:
                EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
                EXPECT_EQ(words.at(c.key)(), c.word);
                break;
            case kRefusedBeforeWriting: {
                ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 917",
                                                                "Error - message no. 939"}));
                const std::string range = c.range;
                const std::size_t dots = range.find(" .. ");
                float value = 0.0f;
                korvane::LeadingFloat(c.text, value);
                const std::string shown =
                    std::string(c.key) == "fmax" || std::string(c.key) == "unom"
                        ? korvane::TypedValueText(TypedNumber::Float(value), 'f')
                        : std::string(c.text);
                EXPECT_EQ(services.Shown()[0].text,
                          language_->Format(13242, {shown, c.key, range.substr(0, dots),
                                                    range.substr(dots + 4)}) +
                              "\n" + language_->Format(13243, {c.key}));
                EXPECT_EQ(words.at(c.key)(), before);
                EXPECT_EQ(device_->writes.size(), 0u);
                break;
            }
            case kNotRead:
            case kNeitherOnNorOff:
                ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
                EXPECT_EQ(services.Shown()[0].text,
                          language_->Text(13225) + "\n" +
                              language_->Format(c.outcome == kNotRead ? 13240 : 13245, {c.key}));
                EXPECT_EQ(device_->writes.size(), 0u);
                EXPECT_EQ(words.at(c.key)(), before);
                break;
        }
    }
}

// A value of the older column form is read by the one rule of the profile form: its number
// alone, an integer written in digits (a leading number is never taken: "5 n", "12abc", "1e3",
// "5.7"), an on/off value 0 or 1. The same texts through both forms give the drive the same
// words, or stop the read with the same message naming the parameter, and then the drive gets no
// write at all.
TEST_F(Transfer208x, AValueIsReadByOneRuleInBothFormsOfTheFile) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\nakt_ds=Aktiver Datensatz;;10;1;4\r\n"
          "ds_ex=Externe Umschaltung;;10;0;1\r\npasswort=Passwort;;10;-32768;65535\r\n"
          "[Datensatz]\r\nfmax=Max;Hz;8;0;200\r\ndreh=Drehrichtung;;8;0;1\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\npasswort=1\r\nfmax=1\r\ndreh=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    const struct {
        const char* key;
        const char* text;
        std::optional<int> word;  // nothing: refused
    } cases[] = {
        {"passwort", "5", 5},
        {"passwort", " 5 ", 5},
        {"passwort", "12.0", 12},
        {"passwort", "65535", 0xFFFF},
        {"passwort", "5 n", {}},
        {"passwort", "12abc", {}},
        {"passwort", "1e3", {}},
        {"passwort", "5.7", {}},
        {"passwort", "", {}},
        {"passwort", "abc", {}},
        {"passwort", "2147483648", {}},
        {"fmax", "12.5", 125},
        {"fmax", "1e1", 100},
        {"fmax", "12.5Hz", {}},
        {"fmax", "5 n", {}},
        {"dreh", "1", 1},
        {"dreh", "0", 0},
        {"dreh", "1.0", 1},
        {"dreh", "2", {}},
        {"dreh", "1.9", {}},
        {"dreh", "-1", {}},
        {"dreh", "1e0", {}},
        {"dreh", "", {}},
    };
    const std::map<std::string, std::function<int()>> words = {
        {"passwort", [this] { return device_->registers[0xB610]; }},
        {"fmax", [this] { return device_->registers[0xB650]; }},
        {"dreh", [this] { return device_->registers[0x0066] >> 9 & 1; }},
    };
    for (const auto& c : cases) {
        const auto given = [&c](const char* key, const char* other) {
            return std::string(key) == c.key ? c.text : other;
        };
        const auto row = [&given](const char* address, const char* key, const char* other,
                                  const char* mask) {
            char line[64];
            std::snprintf(line, sizeof line, "%s %-11s %s\r\n", address, given(key, other), mask);
            return std::string(line);
        };
        const struct {
            const char* form;
            std::string file;
        } forms[] = {
            {"profile", std::string("[Kopf]\r\nUmrichter=2082\r\n[Grenzwerte]\r\nakt_ds=2\r\n"
                                    "ds_ex=0\r\npasswort=") +
                            given("passwort", "7") + "\r\n[Datensatz4]\r\nfmax=" +
                            given("fmax", "50.0") + "\r\ndreh=" + given("dreh", "0") + "\r\n"},
            {"column", row("00B616", "akt_ds", "2", "C00") + row("00B616", "ds_ex", "0", "8000") +
                           row("00B610", "passwort", "7", "0") +
                           row("00B650", "fmax", "50.0", "0") + row("00B642", "dreh", "0", "200")},
        };
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(form.form) + " " + c.key + "=" + c.text);
            Write("set.par", form.file);
            device_->registers[0xB610] = 0x1234;
            device_->registers[0xB650] = 500;
            device_->registers[0x0066] = c.word == 1 ? 0 : 0x0200;  // the other state of "dreh"
            const int before = words.at(c.key)();
            device_->writes.clear();
            services.Clear();
            EXPECT_EQ(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")),
                      c.word.has_value());
            if (c.word) {
                EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
                EXPECT_EQ(words.at(c.key)(), *c.word);
                continue;
            }
            ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
            EXPECT_EQ(services.Shown()[0].text,
                      language_->Text(13225) + "\n" +
                          language_->Format(std::string(c.key) == "dreh" ? 13245 : 13240, {c.key}));
            EXPECT_TRUE(device_->writes.empty());
            EXPECT_EQ(words.at(c.key)(), before);
        }
    }
}

// While a drive is connected its own identity holds: the rated voltage read from it decides the
// conversion, and a parameter-set file of another rated voltage that does not name it in its
// "nennspg" value is refused before any write, naming both voltages; one that names it (the
// rated voltage row of the column form, a "nennspg" value) is refused before any write where the
// drive's variant does not take that voltage. A file whose "nennspg" value and header disagree,
// and a header value that is no number, are refused by name. Nothing else of the header changes
// the drive's identity, and a file of the drive's own voltage is written by that voltage.
TEST_F(Transfer208x, AConnectedDrivesOwnRatedVoltageHoldsAgainstTheFiles) {
    Write("Korvane.dat",
          "[QLT2082]\r\n2=3.0\r\n"
          "[Grenzwerte]\r\nakt_ds=Aktiver Datensatz;;10;1;4\r\n"
          "ds_ex=Externe Umschaltung;;10;0;1\r\nnennspg=Nennspannung;;10;0;2\r\n"
          "[Datensatz]\r\nunom=Spannung;V;8;0;5000\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\nnennspg=1\r\nunom=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    device_->registers[0xFE00] = 0x0000;  // config code 0 (2 A), no variant: a 400 V drive
    ASSERT_EQ(qlt_->ReadDriveIdentity(), kOk);
    ASSERT_EQ(settings.Session.RatedVoltage, 400);
    const float current = settings.Session.RatedCurrent;
    const std::string otherVoltage = language_->Format(13288, {230, 400});
    // Refused before any write by the drive: its variant has no 230 V.
    const std::string variantRefused = std::string(language_->CommErrorText(kVariantRefused)) +
                                       "\n" + language_->Format(13243, {"nennspg"});
    const struct {
        const char* what;
        const char* file;
        std::string refusal;  // empty: written
        bool byTheDrive = false;
    } cases[] = {
        {"a 230 V file", "[Kopf]\r\nUmrichter=2082\r\nUnenn=230\r\n[Datensatz4]\r\nunom=360\r\n",
         otherVoltage},
        {"a rated voltage that is no number",
         "[Kopf]\r\nUmrichter=2082\r\nUnenn=abc\r\n[Datensatz4]\r\nunom=360\r\n",
         language_->Format(13287, {"Unenn", "abc"})},
        {"a rated current that is no number",
         "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nIdyn=12,5\r\n[Datensatz4]\r\nunom=360\r\n",
         language_->Format(13287, {"Idyn", "12,5"})},
        {"a model that is no number", "[Kopf]\r\nUmrichter=2082a\r\n[Datensatz4]\r\nunom=360\r\n",
         language_->Format(13287, {"Umrichter", "2082a"})},
        {"the column form's 230 V row",
         "00B616 2           C00\r\n00B616 0           8000\r\n"
         "00B63C 230         0\r\n00B672 360.0       0\r\n",
         variantRefused, true},
        {"a 230 V file that names its voltage",
         "[Kopf]\r\nUmrichter=2082\r\nUnenn=230\r\n[Grenzwerte]\r\nnennspg=0\r\n"
         "[Datensatz4]\r\nunom=360\r\n",
         variantRefused, true},
        {"a voltage value that disagrees with the header",
         "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\n[Grenzwerte]\r\nnennspg=2\r\n"
         "[Datensatz4]\r\nunom=360\r\n",
         language_->Format(13300, {"nennspg", 2, 440, 400})},
        {"a voltage value beyond the three",
         "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\n[Grenzwerte]\r\nnennspg=3\r\n"
         "[Datensatz4]\r\nunom=360\r\n",
         language_->Format(13240, {"nennspg"})},
        {"a 400 V file of another drive's identity",
         "[Kopf]\r\nUmrichter=2083\r\nUnenn=400\r\nInenn=9\r\nIdyn=99.000\r\n"
         "Baudrate=14400\r\nFirmware=X\r\n[Datensatz4]\r\nunom=360\r\n",
         ""},
        {"the column form's 400 V row",
         "00B616 2           C00\r\n00B616 0           8000\r\n"
         "00B63C 400         0\r\n00B672 360.0       0\r\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("set.par", c.file);
        device_->registers[0xB672] = 1234;
        device_->writes.clear();
        services.Clear();
        const bool written = korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par"));
        EXPECT_EQ(written, c.refusal.empty());
        if (c.refusal.empty()) {
            // 360 V by the 400 V drive's own conversion: its tenths.
            EXPECT_EQ(device_->registers[0xB672], 3600);
        } else if (c.byTheDrive) {
            ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 917",
                                                            "Error - message no. 939"}));
            EXPECT_EQ(services.Shown()[0].text, c.refusal);
            EXPECT_TRUE(device_->writes.empty());
        } else {
            ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
            EXPECT_EQ(services.Shown()[0].text, language_->Text(13225) + "\n" + c.refusal);
            EXPECT_TRUE(device_->writes.empty());
        }
        EXPECT_EQ(settings.Session.RatedVoltage, 400);
        EXPECT_EQ(settings.Session.ModelNumber, 2082);
        EXPECT_EQ(settings.Session.RatedCurrent, current);
        EXPECT_EQ(settings.Session.LinkBaudRate, 9600);
    }
}

// A 230/440 V drive re-rated from a saved set: the file's "nennspg" goes first, and every value
// after it is converted by the new rating, also the voltage the file does not name, which keeps
// the volts it had; the message says so. A file whose "nennspg" contradicts its header's voltage
// gives the drive nothing: its values would be converted by one of the two, and the drive would
// read them by the other (396 V converted at 230 V is 754.5 V to a drive of 440 V).
TEST_F(Transfer208x, ASavedSetRatesADriveAnewBeforeItsOtherValues) {
    Write("Korvane.dat",
          "[QLT2082]\r\n2=3.0\r\n"
          "[Grenzwerte]\r\nakt_ds=Aktiver Datensatz;;10;1;4\r\n"
          "ds_ex=Externe Umschaltung;;10;0;1\r\nnennspg=Nennspannung;;10;0;2\r\n"
          "[Datensatz]\r\nunom=Spannung;V;9;0;5000\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\nnennspg=1\r\nunom=1\r\n");
    settings.Profile.CnfPath.Set(Path("anlage.cfg"));
    device_->registers[0xFE00] = 0x0040;  // the variant of 230 V and 440 V
    device_->registers[0xB63C] = 0;       // at 230 V
    constexpr int kUnomOfSet1 = 0xB672 + 0x150;
    device_->registers[kUnomOfSet1] = 3984;  // 230.016 V at 230 V
    ASSERT_EQ(qlt_->ReadDriveIdentity(), kOk);
    ASSERT_EQ(settings.Session.RatedVoltage, 230);

    // A file of 230 V in its header and 440 V in its values.
    Write("set.par",
          "[Kopf]\r\nUmrichter=2082\r\nUnenn=230\r\n[Grenzwerte]\r\nnennspg=2\r\n"
          "[Datensatz4]\r\nunom=207\r\n");
    device_->writes.clear();
    EXPECT_FALSE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 939"}));
    EXPECT_EQ(services.Shown()[0].text,
              language_->Text(13225) + "\n" + language_->Format(13300, {"nennspg", 2, 440, 230}));
    EXPECT_TRUE(device_->writes.empty());
    EXPECT_EQ(settings.Session.RatedVoltage, 230);

    // A set of a 440 V drive: the drive is rated 440 V first, then 396 V is its word 3600.
    Write("set.par",
          "[Kopf]\r\nUmrichter=2082\r\nUnenn=440\r\n[Grenzwerte]\r\nnennspg=2\r\n"
          "[Datensatz4]\r\nunom=396\r\n");
    services.Clear();
    ASSERT_TRUE(korvane::WriteParFileToDrive(*qlt_, nullptr, Path("set.par")));
    EXPECT_EQ(settings.Session.RatedVoltage, 440);
    EXPECT_EQ(WritesTo(0xB63C), (std::vector<int>{2}));
    EXPECT_EQ(WritesTo(0xB672), (std::vector<int>{3600}));
    // The voltage of data set 1, which the file does not name, keeps its volts: 230.016 V is
    // 2091 at 440 V (230.010 V, the nearest step of 0.11 V).
    EXPECT_EQ(WritesTo(kUnomOfSet1), (std::vector<int>{2091}));
    const auto first = std::find_if(device_->writes.begin(), device_->writes.end(),
                                    [](const auto& w) { return w.first == 0xB672; });
    const auto rated = std::find_if(device_->writes.begin(), device_->writes.end(),
                                    [](const auto& w) { return w.first == 0xB63C; });
    EXPECT_LT(rated, first);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 938"}));
    EXPECT_NE(services.Shown()[0].text.find(language_->Format(13301, {"nennspg", 440, 230})),
              std::string::npos)
        << services.Shown()[0].text;

    // Read back fresh, the drive holds what the file gave it.
    TCfgInfo back(settings);
    ASSERT_EQ(back.LoadCnf(Path("anlage.cfg"), true), 0);
    ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, back), kOk);
    std::map<std::string, std::string> held;
    for (const CfgEntry& entry : back.entries)
        held[entry.key + " " + std::to_string(korvane::DataSetIndex(entry.flags))] =
            korvane::TypedValueText(entry.value, entry.type);
    EXPECT_EQ(held, (std::map<std::string, std::string>{{"akt_ds 0", "2"},
                                                        {"ds_ex 0", "0"},
                                                        {"nennspg 0", "2"},
                                                        {"unom 1", "230.010"},
                                                        {"unom 4", "396.000"}}));
}

// A write that fails part way, at a parameter or at the data set it needs, puts the external
// switching and the active data set back as the write found them, and its message names the
// parameter that stopped it and the ones written before it, which the drive keeps.
TEST_F(Transfer208x, AWriteThatFailsPartWayPutsTheDataSetSwitchingBack) {
    set_.entries[1].value = TypedNumber::Int(3);   // akt_ds of the set
    set_.entries[2].value = TypedNumber::Byte(0);  // ds_ex of the set
    set_.entries[3].value = TypedNumber::Float(45.5f);
    set_.entries[5].value = TypedNumber::Float(60.0f);
    const std::string failed = std::string(language_->CommErrorText(kRequestFailed)) + "\n";
    const struct {
        const char* what;
        int failing;  // the address whose writes fail
        std::string text;
    } cases[] = {
        {"the first parameter", 0xB650 + 0x150, failed + "The transfer stopped at parameter fmax."},
        {"the control word of a flag", 0x0066,
         failed + "The transfer stopped at parameter dreh. The values written before it are in "
                  "the drive: fmax (1)."},
        {"the last parameter", 0xB650,
         failed + "The transfer stopped at parameter fmax. The values written before it are in "
                  "the drive: fmax (1), dreh (1)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device_->registers[0xB616] = 0x8800;  // data set 2, switched externally
        device_->failing = {c.failing};
        device_->writes.clear();
        services.Clear();
        EXPECT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, true, set_), kRequestFailed);
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 917"}));
        ASSERT_FALSE(services.Shown().empty());
        EXPECT_EQ(services.Shown()[0].text, c.text);
        EXPECT_FALSE(WritesTo(0xB616).empty());
        EXPECT_EQ(device_->registers[0xB616], 0x8800);
    }
    // The switching cannot be read: nothing is written.
    device_->failing = {0xB616};
    device_->writes.clear();
    services.Clear();
    EXPECT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, true, set_), kRequestFailed);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 927"}));
    EXPECT_TRUE(device_->writes.empty());
}

}  // namespace
