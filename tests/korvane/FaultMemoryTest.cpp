// The fault memory window against the simulated 207x drive: which ring entries a read takes
// (first read, nothing new, wrap, a garbled count or address), the decoded columns, the line
// limit, the refresh and the .err files.
#include <algorithm>

#include "WindowFixture.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/windows/TFSpeicher.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "tests/support/OddFiles.h"

namespace {

using korvane::TFSpeicher;

class FaultMemoryTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        simulated.SetWord(0x0F06, 0);
        window = std::make_unique<TFSpeicher>(nullptr, *language, Settings(), drive.get());
        window->Create();
    }
    void TearDown() override {
        window.reset();
        WindowTest::TearDown();
    }
    // The ring: newest entry at `newest`, `count` faults recorded so far.
    void Ring(int newest, int count) {
        simulated.SetWord(TFSpeicher::kNewestAddress, newest);
        simulated.SetWord(TFSpeicher::kCountAddress, count);
    }
    const ui::TStrings& Lines() const {
        return window->ItemAs<ui::TListBox>(TFSpeicher::kList)->Items();
    }
    // The entry addresses read since the last call, as "l=7000" texts.
    std::vector<std::string> EntryReads() {
        std::vector<std::string> reads;
        const auto& sent = link->Sent();
        for (std::size_t i = seen_; i < sent.size(); ++i)
            if (sent[i].rfind("l=7", 0) == 0 && sent[i] != "l=77fe\r" && sent[i] != "l=77fc\r")
                reads.push_back(sent[i].substr(0, sent[i].size() - 1));
        seen_ = sent.size();
        return reads;
    }

    std::unique_ptr<TFSpeicher> window;
    std::size_t seen_ = 0;
};

TEST_F(FaultMemoryTest, ReadsTheNewEntriesOldestFirstAndNothingTwice) {
    EXPECT_TRUE(window->IsChecked(TFSpeicher::kWordZero));
    EXPECT_TRUE(window->IsChecked(TFSpeicher::kRefreshOff));
    simulated.SetWord(0x7000, 0x0001);
    simulated.SetWord(0x7002, 0x0002);
    simulated.SetWord(0x7004, 0x0003);
    Ring(0x7004, 3);
    window->ReadFaultMemory();
    EXPECT_EQ(EntryReads(), (std::vector<std::string>{"l=7000", "l=7002", "l=7004"}));
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[0].substr(0, 5), "0001\t");
    EXPECT_NE(Lines()[0].find("Overcurrent"), std::string::npos);
    EXPECT_NE(Lines()[2].find("Undervoltage"), std::string::npos);
    EXPECT_EQ(window->ItemText(TFSpeicher::kCountEdit), "3");

    window->ReadFaultMemory();  // nothing new
    EXPECT_TRUE(EntryReads().empty());
    EXPECT_EQ(Lines().size(), 3u);

    simulated.SetWord(0x7006, 0x0004);
    Ring(0x7006, 4);
    window->ReadFaultMemory();
    EXPECT_EQ(EntryReads(), (std::vector<std::string>{"l=7006"}));
    EXPECT_EQ(Lines().back().substr(0, 5), "0004\t");
}

TEST_F(FaultMemoryTest, TheDriveWordShowsInRadioButtonsAndTheLinesInSevenColumns) {
    const struct {
        int word;
        bool zero;
    } cases[] = {{0, true}, {5, false}};
    for (const auto& c : cases) {
        simulated.SetWord(0x0F06, c.word);
        TFSpeicher shown(nullptr, *language, Settings(), drive.get());
        shown.Create();
        auto* zero = shown.ItemAs<ui::TRadioButton>(TFSpeicher::kWordZero);
        auto* set = shown.ItemAs<ui::TRadioButton>(TFSpeicher::kWordSet);
        ASSERT_TRUE(zero && set);
        EXPECT_EQ(zero->Parent(), shown.Item(TFSpeicher::kGroupWord));  // one group
        EXPECT_EQ(zero->Checked(), c.zero) << c.word;
        EXPECT_EQ(set->Checked(), !c.zero) << c.word;
        EXPECT_FALSE(zero->Enabled());  // shown only
        EXPECT_EQ(shown.ItemAs<ui::TListBox>(TFSpeicher::kList)->TabStops(),
                  (std::vector<int>{23, 81, 130, 171, 223, 261, 329}));
    }
}

TEST_F(FaultMemoryTest, AFullRingIsReadOnceAndAWrappedReadContinuesAtItsStart) {
    Ring(0x77F4, 1020);
    window->ReadFaultMemory();
    const auto first = EntryReads();
    ASSERT_EQ(first.size(), 1020u);
    EXPECT_EQ(first.front(), "l=77f6");  // the oldest entry follows the newest in the ring
    EXPECT_EQ(first.back(), "l=77f4");
    EXPECT_EQ(Lines().size(), 400u);  // the list keeps the newest 400 lines
    EXPECT_EQ(Lines().front().substr(0, 5), "0621\t");
    EXPECT_EQ(Lines().back().substr(0, 5), "1020\t");

    Ring(0x7002, 1023);
    window->ReadFaultMemory();
    EXPECT_EQ(EntryReads(), (std::vector<std::string>{"l=77f6", "l=7000", "l=7002"}));
    EXPECT_EQ(Lines().size(), 400u);
    EXPECT_EQ(Lines().back().substr(0, 5), "1023\t");
}

TEST_F(FaultMemoryTest, AGarbledRingStateNeverReadsOutsideTheRing) {
    const struct {
        int newest;
        int count;
        std::size_t reads;
    } cases[] = {
        {0x7002, 0, 0},         // empty
        {0x7002, -5, 0},        // nonsense count
        {0x1234, 7, 0},         // newest entry outside the ring
        {0x7003, 7, 7},         // odd but inside: read, wrapped inside the ring
        {0x7002, 30000, 1020},  // more than the ring holds: the ring once
    };
    for (const auto& c : cases) {
        window = std::make_unique<TFSpeicher>(nullptr, *language, Settings(), drive.get());
        window->Create();
        EntryReads();
        Ring(c.newest, c.count);
        window->ReadFaultMemory();
        const auto reads = EntryReads();
        EXPECT_EQ(reads.size(), c.reads) << c.newest << " " << c.count;
        for (const std::string& read : reads) {
            const unsigned long address = std::stoul(read.substr(2), nullptr, 16);
            EXPECT_GE(address, 0x7000u) << read;
            EXPECT_LT(address, 0x77F8u) << read;
        }
    }
}

TEST_F(FaultMemoryTest, EntryWordsBecomeColumns) {
    const struct {
        int word;
        const char* line;
    } cases[] = {
        {0x0001, "0001\t \t-\t-\t-\t-\t \tOvercurrent"},
        {0x8F0F, "0002\tReset\tX\tX\tX\tX\tStart\tInternal fault"},
        {0x0240, "0003\t \t-\t-\tX\t-\tLevelling\tNo fault"},  // bit 9 shows the phase
        {0x0130, "0004\t \t-\t-\t-\tX\t \tNo fault"},          // without bit 9: no phase
        {0x02F2, "0005\t \t-\t-\tX\t-\t \tOvervoltage"},       // phase 15 has no text
    };
    for (const auto& c : cases)
        EXPECT_EQ(window->FormatEntry(c.word), c.line) << std::hex << c.word;
}

TEST_F(FaultMemoryTest, AnEntryThatCannotBeReadShowsATransmissionErrorAndTheReadGoesOn) {
    simulated.SetWord(0x7004, 0x0003);
    link->silentReads = {"7002"};
    Ring(0x7004, 3);
    window->ReadFaultMemory();
    const auto reads = EntryReads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "l=7002"), 0);  // silent reads unrecorded
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[1],
              "0002\t\xDC"
              "bertragungsfehler ***************");
    EXPECT_NE(Lines()[2].find("Undervoltage"), std::string::npos);

    link->silentReads = {"77fe"};
    Ring(0x7006, 4);
    window->ReadFaultMemory();  // no ring state: the list stays
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(FaultMemoryTest, TheRefreshReadsEveryTwoSecondsUntilTheWindowIsLeft) {
    Ring(0x7000, 1);
    window->SetChecked(TFSpeicher::kRefreshOn, true);
    window->Command(TFSpeicher::kRefreshOn);
    EXPECT_TRUE(window->RefreshRunning());
    loop.Advance(2000);
    EXPECT_EQ(Lines().size(), 1u);
    Ring(0x7002, 2);
    loop.Advance(2000);
    EXPECT_EQ(Lines().size(), 2u);

    window->UserDeactivate();  // another window takes the input
    EXPECT_FALSE(window->RefreshRunning());
    EXPECT_TRUE(window->IsChecked(TFSpeicher::kRefreshOff));
    Ring(0x7004, 3);
    loop.Advance(4000);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(FaultMemoryTest, ErrFilesKeepTheLinesAndSkipEmptyOnes) {
    Ring(0x7002, 2);
    window->ReadFaultMemory();
    services.AnswerFileDialog(Path("faults.err"));
    window->Command(TFSpeicher::kSave);
    EXPECT_EQ(Read("faults.err"), Lines()[0] + "\r\n" + Lines()[1] + "\r\n");
    EXPECT_TRUE(services.Shown().back().file.overwritePrompt);

    Write("other.err", "0007\tone\r\n\r\n\n0008\ttwo\r");
    services.AnswerFileDialog(Path("other.err"));
    window->Command(TFSpeicher::kLoad);
    EXPECT_EQ(Lines(), (ui::TStrings{"0007\tone", "0008\ttwo"}));
    EXPECT_EQ(window->LineNumber(), 2);  // loading does not count lines

    services.AnswerFileDialog(Path("missing-folder/x.err"));
    window->Command(TFSpeicher::kSave);
    EXPECT_EQ(services.MessageTexts().back(), "Kann Datei nicht oeffnen");
    EXPECT_EQ(services.Shown().back().caption, "Dateifehler");
    EXPECT_EQ(Lines().size(), 2u);
}

// A fault list that is no file to read (a FIFO, a device, a folder, a file larger than any list)
// is refused with the fixed box, which names the file and why; the list stays as it was.
TEST_F(FaultMemoryTest, AFaultListThatCannotBeReadIsRefusedWithTheReason) {
    Ring(0x7002, 2);
    window->ReadFaultMemory();
    const ui::TStrings shown = Lines();
    const std::string path = Path("faults.err");
    const std::string said = test_support::EveryOddFileRefused(
        "the load of a fault list", path, [&](test_support::OddFile odd) {
            services.Clear();
            services.AnswerFileDialog(path);
            window->Command(TFSpeicher::kLoad);
            const std::vector<std::string> expected = {
                "Kann Datei nicht oeffnen\n" + path + " (" +
                test_support::OddFileReason(odd, korvane::kFaultLists) + ")"};
            std::string wrong;
            if (services.MessageTexts() != expected)
                wrong += "it showed " + ::testing::PrintToString(services.MessageTexts()) + "; ";
            if (Lines() != shown)
                wrong += "the list changed; ";
            return wrong;
        });
    EXPECT_EQ(said, "");
}

}  // namespace
