// Parameter-set files: the 207x parameter block read and rewritten in place, the 208x profile
// and column forms, and the text form of entry values.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "DriveFixture.h"
#include "RenewedRecord.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/WordNotation.h"
#include "platform/text/WholeFile.h"
#include "tests/platform/text/ExactTexts.h"
#include "tests/support/WithoutRootRights.h"

namespace {

using korvane::CfgEntry;
using korvane::TCfgInfo;
using korvane::TypedNumber;
namespace cfg = korvane::cfg;

CfgEntry Entry(const std::string& key, std::uint32_t flags, float factor = 1.0f) {
    CfgEntry e;
    e.key = key;
    e.text = key + " text";
    e.flags = flags;
    e.factor = factor;
    e.min = TypedNumber::Float(-100.0f);
    e.max = TypedNumber::Float(1000.0f);
    e.type = 'g';
    return e;
}

class ParameterFiles : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        language_ = &LoadLanguage();
        settings.Session.SelectFamilyOf(2075);
        set_.entries = {Entry("F3", cfg::kShown), Entry("I", cfg::kShown),
                        Entry("0E30", cfg::kShown, 0.5f), Entry("0E32", cfg::kShown)};
        services.Clear();
    }
    int Raw(const TCfgInfo& set, const std::string& key) {
        return static_cast<std::int16_t>(
            set.entries.at(static_cast<std::size_t>(set.FindEntryByName(nullptr, key))).raw);
    }
    void Change(const std::string& key, int raw) {
        CfgEntry& e = set_.entries.at(static_cast<std::size_t>(set_.FindEntryByName(nullptr, key)));
        e.raw = static_cast<std::uint16_t>(raw);
        e.flags |= cfg::kChanged;
    }

    korvane::TSprache* language_ = nullptr;
    TCfgInfo set_{settings, &host};
};

TEST(ParseRawValueLine, ValueLines) {
    const struct {
        const char* line;
        bool ok;
        int value;
    } cases[] = {
        {"M12N", true, -12}, {"M[FF", true, 255}, {"12", true, 12}, {"7N ;X", true, -7},
        {"[1A", true, 26},   {"X12", false, 0},   {"M[", false, 0}, {"", false, 0},
        {";C", true, 5},  // a comment: the next line ("5") is the value line
    };
    for (const auto& c : cases) {
        korvane::LineSource file{{"5"}};
        std::string line = c.line;
        const txt::Refusable<int> read = korvane::ParseRawValueLine(file, line);
        EXPECT_EQ(read.Taken(), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(*read, c.value) << c.line;
        }
    }
}

// The notation of a 207x word: every word written in decimal and in hexadecimal reads back as
// itself; what a word cannot hold or what is not the notation is refused with its reason.
TEST(WordNotation, EveryWordReadsBackAndOtherTextsAreRefusedWithTheirReason) {
    for (int word = -32768; word <= 32767; ++word) {
        ASSERT_EQ(korvane::ReadNotation(korvane::NotationText(word)).Value(), word);
        ASSERT_EQ(korvane::ReadNotation("[" + korvane::NotationHexText(word)).Value(), word);
    }
    EXPECT_EQ(korvane::NotationText(-5), "5n");
    EXPECT_EQ(korvane::NotationText(-2147483648LL), "2147483648n");
    EXPECT_EQ(korvane::NotationHexText(-5), "FFFB");
    constexpr txt::RefusalKind kNotTheNotation = txt::RefusalKind::Plain;
    constexpr txt::RefusalKind kBeyondAWord = txt::RefusalKind::BeyondTheField;
    const struct {
        const char* text;
        std::optional<txt::RefusalKind> refused;  // nothing: read as 5
    } cases[] = {
        {"5", {}},
        {"5 ; five", {}},
        {"5\t", {}},
        {"5;", {}},
        {"[5\r", {}},
        {"5 \t\r ;", {}},
        {"5 n", kNotTheNotation},
        {"5 5", kNotTheNotation},
        {"32768", kBeyondAWord},
        {"32769n", kBeyondAWord},
        {"[10000", kBeyondAWord},
        {"99999999999999999999999", kBeyondAWord},
        {"", kNotTheNotation},
        {"-5", kNotTheNotation},
        {"+5", kNotTheNotation},
        {"[ 5", kNotTheNotation},
        {"[-5", kNotTheNotation},
        {"[5n", kNotTheNotation},
        {"5.0", kNotTheNotation},
        {"5e0", kNotTheNotation},
        {"0x5", kNotTheNotation},
        {"5x", kNotTheNotation},
        {"inf", kNotTheNotation},
    };
    for (const auto& c : cases) {
        const txt::Refusable<int> word = korvane::ReadNotation(c.text);
        EXPECT_EQ(word.Taken(), !c.refused) << c.text;
        if (c.refused) {
            EXPECT_EQ(word.Why(), (txt::Refusal{{}, *c.refused})) << c.text;
        } else {
            EXPECT_EQ(*word, 5) << c.text;
        }
    }
}

TEST_F(ParameterFiles, ReadsTheFirstParameterBlock) {
    Write("set.par",
          "; before the block\r\n"
          "p=1\r\n"
          "; comment\r\n"
          "F3\r\n"
          ";value follows\r\n"
          "m12n\r\n"
          "I5\r\n"
          "40\r\n"
          "l[e30\r\n"
          "M[FF\r\n"
          "J\r\n"
          "3\r\n"
          "%\r\n"
          "4\r\n"
          "F9\r\n"
          "99\r\n"
          "u\r\n"
          "=\r\n"
          "P=\r\nF3\r\n1\r\nU\r\n=\r\n");
    ASSERT_TRUE(set_.ReadParCommands(Path("set.par")));
    EXPECT_EQ(Raw(set_, "F3"), -12);
    EXPECT_EQ(Raw(set_, "I"), 40);    // the 5 behind the I is ignored
    EXPECT_EQ(Raw(set_, "0E30"), 4);  // 255, then again by "%" after J
    EXPECT_EQ(Raw(set_, "0E32"), 3);
    EXPECT_FLOAT_EQ(set_.entries[2].value.AsFloat(), 2.0f);
}

// A 207x file that the reader does not take is refused, naming the line it stopped at and why, in
// the language of the description's host: a byte-order mark that hides the block's opening (the
// file is read byte for byte, not past the mark), a command line behind a blank, a command the
// block does not know, and every other line out of the block's form. A file without a block and
// one that cannot be read as a file say so.
TEST_F(ParameterFiles, AFileOutOfTheBlocksFormNamesTheLineAndWhy) {
    namespace why = korvane::line_fault;
    const struct {
        const char* what;
        std::string content;
        std::size_t line;
        const char* text;
        int why;
    } lines[] = {
        {"a byte-order mark before P=", "\xEF\xBB\xBFP=\r\nF3\r\n1\r\nU\r\n=\r\n", 1,
         "\xEF\xBB\xBFP=", why::kByteOrderMark},
        {"a byte-order mark before =", "\xEF\xBB\xBF=P\r\nP=\r\nU\r\n=\r\n", 1, "\xEF\xBB\xBF=P",
         why::kByteOrderMark},
        {"a command line behind a blank", "P=\r\n F3\r\n1\r\nU\r\n=\r\n", 2, " F3",
         why::kLeadingBlank},
        {"a command line behind a tab", "P=\r\n\tF3\r\n1\r\nU\r\n=\r\n", 2, "\tF3",
         why::kLeadingBlank},
        {"an unknown command", "p=\r\nF3\r\n1\r\nZ\r\n1\r\nU\r\n=\r\n", 4, "Z", why::kNoCommand},
        {"F without its number", "P=\r\nFX\r\n1\r\nU\r\n=\r\n", 2, "FX", why::kNoCommand},
        {"an empty line", "P=\r\nF3\r\n1\r\n\r\nU\r\n=\r\n", 4, "", why::kEmpty},
        {"an address beyond 16 bits", "P=\r\nL[10000\r\nm1\r\nU\r\n=\r\n", 2, "L[10000",
         why::kAddressBeyond},
        {"J beyond the last address", "P=\r\nL[FFFE\r\nm1\r\nJ\r\nm2\r\nU\r\n=\r\n", 4, "J",
         why::kAddressBeyond},
        {"no value line", "P=\r\nU\r\nF3\r\n; only a comment\r\n", 3, "F3", why::kNoValueLine},
        {"a name line behind a name line", "P=\r\nF3\r\nF4\r\n5\r\nU\r\n=\r\n", 2, "F3",
         why::kNoValueLine},
        {"a name line before U", "P=\r\nF3\r\n5\r\nF4 5\r\nU1\r\n=P\r\n", 4, "F4 5",
         why::kNoValueLine},
        {"no U line", "P=\r\nF3\r\n1\r\n=\r\n", 4, "=", why::kNoClosingCommand},
        {"the end before '='", "; head\r\nP=\r\nF3\r\n1\r\nU\r\n", 2, "P=", why::kNotClosed},
        {"'=' before the block", "=\r\nP=\r\nU\r\n=\r\n", 1, "=", why::kClosedBeforeOpened},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.what);
        Write("bad.par", c.content);
        const korvane::ParFileReading read = set_.ReadParFile(Path("bad.par"));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Why(),
                  (txt::Refusal{korvane::LineFaultText(*language_, {c.line, c.text, c.why}),
                                txt::RefusalKind::FileFault}));
    }
    EXPECT_EQ(korvane::LineFaultText(*language_, {4, "Z", why::kNoCommand}),
              "Line 4 (Z) is no command of the parameter block: neither an address nor a parameter "
              "of the description nor the closing command U.");

    // A mark before a free line hides nothing: the block after it is read.
    Write("marked.par", "\xEF\xBB\xBF; head\r\nP=\r\nF3\r\n7n\r\nU\r\n=\r\n");
    ASSERT_TRUE(set_.ReadParFile(Path("marked.par")));
    EXPECT_EQ(Raw(set_, "F3"), -7);

    const std::string noBlock = language_->Text(13280);
    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } files[] = {
        {"no block", (Write("none.par", "F3\r\n1\r\n"), Path("none.par")), noBlock},
        {"an empty file", (Write("empty.par", ""), Path("empty.par")), noBlock},
        {"a missing file", Path("missing.par"),
         language_->Format(13281,
                           {std::make_error_code(std::errc::no_such_file_or_directory).message()})},
        {"a device", "/dev/zero",
         language_->Format(
             13281, {korvane::kParameterSetFiles.Refused(txt::FileRefusal::Device).message()})},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.what);
        const korvane::ParFileReading read = set_.ReadParFile(c.path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Why(), (txt::Refusal{c.reason, txt::RefusalKind::FileFault}));
    }
}

TEST_F(ParameterFiles, NewBlockRoundTripsByteForByte) {
    Change("F3", -7);
    Change("0E30", 3120);
    set_.entries[3].min = TypedNumber::Float(10.0f);  // no value, 0 outside the limits
    set_.entries[3].factor = 2.0f;
    ASSERT_TRUE(set_.WriteParCommands(Path("new.par"), false));
    EXPECT_EQ(Read("new.par"),
              "P=\r\n;\r\n"
              "F3      ;F3 text\r\n7n\r\n"
              "I       ;I text\r\n0\r\n"
              "l[0E30  ;0E30 text\r\nm3120\r\n"
              "l[0E32  ;0E32 text\r\nm10\r\n"
              ";\r\nU1\r\n;\r\n=P\r\n;\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("new.bak")));
    EXPECT_EQ(set_.entries[0].flags & cfg::kChanged, 0u);

    TCfgInfo back(settings);
    back.entries = set_.entries;
    for (CfgEntry& e : back.entries)
        e.raw = 0;
    ASSERT_TRUE(back.ReadParCommands(Path("new.par")));
    EXPECT_EQ(Raw(back, "F3"), -7);
    EXPECT_EQ(Raw(back, "0E30"), 3120);
    EXPECT_EQ(Raw(back, "0E32"), 10);

    // Nothing changed: the rewrite gives the same bytes, the old ones kept in the backup.
    const std::string before = Read("new.par");
    ASSERT_TRUE(back.WriteParCommands(Path("new.par"), false));
    EXPECT_EQ(Read("new.par"), before);
    EXPECT_EQ(Read("new.bak"), before);
}

// A key of its own that a binary description gives its entry (one the drive knows by name) is
// written in a block as itself and read back as itself: never as the command of its first letter
// ("IMAX" is not "I"), never refused as an unknown command ("A1"). A line break in an entry's text
// is written as a blank.
TEST_F(ParameterFiles, AKeyOfItsOwnReadsBackAsItself) {
    set_.entries = {Entry("A1", cfg::kShown), Entry("IMAX", cfg::kShown), Entry("I", cfg::kShown),
                    Entry("k2", cfg::kShown)};
    set_.entries[0].text = "two\r\nlines";  // a line break of a binary description's text
    Change("A1", 15);
    Change("IMAX", -20);
    Change("I", 40);
    Change("k2", 7);
    ASSERT_TRUE(set_.WriteParCommands(Path("own.par"), false));
    TCfgInfo back(settings);
    back.entries = set_.entries;
    for (CfgEntry& e : back.entries)
        e.raw = 0;
    ASSERT_TRUE(back.ReadParCommands(Path("own.par"))) << Read("own.par");
    EXPECT_EQ(Raw(back, "A1"), 15);
    EXPECT_EQ(Raw(back, "IMAX"), -20);
    EXPECT_EQ(Raw(back, "I"), 40);
    EXPECT_EQ(Raw(back, "k2"), 7);
}

// An entry without a value (raw 0 from the description, not changed) while 0 lies outside its
// limits is written with its lower limit, which is a raw value already: the file holds a value
// inside the entry's own limits, whatever its factor. A value given since loading (read from
// the drive, typed) is written as it stands, also a 0 outside the limits.
TEST_F(ParameterFiles, AnEntryWithoutAValueIsWrittenWithItsRawLowerLimit) {
    const struct {
        const char* factor;
        bool inverse;
        float min;
        float max;
        const char* written;
    } cases[] = {
        {"0.100000", false, 10, 50, "10"},          {"0.010000", false, 1, 3276, "1"},
        {"0.300000", false, 9830, 9840, "9830"},    {"1000.000000", true, 200, 20, "200"},
        {"2.000000", false, -50, -10, "50n"},       {"0.500000", false, -10, 10, "0"},
        {"1.000000", false, 40000, 50000, "32767"},
    };
    set_.entries.clear();
    for (const auto& c : cases) {
        CfgEntry e = Entry("K" + std::to_string(set_.entries.size()), cfg::kShown,
                           std::strtof(c.factor, nullptr));
        e.factorDecimal = txt::ParseExactDecimal(c.factor, '.');
        if (c.inverse)
            e.flags |= cfg::kInverse;
        e.min = TypedNumber::Float(c.min);
        e.max = TypedNumber::Float(c.max);
        set_.entries.push_back(e);
    }
    const std::vector<CfgEntry> loaded = set_.entries;
    std::vector<std::string> lines;
    set_.WriteKomLines(lines);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines.at(3 + 2 * i), cases[i].written) << cases[i].factor;

    // Read from a drive: 0 stays 0.
    set_.entries = loaded;
    for (CfgEntry& e : set_.entries)
        e.flags |= cfg::kChanged;
    lines.clear();
    set_.WriteKomLines(lines);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines.at(3 + 2 * i), "0") << cases[i].factor;
}

// The physical value of every raw value is the float nearest to the exact raw x factor or
// factor / raw, the factor as the description writes it; also where the product's digits need
// more than 64 bits and where the factor is no binary fraction. Read through a parameter-set
// file, then set for every raw value.
TEST_F(ParameterFiles, EveryRawValueGivesTheNearestFloatOfItsExactValue) {
    const struct {
        const char* factor;
        std::int64_t digits;  // factor = digits x 10^-places
        int places;
        bool inverse;
    } factors[] = {
        {"0.300000", 3, 1, false},       {"0.123456789012345678", 123456789012345678, 18, false},
        {"0.006400", 64, 4, false},      {"1000.000000", 1000, 0, true},
        {"0.300000", 3, 1, true},        {"7.000000", 7, 0, true},
        {"123.456000", 123456, 3, true}, {"1.500000", 15, 1, true},
    };
    const auto nearest = [](std::int64_t digits, int places, bool inverse, int raw) {
        if (inverse && raw == 0)
            return 0.0f;
        const std::string text =
            inverse ? exact_texts::QuotientText(static_cast<std::uint64_t>(digits),
                                                static_cast<std::uint64_t>(std::abs(raw)), -places)
                    : exact_texts::ProductText(digits, raw, -places);
        const float magnitude = std::strtof(text.c_str(), nullptr);
        return inverse && raw < 0 ? -magnitude : magnitude;
    };
    std::string description = "[Variable]\r\n";
    std::string block = "P=\r\n";
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        const auto& f = factors[i];
        char key[8];
        std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(0x0B30 + 2 * i));
        description += std::string(key) + "=Sweep;0x" + key + ";;-32767;32767;" + f.factor +
                       (f.inverse ? ";0x00050000;f\r\n" : ";0x00010000;f\r\n");
        block += std::string("L[") + key + "\r\nm" + std::to_string(1000 + 7 * i) + "n\r\n";
    }
    Write("sweep.cfg", description);
    Write("sweep.par", block + "U\r\n=\r\n");
    TCfgInfo set(settings);
    ASSERT_EQ(set.LoadCnf(Path("sweep.cfg"), true), 0);
    ASSERT_EQ(set.Count(), static_cast<int>(std::size(factors)));
    ASSERT_TRUE(set.ReadParCommands(Path("sweep.par")));
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        const auto& f = factors[i];
        SCOPED_TRACE(std::string(f.factor) + (f.inverse ? " inverse" : ""));
        const int fromFile = -(1000 + 7 * static_cast<int>(i));
        ASSERT_EQ(set.entries[i].value.AsFloat(), nearest(f.digits, f.places, f.inverse, fromFile));
        for (int raw = -32767; raw <= 32767; ++raw) {
            set.SetEntryRaw(static_cast<int>(i), raw);
            ASSERT_EQ(set.entries[i].value.AsFloat(), nearest(f.digits, f.places, f.inverse, raw))
                << raw;
        }
    }
}

// Every word a 207x file written by Korvane holds reads back as that word: in a new block and
// rewritten into the value lines of an old one (decimal lines of letter and address keys, a
// hexadecimal value line and a value in the command line), -32768 to 32767 for address keys and
// a stride through them for the letter keys.
TEST_F(ParameterFiles, EveryWordKorvaneWritesReadsBackAsItself) {
    std::vector<CfgEntry> entries;
    std::string old = "P=\r\n";
    for (int j = 0; j < 256; ++j) {
        char key[8];
        std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(0x1000 + 2 * j));
        entries.push_back(Entry(key, cfg::kShown));
        old += std::string("L[") + key + (j % 2 ? "\r\nM[7FFF\r\n" : "\r\nm1n\r\n");
    }
    for (int n = 0; n < 32; ++n) {
        entries.push_back(Entry("F" + std::to_string(n), cfg::kShown));
        old += "F" + std::to_string(n) + "\r\n32768n\r\n";
    }
    for (const char* key : {"I", "K", "T"}) {
        entries.push_back(Entry(key, cfg::kShown));
        old += key + std::string("[8000\r\n");
    }
    old += "U1\r\n=P\r\n";
    for (int round = 0; round < 256; ++round) {
        SCOPED_TRACE(round);
        TCfgInfo set(settings, &host);
        set.entries = entries;
        std::vector<int> words;
        for (std::size_t j = 0; j < set.entries.size(); ++j) {
            const int word = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                round + 256 * static_cast<int>(j % 256) + 97 * (j / 256)));
            words.push_back(word);
            set.entries[j].raw = static_cast<std::uint16_t>(word);
            set.entries[j].flags |= cfg::kChanged;
        }
        std::filesystem::remove(Path("new.par"));
        ASSERT_TRUE(set.WriteParCommands(Path("new.par"), false));
        for (CfgEntry& e : set.entries)
            e.flags |= cfg::kChanged;
        Write("old.par", old);
        ASSERT_TRUE(set.WriteParCommands(Path("old.par"), false));
        for (const char* file : {"new.par", "old.par"}) {
            TCfgInfo back(settings);
            back.entries = entries;
            ASSERT_TRUE(back.ReadParCommands(Path(file))) << file << "\n" << Read(file);
            for (std::size_t j = 0; j < back.entries.size(); ++j)
                ASSERT_EQ(Raw(back, back.entries[j].key), words[j])
                    << file << " " << back.entries[j].key;
        }
    }
}

TEST_F(ParameterFiles, RewriteChangesOnlyTheValueLinesOfChangedEntries) {
    const std::string head = "; my drive\r\nL1\r\nP=1\r\n";
    Write("set.kom", head +
                         "F3\r\n"
                         "12   ;keep this comment\r\n"
                         "I\r\n"
                         "; note\r\n"
                         "5\r\n"
                         "l[e30\r\n"
                         "m100\r\n"
                         "U\r\n"
                         "=\r\n"
                         "tail line\r\n");
    Change("F3", -7);
    Change("I", -7);
    Change("0E32", 9);  // not in the file: appended before the U line
    ASSERT_TRUE(set_.WriteParCommands(Path("set.kom"), false));
    EXPECT_EQ(Read("set.kom"), head +
                                   "F3\r\n"
                                   "7n   ;keep this comment\r\n"
                                   "I\r\n"
                                   "; note\r\n"
                                   "7n\r\n"
                                   "l[e30\r\n"
                                   "m100\r\n"
                                   "l[0E32  ; 0E32 text\r\n"
                                   "m9\r\n"
                                   ";\r\n"
                                   "U\r\n"
                                   "=\r\n"
                                   "tail line\r\n");
    for (const CfgEntry& e : set_.entries)
        EXPECT_EQ(e.flags & cfg::kChanged, 0u) << e.key;
    EXPECT_TRUE(set_.entries[2].flags & cfg::kFound);  // met in the block, unchanged

    // A file rewritten after one change: its text, and the words of `keys` it opens to.
    const auto rewrite = [&](const std::string& name, const std::string& content,
                             const std::string& key, int word, const std::string& expected,
                             const std::vector<std::string>& keys) {
        Write(name, content);
        Change(key, word);
        EXPECT_TRUE(set_.WriteParCommands(Path(name), false));
        EXPECT_EQ(Read(name), expected);
        TCfgInfo back(settings);
        back.entries = set_.entries;
        EXPECT_TRUE(back.ReadParCommands(Path(name)));
        std::vector<int> words;
        for (const std::string& k : keys)
            words.push_back(Raw(back, k));
        return words;
    };
    // The block runs to its '=' line, as the reader reads it: a key after the closing command is
    // rewritten where it stands, not given again before the U line.
    EXPECT_EQ(rewrite("late.kom", "P=\r\nU1\r\nF3\r\n1\r\n=P\r\nF3\r\n2\r\n", "F3", 5,
                      "P=\r\nU1\r\nF3\r\n5\r\n=P\r\nF3\r\n2\r\n", {"F3"}),
              std::vector<int>{5});
    // A line behind U that counts its address from the current one (J, %) selects what it did:
    // the changed entries the block does not name go before the end line then. 0E32 keeps the
    // word of the first change above, not the file's 2.
    EXPECT_EQ(
        rewrite("relative.kom", "P=\r\nU\r\nJ\r\n2\r\n=\r\n", "0E30", 4,
                "P=\r\nU\r\nJ\r\n2\r\nl[0E30  ; 0E30 text\r\nm4\r\n;\r\n=\r\n", {"0E30", "0E32"}),
        (std::vector<int>{4, 9}));

    // The found marks of one rewrite do not hide a changed entry from the next file.
    Write("other.kom", "P=\r\nF3\r\n1\r\nU\r\n=\r\n");
    Change("0E30", -2);
    ASSERT_TRUE(set_.WriteParCommands(Path("other.kom"), false));
    EXPECT_EQ(Read("other.kom"), "P=\r\nF3\r\n1\r\nl[0E30  ; 0E30 text\r\nm2n\r\n;\r\nU\r\n=\r\n");
}

// A changed value is rewritten in its line's own notation and reads back as its word: behind '['
// in hexadecimal digits, otherwise in decimal digits with n for a negative word, behind the 'M'
// of a word's line where it has one. The rest of the line stays (a shorter value is filled up
// with blanks, a longer one moves the comment on); a line whose rest is no comment, which could
// not be read, becomes the value alone.
TEST_F(ParameterFiles, AChangedValueLineIsRewrittenInItsOwnNotationAndReadsBack) {
    const struct {
        const char* key;
        const char* line;
        int word;
        const char* rewritten;
    } cases[] = {
        {"F3", "[FF", 255, "[FF"},
        {"F3", "[FF", 256, "[100"},
        {"F3", "[ff ; low", -1, "[FFFF ; low"},
        {"F3", "30835n", -1933, "1933n"},
        {"F3", "5  ; a b c", 12345, "12345  ; a b c"},
        {"F3", "7n\t;seven", 8, "8 \t;seven"},
        {"F3", "12abc ; junk", 5, "5"},
        {"F3", "x", -5, "5n"},
        {"0E32", "m12n", 7, "m7"},
        {"0E32", "M[FFFB ; bits", -3, "M[FFFD ; bits"},
        {"0E32", "12345 ;x", -2, "2n    ;x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const char* command = c.key[0] == 'F' ? "F3" : "L[0E32";
        Write("set.par", std::string("P=\r\n") + command + "\r\n" + c.line + "\r\nU1\r\n=P\r\n");
        Change(c.key, c.word);
        ASSERT_TRUE(set_.WriteParCommands(Path("set.par"), false));
        EXPECT_EQ(Read("set.par"),
                  std::string("P=\r\n") + command + "\r\n" + c.rewritten + "\r\nU1\r\n=P\r\n");
        TCfgInfo back(settings);
        back.entries = set_.entries;
        ASSERT_TRUE(back.ReadParCommands(Path("set.par")));
        EXPECT_EQ(Raw(back, c.key), c.word);
    }
}

TEST_F(ParameterFiles, AValueInTheCommandLineIsRewrittenInItsOwnLine) {
    set_.entries = {Entry("K", cfg::kShown), Entry("T", cfg::kShown)};
    const struct {
        const char* key;
        int raw;
        const char* rewritten;
        int k;
        int t;
    } cases[] = {
        {"K", 99, "P=\r\nK[63\r\nT\r\n25\r\nU1\r\n=P\r\n", 99, 25},
        {"T", 30, "P=\r\nK[1F\r\nT\r\n30\r\nU1\r\n=P\r\n", 31, 30},
        {"K", -7, "P=\r\nK[FFF9\r\nT\r\n25\r\nU1\r\n=P\r\n", -7, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewritten);
        Write("set.par", "P=\r\nK[1F\r\nT\r\n25\r\nU1\r\n=P\r\n");
        Change(c.key, c.raw);
        ASSERT_TRUE(set_.WriteParCommands(Path("set.par"), false));
        EXPECT_EQ(Read("set.par"), c.rewritten);
        // Korvane reads its own file back.
        TCfgInfo back(settings);
        back.entries = set_.entries;
        ASSERT_TRUE(back.ReadParCommands(Path("set.par")));
        EXPECT_EQ(Raw(back, "K"), c.k);
        EXPECT_EQ(Raw(back, "T"), c.t);
    }
    // A comment behind the value keeps its place.
    Write("set.par", "P=\r\nk[1F2 ;k\r\nU1\r\n=P\r\n");
    Change("K", 5);
    ASSERT_TRUE(set_.WriteParCommands(Path("set.par"), false));
    EXPECT_EQ(Read("set.par"), "P=\r\nk[5   ;k\r\nU1\r\n=P\r\n");
}

TEST_F(ParameterFiles, ALineHoldingANulIsRefusedByTheLine) {
    set_.entries = {Entry("K", cfg::kShown), Entry("F3", cfg::kShown)};
    // A NUL is no part of a line the drive takes: neither the value in a command line is read as
    // the digits before it, nor a command line as the command before it, nor a value line.
    const std::string nul(1, '\0');
    for (const std::string& line : {"K[1F" + nul + ";x", "F3" + nul + "x", "5" + nul}) {
        SCOPED_TRACE(korvane::LineFaultText(*language_, {1, line, korvane::line_fault::kHoldsNul}));
        const bool valueLine = line[0] == '5';
        Write("set.par", "P=\r\n" + std::string(valueLine ? "F3\r\n" : "") + line +
                             (line[0] == 'F' ? "\r\n7" : "") + "\r\nU1\r\n=P\r\n");
        const korvane::ParFileReading read = set_.ReadParCommands(Path("set.par"));
        ASSERT_FALSE(read);
        EXPECT_EQ(
            read.Why(),
            (txt::Refusal{korvane::LineFaultText(*language_, {valueLine ? 3u : 2u, line,
                                                              korvane::line_fault::kHoldsNul}),
                          txt::RefusalKind::FileFault}));
    }
}

TEST_F(ParameterFiles, CodePage850CommandFileIsConvertedAndMarked) {
    const std::string marker = language_->Text(13050);
    Write("dos.kom", "; Geschwindigkeit \x81\x62\x65r alles\r\nP=\r\nF3\r\n1\r\nU\r\n=\r\n" +
                         marker + "\r\nafter the marker\r\n");
    Change("F3", 2);
    ASSERT_TRUE(set_.WriteParCommands(Path("dos.kom"), true));
    EXPECT_EQ(Read("dos.kom"),
              "; Geschwindigkeit \xFC\x62\x65r alles\r\nP=\r\nF3\r\n2\r\nU\r\n=\r\n" +
                  language_->Text(13051) + "\r\r\n");
    // Without the marker the lines stay as they are; the marker line is dropped either way.
    Write("ansi.kom", "; \x81\r\nP=\r\nF3\r\n1\r\nU\r\n=\r\n");
    ASSERT_TRUE(set_.WriteParCommands(Path("ansi.kom"), true));
    EXPECT_EQ(Read("ansi.kom"),
              "; \x81\r\nP=\r\nF3\r\n1\r\nU\r\n=\r\n" + language_->Text(13051) + "\r\r\n");
}

TEST_F(ParameterFiles, FailedRewriteLeavesTheOriginalWhole) {
    const std::string original = "P=\r\nF3\r\n1\r\nU\r\n=\r\n";
    Write("set.par", original);
    Change("F3", 4);
    // The backup cannot be made: nothing is written.
    std::filesystem::create_directory(Path("set.bak"));
    EXPECT_FALSE(set_.WriteParCommands(Path("set.par"), false));
    EXPECT_EQ(Read("set.par"), original);
    std::filesystem::remove(Path("set.bak"));
    // The new content cannot be written (the file is write-protected to a user without root
    // rights): the original stays, no temporary file is left.
    std::filesystem::permissions(Path("set.par"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    const std::optional<int> written = test_support::RunWithoutRootRights(
        dir_, [this] { return set_.WriteParCommands(Path("set.par"), false) ? 1 : 0; });
    if (!written)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*written, 0);
    EXPECT_EQ(Read("set.par"), original);
    EXPECT_EQ(Read("set.bak"), original);
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
}

class ParameterProfiles : public ParameterFiles {
  protected:
    void SetUp() override {
        ParameterFiles::SetUp();
        settings.Session.SelectFamilyOf(2082);
        const auto entry = [](const char* key, std::uint32_t group, char type, TypedNumber v) {
            CfgEntry e;
            e.key = key;
            e.address = static_cast<std::uint16_t>(korvane::FindVariableId(key));
            e.flags = group;
            e.type = type;
            e.value = v;
            e.factor = 1.0f;
            return e;
        };
        set_.entries = {
            entry("nennstrom", cfg::kConstant, 'g', TypedNumber::Int(7)),
            entry("dynstrom", cfg::kConstant, 'f', TypedNumber::Float(60.0f)),
            entry("fmaxabs", cfg::kConstant, 'f', TypedNumber::Float(120.25f)),
            entry("nennspg", cfg::kConstant, 'g', TypedNumber::Int(1)),
            entry("dreh", cfg::kDataSet1, 'b', TypedNumber::Byte(1)),
            entry("haltzeit", cfg::kDataSet1, 'f', TypedNumber::Float(1.5f)),
            entry("haltzeit", cfg::kDataSet4, 'f', TypedNumber::Float(-2.125f)),
            entry("pfreq", cfg::kDataSet4, 'g', TypedNumber::Int(-3)),
        };
        settings.Session.TakeParHeader(2082, 400, 12, 9600, 40.5f, "V2.10");
        settings.Profile.CnfPath.Set("anlage.cfg");
    }
};

TEST_F(ParameterProfiles, ProfileRoundTrip) {
    ASSERT_TRUE(set_.WriteParProfile(Path("set.par")));
    EXPECT_EQ(Read("set.par"),
              "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\n"
              "Idyn=40.500\r\nBaudrate=9600\r\nFirmware=V2.10\r\n"
              "Applikation=anlage.cfg\r\nParDatei=" +
                  Path("set.par") +
                  "\r\n"
                  "[Grenzwerte]\r\nfmaxabs=120.250\r\nnennspg=1\r\n"
                  "[Datensatz1]\r\ndreh=1\r\nhaltzeit=1.500\r\n"
                  "[Datensatz4]\r\nhaltzeit=-2.125\r\npfreq=-3\r\n");
    TCfgInfo back(settings);
    back.entries = set_.entries;
    for (CfgEntry& e : back.entries)
        e.value = TypedNumber::Int(99);
    Renew(settings);
    ASSERT_TRUE(back.ReadParProfile(Path("set.par")));
    for (std::size_t i = 2; i < back.entries.size(); ++i)
        EXPECT_EQ(back.entries[i].value, set_.entries[i].value) << back.entries[i].key;
    EXPECT_EQ(back.entries[0].value.AsInt(), 0);  // travels as Inenn, not as a value
    EXPECT_EQ(settings.Session.ModelNumber, 2082);
    EXPECT_EQ(settings.Session.RatedCurrentCode, 12);
    EXPECT_EQ(settings.Session.RatedCurrent, 40.5f);
    EXPECT_EQ(settings.Session.FirmwareText.Get(), "V2.10");
    EXPECT_FALSE(set_.WriteParProfile(""));
    // A second write keeps the first file as the backup.
    const std::string first = Read("set.par");
    settings.Profile.CnfPath.Set("other.cfg");
    ASSERT_TRUE(set_.WriteParProfile(Path("set.par")));
    EXPECT_EQ(Read("set.bak"), first);
    EXPECT_NE(Read("set.par").find("Applikation=other.cfg\r\n"), std::string::npos);
}

// The rated voltage of a 208x set is one: its header's "Unenn" and its "nennspg" value. A file
// whose value disagrees with its header, or gives a step beyond the three voltages, is refused by
// name and takes nothing; one that leaves the value out gives the set its header's voltage; a set
// whose voltage was changed is saved with that voltage in its header, so that it opens again.
TEST_F(ParameterProfiles, TheRatedVoltageOfTheHeaderAndOfTheValuesIsOne) {
    settings.Session.RunOffLine();
    TCfgInfo& set = set_;
    const TCfgInfo described = set_;
    const std::size_t nennspg = 3;
    const struct {
        const char* values;
        std::optional<txt::Refusal> refusal;
        int step;  // the set's "nennspg" when taken
    } cases[] = {
        {"[Grenzwerte]\r\nnennspg=2\r\n",
         txt::Refusal{language_->Format(13300, {"nennspg", 2, 440, 230}),
                      txt::RefusalKind::FileFault},
         0},
        {"[Grenzwerte]\r\nnennspg=3\r\n", txt::Refusal{"nennspg", txt::RefusalKind::BeyondTheField},
         0},
        {"[Grenzwerte]\r\nnennspg=0\r\n", std::nullopt, 0},
        {"[Grenzwerte]\r\nfmaxabs=50.000\r\n", std::nullopt, 0},  // the header's 230 V
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        settings.Session.TakeRatedVoltage(0);
        set.entries = described.entries;
        Write("set.par", std::string("[Kopf]\r\nUmrichter=2082\r\nUnenn=230\r\n") + c.values);
        const korvane::ParFileReading read = set.ReadParProfile(Path("set.par"));
        if (c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.Why(), *c.refusal);
            EXPECT_EQ(set.entries[nennspg].value, TypedNumber::Int(1));
            EXPECT_EQ(settings.Session.RatedVoltage, 0);
            continue;
        }
        ASSERT_TRUE(read) << read.Why().reason;
        EXPECT_EQ(set.entries[nennspg].value, TypedNumber::Int(c.step));
        EXPECT_EQ(settings.Session.RatedVoltage, 230);
    }
    // Changed to 440 V, as the editor changes it: the header says so, and the file opens again.
    set.entries[nennspg].value = TypedNumber::Int(2);
    set.entries[nennspg].flags |= cfg::kChanged;
    ASSERT_TRUE(set.WriteParProfile(Path("set.par")));
    EXPECT_NE(Read("set.par").find("Unenn=440\r\n"), std::string::npos) << Read("set.par");
    EXPECT_NE(Read("set.par").find("nennspg=2\r\n"), std::string::npos) << Read("set.par");
    ASSERT_TRUE(set.ReadParProfile(Path("set.par")));
    EXPECT_EQ(settings.Session.RatedVoltage, 440);
}

TEST_F(ParameterProfiles, DescriptionWithoutTheConstantsLosesNoValue) {
    set_.entries.erase(set_.entries.begin(), set_.entries.begin() + 2);
    ASSERT_TRUE(set_.WriteParProfile(Path("set.par")));
    const std::string written = Read("set.par");
    EXPECT_NE(written.find("[Grenzwerte]\r\nfmaxabs=120.250\r\nnennspg=1\r\n"), std::string::npos)
        << written;
}

TEST_F(ParameterProfiles, ColumnForm) {
    CfgEntry boost;
    boost.key = "boost";
    boost.address = static_cast<std::uint16_t>(korvane::FindVariableId("boost"));
    boost.flags = cfg::kDataSet4;
    CfgEntry wider = boost;
    wider.key = "wider";
    wider.address = static_cast<std::uint16_t>(korvane::FindVariableId("wider"));
    CfgEntry imax = boost;
    imax.key = "imax";
    imax.address = static_cast<std::uint16_t>(korvane::FindVariableId("imax"));
    CfgEntry fmin = boost;
    fmin.key = "fmin";
    fmin.address = static_cast<std::uint16_t>(korvane::FindVariableId("fmin"));
    set_.entries.push_back(boost);
    set_.entries.push_back(wider);
    set_.entries.push_back(imax);
    set_.entries.push_back(fmin);
    Write("old.par",
          "00B60E 50.5        0\r\n"
          "00B63C 400         0\r\n"
          "00B676 12.5        0\r\n"
          "00B7C6 1.25        0\r\n"  // haltzeit of data set 1 (B676 + 0x150)
          "00B642 0x200       200\r\n"
          "00B646 5           0\r\n"
          "00B674 30          0\r\n"
          "00B675 7           0\r\n"
          "00B67C 50          0\r\n"
          "garbage line that reads as address 0\r\n");
    ASSERT_TRUE(set_.ReadParProfile(Path("old.par")));
    const auto value = [&](std::size_t i) { return set_.entries[i].value; };
    EXPECT_EQ(value(0), TypedNumber::Int(12));       // nennstrom from the settings
    EXPECT_EQ(value(1), TypedNumber::Float(40.5f));  // dynstrom from the settings
    EXPECT_EQ(value(2), TypedNumber::Float(50.5f));  // fmaxabs
    EXPECT_EQ(value(3), TypedNumber::Int(1));        // nennspg 400 -> 1
    EXPECT_EQ(value(4), TypedNumber::Int(0));        // dreh of data set 1: no row
    EXPECT_EQ(value(5), TypedNumber::Float(1.25f));  // haltzeit, data set 1
    EXPECT_EQ(value(6), TypedNumber::Float(12.5f));  // haltzeit, data set 4
    EXPECT_EQ(value(7), TypedNumber::Int(1));        // pfreq 5 -> 1
    EXPECT_EQ(value(8), TypedNumber::Float(30.0f));  // boost: the word's low byte row
    EXPECT_EQ(value(9), TypedNumber::Float(7.0f));   // wider: mask 0xFF00 is address + 1
    EXPECT_EQ(value(10), TypedNumber::Float(6.0f));  // imax 50 % of rated current code 12
    EXPECT_EQ(set_.entries[10].type, 'f');
    // dreh of data set 1 lies at B792 (the row of B642 belongs to data set 4), and fmin has
    // no row: both are reported.
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Warning - message no. 400");
    EXPECT_NE(shown[0].text.find("0xb792 .. 0x0200"), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[1].text.find("fmin"), std::string::npos) << shown[1].text;
}

// The current values of the column form stand in percent of the rated current code: each
// becomes the float nearest to code x percent / 100, taken on the row's digits, for every tenth
// of a percent from 0 to 255.
TEST_F(ParameterProfiles, ColumnFormCurrentsAreScaledOnTheRowsDigits) {
    // The word of each current and whether the column form names its high byte (address + 1).
    const struct {
        const char* key;
        int word;
        bool highByte;
    } currents[] = {{"ileer", 0xB67E, false},
                    {"imax", 0xB67C, false},
                    {"idig1", 0xB686, true},
                    {"idig2", 0xB686, false},
                    {"inom", 0xB682, false}};
    const int setOffsets[] = {0x150, 0xE0, 0x70, 0};  // data sets 1 to 4
    set_.entries.clear();
    std::vector<int> addresses;
    for (const auto& current : currents) {
        for (int set = 1; set <= 4; ++set) {
            CfgEntry e;
            e.key = current.key;
            e.address = static_cast<std::uint16_t>(korvane::FindVariableId(current.key));
            e.flags = 1u << (set - 1);
            e.type = 'f';
            set_.entries.push_back(e);
            addresses.push_back(current.word + setOffsets[set - 1] + (current.highByte ? 1 : 0));
        }
    }
    const auto tenths = [](int n) { return std::to_string(n / 10) + "." + std::to_string(n % 10); };
    for (const int code : {4, 12, 35}) {
        settings.Session.TakeRatedCurrentCode(code);
        for (int first = 0; first <= 2550; first += static_cast<int>(addresses.size())) {
            std::string rows;
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                char row[40];
                std::snprintf(row, sizeof row, "%06X %-11s 0\r\n", addresses[i],
                              tenths(first + static_cast<int>(i)).c_str());
                rows += row;
            }
            Write("old.par", rows);
            ASSERT_TRUE(set_.ReadParProfile(Path("old.par")));
            ASSERT_TRUE(services.Shown().empty());
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                const int hundredths = code * (first + static_cast<int>(i));  // of 1/10 percent
                char exact[32];
                std::snprintf(exact, sizeof exact, "%d.%03d", hundredths / 1000, hundredths % 1000);
                ASSERT_EQ(set_.entries[i].value.AsFloat(), std::strtof(exact, nullptr))
                    << set_.entries[i].key << " " << tenths(first + static_cast<int>(i)) << " % of "
                    << code;
            }
        }
    }
}

TEST(FormatEntryValue, ListsAndTypedValues) {
    CfgEntry listed;
    listed.flags = cfg::kHasList;
    listed.list = "3;aus;ein;auto";
    listed.value = TypedNumber::Int(1);
    std::string text;
    EXPECT_EQ(korvane::FormatEntryValue(listed, true, &text, -1), 0);
    EXPECT_EQ(text, "ein");
    EXPECT_EQ(korvane::FormatEntryValue(listed, true, &text, 3), -1);
    EXPECT_EQ(korvane::FormatEntryValue(listed, true, nullptr, 0), 3);

    const struct {
        char type;
        TypedNumber value;
        bool withUnit;
        const char* text;
    } cases[] = {
        {'b', TypedNumber::Byte(1), true, "1"},  // a bit never shows its unit
        {'g', TypedNumber::Int(-5), true, "-5\tHz"},
        {'g', TypedNumber::Int(-5), false, "-5"},
        {'f', TypedNumber::Float(2.5f), true, "2.500\tHz"},
        {'f', TypedNumber::Float(2.5f), false, "2.500"},
    };
    for (const auto& c : cases) {
        CfgEntry e;
        e.type = c.type;
        e.unit = "Hz";
        e.value = c.value;
        EXPECT_EQ(korvane::FormatEntryValue(e, c.withUnit, &text, -1), 0);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
