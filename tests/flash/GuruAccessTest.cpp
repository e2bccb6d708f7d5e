// The hidden expert menu: clicks on "File Loaded:", the access code typed after them, and the
// ticks of the three options; the code is kept as a salted hash.
#include "FlashFixture.h"
#include "platform/os/PasswordHash.h"

namespace {

using flashtest::FlashFixture;

// Fixture whose tests drive the form's click and key handlers directly, without window events, on
// a form created fresh for each test.
class GuruAccessTest : public FlashFixture {
  protected:
    // Create() runs after the base SetUp, so each test starts with no clicks and no typed keys on
    // record.
    void SetUp() override {
        FlashFixture::SetUp();
        Create();
    }
    // Each call is one single click; a double click is driven through Label1DblClick instead.
    void Clicks(int n) {
        for (int k = 0; k < n; ++k)
            form->Label1Click();
    }
    // The char goes through unsigned char so a byte above 0x7F reaches FormKeyUp as a positive key
    // code, not a negative one.
    void Type(const std::string& keys) {
        for (char c : keys)
            form->FormKeyUp(static_cast<unsigned char>(c));
    }
};

TEST_F(GuruAccessTest, FiveClicksAndTheCodeShowTheMenu) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        bool visible;
    };
    // Only the default code typed straight after five clicks opens the menu. A key among the
    // clicks or a click among the code stops it. Keys typed before the code count only if they
    // empty the buffer first.
    const Case cases[] = {
        {"five clicks, code",
         [this] {
             Clicks(5);
             Type("8264");
         },
         true},
        {"2 + 2 + 1",
         [this] {
             form->Label1DblClick();
             form->Label1DblClick();
             Clicks(1);
             Type("8264");
         },
         true},
        {"a key among the clicks",
         [this] {
             Clicks(4);
             Type("X");
             Clicks(1);
             Type("8264");
         },
         false},
        {"five keys, then the code",
         [this] {
             // "12345" reaches five keys and empties the buffer, so "8264" then starts clean. In
             // the stray-key case, "X826" plus "4" makes five and empties it instead.
             Clicks(5);
             Type(
                 "12345"
                 "8264");
         },
         true},
        {"a stray key, then the code",
         [this] {
             Clicks(5);
             Type("X8264");
         },
         false},
        {"a click inside the code",
         [this] {
             Clicks(5);
             Type("82");
             Clicks(1);
             Type("64");
         },
         false},
        {"another code",
         [this] {
             Clicks(5);
             Type("1234");
         },
         false},
    };
    // Create() per case, so no clicks or keys carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Create();
        c.steps();
        EXPECT_EQ(form->Guru.Visible(), c.visible);
    }
}

TEST_F(GuruAccessTest, TheCodeIsTakenOnKeyReleaseFromTheMainRowOnly) {
    // Clicks and keys as the window receives them: a double click counts two.
    form->Label1.UserMouseDown(ui::TMouseButton::Left, 2, 2);
    // 1 for the mouse down plus 2 for each double click makes the five clicks.
    form->Label1.UserDblClick(ui::TMouseButton::Left, 2, 2);
    form->Label1.UserDblClick(ui::TMouseButton::Left, 2, 2);
    // Key downs are not taken, so the menu stays hidden.
    for (char c : std::string("8264"))
        form->UserKeyDown(c);
    EXPECT_FALSE(form->Guru.Visible());
    // Keypad digits enter the buffer but do not match the main-row digits. They count towards the
    // five that empty it.
    for (int k = 0; k < 4; ++k)  // the keypad's 8, 2, 6, 4
        form->UserKeyUp(ui::keys::Numpad0 + "8264"[k] - '0');
    EXPECT_FALSE(form->Guru.Visible());
    form->UserKeyUp('X');  // fills the buffer to five: emptied
    for (char c : std::string("8264"))
        form->UserKeyUp(c);
    EXPECT_TRUE(form->Guru.Visible());
}

TEST_F(GuruAccessTest, AStoredCodeHashReplacesTheDefault) {
    // Once a hash is stored, the default code no longer opens the menu.
    form->Settings.ExpertCode = os::HashPassword("4711");
    EXPECT_NE(form->Settings.ExpertCode.find("pbkdf2-sha256$"), std::string::npos);
    Clicks(5);
    Type("8264");
    EXPECT_FALSE(form->Guru.Visible());
    Clicks(5);
    Type("4711");
    EXPECT_TRUE(form->Guru.Visible());
    // Records that are not a hash of the code are rejected, whether or not they carry the hash
    // prefix.
    EXPECT_FALSE(os::PasswordMatches("4711", "pbkdf2-sha256$0$00$00"));
    EXPECT_FALSE(os::PasswordMatches("4711", "garbage"));
}

TEST_F(GuruAccessTest, TheSpeedOptionsExcludeEachOtherOnMenuClicks) {
    // Checking Slow unchecks Fast. A second click on Slow unchecks it and leaves neither checked.
    // The skip option is independent of both.
    form->AlwaysFlashFast1Click();
    form->AlwaysFlashSlow1Click();
    EXPECT_TRUE(form->AlwaysFlashSlow1.Checked());
    EXPECT_FALSE(form->AlwaysFlashFast1.Checked());
    form->AlwaysFlashSlow1Click();
    EXPECT_FALSE(form->AlwaysFlashSlow1.Checked());
    EXPECT_FALSE(form->AlwaysFlashFast1.Checked());
    form->SkipFlashFileCheck1Click();
    EXPECT_TRUE(form->SkipFlashFileCheck1.Checked());
}

}  // namespace
