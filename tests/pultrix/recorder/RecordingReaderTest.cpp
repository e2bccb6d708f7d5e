// Reading a recording for the sample store: the header first, which refuses a file that is no
// recording by its line before the rest is read or memory for it is taken; then the bytes and
// the data lines in steps of bounded work, with the memory held in proportion to the samples;
// a damaged data line ends the samples taken, and is named, and so does a damaged comment line
// end the comment.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pultrix/recorder/RecordingComment.h"
#include "pultrix/recorder/RecordingReader.h"
#include "tests/support/GrowthRatio.h"

namespace {

namespace fs = std::filesystem;
using pultrix::RecordingReader;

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
    // A recording of unit 1 (one channel row) with `samples` samples.
    static std::string Recording(int samples) {
        return "15.12.2026\r\n" + kUnits + kHeadings + Samples(0, samples);
    }
    // The data lines of samples `from` to `to` - 1.
    static std::string Samples(int from, int to) {
        std::string text;
        for (int s = from; s < to; ++s)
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
        {date + kUnits + "Time ;Unit 1;\r\nTime ;Unit 2;" + std::string((64 << 20) + 1, ';'), 7,
         "line 7 is longer than 67108877 bytes, more than a recording's heading line holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        Write(c.text);
        RecordingReader reader(path);
        reader.ReadAll();
        EXPECT_EQ(reader.FaultLine(), c.line);
        EXPECT_EQ(reader.Fault(), c.fault);
        const txt::Refusable<pultrix::RecordedSamples> samples = reader.Take();
        ASSERT_EQ(samples.Taken(), c.line == 0);
        if (c.line != 0) {
            EXPECT_EQ(samples.Why().reason,
                      "The file " + path + " is no recording: " + c.fault + ".");
        }
    }
}

// The header is looked at before the rest: a file of 1 GiB without a line break is refused by
// its first line having read and held no more than a few times the longest such line.
TEST_F(RecordingReaderTest, AHugeFileWithoutLineBreaksIsRefusedByItsFirstLineAtOnce) {
    WriteSparse("", std::uint64_t{1} << 30);
    const std::optional<std::uint64_t> readBefore = test_support::BytesReadByThisThread();
    RecordingReader reader(path);
    reader.ReadAll();
    EXPECT_FALSE(reader.Take());
    EXPECT_EQ(reader.FaultLine(), 1);
    EXPECT_LE(reader.PeakHeldBytes(), 4 * pultrix::kLongestHeaderLine);
    if (readBefore) {
        EXPECT_LE(*test_support::BytesReadByThisThread() - *readBefore,
                  4 * pultrix::kLongestHeaderLine);
    }
}

// The data lines are read into no more room than the free memory: a recording whose data lines
// go on when it is full is refused, having read and held little more than that room (here 1 MiB
// of a recording of 4 MiB); a damaged file larger than the free memory whose data lines end
// before (5000 samples, then NUL bytes to 64 MiB, with 16 MiB free) is read and its samples
// taken.
TEST_F(RecordingReaderTest, DataLinesBeyondTheFreeMemoryAreRefusedAndADamagedLargerFileIsRead) {
    const std::string large = Recording(200000);
    ASSERT_GT(large.size(), 4 * txt::kMiB);
    Write(large);
    std::optional<std::uint64_t> readBefore = test_support::BytesReadByThisThread();
    RecordingReader refused(path, [] { return std::uint64_t{txt::kMiB}; });
    refused.ReadAll();
    const txt::Refusable<pultrix::RecordedSamples> samples = refused.Take();
    ASSERT_FALSE(samples);
    EXPECT_EQ(samples.Why().reason,
              "The recording " + path + " does not fit in the free memory and was not loaded.");
    EXPECT_LE(refused.PeakHeldBytes(), txt::kMiB + 2 * pultrix::kLongestHeaderLine);
    if (readBefore) {
        EXPECT_LE(*test_support::BytesReadByThisThread() - *readBefore,
                  txt::kMiB + 2 * pultrix::kLongestHeaderLine);
    }

    const std::string taken = Recording(5000);
    WriteSparse(taken, 64 * txt::kMiB);
    RecordingReader reader(path, [] { return std::uint64_t{16} * txt::kMiB; });
    reader.ReadAll();
    const txt::Refusable<pultrix::RecordedSamples> read = reader.Take();
    ASSERT_TRUE(read) << read.Why().reason;
    EXPECT_EQ(read->LoadedSampleCount(), 5000);
    EXPECT_EQ(read->DamagedLine(), 5010);
    EXPECT_EQ(read->Text(), taken);
    EXPECT_LE(reader.PeakHeldBytes(), taken.size() + RecordingReader::kStepBytes + 2 * txt::kMiB);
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
        while (reader.Step()) {
            ++steps;
            EXPECT_GE(reader.PercentDone(), percent);
            percent = reader.PercentDone();
        }
        EXPECT_EQ(reader.PercentDone(), 100);
        EXPECT_GE(steps, static_cast<int>(2 * text.size() / RecordingReader::kStepBytes) - 1);
        const std::uint64_t starts = (samples + 1) * sizeof(std::uint64_t);
        EXPECT_LE(reader.PeakHeldBytes(), text.size() + starts + 2 * pultrix::kLongestHeaderLine);
        const txt::Refusable<pultrix::RecordedSamples> read = reader.Take();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->LoadedSampleCount(), samples);
        EXPECT_EQ(read->Text(), text);
        EXPECT_EQ(read->DamagedLine(), 0);
    }
}

// A data line that no recording writes ends the data lines: those before it are taken, whole
// samples with their times, and the reading names it and why; the lines after it are passed
// over up to the comment, which is kept. What the reading holds stays the bytes taken and a
// piece, however long the damaged line or the rest of the file (a sparse 1 GiB file, as a power
// failure can leave the working recording: its header, then NUL bytes without a line break).
TEST_F(RecordingReaderTest, ADamagedDataLineEndsTheSamplesTakenAndIsNamed) {
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // A line of unit 1, whose heading names one row: at most three fields of 64 KiB.
    const std::uint64_t unitLongest = 3 * (pultrix::kLongestHeaderLine + 1);
    std::string manyFields = "12:00:01,0;1;";
    while (manyFields.size() <= unitLongest)
        manyFields += "1;";
    const std::string longField =
        "12:00:01,0;1;" + std::string(pultrix::kLongestHeaderLine + 1, '7') + ";";
    const std::string tooLongUnit =
        "line 10 is longer than 196611 bytes, more than a recording's data line of unit 1 holds";
    struct Case {
        const char* what;
        std::string text;
        std::uint64_t size;  // zeros after the text up to this size; 0: none
        int taken;           // the samples taken
        int line;            // the damaged line; 0: none
        std::string damage;
        std::vector<std::string> comment;
    };
    const Case cases[] = {
        {"the header, then NUL bytes",
         Recording(0),
         kGiB,
         0,
         10,
         "line 10 holds NUL bytes, which no recording writes",
         {}},
        {"samples, then NUL bytes",
         Recording(3000),
         kGiB / 4,
         3000,
         3010,
         "line 3010 holds NUL bytes, which no recording writes",
         {}},
        {"NUL bytes in a line, the comment after it",
         Recording(2) + "12:00:02,0;1;" + std::string(1, '\0') + ";\r\n" + Samples(3, 5) +
             "[COMMENT]\r\nkept\r",
         0,
         2,
         12,
         "line 12 holds NUL bytes, which no recording writes",
         {"kept"}},
        {"a long field at the start",
         Recording(0) + longField + "\r\n" + Samples(0, 5),
         0,
         0,
         10,
         "line 10 holds a field longer than 65536 bytes, more than a recording writes in one",
         {}},
        {"too long a line of its unit at the start",
         Recording(0) + manyFields + "\r\n" + Samples(0, 5),
         0,
         0,
         10,
         tooLongUnit,
         {}},
        {"in the middle",
         Recording(600) + manyFields + "\r\n" + Samples(0, 5) + "[COMMENT]\r\nc\r\n",
         0,
         600,
         610,
         "line 610 is longer than 196611 bytes, more than a recording's data line of unit 1 holds",
         {"c"}},
        {"at the end",
         Recording(600) + manyFields + "\r\n",
         0,
         600,
         610,
         "line 610 is longer than 196611 bytes, more than a recording's data line of unit 1 holds",
         {}},
        {"a last line cut short",
         Recording(600) + "12:00:01,5;1;12",
         0,
         600,
         610,
         "line 610 ends without its line end: its writing was cut short",
         {}},
        {"a last line that ends with its CR",
         Recording(600) + "12:00:01,5;1;12;\r",
         0,
         601,
         0,
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        if (c.size != 0)
            fs::resize_file(path, c.size);
        RecordingReader reader(path);
        reader.ReadAll();
        const txt::Refusable<pultrix::RecordedSamples> read = reader.Take();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->LoadedSampleCount(), c.taken);
        EXPECT_EQ(read->DamagedLine(), c.line);
        EXPECT_EQ(read->Damage(), c.damage);
        EXPECT_EQ(read->Identity().comment, c.comment);
        EXPECT_EQ(read->Identity().date, "15.12.2026");
        EXPECT_EQ(read->Identity().endTime,
                  c.line == 0    ? "12:00:01,5"
                  : c.taken == 0 ? ""
                                 : "12:00:00," + std::to_string((c.taken - 1) % 1000));
        // The text held: the header and the data lines taken.
        const std::string taken = Recording(c.taken);
        if (c.line != 0) {
            EXPECT_EQ(read->Text(), taken);
        }
        EXPECT_LE(reader.PeakHeldBytes(),
                  taken.size() + RecordingReader::kStepBytes + 2 * txt::kMiB);
    }
}

// A comment line that Save does not write ends the comment: the lines before it are taken, the
// samples are all shown, and the reading names the line and why. Nothing after it is read, so
// what the reading holds is the samples, a piece and at most a recording's comment, however long
// the damaged line or the rest of the file (a sparse 1 GiB file: the comment, then NUL bytes).
TEST_F(RecordingReaderTest, ADamagedCommentLineEndsTheCommentTakenAndIsNamed) {
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::string recording = Recording(600);                      // lines 1 to 609
    const std::string section = recording + "[COMMENT]\r\nfirst\r\n";  // 610 and 611
    const std::string longest(pultrix::kLongestCommentLine, 'x');
    // Lines of 60000 bytes: 17 of them fit in the largest comment, the 18th does not.
    const std::string wide(60000, 'w');
    std::string wideLines;
    for (int i = 0; i < 20; ++i)
        wideLines += wide + "\r\n";
    // Empty lines: as many as fit in the largest comment, each with its CR LF, and more.
    const std::string emptyLines(2 * pultrix::kLongestComment + 20, '\n');
    const std::vector<std::string> empties(pultrix::kLongestComment / 2, "");
    struct Case {
        const char* what;
        std::string text;
        std::uint64_t size;  // zeros after the text up to this size; 0: none
        int line;            // the damaged comment line; 0: none
        std::string damage;
        std::vector<std::string> comment;
    };
    const Case cases[] = {
        {"the comment, then NUL bytes",
         section,
         kGiB,
         612,
         "line 612 holds NUL bytes, which no recording writes",
         {"first"}},
        {"NUL bytes in a comment line",
         section + "a" + std::string(1, '\0') + "b\r\nafter\r\n",
         0,
         612,
         "line 612 holds NUL bytes, which no recording writes",
         {"first"}},
        {"a line longer than a comment line",
         section + longest + "y\r\nafter\r\n",
         0,
         612,
         "line 612 is longer than 65536 bytes, more than a recording's comment line holds",
         {"first"}},
        {"one line of 8 MiB to the end",
         section + std::string(8 << 20, 'x'),
         0,
         612,
         "line 612 is longer than 65536 bytes, more than a recording's comment line holds",
         {"first"}},
        {"the longest comment line, ending with its CR",
         section + longest + "\r\n" + longest + "\r",
         0,
         0,
         "",
         {"first", longest, longest}},
        {"a last comment line cut short",
         section + "second",
         0,
         612,
         "line 612 ends without its line end: its writing was cut short",
         {"first"}},
        {"lines beyond the largest comment", recording + "[COMMENT]\r\n" + wideLines, 0, 628,
         "line 628 takes the comment beyond 1048576 bytes, more than a recording's comment holds",
         std::vector<std::string>(17, wide)},
        {"empty lines beyond the largest comment", recording + "[COMMENT]\r\n" + emptyLines, 0,
         611 + static_cast<int>(empties.size()),
         "line " + std::to_string(611 + empties.size()) +
             " takes the comment beyond 1048576 bytes, more than a recording's comment holds",
         empties},
        {"after a damaged data line",
         Recording(2) + "12:00:02,0;1;" + std::string(1, '\0') + ";\r\n[COMMENT]\r\nc\r\n",
         kGiB,
         15,
         "line 15 holds NUL bytes, which no recording writes",
         {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        if (c.size != 0)
            fs::resize_file(path, c.size);
        const std::optional<std::uint64_t> readBefore = test_support::BytesReadByThisThread();
        RecordingReader reader(path);
        reader.ReadAll();
        const txt::Refusable<pultrix::RecordedSamples> read = reader.Take();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->CommentDamagedLine(), c.line);
        EXPECT_EQ(read->CommentDamage(), c.damage);
        EXPECT_EQ(read->Identity().comment, c.comment);
        const int samples = c.text.starts_with(recording) ? 600 : 2;
        EXPECT_EQ(read->LoadedSampleCount(), samples);
        EXPECT_EQ(read->Identity().endTime, "12:00:00," + std::to_string(samples - 1));
        // The samples, a piece of the rest and at most the largest comment, with a string for
        // each of its lines.
        const std::uint64_t commentHeld =
            pultrix::kLongestComment + pultrix::kLongestComment / 2 * sizeof(std::string);
        EXPECT_LE(reader.PeakHeldBytes(),
                  recording.size() + RecordingReader::kStepBytes + 2 * txt::kMiB + commentHeld);
        // Nothing after the damaged line is read.
        if (readBefore && c.line != 0) {
            EXPECT_LE(*test_support::BytesReadByThisThread() - *readBefore,
                      std::min<std::uint64_t>(c.text.size(), 2 * pultrix::kLongestComment) +
                          RecordingReader::kStepBytes);
        }
    }
}

}  // namespace
