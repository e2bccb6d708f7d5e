// The configuration editor of the 208x series as real widgets (offscreen): keys chosen in the key
// box, texts typed and ticks clicked by the user, saved and read back from the file.
#include <Qt>
#include <map>

#include "KorvaneFixture.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/StdControls.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using E = korvane::TCfgEditorDialog;

// The labels of a window by their captions, each with whether it is shown.
void CollectLabels(const ui::TControl& parent, const qttest::WindowDriver& user,
                   std::map<std::string, bool>& labels) {
    for (const ui::TControl* child : parent.Controls()) {
        if (const auto* label = dynamic_cast<const ui::TLabel*>(child))
            labels[label->Caption()] = user.Shown(*label);
        CollectLabels(*child, user, labels);
    }
}

class CfgEditorOffscreenTest : public KorvaneTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
        Settings().Session.SelectFamilyOf(2082);
    }

    // Chooses `key` in the key box's list as the user does: a click into the box, then the
    // arrow key down through the list.
    void ChooseKey(E& editor, const std::string& key) {
        const ui::TControl& box = *editor.Item(E::kKey);
        user.ClickTextField(box);
        for (int i = 0; i < 10 && editor.Current().key != key; ++i)
            user.Key(box, Qt::Key_Down);
        ASSERT_EQ(editor.Current().key, key);
    }

    qtp::QtBinding binding;
    qttest::WindowDriver user{binding};
    std::unique_ptr<korvane::TSprache> language;
};

TEST_F(CfgEditorOffscreenTest, EditsOf208xKeysThatAreNotTheFirstReachTheirOwnEntries) {
    Write("Korvane.dat",
          "[Freigabe]\r\nhrampe1=1;Ramp 1\r\nre_li=1;Right/left\r\n"
          "[Grenzwerte]\r\nfmin=Minimum frequency;Hz;8001\r\nfmax=Maximum frequency;Hz;8001\r\n"
          "[Datensatz]\r\nvnenn=Rated speed;m/s;0001\r\n");
    Write("lift.cfg", "[Auswahl]\r\nhrampe1=0;Richtung\r\nre_li=1\r\nfmin=1\r\nfmax=0\r\n");
    E editor(nullptr, *language, Settings(), Path("lift.cfg"));
    editor.Create();
    ASSERT_NE(binding.Attach(editor), nullptr);
    qtp::ProcessPendingEvents();
    // The 208x series shows the unit with its label; limits and factor are hidden with theirs.
    std::map<std::string, bool> labels;
    CollectLabels(editor, user, labels);
    EXPECT_TRUE(labels["Unit:"]);
    EXPECT_TRUE(user.Shown(*editor.Item(E::kUnit)));
    for (const char* hidden : {"Minimum:", "Maximum:", "Factor:"})
        EXPECT_FALSE(labels[hidden]) << hidden;

    user.Click(*editor.Item(E::kFirstSection));  // switches
    ChooseKey(editor, "re_li");
    user.Click(*editor.Item(E::kText));  // the key box loses the focus: the chosen key stays
    EXPECT_EQ(editor.Current().key, "re_li");
    // A switch has no unit and no key beside the box; nothing of the entry shown first stays.
    EXPECT_EQ(editor.ItemText(E::kUnit), "");
    EXPECT_EQ(editor.ItemText(E::kAddress), "");
    user.Retype(*editor.Item(E::kText), "Direction");
    user.Click(*editor.Item(E::kFirstSection + 1));  // limits
    ChooseKey(editor, "fmax");
    user.Click(*editor.Item(E::kShown));
    EXPECT_EQ(editor.Current().key, "fmax");
    user.Click(*editor.Item(E::kSave));

    const auto saved = [&](const std::string& key) {
        return os::ReadProfileString(Path("lift.cfg"), "Auswahl", key, "<none>");
    };
    EXPECT_EQ(saved("re_li"), "1;Direction");
    EXPECT_EQ(saved("fmax"), "1");
    EXPECT_EQ(saved("hrampe1"), "0;Richtung");  // the first keys keep what they held
    EXPECT_EQ(saved("fmin"), "1");
    EXPECT_TRUE(reported.empty());
}

// A 207x limit typed with more than 18 significant digits and left with the Tab key, as the user
// does: taken where every value between its first 18 digits and one unit further gives the same
// raw limit, shown as taken and saved; refused with a message where the digits beyond decide.
TEST_F(CfgEditorOffscreenTest, ALimitOfManyDigitsIsTakenAsTheParameterEditorTakesAValue) {
    Settings().Session.SelectFamilyOf(2075);
    Write("lift.cfg",
          "[Parameter]\r\n"
          "F0=Maximum;0x0;Hz;0;1000;0.100000;0x00010000;f\r\n"
          "F1=Period;0x0;ms;1;100;1000.000000;0x00050000;f\r\n");
    E editor(nullptr, *language, Settings(), Path("lift.cfg"));
    editor.Create();
    ASSERT_NE(binding.Attach(editor), nullptr);
    qtp::ProcessPendingEvents();
    ASSERT_EQ(editor.Current().key, "F0");
    const ui::TControl& high = *editor.Item(E::kHigh);
    EXPECT_EQ(user.FieldText(high), "100.000");
    user.Retype(high, "50.0000000000000000000001");
    user.Key(high, Qt::Key_Tab);
    EXPECT_EQ(user.FieldText(high), "50.000");
    EXPECT_EQ(editor.Current().max, 500);
    EXPECT_TRUE(services.Shown().empty());

    // 1000 / 333.333... lies on either side of 3 between the ends: the digits decide.
    ChooseKey(editor, "F1");
    const ui::TControl& low = *editor.Item(E::kLow);
    EXPECT_EQ(user.FieldText(low), "1000.000");
    user.Retype(low, "333.33333333333333333333");
    user.Key(low, Qt::Key_Tab);
    EXPECT_EQ(user.FieldText(low), "1000.000");
    EXPECT_EQ(editor.Current().min, 1);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Warning - message no. 604");
    EXPECT_EQ(services.Shown()[0].text, language->Text(13872));

    user.Click(*editor.Item(E::kSave));
    EXPECT_EQ(os::ReadProfileString(Path("lift.cfg"), "Parameter", "F0", ""),
              "Maximum;0x0000;Hz;0;500;0.100000;0x00010000;f");
    EXPECT_TRUE(reported.empty());
}

}  // namespace
