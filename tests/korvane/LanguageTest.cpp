/*
 * Exercises TSprache, which loads a language file and hands out its texts, formatted messages,
 * dialogs, pictures and menus, using both the shipped files and small files written by the tests.
 * Each test names its file in the settings through UseLanguage and then constructs a TSprache with
 * Open; Library(), LoadError() and ReplacedTexts() are read straight after construction, so the
 * loading happens there. The object's message boxes go to the fixture's scripted services, and
 * tests read them from Shown() and call Clear() between steps. The cases cover refused files,
 * placeholders that do not fit their use, missing texts, the ring of returned buffers, caller
 * buffers and numbered message boxes.
 */
#include <cstring>

#include "KorvaneFixture.h"
#include "korvane/drive/LanguageFile.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextIds.h"
#include "korvane/drive/ToolbarLayout.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace {

using korvane::LanguageData;
using korvane::TSprache;

class LanguageTest : public KorvaneTest {
  protected:
    // A language file made of the header, a version block and `strings`.
    std::string SmallFile(const std::string& strings) {
        // The file consists of kLanguageFileHeader, a [Version] block and a [Strings] section that
        // takes `strings` as given, so each caller supplies its own id=text lines with CRLF
        // endings.
        const std::string path = Path("small.lng");
        Write("small.lng", std::string(korvane::kLanguageFileHeader) +
                               "\r\n[Version]\r\nFileVersion=2.1\r\n[Strings]\r\n" + strings);
        return path;
    }
    std::unique_ptr<TSprache> Open(const std::string& path) {
        // The path is stored in the settings first, because the TSprache constructor loads
        // whichever file the settings name; the chooser is left empty and the application's host
        // handles reports.
        UseLanguage(path);
        return std::make_unique<TSprache>(nullptr, loop, services, Settings(),
                                          TSprache::LanguageChooser(), app->Host());
    }
};

TEST_F(LanguageTest, ShippedFilesHoldEveryUsedTextDialogPictureAndTheMenu) {
    for (const char* name : {"englisch.lng", "deutsch.lng"}) {
        SCOPED_TRACE(name);
        auto language = Open(ShippedLanguage(name));
        ASSERT_NE(language->Library(), nullptr) << language->LoadError();
        const LanguageData& data = *language->Library();
        // No text of a shipped file may be among those whose placeholders were replaced on load.
        EXPECT_TRUE(language->ReplacedTexts().empty());
        for (const korvane::TextUse& use : korvane::UsedTexts())
            EXPECT_TRUE(data.strings.count(use.id)) << "text " << use.id;
        for (int id : korvane::UsedDialogs())
            EXPECT_TRUE(data.dialogs.count(id)) << "dialog " << id;
        for (int id : korvane::UsedPictures())
            EXPECT_TRUE(data.pictures.count(id)) << "picture " << id;
        ASSERT_TRUE(data.menus.count(korvane::kMainMenu));
        ASSERT_TRUE(data.accelerators.count(korvane::kMainMenu));
        // The main menu of each shipped file has exactly five top-level items.
        EXPECT_EQ(data.menus.at(korvane::kMainMenu).items.size(), 5u);
        EXPECT_TRUE(services.Shown().empty());
    }
}

TEST_F(LanguageTest, ShippedGermanTextsAreWindows1252) {
    auto language = Open(ShippedLanguage("deutsch.lng"));
    // The literal is split after \xf6 because a hex escape would otherwise swallow the following
    // "ff" as further hex digits.
    EXPECT_EQ(language->Text(13003),
              "Die Schnittstelle kann nicht ge\xf6"
              "ffnet werden. Korvane wird beendet.");
    // Text 13100 takes the message number through its placeholder, as the caption of a numbered
    // message.
    EXPECT_EQ(language->Format(13100, {2600LL}), "Fehler - Meldung Nr. 2600");
}

TEST_F(LanguageTest, BrokenFilesAreRefusedWithTheLineAndEmptyTheChoice) {
    struct Case {
        const char* content;
        const char* error;
    } cases[] = {
        {"[Strings]\r\n13000=x\r\n", "not a language file"},
        {"KORVANE LANGUAGE 1\r\n13000=x\r\n", "line 2: text outside a section"},
        {"KORVANE LANGUAGE 1\r\n[Strings]\r\nabc=x\r\n", "line 3: not a number"},
        {"KORVANE LANGUAGE 1\r\n[Strings]\r\n1=a\r\n1=b\r\n", "line 4: text 1 given twice"},
        {"KORVANE LANGUAGE 1\r\n[Menu 10000]\r\nPopup=&File\r\n",
         "line 3: menu 10000 lacks an End"},
        {"KORVANE LANGUAGE 1\r\n[Dialog 5]\r\nControl=Slider,1,0,0,1,1,\r\n",
         "line 3: unknown control kind"},
        {"KORVANE LANGUAGE 1\r\n[Picture 7]\r\nColor=. C0C0C0\r\nRow=.x\r\n",
         "undefined colour 'x'"},
        {"KORVANE LANGUAGE 1\r\n[Code]\r\nRun=x\r\n", "line 2: unknown section [Code]"},
    };
    // Each broken content must leave no library, must put its error (with its line number where
    // one is given) into LoadError, and must empty SprachDll in the settings.
    for (const Case& c : cases) {
        Write("broken.lng", c.content);
        auto language = Open(Path("broken.lng"));
        EXPECT_EQ(language->Library(), nullptr) << c.content;
        EXPECT_NE(language->LoadError().find(c.error), std::string::npos) << language->LoadError();
        EXPECT_EQ(Ini("SprachDll"), "");
    }
    // A file that does not exist is refused through LoadError in the same way.
    auto missing = Open(Path("none.lng"));
    EXPECT_EQ(missing->Library(), nullptr);
    EXPECT_NE(missing->LoadError().find("cannot be opened"), std::string::npos);
}

TEST_F(LanguageTest, WrongPlaceholdersAreFormattedSafelyAndReportedOnce) {
    auto language =
        Open(SmallFile("13100=Error %s in %d\r\n"  // the caption gets a number only
                       "13184=Text missing\r\n"    // the id has no place
                       "13002=Plain text with 100% load\r\n"
                       "13953=Info %d\r\n"
                       "13000=Warning %d\r\n"));
    ASSERT_NE(language->Library(), nullptr);
    // The three ids listed, in ascending order, are the texts whose placeholders do not fit their
    // use; 13953 and 13000, which have a single %d, are accepted as written.
    EXPECT_EQ(language->ReplacedTexts(), (std::vector<int>{13002, 13100, 13184}));
    // A single warning covers every replaced text: its caption is text 13000 formatted with 1801,
    // and its body lists all three ids.
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Warning 1801");
    EXPECT_NE(services.Shown()[0].text.find("13002, 13100, 13184"), std::string::npos);

    // A replaced text is not run through the formatter; the number is appended after a space, so
    // the %s and %d stay literal.
    EXPECT_EQ(language->Format(13100, {2601LL}), "Error %s in %d 2601");
    EXPECT_EQ(language->Format(13953, {400LL}), "Info 400");
    services.Clear();
    // Unknown id 4711 yields "-" and one report, whose caption is replaced text 13100 with 1800
    // appended and whose body is replaced text 13184 with the id appended.
    EXPECT_STREQ(language->LoadText(4711), "-");
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Error %s in %d 1800");
    EXPECT_EQ(services.Shown()[0].text, "Text missing 4711");

    // A refused text shown as it stands keeps its single percent sign.
    services.Clear();
    // Text 13002 is refused only because of its lone percent sign, and it is still shown
    // unchanged.
    language->NumberedMessageBox(13100, 2600, 13002, rt::MB_OK | rt::MB_ICONSTOP);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].text, "Plain text with 100% load");
    EXPECT_EQ(language->Text(13002), "Plain text with 100% load");
}

TEST_F(LanguageTest, MissingTextsReportOnceAndFallBackWhenTheReportTextsAreMissing) {
    auto language = Open(SmallFile("1=one\r\n"));
    struct Case {
        bool report;
        const char* result;
        std::size_t boxes;
    } cases[] = {{true, "-", 1}, {false, "", 0}};
    for (const Case& c : cases) {
        services.Clear();
        EXPECT_STREQ(language->LoadText(13500, nullptr, 0, c.report), c.result);
        ASSERT_EQ(services.Shown().size(), c.boxes);
    }
    // 13184 and 13100 are missing too: the built-in forms, and no report about the report.
    services.Clear();
    // The small file lacks 13184 and 13100 as well, so the report uses built-in English forms and
    // does not report its own missing texts.
    language->LoadText(13500);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].text, "Text 13500 not found");
    EXPECT_EQ(services.Shown()[0].caption, "Message No. 1800");
    EXPECT_EQ(services.Shown()[0].style, rt::MB_OK | rt::MB_ICONSTOP);
}

TEST_F(LanguageTest, RingOfTenBuffersAndCallersBuffers) {
    auto language =
        Open(SmallFile("1=one\r\n2=two\r\n3=three\r\n4=four\r\n5=five\r\n"
                       "6=six\r\n7=seven\r\n8=eight\r\n9=nine\r\n10=ten\r\n11=eleven\r\n"));
    const char* results[11];
    // Each LoadText call without a buffer returns a pointer into a ring of ten internal buffers,
    // so the eleventh call reuses the buffer of the first.
    for (int id = 1; id <= 11; ++id)
        results[id - 1] = language->LoadText(id);
    for (int i = 1; i < 10; ++i)
        EXPECT_NE(results[i], results[0]);
    // The eleventh result lands in the buffer of the first; the second is still intact.
    EXPECT_EQ(results[10], results[0]);
    EXPECT_STREQ(results[0], "eleven");
    EXPECT_STREQ(results[1], "two");

    // A buffer of six bytes fits "four" and its terminator, with one byte to spare; the 'x' fill
    // shows that the terminator was written.
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(language->LoadText(4, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "four");
    // Too small for "three" and its terminator: the empty text, never a null.
    EXPECT_STREQ(language->LoadText(3, buffer, 5), "");
    EXPECT_STREQ(language->LoadText(3, buffer, 0), "");
    // Calls that use a caller's buffer leave the ring working.
    EXPECT_STREQ(language->LoadText(11), "eleven");
}

TEST_F(LanguageTest, BuiltInTextsCommErrorAndVersionTexts) {
    auto language = Open(ShippedLanguage("englisch.lng"));
    EXPECT_EQ(language->Text(13402),
              "Command and update files (*.KOM;*.UPD)|*.kom;*.upd|Command files (*.KOM)|*.kom|"
              "Update files (*.UPD)|*.upd|All files (*.*)|*.*|");
    EXPECT_EQ(language->Text(13407).back(), 'r');
    EXPECT_EQ(language->Text(13050), ";;;Edit by Korvane;;;");
    const std::string stamped = language->Text(13051);
    // The stamped text is the 37-character prefix followed by a stamp as long as the sample
    // "04.06.2026 12:30", that is 37 + 16 = 53 characters.
    EXPECT_EQ(stamped.substr(0, 37), ";;;Edit by Korvane;;; Last modified: ");
    EXPECT_EQ(stamped.size(), 37u + std::string("04.06.2026 12:30").size());

    struct Case {
        int code;
        int detail;
    } cases[] = {{0, 13117}, {-3, 13120}, {-54, 13171}, {-55, 13082}, {3, 13082}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(language->CommErrorText(c.code)),
                  language->Format(13100, {static_cast<long long>(c.code)}) + "\n\n" +
                      language->Text(c.detail))
            << c.code;

    EXPECT_STREQ(language->VersionText(13903), "1.0.0");
    EXPECT_STREQ(language->VersionText(13916), "englisch.lng");
    // VersionText returns null for ids it does not serve, and 13907 counts among them because it
    // is not in the program's block.
    EXPECT_EQ(language->VersionText(13900), nullptr);
    EXPECT_EQ(language->VersionText(13910), nullptr);
    EXPECT_EQ(language->VersionText(13907), nullptr);  // not in the program's block

    std::string record = "Old name;0x0010;Hz";
    // Only the part before the first ';' is replaced, by text 13426; the remaining fields stay as
    // they were.
    EXPECT_TRUE(language->ReplaceLeadingText(record, 13426));
    EXPECT_EQ(record, "All files;0x0010;Hz");
}

TEST_F(LanguageTest, NumberedMessageBoxCaptionCarriesTheNumber) {
    auto language = Open(ShippedLanguage("englisch.lng"));
    // The scripted answer IDRETRY is passed back by the first box; the second box has no scripted
    // answer and returns IDOK.
    services.AnswerMessageBox(rt::IDRETRY);
    EXPECT_EQ(
        language->NumberedMessageBox(13100, 2600, 13002, rt::MB_RETRYCANCEL | rt::MB_ICONSTOP),
        rt::IDRETRY);
    EXPECT_EQ(language->NumberedMessageBox(13953, 400, "own text", rt::MB_OK), rt::IDOK);
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 2u);
    // The caption is text 13100 formatted with the number, and the body is text 13002 or, in the
    // second call, the caller's own text.
    EXPECT_EQ(shown[0].caption, "Error - message no. 2600");
    EXPECT_EQ(shown[0].text, language->Text(13002));
    EXPECT_EQ(shown[1].caption, "Information - message no. 400");
    EXPECT_EQ(shown[1].text, "own text");
}

}  // namespace
