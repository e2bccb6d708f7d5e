// Saving a recording with its comment, and reading back what a saved recording says about
// itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pultrix/recorder/RecordingComment.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/SampleStore.h"
#include "tests/support/PeakResidentMemory.h"

namespace {

class RecordingSaveLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("recording_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // What the recording `name` says about itself, as Load reads it.
    pultrix::RecordingIdentity Identity(const std::string& name) const {
        pultrix::RecordedSamples samples;
        const txt::Refusable<void> read = samples.Read(Path(name));
        EXPECT_TRUE(read) << read.Why().reason;
        return samples.Identity();
    }

    std::filesystem::path dir_;
};

// Two units, no modules, three samples (the second without a time), LF line ends.
const std::string kTwoUnits =
    "14.12.2026\n"
    "1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\n"
    "2;QTR;QTR 4 400;V4.11;;\n"
    "3;;;;;\n"
    "4;;;;;\n"
    "Time ;Unit 1;Speed ;\n"
    "Time ;Unit 2;Current ;\n"
    "Time ;Unit 3;\n"
    "Time ;Unit 4;\n"
    "12:00:00;1;10;\n"
    "12:00:00;2;1,5;\n"
    ";1;11;\n"
    ";2;1,6;\n"
    "12:00:02;1;12;\n"
    "12:00:02;2;1,7;\n";

TEST_F(RecordingSaveLoadTest, CopyKeepsTheDataBytesAndAppendsTheComment) {
    Write("in.txt", kTwoUnits);
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("in.txt"), Path("out.rec"), {"first", "a;b"}));
    EXPECT_EQ(Read("out.rec"), kTwoUnits + "[COMMENT]\r\nfirst\r\na;b\r\n");
    EXPECT_EQ(Read("in.txt"), kTwoUnits);
}

TEST_F(RecordingSaveLoadTest, CopyReplacesAnEarlierCommentAndEndsAnOpenLastLine) {
    Write("in.rec", "data\r\nlast\r\n[COMMENT]\r\nold\r\n");
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("in.rec"), Path("out.rec"), {}));
    EXPECT_EQ(Read("out.rec"), "data\r\nlast\r\n[COMMENT]\r\n");
    // Saved onto itself: the comment is replaced in place.
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("in.rec"), Path("in.rec"), {"new"}));
    EXPECT_EQ(Read("in.rec"), "data\r\nlast\r\n[COMMENT]\r\nnew\r\n");
    Write("open.rec", "data\nlast");
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("open.rec"), Path("out.rec"), {"c"}));
    EXPECT_EQ(Read("out.rec"), "data\nlast\r\n[COMMENT]\r\nc\r\n");
}

// A last data line cut short is not taken by Load: the copy leaves it out, so that the line end
// the comment section needs does not make it a whole line; one that ends with its CR is whole.
TEST_F(RecordingSaveLoadTest, CopyLeavesOutALastDataLineCutShort) {
    Write("cut.rec", kTwoUnits + "12:00:03;1;1");
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("cut.rec"), Path("out.rec"), {"c"}));
    EXPECT_EQ(Read("out.rec"), kTwoUnits + "[COMMENT]\r\nc\r\n");
    EXPECT_EQ(Identity("out.rec").endTime, Identity("cut.rec").endTime);
    Write("whole.rec", kTwoUnits + "12:00:03;1;13;\r");
    EXPECT_TRUE(pultrix::SaveRecordingCopy(Path("whole.rec"), Path("out.rec"), {"c"}));
    EXPECT_EQ(Read("out.rec"), kTwoUnits + "12:00:03;1;13;\r\n[COMMENT]\r\nc\r\n");
    EXPECT_EQ(Identity("out.rec").endTime, "12:00:03");
}

// Save writes no comment that its readers would not take whole: such a comment is refused by its
// line before anything is written. The largest comment it writes opens to the same lines.
TEST_F(RecordingSaveLoadTest, ACommentBeyondWhatTheReadersTakeIsRefusedByItsLine) {
    Write("in.rec", kTwoUnits);
    Write("out.rec", "kept");
    const std::string longest(pultrix::kLongestCommentLine, 'x');
    const std::vector<std::string> wide(17, std::string(60000, 'w'));
    struct Case {
        std::vector<std::string> comment;
        std::string why;  // empty: saved
    };
    const Case cases[] = {
        {{"a", std::string("b\0c", 3)},
         "line 2 of the comment holds NUL bytes, which no recording writes"},
        {{longest + "y"},
         "line 1 of the comment is longer than 65536 bytes, more than a recording's comment "
         "line holds"},
        {[&] {
             std::vector<std::string> lines = wide;
             lines.push_back("");
             lines.push_back(std::string(60000, 'w'));
             return lines;
         }(),
         "line 19 of the comment takes the comment beyond 1048576 bytes, more than a recording's "
         "comment holds"},
        {{longest, "", longest}, ""},
        {wide, ""},
        {std::vector<std::string>(pultrix::kLongestComment / 2, ""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const txt::Refusable<void> saved =
            pultrix::SaveRecordingCopy(Path("in.rec"), Path("out.rec"), c.comment);
        if (!c.why.empty()) {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.Why().reason,
                      "The recording was not saved as " + Path("out.rec") + ": " + c.why + ".");
            EXPECT_EQ(Read("out.rec"), "kept");
            continue;
        }
        ASSERT_TRUE(saved) << saved.Why().reason;
        pultrix::RecordedSamples samples;
        ASSERT_TRUE(samples.Read(Path("out.rec")));
        EXPECT_EQ(samples.Identity().comment, c.comment);
        EXPECT_EQ(samples.CommentDamagedLine(), 0);
        Write("out.rec", "kept");
    }
}

// The copy reads the recording in pieces: what it keeps and leaves out does not depend on where
// a piece ends, and a line of any length is copied byte for byte.
TEST_F(RecordingSaveLoadTest, CopyIsByteForByteWhereverItsPiecesEnd) {
    const std::string header = kTwoUnits.substr(0, kTwoUnits.find("12:00:00"));
    const std::string sample = "12:00:00;1;10;\n";
    // Data lines up to 4 bytes before the end of the first piece of 64 KiB, so that the next line
    // begins in one piece and ends in the next.
    std::string upToPiece = header;
    constexpr std::size_t kAt = 64 * 1024 - 4;
    while (kAt - upToPiece.size() >= 2 * sample.size())
        upToPiece += sample;
    upToPiece += "12:00:00;1;" + std::string(kAt - upToPiece.size() - 13, '9') + ";\n";
    ASSERT_EQ(upToPiece.size(), kAt);
    const std::string longLine = "12:00:01;1;" + std::string(200 * 1024, '7') + ";";
    // The first lines of a file that is no recording, with a "[COMMENT]" line among them.
    const std::string notes = "notes\r\n1;\r\n[COMMENT]\r\nx\r\n";
    struct Case {
        const char* what;
        std::string source;
        std::string copied;
    };
    const Case cases[] = {
        {"a comment section across two pieces", upToPiece + "[COMMENT]\r\nold\r\n", upToPiece},
        {"a long line", header + sample + longLine + "\r\n" + sample + "[COMMENT]\r\nold\r\n",
         header + sample + longLine + "\r\n" + sample},
        {"a long last line cut short", header + sample + longLine, header + sample},
        {"a long last line ending with its CR", upToPiece + longLine + "\r",
         upToPiece + longLine + "\r\n"},
        {"a line that only begins as the comment section", upToPiece + "[COMMENT]x\r\n",
         upToPiece + "[COMMENT]x\r\n"},
        {"a comment section among the lines of a whole header",
         notes + "5\r\n6\r\n7\r\n8\r\n9\r\n[COMMENT]\r\nold", notes + "5\r\n6\r\n7\r\n8\r\n9\r\n"},
        {"a comment section in a file shorter than a header", notes + std::string(200 * 1024, 'y'),
         "notes\r\n1;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("in.rec", c.source);
        ASSERT_TRUE(pultrix::SaveRecordingCopy(Path("in.rec"), Path("out.rec"), {"c"}));
        EXPECT_EQ(Read("out.rec"), c.copied + "[COMMENT]\r\nc\r\n");
    }
}

// Save holds a piece of the recording, never a whole line: a data line of 128 MiB (a damaged one,
// which the copy keeps as it stands) is copied byte for byte while the program's memory grows by
// far less.
TEST_F(RecordingSaveLoadTest, CopyHoldsAPieceOfALongLineNotTheLine) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string before = kTwoUnits + "12:00:03;1;";
    const std::string after = ";\r\n12:00:04;1;14;\r\n";
    const std::string field(kMiB, '7');
    {
        std::ofstream out(dir_ / "long.rec", std::ios::binary);
        out << before;
        for (int i = 0; i < 128; ++i)
            out << field;
        out << after << "[COMMENT]\r\nold\r\n";
    }
    const std::optional<std::uint64_t> held = test_support::ResetPeakResidentBytes();
    ASSERT_TRUE(pultrix::SaveRecordingCopy(Path("long.rec"), Path("out.rec"), {"c"}));
    if (held) {
        EXPECT_LE(*test_support::PeakResidentBytes() - *held, 16 * kMiB);
    }
    const std::string end = after + "[COMMENT]\r\nc\r\n";
    ASSERT_EQ(std::filesystem::file_size(dir_ / "out.rec"),
              before.size() + 128 * kMiB + end.size());
    std::ifstream out(dir_ / "out.rec", std::ios::binary);
    std::string piece(before.size(), '\0');
    out.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    EXPECT_EQ(piece, before);
    piece.resize(kMiB);
    for (int i = 0; i < 128; ++i) {
        out.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        ASSERT_EQ(piece, field) << i;
    }
    piece.assign(end.size(), '\0');
    out.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    EXPECT_EQ(piece, end);
}

TEST_F(RecordingSaveLoadTest, FailuresAreReportedAndLeaveNoFile) {
    const txt::Refusable<void> missing =
        pultrix::SaveRecordingCopy(Path("missing.txt"), Path("out.rec"), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Why().reason, "The recording " + Path("missing.txt") + " cannot be opened.");
    EXPECT_FALSE(std::filesystem::exists(Path("out.rec")));
    Write("in.txt", kTwoUnits);
    EXPECT_FALSE(pultrix::SaveRecordingCopy(Path("in.txt"), Path("no/such/folder/out.rec"), {}));
    // A folder where the file should go: the rename fails, no temporary file stays behind.
    std::filesystem::create_directories(dir_ / "taken.rec" / "inside");
    EXPECT_FALSE(pultrix::SaveRecordingCopy(Path("in.txt"), Path("taken.rec"), {}));
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "taken.rec" / "inside"));
}

TEST_F(RecordingSaveLoadTest, IdentityOfTwoUnitsWithTimesAndComment) {
    Write("two.rec", kTwoUnits + "[COMMENT]\r\nline one\r\n[not a section]\r\n");
    const pultrix::RecordingIdentity identity = Identity("two.rec");
    EXPECT_EQ(identity.date, "14.12.2026");
    EXPECT_EQ(identity.units[0].deviceName, "QTR");
    EXPECT_EQ(identity.units[0].typeText, "QTR-0022");
    EXPECT_EQ(identity.units[0].versionText, "V4.10");
    EXPECT_EQ(identity.units[0].deviceFile, "QTRV4.10.csv");
    EXPECT_EQ(identity.units[1].deviceFile, " ");
    EXPECT_TRUE(pultrix::IsBlankField(identity.units[2].versionText));
    EXPECT_FALSE(identity.modules);
    EXPECT_EQ(identity.startTime, "12:00:00");
    EXPECT_EQ(identity.endTime, "12:00:02");
    EXPECT_EQ(identity.comment, (std::vector<std::string>{"line one", "[not a section]"}));
}

TEST_F(RecordingSaveLoadTest, IdentityWithModulesTakesTheFirstDataLineAsStart) {
    std::string text = "1.1.2027\n1;QTR;QTR-0022;V4.10;;\n2;;;;;\n3;;;;;\n4;;;;;\n";
    for (int k = 1; k <= 15; ++k)
        text += "PEBB" + std::to_string(k) + ";" + (k <= 3 ? "M" + std::to_string(k) : "") + ";B" +
                std::to_string(k) + ";\n";
    text += "Time ;Unit 1;\nTime ;Unit 2;\nTime ;Unit 3;\nTime ;Unit 4;\n";
    text += "08:00:00;1;5;\n08:00:00;PEBB1;7;\n08:00:01;1;6;\n08:00:01;PEBB1;8;\n";
    Write("mod.peb", text);
    const pultrix::RecordingIdentity identity = Identity("mod.peb");
    EXPECT_TRUE(identity.modules);
    EXPECT_EQ(identity.moduleTexts[2].typeText, "M3");
    EXPECT_EQ(identity.moduleTexts[2].buildText, "B3");
    EXPECT_TRUE(pultrix::IsBlankField(identity.moduleTexts[3].typeText));
    EXPECT_EQ(identity.startTime, "08:00:00");
    EXPECT_EQ(identity.endTime, "08:00:01");
    EXPECT_TRUE(identity.comment.empty());
}

// A recording stopped before its first sample has its header alone: no times.
TEST_F(RecordingSaveLoadTest, AHeaderAloneHasNoTimes) {
    Write("short.rec", kTwoUnits.substr(0, kTwoUnits.find("12:00:00")));
    const pultrix::RecordingIdentity identity = Identity("short.rec");
    EXPECT_EQ(identity.units[0].deviceName, "QTR");
    EXPECT_EQ(identity.startTime, "");
    EXPECT_EQ(identity.endTime, "");
}

TEST(LoadedUnitCaptionTest, TypeAloneOrAfterTheDeviceName) {
    struct Case {
        pultrix::RecordingUnit unit;
        const char* brand;
        const char* caption;
    };
    const Case cases[] = {{{"QTR", "QTR-0022", "V1", ""}, "VALDREX", "QTR-0022"},
                          {{"QTR", "4 400", "V1", ""}, "VALDREX", "QTR4 400"},
                          {{"QTR", "4 400", "V1", ""}, "ZEMA", "4 400"},
                          {{"QTR", "QT", "V1", ""}, "VALDREX", "QTRQT"},
                          {{"QTR", " ", "V1", ""}, "VALDREX", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(pultrix::LoadedUnitCaption(c.unit, c.brand), c.caption) << c.unit.typeText;
}

}  // namespace
