// Reading recordings back: the sample lists per source and the sample count of the view.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "pultrix/recorder/SampleStore.h"

namespace {

class SampleStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("store-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        path = (folder / "rec.rec").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A recording of the units named in `units` (1 to 4) and the present modules, `samples`
    // samples, with or without a comment.
    void Write(const std::vector<int>& units, const std::vector<int>& modules, int samples,
               bool comment) {
        std::ofstream out(path, std::ios::binary);
        out << "14.12.2026\r\n";
        for (int k = 1; k <= 4; ++k) {
            const bool present = std::find(units.begin(), units.end(), k) != units.end();
            out << k << ";" << (present ? "QTR;T;V1;f.csv;" : ";;;;") << "\r\n";
        }
        if (!modules.empty()) {
            for (int m = 1; m <= 15; ++m) {
                const bool present = std::find(modules.begin(), modules.end(), m) != modules.end();
                out << "PEBB" << m << ";" << (present ? "M;B;" : ";;") << "\r\n";
            }
        }
        for (int k = 1; k <= 4; ++k)
            out << "Time ;Unit " << k << ";\r\n";
        for (int s = 0; s < samples; ++s) {
            for (int k : units)
                out << "12:00:0" << s % 10 << ",5;" << k << ";" << s << ";" << 2 * s << ";\r\n";
            for (int m : modules)
                out << "12:00:0" << s % 10 << ",5;PEBB" << m << ";" << s << ";\r\n";
        }
        if (comment)
            out << "[COMMENT]\r\nfirst; line\r\n";
    }
    // The sample count of the view for the file at `file`; nothing when it is not read.
    static std::optional<int> ViewCount(const std::string& file) {
        pultrix::RecordedSamples samples;
        if (!samples.Read(file))
            return std::nullopt;
        return samples.ViewSampleCount();
    }
    std::array<int, pultrix::kSampleSources> Fields(int count) const {
        std::array<int, pultrix::kSampleSources> counts;
        counts.fill(count);
        return counts;
    }

    std::filesystem::path folder;
    std::string path;
    pultrix::SampleStore store;
};

TEST_F(SampleStoreTest, CountsFollowTheReadersRulesWithAndWithoutComment) {
    struct Case {
        std::vector<int> units;
        std::vector<int> modules;
        int samples;
        bool comment;
        int count;
    };
    const Case cases[] = {
        {{1}, {}, 10, false, 9},    {{1}, {}, 10, true, 8}, {{1, 2}, {}, 10, true, 9},
        {{1}, {1, 2}, 6, false, 5}, {{1}, {}, 0, false, 0}, {{1, 3}, {}, 0, false, 0},
        {{}, {}, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.units.size()) + " units, " +
                     std::to_string(c.modules.size()) + " modules, " + std::to_string(c.samples) +
                     " samples, comment " + std::to_string(c.comment));
        Write(c.units, c.modules, c.samples, c.comment);
        EXPECT_EQ(ViewCount(path), c.count);
    }
    EXPECT_FALSE(ViewCount((folder / "none.rec").string()));
}

TEST_F(SampleStoreTest, LoadFillsTheListsOfThePresentSourcesInFileOrder) {
    Write({1, 2}, {1, 2}, 10, true);
    ASSERT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
    EXPECT_EQ(store.LoadedSampleCount(), 10);
    for (int source : {0, 1, 4, 5})
        EXPECT_EQ(store.Source(source).size(), 10u) << source;
    EXPECT_TRUE(store.Source(2).empty());
    EXPECT_TRUE(store.Source(6).empty());
    const auto& last = store.Source(1).back();
    EXPECT_EQ(last[1], "12:00:09,5");
    EXPECT_EQ(last[2], "2");
    EXPECT_EQ(last[3], "9");
    EXPECT_EQ(last[4], "18");
    EXPECT_EQ(last[5], " ");  // a missing field reads as blank

    // A shorter recording without modules replaces it completely.
    Write({1}, {}, 1, false);
    ASSERT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
    EXPECT_EQ(store.LoadedSampleCount(), 1);
    EXPECT_EQ(store.Source(0).size(), 1u);
    EXPECT_TRUE(store.Source(1).empty());
    EXPECT_TRUE(store.Source(4).empty());
}

TEST_F(SampleStoreTest, LongLinesAreReadWholeAndAMissingFileLeavesTheStoreAsItWas) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "d\r\n1;QTR;T;V;f;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
        for (int k = 1; k <= 4; ++k)
            out << "Time ;Unit " << k << ";\r\n";
        out << "t;1;";
        for (int v = 0; v < 400; ++v)
            out << "value" << v << ";";
        out << "\r\n";
    }
    ASSERT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
    ASSERT_EQ(store.Source(0).size(), 1u);
    EXPECT_EQ(store.Source(0)[0].size(), 403u);
    EXPECT_EQ(store.Source(0)[0][402], "value399");

    const txt::Refusable<void> missing =
        store.LoadRecordingToLists((folder / "none.rec").string(), Fields(5));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Why().reason,
              "The recording " + (folder / "none.rec").string() + " cannot be opened.");
    EXPECT_EQ(store.Source(0).size(), 1u);
    EXPECT_EQ(store.LoadedSampleCount(), 1);
}

// A folder is no recording: it cannot be opened, as a missing file.
TEST_F(SampleStoreTest, AFolderCannotBeOpened) {
    EXPECT_FALSE(store.LoadRecordingToLists(folder.string(), Fields(5)));
    pultrix::RecordedSamples samples;
    const txt::Refusable<void> read = samples.Read(folder.string());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Why().reason,
              "The recording " + folder.string() + " cannot be opened (Is a directory).");
}

// The fields as the loader gives them: an empty field reads " ", and so does a field the line
// lacks up to the field count; beyond, "". Lines end at LF, with or without CR; a last line
// without its line end was cut short and is not taken.
TEST_F(SampleStoreTest, FieldsReadFromTheLinesAsTheyWereWritten) {
    std::string wide = "t;1;";
    std::vector<std::string> wideFields{"", "t", "1"};
    for (int v = 3; v <= 40; ++v) {
        wide += v == 31 ? ";" : "v" + std::to_string(v) + ";";
        wideFields.push_back(v == 31 ? " " : "v" + std::to_string(v));
    }
    struct Case {
        std::string line;
        std::string end;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"12:00:00,5;1;12,5;-3;", "\r\n", {"", "12:00:00,5", "1", "12,5", "-3", " "}},
        {"t;1;;7;", "\n", {"", "t", "1", " ", "7", " "}},
        {"t;1;a\rb;x", "\r\n", {"", "t", "1", "a\rb", "x", " "}},
        {"t;1;", "\r\n", {"", "t", "1", " ", " ", " "}},
        {wide, "\r\n", wideFields},
    };
    {
        std::ofstream out(path, std::ios::binary);
        out << "d\r\n1;QTR;T;V;f;\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
        for (int k = 1; k <= 4; ++k)
            out << "Time ;Unit " << k << ";\n";
        for (const Case& c : cases)
            out << c.line << c.end;
        out << "t;1;last;";
    }
    ASSERT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
    const pultrix::SampleList list = store.Source(0);
    ASSERT_EQ(list.size(), std::size(cases));
    EXPECT_EQ(store.LoadedSampleCount(), 5);
    EXPECT_EQ(ViewCount(path), 4);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        const pultrix::SampleFields sample = list[i];
        ASSERT_EQ(sample.size(), cases[i].fields.size());
        for (std::size_t f = 0; f < sample.size(); ++f)
            EXPECT_EQ(sample[f], cases[i].fields[f]) << f;
        EXPECT_EQ(sample[sample.size()], "");
    }
}

// A recording that does not fit in the free memory is not read, and the store keeps the one it
// holds.
TEST_F(SampleStoreTest, ARecordingThatDoesNotFitLeavesTheStoreAsItWas) {
    Write({1}, {}, 4, false);
    ASSERT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
    Write({1, 2}, {}, 10, false);
    const std::uint64_t size = std::filesystem::file_size(path);
    // The free memory as the load asks for it: before the file is read, then before the starts
    // of its lines are kept (10 samples of 2 sources: 11 starts each, 176 bytes).
    struct Case {
        std::uint64_t beforeFile;
        std::uint64_t beforeStarts;
    };
    for (const Case& c : {Case{size - 1, 1 << 20}, Case{size, 175}}) {
        SCOPED_TRACE(std::to_string(c.beforeFile) + ", " + std::to_string(c.beforeStarts));
        store.FreeMemory = [c, asked = 0]() mutable {
            return ++asked == 1 ? c.beforeFile : c.beforeStarts;
        };
        EXPECT_FALSE(store.LoadRecordingToLists(path, Fields(5)));
        EXPECT_EQ(store.LoadedSampleCount(), 4);
        EXPECT_EQ(store.Source(0).size(), 4u);
        EXPECT_EQ(store.Source(0)[3][3], "3");
        EXPECT_TRUE(store.Source(1).empty());
    }
    for (const std::optional<std::uint64_t> free :
         {std::optional<std::uint64_t>(size), std::optional<std::uint64_t>()}) {
        store.FreeMemory = [free] { return free; };
        EXPECT_TRUE(store.LoadRecordingToLists(path, Fields(5)));
        EXPECT_EQ(store.Source(1).size(), 10u);
    }
}

}  // namespace
