// The logical variables of a 208x drive through the worker thread and a device object of the
// tests: addresses, bit fields, scalings, data-set offsets and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "DriveChoice.h"
#include "RegisterDevice.h"
#include "RenewedRecord.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread208x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/VariableWords.h"
#include "platform/runtime/ManualLoop.h"

namespace {

using korvane::TQLT;
using namespace korvane::status;
using Registers = std::map<std::uint16_t, std::uint16_t>;
using Writes = std::vector<std::pair<int, int>>;

// Each Connect builds a fresh register device and a TQLT on a 208x thread for model 2082, with a
// rated current of 40 A, 400 V and frequency code 1.
class LogicalAccess : public ::testing::Test {
  protected:
    void SetUp() override { Connect(); }
    void Connect() {
        // The old TQLT is destroyed before its device is replaced, because its thread's source
        // returns device_.get().
        qlt_.reset();
        device_ = std::make_unique<RegisterDevice>();
        device_->registers[0xB610] = 0;
        Renew(settings_);
        ChooseDrive(settings_.Session, 1, 2082);
        settings_.Session.TakeRatedCurrent(40.0f);
        settings_.Session.TakeRatedVoltage(400);
        settings_.Session.TakeFrequencyCode(1);  // scale 4
        // The release callback does nothing, since the fixture owns the device.
        korvane::DeviceObjectSource source{[this] { return device_.get(); }, [](CQlt2082Com*) {}};
        qlt_ = std::make_unique<TQLT>(settings_, nullptr,
                                      std::make_unique<korvane::TComThread208x>(source), loop_);
        // Reads made while the TQLT was being constructed are cleared, so the tests see only the
        // reads caused by their own calls.
        device_->reads.clear();
    }

    rt::ManualLoop loop_;
    korvane::TSystemSettings settings_;
    std::unique_ptr<RegisterDevice> device_;
    std::unique_ptr<TQLT> qlt_;
};

// FindVariableId returns a negative id for a name it does not know, which the read test asserts
// against.
int Id(const char* name) {
    return korvane::FindVariableId(name);
}

struct ReadCase {
    const char* name;
    int dataSet;
    Registers registers;
    int status;
    // The expected value for every type, compared within 1e-4.
    double value;  // int, byte and float reads alike
};

TEST_F(LogicalAccess, ReadsTakeTheirWordsAndConvertThem) {
    // Worked examples: utemp word 100 reads as 100 x 0.4313 - 25 = 18.13; brzeit 1000 reads as
    // 1000 / 156.25 = 6.4; imax high byte 0xFF reads as 255 of 255 parts of the 40 A rating,
    // giving 40; boost and wider take the high byte 0x1E as 3.0 and the low byte 5 as 0.05;
    // hrampe1 data sets 1, 2 and 3 lie 0x150, 0xE0 and 0x70 above data set 0.
    const ReadCase cases[] = {
        {"status", 0, {{0xFE40, 0xA001}}, kOk, 0xA001},
        {"status_dr", 0, {{0xFE40, 0x2000}}, kOk, 1},
        {"status_ip", 0, {{0xFE40, 0x0001}}, kOk, 1},
        {"aktds", 0, {{0x00BC, 0x0800}}, kOk, 2},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x30FF}}, kOk, 1.0},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x3001}}, kOk, -1.0},
        {"istfreq", 0, {{0x0074, 0x000C}, {0x0076, 0x3007}}, kFrequencyCode, 0},
        {"istdreh", 0, {{0x0076, 0x00FF}}, kOk, 1},
        {"istdreh", 0, {{0x0076, 0x0002}}, kDirectionCode, 0},
        {"mstr", 0, {{0x0076, 0x0000}, {0x0088, 0xFF00}}, kOk, 0.0},
        {"mstr", 0, {{0x0076, 0x0001}, {0x0088, 0xFF00}}, kOk, 40.0},
        {"utemp", 0, {{0x0088, 0x0064}}, kOk, 100 * 0.4313 - 25},
        {"fmaxabs", 0, {{0xB60E, 500}}, kOk, 50.0},
        {"hrampe1", 0, {{0xB660, 10}}, kOk, 1.0},
        {"hrampe1", 1, {{0xB660 + 0x150, 20}}, kOk, 2.0},
        {"hrampe1", 2, {{0xB660 + 0xE0, 30}}, kOk, 3.0},
        {"hrampe1", 3, {{0xB660 + 0x70, 40}}, kOk, 4.0},
        {"akt_ds", 0, {{0xB616, 0x0C00}}, kOk, 1},
        {"ds_ex", 0, {{0xB616, 0x8000}}, kOk, 1},
        {"busadr", 0, {{0xB63E, 5 << 11}}, kOk, 5},
        {"optskomp", 1, {{0xB640 + 0x150, 0x0020}}, kOk, 1},
        {"dreh", 0, {{0xB642, 0x0200}}, kOk, 1},
        {"re_li", 0, {{0xB642, 0x0007}}, kOk, 3},
        {"swtyp", 0, {{0xB642, 0x0100}, {0xB644, 0}}, kOk, 0},
        {"swtyp", 0, {{0xB642, 0x0000}, {0xB644, 7}}, kOk, 2},
        {"boost", 0, {{0xB674, 0x1E05}}, kOk, 3.0},
        {"wider", 0, {{0xB674, 0x1E05}}, kOk, 0.05},
        {"imax", 0, {{0xB67C, 0xFF00}}, kOk, 40.0},
        {"idig1", 0, {{0xB686, 0x00FF}}, kOk, 40.0},
        {"brzeit", 0, {{0xB684, 1000}}, kOk, 6.4},
        {"pfreq", 0, {{0xB646, 0x0100}}, kOk, 1},
        {"unom", 0, {{0xB672, 4000}}, kOk, 400.0},
        {"startv", 1, {{0xB638, 0x2000}}, kOk, 1},
        {"startv", 1, {{0xB638, 0x5050}}, kOk, 2},
        {"startv", 2, {}, kDataSetOneOnly, 0},
        {"verrund", 1, {{0xB63A, 0x0101}}, kOk, 0},
        {"nennspg", 0, {{0xFE00, 0x0040}, {0xB63C, 2}}, kOk, 2},
        {"nennspg", 0, {{0xFE00, 0x0000}}, kOk, 1},
        {"nennstrom", 0, {}, kConfigNotRead, 0},
        {"digfsoll", 0, {{0x0066, 0x0200}, {0x008A, 123}}, kOk, -12.3},
    };
    for (const ReadCase& c : cases) {
        // Each case reconnects, so no register or read of one case carries over into the next.
        Connect();
        for (const auto& [address, word] : c.registers)
            device_->registers[address] = word;
        const int id = Id(c.name);
        ASSERT_GE(id, 0) << c.name;
        const int type = korvane::LogicalVariables[static_cast<std::size_t>(id)].type;
        std::uint8_t byte = 0;
        int integer = 0;
        float real = 0.0f;
        // The pointer goes to the variable of the table's type, and the same type later selects
        // the variable read back as a double.
        void* out = type == korvane::kTypeByte  ? static_cast<void*>(&byte)
                    : type == korvane::kTypeInt ? static_cast<void*>(&integer)
                                                : static_cast<void*>(&real);
        // The final true makes this call a read; the write test passes false.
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
    // The expected (address, word) writes in the order they are made.
    Writes writes;
};

TEST_F(LogicalAccess, WritesChangeOnlyTheirFields) {
    // Worked examples: fmax 50.06 x 10 = 500.6 rounds up to 501; inom 20 A x 255 / 40 A = 127.5
    // rounds up to 128 = 0x80 in the low byte while the high byte 0xAB is kept; boost 2.5 x 10 =
    // 25 = 0x19 in the high byte while the low byte 0x12 is kept; idig2 40 A gives 0xFF in the
    // high byte.
    const WriteCase cases[] = {
        {"fmax", 1, 50.06, {}, kOk, {{0xB650 + 0x150, 501}}},
        {"freqn", 2, 50.0, {}, kOk, {{0xB670 + 0xE0, 500}, {0xB688 + 0xE0, 500}}},
        {"akt_ds", 0, 4, {{0xB616, 0x0C05}}, kOk, {{0xB616, 0x0005}}},
        {"ds_ex", 0, 1, {{0xB616, 0x0C05}}, kOk, {{0xB616, 0x8C00}}},
        {"optzk", 0, 1, {{0xB640, 0x0100}}, kOk, {{0xB640, 0x0101}}},
        {"optzk", 0, 0, {{0xB640, 0x0101}}, kOk, {{0xB640, 0x0100}}},
        {"dreh", 3, 1, {{0x0066, 0x0001}}, kOk, {{0x0066, 0x0201}}},
        {"re_li", 0, 2, {{0x0066, 0x0201}}, kOk, {{0x0066, 0x0202}}},
        {"inom", 1, 20.0, {{0xB682 + 0x150, 0xAB00}}, kOk, {{0xB682 + 0x150, 0xAB80}}},
        {"boost", 0, 2.5, {{0xB674, 0x0012}}, kOk, {{0xB674, 0x1912}}},
        {"idig2", 1, 40.0, {{0x00C5, 0x0034}}, kOk, {{0x00C5, 0xFF34}}},
        {"brzeit", 0, 6.4, {}, kOk, {{0x00C3, 1000}}},
        {"pfreq", 0, 0, {}, kOk, {{0xB646, 0x0200}}},
        {"startv", 1, 1, {}, kOk, {{0xB638, 0x3030}}},
        {"b630", 1, 1234, {}, kOk, {{0xB630, 1234}}},
        {"swtyp", 0, 0, {{0xB642, 0xFFFF}}, kOk, {{0x006A, 0}, {0x0066, 0x03FF}}},
        {"nennspg", 0, 0, {{0xFE00, 0x0040}}, kOk, {{0xB63C, 0}}},
        {"nennspg", 0, 1, {{0xFE00, 0x0040}}, kVariantRefused, {}},
        // A step beyond the three voltages or software types is refused, not passed over.
        {"nennspg", 0, 3, {{0xFE00, 0x0040}}, kOutOfRange, {}},
        {"swtyp", 0, 3, {{0xB642, 0xFFFF}}, kOutOfRange, {}},
        {"swtyp", 0, -1, {{0xB642, 0xFFFF}}, kOutOfRange, {}},
        // Refusals: nothing is written.
        {"status", 0, 1, {}, kReadOnly, {}},
        {"boost", 0, 30.0, {{0xB674, 0x0012}}, kOutOfRange, {}},
        {"kfschlupf", 0, -1.0, {}, kOutOfRange, {}},
        {"fmax", 0, 7000.0, {}, kOutOfRange, {}},
        {"brzeit", 0, 500.0, {}, kOutOfRange, {}},
        {"startv", 1, 3, {}, kOutOfRange, {}},
        {"akt_ds", 0, 5, {{0xB616, 0x0C05}}, kOutOfRange, {}},
        {"startv", 2, 1, {}, kDataSetOneOnly, {}},
        {"digfsoll", 0, 5.0, {}, kReadOnly, {}},
    };
    for (const WriteCase& c : cases) {
        Connect();
        for (const auto& [address, word] : c.registers)
            device_->registers[address] = word;
        const int id = Id(c.name);
        const int type = korvane::LogicalVariables[static_cast<std::size_t>(id)].type;
        // The value is converted into all three types, and only the one matching the variable's
        // type is passed.
        auto byte = static_cast<std::uint8_t>(c.value);
        int integer = static_cast<int>(c.value);
        auto real = static_cast<float>(c.value);
        void* in = type == korvane::kTypeByte  ? static_cast<void*>(&byte)
                   : type == korvane::kTypeInt ? static_cast<void*>(&integer)
                                               : static_cast<void*>(&real);
        EXPECT_EQ(qlt_->AccessValue(id, c.dataSet, type, in, false), c.status) << c.name;
        // The writes are compared as a whole, so a refusal must leave the list empty.
        EXPECT_EQ(device_->writes, c.writes) << c.name << " " << c.value;
    }
}

// The float of the typed text of `units` x 10^-places, as the editor and a parameter-set file
// keep a value.
float Typed(std::int64_t units, int places) {
    // Typed(35, 2): "35" is given one leading zero, giving "035", and then a point before the last
    // two digits, giving "0.35".
    std::string text = std::to_string(units);
    text.insert(
        0, static_cast<std::size_t>(std::max(0, places + 1 - static_cast<int>(text.size()))), '0');
    text.insert(text.size() - static_cast<std::size_t>(places), 1, '.');
    return std::strtof(text.c_str(), nullptr);
}

// Every half step 0.05 .. 399.95 in each scaling of the writes, as the float of the typed text:
// the word is the typed decimal times the scaling rounded half up ("0.35" x 10 is 3.5, the word
// 4; the float of 0.35 is 0.3499999940), and a value beyond the field writes nothing. Then the
// own half steps of x 100 (0.005 .. 2.545) and of x 156.25 ((2k + 1) x 0.0032 below 100).
TEST(WriteScaling, EveryHalfStepIsRoundedUpInEachScaling) {
    // Exact integers are needed because 2 x 39995 x 9090909090909091 is about 7.3e20, which is
    // beyond the range of int64.
    __extension__ typedef __int128 Wide;
    const struct {
        const char* what;
        // With no factor, the word is made by ByteOfRatedCurrent from ratedCurrent.
        std::optional<txt::ExactDecimal> factor;  // nothing: x 255 / rated current
        float ratedCurrent;
        long limit;
        // over / under states the scaling as an exact fraction, for example 1732050808 /
        // 100000000.
        std::int64_t over;  // the scaling is over / under
        std::int64_t under;
    } kinds[] = {
        {"x 10 into a word", txt::ExactDecimal{1, -1}, 0, 0xFFFF, 10, 1},
        {"x 10 x 1.732050808 (230 V)",
         txt::ExactDecimal{korvane::kTimesRootThree.digits, korvane::kTimesRootThree.scale - 1}, 0,
         0xFFFF, 1732050808, 100000000},
        {"x 10 x 0.9090909090909091 (440 V)",
         txt::ExactDecimal{korvane::kTimesTenElevenths.digits,
                           korvane::kTimesTenElevenths.scale - 1},
         0, 0xFFFF, 9090909090909091, 1000000000000000},
        {"x 10 into a byte", txt::ExactDecimal{1, -1}, 0, 0xFF, 10, 1},
        {"x 100 into a byte", txt::ExactDecimal{1, -2}, 0, 0xFF, 100, 1},
        {"x 156.25", korvane::kBrakeTimeSteps, 0, 0xFFFF, 15625, 100},
        {"x 255 / 40 A", std::nullopt, 40.0f, 0xFF, 255, 40},
        {"x 255 / 43 A", std::nullopt, 43.0f, 0xFF, 255, 43},
        {"x 255 / 13.5 A", std::nullopt, 13.5f, 0xFF, 2550, 135},
        {"x 255 / 51 A", std::nullopt, 51.0f, 0xFF, 255, 51},
    };
    const auto scaled = [](const auto& kind, float value) {
        return kind.factor ? korvane::ScaledHalfUp(value, *kind.factor, kind.limit)
                           : korvane::ByteOfRatedCurrent(value, kind.ratedCurrent);
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // Hundredths from 5 to 39995 in steps of 5 cover every half step from 0.05 to 399.95.
        for (std::int64_t hundredths = 5; hundredths <= 39995; hundredths += 5) {
            // expected = floor(h x over / (100 x under) + 1/2) in integers: for h = 35 at x 10,
            // (700 + 100) / 200 = 4; for h = 2000 at 255 / 40, (1020000 + 4000) / 8000 = 128.
            const Wide twice = 2 * static_cast<Wide>(hundredths) * kind.over;
            const auto expected = static_cast<long>((twice + 100 * static_cast<Wide>(kind.under)) /
                                                    (200 * static_cast<Wide>(kind.under)));
            const std::optional<long> word = scaled(kind, Typed(hundredths, 2));
            // A value whose word would exceed the field's limit must produce nothing.
            if (expected > kind.limit)
                ASSERT_EQ(word, std::nullopt) << hundredths;
            else
                ASSERT_EQ(word, expected) << hundredths;
        }
    }
    // The odd multiples of 0.005 from 0.005 to 2.545, times 100, round up to (t + 5) / 10, for
    // example 5 to 1 and 2545 to 255.
    for (std::int64_t thousandths = 5; thousandths <= 2545; thousandths += 10)
        ASSERT_EQ(korvane::ScaledHalfUp(Typed(thousandths, 3), txt::ExactDecimal{1, -2}, 0xFF),
                  (thousandths + 5) / 10)
            << thousandths;
    // 32 x (2k + 1) ten-thousandths times 156.25 is exactly k + 0.5, so each rounds up to k + 1; k
    // = 15624 gives 99.9968, that is 15624.5, and then 15625.
    for (std::int64_t k = 0; k < 15625; ++k)
        ASSERT_EQ(
            korvane::ScaledHalfUp(Typed(32 * (2 * k + 1), 4), korvane::kBrakeTimeSteps, 0xFFFF),
            k + 1)
            << k;
    // Below 0 (after the truncation of x + 0.5) and no number: nothing to write.
    EXPECT_EQ(korvane::ScaledHalfUp(-0.04f, txt::ExactDecimal{1, -1}, 0xFFFF), 0);
    // -0.15 x 10 + 0.5 = -1 lies below zero, while -0.04 gives 0.1, which truncates to 0.
    EXPECT_EQ(korvane::ScaledHalfUp(-0.15f, txt::ExactDecimal{1, -1}, 0xFFFF), std::nullopt);
    EXPECT_EQ(korvane::ScaledHalfUp(std::nanf(""), txt::ExactDecimal{1, -1}, 0xFFFF), std::nullopt);
    EXPECT_EQ(korvane::ByteOfRatedCurrent(1.0f, 0.0f), std::nullopt);
}

TEST_F(LogicalAccess, RatedVoltageConversionOnTheVariantModels) {
    // At 230 V the volts are scaled by x 10 x 1.732050808: 230 gives 3983.7, that is the word
    // 3984, written to both addresses of unom.
    settings_.Session.TakeRatedVoltage(230);
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("unom"), 0, 230.0f), kOk);
    EXPECT_EQ(device_->writes, (Writes{{0xB672, 3984}, {0xB68A, 3984}}));
    // Read back, the volts are those the word stands for (398.4 / 1.732050808), not rounded to
    // a tenth: written again, they give the drive the same word.
    float volts = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("unom1"), 0, &volts), kOk);
    EXPECT_FLOAT_EQ(volts, 230.016342f);
    device_->writes.clear();
    // unom1 writes only its own address.
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("unom1"), 0, volts), kOk);
    EXPECT_EQ(device_->writes, (Writes{{0xB672, 3984}}));
    // On model 2081 unom2 reads the word without the root-three conversion, 3984 giving 398.4.
    ChooseDrive(settings_.Session, 1, 2081);
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("unom2"), 0, &volts), kOk);
    EXPECT_NEAR(volts, 398.4f, 1e-3);
}

// The rated voltage a 230/440 V drive takes from a write is the one the values written and read
// after it are converted by: 396 V written after the drive went to 440 V is the word 3600, which
// the drive reads as 396 V (at the old 230 V it would be 6859, 754.5 V to the drive).
TEST_F(LogicalAccess, ARatedVoltageWrittenConvertsTheValuesAfterIt) {
    settings_.Session.TakeRatedVoltage(230);
    device_->registers[0xFE00] = 0x0040;  // the variant of 230 V and 440 V
    // Writing code 2 stores 2 at 0xB63C and switches the session to 440 V before the next value is
    // converted.
    EXPECT_EQ(qlt_->WriteLogicalInt(Id("nennspg"), 0, 2), kOk);
    EXPECT_EQ(settings_.Session.RatedVoltage, 440);
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("unom"), 0, 396.0f), kOk);
    EXPECT_EQ(device_->writes, (Writes{{0xB63C, 2}, {0xB672, 3600}, {0xB68A, 3600}}));
    float volts = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("unom"), 0, &volts), kOk);
    EXPECT_FLOAT_EQ(volts, 396.0f);
    // Back to 230 V; a step the variant does not take changes nothing.
    EXPECT_EQ(qlt_->WriteLogicalInt(Id("nennspg"), 0, 0), kOk);
    EXPECT_EQ(settings_.Session.RatedVoltage, 230);
    device_->writes.clear();
    // Step 1 is refused on this variant both by a write and by CheckRatedVoltage, and neither
    // writes anything nor changes the voltage.
    EXPECT_EQ(qlt_->WriteLogicalInt(Id("nennspg"), 0, 1), kVariantRefused);
    EXPECT_EQ(qlt_->CheckRatedVoltage(1), kVariantRefused);
    EXPECT_EQ(qlt_->CheckRatedVoltage(2), kOk);
    EXPECT_EQ(settings_.Session.RatedVoltage, 230);
    EXPECT_TRUE(device_->writes.empty());
}

TEST_F(LogicalAccess, RefusalsComeBeforeAnyDeviceRequest) {
    int integer = 0;
    float real = 0.0f;
    // Ids 100 and -1 are both outside the table.
    EXPECT_EQ(qlt_->ReadLogicalInt(100, 0, &integer), kUnknownVariable);
    EXPECT_EQ(qlt_->ReadLogicalInt(-1, 0, &integer), kUnknownVariable);
    EXPECT_EQ(qlt_->WriteLogicalInt(Id("status"), 0, 1), kReadOnly);
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("status"), 0, &real), kWrongType);
    EXPECT_EQ(qlt_->WriteLogicalText(Id("firmware"), 0, "x"), kReadOnly);
    // imax is scaled by the rated current, so a rated current of zero refuses the write.
    settings_.Session.TakeRatedCurrent(0.0f);
    EXPECT_EQ(qlt_->WriteLogicalFloat(Id("imax"), 0, 10.0f), kRatedCurrentUnknown);
    // Every refusal above happened without any device read or write.
    EXPECT_TRUE(device_->reads.empty());
    EXPECT_TRUE(device_->writes.empty());
}

TEST_F(LogicalAccess, RatedCurrentFollowsTheConfigWord) {
    ChooseDrive(settings_.Session, 1, 2081);
    device_->registers[0xFE00] = 0x1208;
    int value = 0;
    // On 2081 the rated current stays unknown until the config word has been read.
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), kConfigNotRead);
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("config"), 0, &value), kOk);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), kOk);
    EXPECT_EQ(value, 43);
    float peak = 0.0f;
    EXPECT_EQ(qlt_->ReadLogicalFloat(Id("dynstrom"), 0, &peak), kOk);
    // The peak current 53.75 is 1.25 x 43.
    EXPECT_FLOAT_EQ(peak, 53.75f);
    ChooseDrive(settings_.Session, 1, 2083);
    device_->registers[0xFE00] = 0x1209;
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("config"), 0, &value), kOk);
    // Config code 9 on model 2083 has no rated current.
    EXPECT_EQ(qlt_->ReadLogicalInt(Id("nennstrom"), 0, &value), kRatedCurrentCodeUnknown);
}

TEST_F(LogicalAccess, TextsOfFaultAndFirmware) {
    device_->registers[0xB61A] = ('A' << 8) | 'B';
    device_->registers[0xB618] = ('C' << 8) | 'D';
    device_->registers[0xB61C] = 0x0100;
    char text[16] = {};
    EXPECT_EQ(qlt_->ReadLogicalText(Id("fehler"), 0, text), kOk);
    EXPECT_STREQ(text, "BCDA");

    const char firmware[] = "V2.31 0815";
    // Five words starting at 0xB5F6 hold two characters each, high byte first.
    for (int i = 0; i < 5; ++i)
        device_->registers[static_cast<std::uint16_t>(0xB5F6 + 2 * i)] =
            static_cast<std::uint16_t>((firmware[2 * i] << 8) | firmware[2 * i + 1]);
    EXPECT_EQ(qlt_->ReadLogicalText(Id("firmware"), 0, text), kOk);
    EXPECT_STREQ(text, "V2.31 0815");
    // With the first word changed to '-2', the read gives only "0815".
    device_->registers[0xB5F6] = ('-' << 8) | '2';
    EXPECT_EQ(qlt_->ReadLogicalText(Id("firmware"), 0, text), kOk);
    EXPECT_STREQ(text, "0815");
}

TEST_F(LogicalAccess, AddressAccessStopsAtTheFirstFailedRequest) {
    device_->failing = {0x0074};
    int value = 99;
    // Once the first word fails, the second word 0x0076 is never requested and the output stays
    // 99.
    EXPECT_EQ(qlt_->ReadAddress(0x0074, &value, true), kRequestFailed);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(std::count(device_->reads.begin(), device_->reads.end(), 0x0076), 0);
    device_->failing = {0x0100};
    EXPECT_EQ(qlt_->WorkerWrite(0x0100, 0x12345678, true), kRequestFailed);
    EXPECT_TRUE(device_->writes.empty());
    EXPECT_EQ(qlt_->WorkerWrite(0x0200, 0x12345678, true), kOk);
    // A 32-bit write puts the high word at the address and the low word at the address + 2.
    EXPECT_EQ(device_->writes, (Writes{{0x0200, 0x1234}, {0x0202, 0x5678}}));
}

TEST_F(LogicalAccess, CurveReadsByNameKeepTheId) {
    device_->registers[0xB60E] = 500;
    korvane::VariableDesignator designator{"fmaxabs"};
    int bits = 0;
    // Read by name, the float comes back as int bits; the designator receives id 30 and its text
    // is cleared.
    EXPECT_EQ(qlt_->ReadVariable(designator, &bits), 2);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_FLOAT_EQ(value, 50.0f);
    EXPECT_EQ(designator.id, 30);
    EXPECT_TRUE(designator.text.empty());
    korvane::VariableDesignator unknown{"0x1ce"};
    device_->reads.clear();
    // An unknown designator returns 0 without any device request.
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
    // A source that yields no device makes Open fail.
    EXPECT_FALSE(none.Open(1));
}

class DriveIdentity : public LogicalAccess {
  protected:
    void WriteDataFile(const std::string& content) {
        // One file per test: CTest runs the tests of this suite side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test writes a data file named after itself under SUITE_BINARY_DIR and points the
        // settings at it.
        const auto path = std::filesystem::path(SUITE_BINARY_DIR) /
                          (std::string("korvane_identity_") + info->name() + ".dat");
        std::ofstream(path) << content;
        settings_.Profile.DataFilePath.Set(path.string());
    }
    // Sets the config word, the voltage-variant word and the firmware text that ReadDriveIdentity
    // reads.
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
    // The [QLT2082] entry maps rated-current code 43 to 42.5 A; variant word 0 yields 230 V.
    WriteDataFile("[QLT2082]\n43=42.5\n");
    Drive(0x0048, 0);
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kOk);
    EXPECT_EQ(settings_.Session.RatedCurrentCode, 43);
    EXPECT_FLOAT_EQ(settings_.Session.RatedCurrent, 42.5f);
    EXPECT_EQ(settings_.Session.RatedVoltage, 230);
    EXPECT_EQ(settings_.Session.FirmwareText.Get(), "V2.31 0815");
}

TEST_F(DriveIdentity, FailuresEndTheRead) {
    // A negative current in the data file for the code refuses the identity read.
    WriteDataFile("[QLT2082]\n43=-1.0\n");
    Drive(0x0048, 0);
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kRatedCurrentUnknown);

    // A rated-voltage code outside the three known ones is refused; the voltage stays unset.
    Connect();
    WriteDataFile("[QLT2082]\n43=42.5\n");
    Drive(0x0048, 5);
    settings_.Session.TakeRatedVoltage(0);
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kVariantRefused);
    EXPECT_EQ(settings_.Session.RatedVoltage, 0);

    Connect();
    // A failing config word ends the read with kRequestFailed; after LinkFailed the read returns
    // kTextTooLongOrNoLink.
    device_->failing = {0xFE00};
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kRequestFailed);
    settings_.Session.LinkFailed();
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kTextTooLongOrNoLink);
}

}  // namespace
