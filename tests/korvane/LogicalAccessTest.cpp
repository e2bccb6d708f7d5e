// The logical variables of a 208x drive through the worker thread and a device object of the
// tests: addresses, bit fields, scalings, data-set offsets and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "RegisterDevice.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/LogicalVariableTable.h"
#include "korvane/core/SystemSettings.h"
#include "korvane/core/TComThread208x.h"
#include "korvane/core/TQLT.h"
#include "korvane/core/VariableNames.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace {

using korvane::SystemSettings;
using korvane::TQLT;
using Registers = std::map<std::uint16_t, std::uint16_t>;
using Writes = std::vector<std::pair<int, int>>;

class LogicalAccess : public ::testing::Test {
  protected:
    void SetUp() override { Connect(); }
    void Connect() {
        qlt_.reset();
        device_ = std::make_unique<RegisterDevice>();
        device_->registers[0xB610] = 0;
        Settings() = {};
        SystemSettings->DriveFamily = 0;
        SystemSettings->ComPortNumber = 1;
        SystemSettings->ModelNumber = 2082;
        SystemSettings->MotorData.RatedCurrent = 40.0f;
        SystemSettings->MotorData.RatedVoltage = 400;
        SystemSettings->MotorData.FrequencyScale = 4;
        korvane::DeviceObjectSource source{[this] { return device_.get(); }, [](CQlt2082Com*) {}};
        qlt_ = std::make_unique<TQLT>(Settings(), app->Language(),
                                      std::make_unique<korvane::TComThread208x>(source), loop_);
        device_->reads.clear();
    }

    rt::ManualLoop loop_;
    rt::ScriptedInteraction services_;
    // The application object owns the settings record the drive object is given.
    std::unique_ptr<korvane::CsApplication> app =
        std::make_unique<korvane::CsApplication>(loop_, services_);
    korvane::TSystemSettings& Settings() { return app->Settings(); }
    std::unique_ptr<RegisterDevice> device_;
    std::unique_ptr<TQLT> qlt_;
};

int Id(const char* name) {
    return korvane::FindVariableId(name);
}

struct ReadCase {
    const char* name;
    int dataSet;
    Registers registers;
    int status;
    double value;  // int, byte and float reads alike
};

TEST_F(LogicalAccess, ReadsTakeTheirWordsAndConvertThem) {
    const ReadCase cases[] = {
        {"status", 0, {{0xFE40, 0xA001}}, 0, 0xA001},
        {"status_dr", 0, {{0xFE40, 0x2000}}, 0, 1},
        {"status_ip", 0, {{0xFE40, 0x0001}}, 0, 1},
        {"aktds", 0, {{0x00BC, 0x0800}}, 0, 2},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x30FF}}, 0, 1.0},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x3001}}, 0, -1.0},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x3007}}, -39, 0},
        {"istdreh", 0, {{0x0076, 0x00FF}}, 0, 1},
        {"istdreh", 0, {{0x0076, 0x0002}}, -40, 0},
        {"mstr", 0, {{0x0076, 0x0000}, {0x0088, 0xFF00}}, 0, 0.0},
        {"mstr", 0, {{0x0076, 0x0001}, {0x0088, 0xFF00}}, 0, 40.0},
        {"utemp", 0, {{0x0088, 0x0064}}, 0, 100 * 0.4313 - 25},
        {"fmaxabs", 0, {{0xB60E, 500}}, 0, 50.0},
        {"hrampe1", 0, {{0xB660, 10}}, 0, 1.0},
        {"hrampe1", 1, {{0xB660 + 0x150, 20}}, 0, 2.0},
        {"hrampe1", 2, {{0xB660 + 0xE0, 30}}, 0, 3.0},
        {"hrampe1", 3, {{0xB660 + 0x70, 40}}, 0, 4.0},
        {"akt_ds", 0, {{0xB616, 0x0C00}}, 0, 1},
        {"ds_ex", 0, {{0xB616, 0x8000}}, 0, 1},
        {"busadr", 0, {{0xB63E, 5 << 11}}, 0, 5},
        {"optskomp", 1, {{0xB640 + 0x150, 0x0020}}, 0, 1},
        {"dreh", 0, {{0xB642, 0x0200}}, 0, 1},
        {"re_li", 0, {{0xB642, 0x0007}}, 0, 3},
        {"swtyp", 0, {{0xB642, 0x0100}, {0xB644, 0}}, 0, 0},
        {"swtyp", 0, {{0xB642, 0x0000}, {0xB644, 7}}, 0, 2},
        {"boost", 0, {{0xB674, 0x1E05}}, 0, 3.0},
        {"wider", 0, {{0xB674, 0x1E05}}, 0, 0.05},
        {"imax", 0, {{0xB67C, 0xFF00}}, 0, 40.0},
        {"idig1", 0, {{0xB686, 0x00FF}}, 0, 40.0},
        {"brzeit", 0, {{0xB684, 1000}}, 0, 6.4},
        {"pfreq", 0, {{0xB646, 0x0100}}, 0, 1},
        {"unom", 0, {{0xB672, 4000}}, 0, 400.0},
        {"startv", 1, {{0xB638, 0x2000}}, 0, 1},
        {"startv", 1, {{0xB638, 0x5050}}, 0, 2},
        {"startv", 2, {}, -33, 0},
        {"verrund", 1, {{0xB63A, 0x0101}}, 0, 0},
        {"nennspg", 0, {{0xFE00, 0x0040}, {0xB63C, 2}}, 0, 2},
        {"nennspg", 0, {{0xFE00, 0x0000}}, 0, 1},
        {"nennstrom", 0, {}, -43, 0},
        {"digfsoll", 0, {{0x0066, 0x0200}, {0x008A, 123}}, 0, -12.3},
    };
    for (const ReadCase& c : cases) {
        Connect();
        for (const auto& [address, word] : c.registers)
            device_->registers[address] = word;
        const int id = Id(c.name);
        ASSERT_GE(id, 0) << c.name;
        const int type = korvane::LogicalVariables[static_cast<std::size_t>(id)].type;
        std::uint8_t byte = 0;
        int integer = 0;
        float real = 0.0f;
        void* out = type == korvane::kTypeByte  ? static_cast<void*>(&byte)
                    : type == korvane::kTypeInt ? static_cast<void*>(&integer)
                                                : static_cast<void*>(&real);
        EXPECT_EQ(qlt_->AccessValue(id, c.dataSet, type, out, true), c.status) << c.name;
        const double got = type == korvane::kTypeByte  ? byte
                           : type == korvane::kTypeInt ? integer
                                                       : real;
        EXPECT_NEAR(got, c.value, 1e-4) << c.name << " set " << c.dataSet;
    }
}

struct WriteCase {
    const char* name;
    int dataSet;
    double value;
    Registers registers;
    int status;
    Writes writes;
};

TEST_F(LogicalAccess, WritesChangeOnlyTheirFields) {
    const WriteCase cases[] = {
        {"fmax", 1, 50.06, {}, 0, {{0xB650 + 0x150, 501}}},
        {"freqn", 2, 50.0, {}, 0, {{0xB670 + 0xE0, 500}, {0xB688 + 0xE0, 500}}},
        {"akt_ds", 0, 4, {{0xB616, 0x0C05}}, 0, {{0xB616, 0x0005}}},
        {"ds_ex", 0, 1, {{0xB616, 0x0C05}}, 0, {{0xB616, 0x8C00}}},
        {"optzk", 0, 1, {{0xB640, 0x0100}}, 0, {{0xB640, 0x0101}}},
        {"optzk", 0, 0, {{0xB640, 0x0101}}, 0, {{0xB640, 0x0100}}},
        {"dreh", 3, 1, {{0x0066, 0x0001}}, 0, {{0x0066, 0x0201}}},
        {"re_li", 0, 2, {{0x0066, 0x0201}}, 0, {{0x0066, 0x0202}}},
        {"inom", 1, 20.0, {{0xB682 + 0x150, 0xAB00}}, 0, {{0xB682 + 0x150, 0xAB80}}},
        {"boost", 0, 2.5, {{0xB674, 0x0012}}, 0, {{0xB674, 0x1912}}},
        {"idig2", 1, 40.0, {{0x00C5, 0x0034}}, 0, {{0x00C5, 0xFF34}}},
        {"brzeit", 0, 6.4, {}, 0, {{0x00C3, 1000}}},
        {"pfreq", 0, 0, {}, 0, {{0xB646, 0x0200}}},
        {"startv", 1, 1, {}, 0, {{0xB638, 0x3030}}},
        {"b630", 1, 1234, {}, 0, {{0xB630, 1234}}},
        {"swtyp", 0, 0, {{0xB642, 0xFFFF}}, 0, {{0x006A, 0}, {0x0066, 0x03FF}}},
        {"nennspg", 0, 0, {{0xFE00, 0x0040}}, 0, {{0xB63C, 0}}},
        {"nennspg", 0, 1, {{0xFE00, 0x0040}}, -37, {}},
        // Refusals: nothing is written.
        {"status", 0, 1, {}, -36, {}},
        {"boost", 0, 30.0, {{0xB674, 0x0012}}, -7, {}},
        {"kfschlupf", 0, -1.0, {}, -7, {}},
        {"fmax", 0, 7000.0, {}, -7, {}},
        {"brzeit", 0, 500.0, {}, -7, {}},
        {"startv", 1, 3, {}, -7, {}},
        {"akt_ds", 0, 5, {{0xB616, 0x0C05}}, -7, {}},
        {"startv", 2, 1, {}, -33, {}},
        {"digfsoll", 0, 5.0, {}, -36, {}},
    };
    for (const WriteCase& c : cases) {
        Connect();
        for (const auto& [address, word] : c.registers)
            device_->registers[address] = word;
        const int id = Id(c.name);
        const int type = korvane::LogicalVariables[static_cast<std::size_t>(id)].type;
        auto byte = static_cast<std::uint8_t>(c.value);
        int integer = static_cast<int>(c.value);
        auto real = static_cast<float>(c.value);
        void* in = type == korvane::kTypeByte  ? static_cast<void*>(&byte)
                   : type == korvane::kTypeInt ? static_cast<void*>(&integer)
                                               : static_cast<void*>(&real);
        EXPECT_EQ(qlt_->AccessValue(id, c.dataSet, type, in, false), c.status) << c.name;
        EXPECT_EQ(device_->writes, c.writes) << c.name << " " << c.value;
    }
}

TEST_F(LogicalAccess, RatedVoltageConversionOnTheVariantModels) {
    SystemSettings->MotorData.RatedVoltage = 230;
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("unom"), 0, 230.0f), 0);
    EXPECT_EQ(device_->writes, (Writes{{0xB672, 3984}, {0xB68A, 3984}}));
    float volts = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("unom1"), 0, &volts), 0);
    EXPECT_NEAR(volts, 230.0f, 1e-3);
    SystemSettings->ModelNumber = 2081;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("unom2"), 0, &volts), 0);
    EXPECT_NEAR(volts, 398.4f, 1e-3);
}

TEST_F(LogicalAccess, RefusalsComeBeforeAnyDeviceRequest) {
    int integer = 0;
    float real = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalInt(100, 0, &integer), -32);
    EXPECT_EQ(qlt_->ReadLogicalInt(-1, 0, &integer), -32);
    EXPECT_EQ(qlt_->WriteLogicalInt(Id("status"), 0, 1), -36);
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("status"), 0, &real), -31);
    EXPECT_EQ(qlt_->WriteLogicalText(Id("firmware"), 0, "x"), -36);
    SystemSettings->MotorData.RatedCurrent = 0.0f;
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("imax"), 0, 10.0f), -34);
    EXPECT_TRUE(device_->reads.empty());
    EXPECT_TRUE(device_->writes.empty());
}

TEST_F(LogicalAccess, RatedCurrentFollowsTheConfigWord) {
    SystemSettings->ModelNumber = 2081;
    device_->registers[0xFE00] = 0x1208;
    int value = 0;
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), -43);
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("config"), 0, &value), 0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), 0);
    EXPECT_EQ(value, 43);
    float peak = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("dynstrom"), 0, &peak), 0);
    EXPECT_FLOAT_EQ(peak, 53.75f);
    SystemSettings->ModelNumber = 2083;
    device_->registers[0xFE00] = 0x1209;
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("config"), 0, &value), 0);
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), -38);
}

TEST_F(LogicalAccess, TextsOfFaultAndFirmware) {
    device_->registers[0xB61A] = ('A' << 8) | 'B';
    device_->registers[0xB618] = ('C' << 8) | 'D';
    device_->registers[0xB61C] = 0x0100;
    char text[16] = {};
    EXPECT_EQ(qlt_->ReadLogicalText(Id("fehler"), 0, text), 0);
    EXPECT_STREQ(text, "BCDA");

    const char firmware[] = "V2.31 0815";
    for (int i = 0; i < 5; ++i)
        device_->registers[static_cast<std::uint16_t>(0xB5F6 + 2 * i)] =
            static_cast<std::uint16_t>((firmware[2 * i] << 8) | firmware[2 * i + 1]);
    EXPECT_EQ(qlt_->ReadLogicalText(Id("firmware"), 0, text), 0);
    EXPECT_STREQ(text, "V2.31 0815");
    device_->registers[0xB5F6] = ('-' << 8) | '2';
    EXPECT_EQ(qlt_->ReadLogicalText(Id("firmware"), 0, text), 0);
    EXPECT_STREQ(text, "0815");
}

TEST_F(LogicalAccess, AddressAccessStopsAtTheFirstFailedRequest) {
    device_->failing = {0x0074};
    int value = 99;
    EXPECT_EQ(qlt_->ReadAddress(0x0074, &value, true), -29);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(std::count(device_->reads.begin(), device_->reads.end(), 0x0076), 0);
    device_->failing = {0x0100};
    EXPECT_EQ(qlt_->WorkerWrite(0x0100, 0x12345678, true), -29);
    EXPECT_TRUE(device_->writes.empty());
    EXPECT_EQ(qlt_->WorkerWrite(0x0200, 0x12345678, true), 0);
    EXPECT_EQ(device_->writes, (Writes{{0x0200, 0x1234}, {0x0202, 0x5678}}));
}

TEST_F(LogicalAccess, CurveReadsByNameKeepTheId) {
    device_->registers[0xB60E] = 500;
    korvane::VariableDesignator designator{"fmaxabs"};
    int bits = 0;
    EXPECT_EQ(qlt_->ReadVariable(designator, &bits), 2);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_FLOAT_EQ(value, 50.0f);
    EXPECT_EQ(designator.id, 30);
    EXPECT_TRUE(designator.text.empty());
    korvane::VariableDesignator unknown{"0x1ce"};
    device_->reads.clear();
    EXPECT_EQ(qlt_->ReadVariable(unknown, &bits), 0);
    EXPECT_TRUE(device_->reads.empty());
}

TEST_F(LogicalAccess, OpenTriesBothBaudRatesOnPortsOneAndTwo) {
    const struct {
        int port;
        int acceptedBaud;
        bool opened;
        int baud;
    } cases[] = {
        {1, 0, true, 9600}, {2, 14400, true, 14400}, {1, 19200, false, 9600}, {3, 0, false, 9600}};
    for (const auto& c : cases) {
        RegisterDevice device;
        device.acceptedBaud = c.acceptedBaud;
        bool obtained = false;
        korvane::TComThread208x thread({[&] {
                                            obtained = true;
                                            return &device;
                                        },
                                        [](CQlt2082Com*) {}});
        EXPECT_EQ(thread.Open(c.port), c.opened) << c.port << " " << c.acceptedBaud;
        EXPECT_EQ(thread.GetBaud(), c.baud);
        EXPECT_EQ(obtained, c.port <= 2);
        thread.Close();
    }
    korvane::TComThread208x none({[] { return nullptr; }, [](CQlt2082Com*) {}});
    EXPECT_FALSE(none.Open(1));
}

class DriveIdentity : public LogicalAccess {
  protected:
    void WriteDataFile(const std::string& content) {
        // One file per test: CTest runs the tests of this suite side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto path = std::filesystem::path(SUITE_BINARY_DIR) /
                          (std::string("korvane_identity_") + info->name() + ".dat");
        std::ofstream(path) << content;
        SystemSettings->DataFilePath = path.string();
    }
    void Drive(std::uint16_t config, std::uint16_t variantWord) {
        device_->registers[0xFE00] = config;
        device_->registers[0xB63C] = variantWord;
        const char firmware[] = "V2.31 0815";
        for (int i = 0; i < 5; ++i)
            device_->registers[static_cast<std::uint16_t>(0xB5F6 + 2 * i)] =
                static_cast<std::uint16_t>((firmware[2 * i] << 8) | firmware[2 * i + 1]);
    }
};

TEST_F(DriveIdentity, ReadsRatedCurrentVoltageAndFirmware) {
    WriteDataFile("[QLT2082]\n43=42.5\n");
    Drive(0x0048, 0);
    EXPECT_EQ(qlt_->ReadDriveIdentity(), 0);
    EXPECT_EQ(SystemSettings->MotorData.RatedCurrentCode, 43);
    EXPECT_FLOAT_EQ(SystemSettings->MotorData.RatedCurrent, 42.5f);
    EXPECT_EQ(SystemSettings->MotorData.RatedVoltage, 230);
    EXPECT_EQ(SystemSettings->FirmwareText, "V2.31 0815");
}

TEST_F(DriveIdentity, FailuresEndTheRead) {
    WriteDataFile("[QLT2082]\n43=-1.0\n");
    Drive(0x0048, 0);
    EXPECT_EQ(qlt_->ReadDriveIdentity(), -34);

    // A rated-voltage code outside the three known ones is refused; the voltage stays unset.
    Connect();
    WriteDataFile("[QLT2082]\n43=42.5\n");
    Drive(0x0048, 5);
    SystemSettings->MotorData.RatedVoltage = 0;
    EXPECT_EQ(qlt_->ReadDriveIdentity(), -37);
    EXPECT_EQ(SystemSettings->MotorData.RatedVoltage, 0);

    Connect();
    device_->failing = {0xFE00};
    EXPECT_EQ(qlt_->ReadDriveIdentity(), -29);
    SystemSettings->LinkBaudRate = -1;
    EXPECT_EQ(qlt_->ReadDriveIdentity(), -1);
}

}  // namespace
