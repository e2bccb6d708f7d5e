// Reading a recording for the sample store: the header first, which refuses a file that is no
// recording by its line before the rest is read or memory for it is taken; then the bytes and
// the data lines in steps of bounded work, with the memory held in proportion to the samples.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pultrix/recorder/RecordingReader.h"
#include "tests/support/GrowthRatio.h"

namespace {

namespace fs = std::filesystem;
using pultrix::RecordingReader;
using Status = pultrix::RecordedSamples::Status;

const std::string kUnits = "1;QTR;T;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
const std::string kHeadings =
    "Time ;Unit 1;a ;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";

std::string Modules() {
    std::string lines;
    for (int k = 1; k <= 15; ++k)
        lines += "PEBB" + std::to_string(k) + ";" + (k == 1 ? "M;B" : ";") + ";\r\n";
    return lines;
}

class RecordingReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("reader-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        path = (folder / "rec.rec").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // `text`, then zeros up to `size` bytes without taking room on the disk.
    void WriteSparse(const std::string& text, std::uint64_t size) {
        Write(text);
        fs::resize_file(path, size);
    }
    // A recording of unit 1 with `samples` samples.
    std::string Recording(int samples) {
        std::string text = "15.12.2026\r\n" + kUnits + kHeadings;
        for (int s = 0; s < samples; ++s)
            text += "12:00:00," + std::to_string(s % 1000) + ";1;" + std::to_string(s) + ";\r\n";
        return text;
    }

    fs::path folder;
    std::string path;
};

TEST_F(RecordingReaderTest, AFileThatIsNoRecordingIsRefusedAtTheLineThatShowsIt) {
    const std::string date = "15.12.2026\r\n";
    const std::string longLine(pultrix::kLongestHeaderLine + 1, 'x');
    struct Case {
        std::string text;
        int line;  // 0: a recording
        std::string fault;
    };
    const Case cases[] = {
        {date + kUnits + kHeadings, 0, ""},
        {date + kUnits + Modules() + kHeadings + "[COMMENT]\r\n", 0, ""},
        {"d\n1;a\n2\n3;\n4;;;;;;;\nTime ;Unit 1\nTime ;Unit 2;x\nTime ;Unit 3;\nTime ;Unit 4;", 0,
         ""},
        {date + kUnits + "Time ;Unit 1;" + longLine + "\r\n" + kHeadings.substr(18), 0, ""},
        {"", 1, "it ends before line 1, within its header"},
        {"some notes\r\nabout a drive\r\n", 2, "line 2 is not the unit line of channel 1"},
        {date + "1;;;;;\r\n3;;;;;\r\n", 3, "line 3 is not the unit line of channel 2"},
        {date + "1 ;;;;;\r\n", 2, "line 2 is not the unit line of channel 1"},
        {date + kUnits, 6, "it ends before line 6, within its header"},
        {date + kUnits + "PEBB2;;;\r\n", 6,
         "line 6 is neither the line of power module 1 nor the heading line of unit 1"},
        {date + kUnits + "PEBB1;;;\r\nPEBB3;;;\r\n", 7, "line 7 is not the line of power module 2"},
        {date + kUnits + "Time ;Unit 1;\r\nTime ;Unit 3;\r\n", 7,
         "line 7 is not the heading line of unit 2"},
        {date + kUnits + Modules() + "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime;Unit 3;\r\n", 23,
         "line 23 is not the heading line of unit 3"},
        {longLine + "\r\n" + kUnits + kHeadings, 1,
         "line 1 is longer than 65536 bytes, more than a recording's date line holds"},
        {date + "1;" + longLine + "\r\n", 2,
         "line 2 is longer than 65536 bytes, more than a recording's unit line holds"},
        {date + kUnits + "PEBB1;" + longLine, 6,
         "line 6 is longer than 65536 bytes, more than a recording's module line holds"},
        {date + kUnits + "Time ;Unit 1" + longLine, 6,
         "line 6 is neither the line of power module 1 nor the heading line of unit 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        Write(c.text);
        RecordingReader reader(path);
        EXPECT_EQ(reader.ReadAll(), c.line == 0 ? Status::Read : Status::NoRecording);
        EXPECT_EQ(reader.FaultLine(), c.line);
        EXPECT_EQ(reader.Fault(), c.fault);
        const pultrix::RecordedSamples samples = reader.Take();
        EXPECT_EQ(samples.Text().empty(), c.line != 0);
    }
}

// The header is looked at before the rest: a file of 1 GiB without a line break is refused by
// its first line having read and held no more than a few times the longest such line.
TEST_F(RecordingReaderTest, AHugeFileWithoutLineBreaksIsRefusedByItsFirstLineAtOnce) {
    WriteSparse("", std::uint64_t{1} << 30);
    const std::optional<std::uint64_t> readBefore = test_support::BytesReadByThisThread();
    RecordingReader reader(path);
    EXPECT_EQ(reader.ReadAll(), Status::NoRecording);
    EXPECT_EQ(reader.FaultLine(), 1);
    EXPECT_LE(reader.PeakHeldBytes(), 4 * pultrix::kLongestHeaderLine);
    if (readBefore) {
        EXPECT_LE(*test_support::BytesReadByThisThread() - *readBefore,
                  4 * pultrix::kLongestHeaderLine);
    }
}

// A recording whose header holds is read only when its bytes fit in the free memory, which is
// asked before they are read.
TEST_F(RecordingReaderTest, ARecordingLargerThanTheFreeMemoryIsRefusedAfterItsHeader) {
    WriteSparse(Recording(3), std::uint64_t{1} << 30);
    const std::optional<std::uint64_t> readBefore = test_support::BytesReadByThisThread();
    RecordingReader reader(path, [] { return std::uint64_t{256} << 20; });
    EXPECT_EQ(reader.ReadAll(), Status::OutOfMemory);
    EXPECT_LE(reader.PeakHeldBytes(), 4 * pultrix::kLongestHeaderLine);
    if (readBefore) {
        EXPECT_LE(*test_support::BytesReadByThisThread() - *readBefore,
                  4 * pultrix::kLongestHeaderLine);
    }
}

// What a reading holds at most is the file's bytes and one line start per sample: the same
// figure per sample for a small and a large recording, read in many steps.
TEST_F(RecordingReaderTest, TheMemoryHeldIsTheBytesAndOneNumberPerSample) {
    for (const int samples : {1000, 400000}) {
        SCOPED_TRACE(samples);
        const std::string text = Recording(samples);
        Write(text);
        RecordingReader reader(path);
        int steps = 0;
        int percent = 0;
        while (reader.Step() == Status::Reading) {
            ++steps;
            EXPECT_GE(reader.PercentDone(), percent);
            percent = reader.PercentDone();
        }
        ASSERT_EQ(reader.State(), Status::Read);
        EXPECT_EQ(reader.PercentDone(), 100);
        EXPECT_GE(steps, static_cast<int>(2 * text.size() / RecordingReader::kStepBytes) - 1);
        const std::uint64_t starts = (samples + 1) * sizeof(std::uint64_t);
        EXPECT_LE(reader.PeakHeldBytes(), text.size() + starts + 2 * pultrix::kLongestHeaderLine);
        const pultrix::RecordedSamples read = reader.Take();
        EXPECT_EQ(read.LoadedSampleCount(), samples);
        EXPECT_EQ(read.Text(), text);
    }
}

}  // namespace
