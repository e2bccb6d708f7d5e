// Switching user levels through the dialog: the three checks of OK, the passwords kept as salted
// hashes, and what each level shows, hides and sizes in the windows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/os/PasswordHash.h"
#include "platform/os/Registry.h"
#include "pultrix/shell/LevelPasswords.h"
#include "pultrix/shell/PasswordOption.h"

namespace {

// What a user sees of a level, read from the windows.
struct Seen {
    int parameterWidth;
    int parameterHeight;
    int gridWidth;
    int formatColumn;  // width of columns 8 to 11
    bool internalData;
    bool factoryValues;
    bool oscExpand;
    bool internalVariables;
    bool pebbViewerItem;
    bool panelExtra;
    int setupHeight;
    int pebbColumn;  // width of the columns the level sizes
    // Defaulted equality lets a whole level's view be compared in one EXPECT_EQ, and operator<<
    // prints any mismatch field by field.
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.parameterWidth << "x" << s.parameterHeight << " grid " << s.gridWidth
               << " format " << s.formatColumn << " internalData " << s.internalData << " factory "
               << s.factoryValues << " oscExpand " << s.oscExpand << " intVar "
               << s.internalVariables << " pebbItem " << s.pebbViewerItem << " panelExtra "
               << s.panelExtra << " setup " << s.setupHeight << " pebbColumn " << s.pebbColumn;
}

// Advanced and Expert share the parameter window size and grid widths. Only Expert also shows
// internal data, oscilloscope expand, internal variables and the panel extra, and it gives the
// PEBB columns a width of 64.
const Seen kStandard{778, 495, 614, 0, false, false, false, false, false, false, 459, 0};
const Seen kAdvanced{975, 626, 796, 40, false, true, false, false, true, false, 659, 0};
const Seen kExpert{975, 626, 796, 40, true, true, true, true, true, true, 659, 64};
// Indexed by the level after a switch, so the order must follow UserLevel values 0 Standard, 1
// Advanced and 2 Expert.
const Seen kByLevel[] = {kStandard, kAdvanced, kExpert};

class UserLevelSwitchTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Cheap hashes of the default passwords keep the table fast; the defaults themselves
        // are proven once below.
        StoreHash("PasswordAdvanced", os::HashPassword("Pivlet", {1, 2, 3, 4}, 1000));
        StoreHash("PasswordExpert", os::HashPassword("Kru", {5, 6, 7, 8}, 1000));
        // Start is not called, so the loop is never advanced and no general.csv is needed for
        // these tests.
        program = std::make_unique<pultrix::PultrixProgram>(loop);
    }
    void StoreHash(const std::string& name, const std::string& value) {
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        // Opening with create set makes the key in the fresh registry folder; a failing ASSERT
        // here returns only from StoreHash, not from SetUp.
        ASSERT_TRUE(registry.OpenKey(pultrix::kRegistryKey, true));
        registry.WriteString(name, value);
    }
    pultrix::TFormPas& Dialog() { return program->FormPas; }
    // Opens the dialog from the menu, clicks `choice`, types `typed` and presses OK.
    void Choose(int choice, const std::string& typed) {
        Main().MenuLevelSet.UserClick();
        Dialog().PAS_RG1.UserSelect(choice);
        // Choosing Standard or the opening level leaves the field disabled, so typing is skipped
        // there.
        if (Dialog().PAS_ED1.Enabled())
            Dialog().PAS_ED1.UserSetText(typed);
        Dialog().OKButton.UserClick();
    }
    Seen Look() {
        pultrix::PultrixProgram& p = *program;
        return Seen{p.FormPar.Width(),
                    p.FormPar.Height(),
                    p.FormPar.PAR_SG2.Width(),
                    p.FormPar.PAR_SG2.ColWidth(8),
                    p.FormPar.PAR_BT_Adv.Visible(),
                    p.FormPar.CBGuru.Visible(),
                    p.FormOsc.BT_Extend.Visible(),
                    p.FormMain.MenuIntVar.Visible(),
                    p.FormMain.PEBBanalyzer1.Visible(),
                    p.FormPanel.BTExtra.Visible(),
                    p.FormSet.Height(),
                    p.FormPEB.Module(1).grid.ColWidth(0)};
    }
};

TEST_F(UserLevelSwitchTest, TableOfSwitches) {
    struct Case {
        int from;
        int choice;
        const char* typed;
        int after;
        bool dialogOpen;
    };
    // Each row gives the starting level, the level clicked, the text typed, the level expected
    // after OK and whether a refused OK leaves the dialog open.
    const Case cases[] = {
        {0, 1, "Pivlet", 1, false},
        {0, 2, "Kru", 2, false},
        {0, 2, "Pivlet", 0, true},   // the other level's password
        {0, 1, "pivlet", 0, true},   // letter case counts
        {0, 1, "Pivlet ", 0, true},  // no trimming
        {0, 1, "", 0, true},
        {1, 1, "", 1, true},  // OK at Advanced without typing
        {1, 2, "Kru", 2, false},
        {1, 0, "", 0, false},
        {2, 0, "", 0, false},  // Standard needs no password
        {2, 1, "Pivlet", 1, false},
        {2, 1, "Kru", 2, false},  // Advanced check fails, back to Expert, Expert check succeeds
        {2, 2, "wrong", 2, true},
    };
    const char* passwords[] = {"", "Pivlet", "Kru"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.from << " -> " << c.choice << " typed '" << c.typed << "'");
        // Each case first returns to Standard, which needs no password, then climbs to its
        // starting level with the right password, so no case depends on the one before it.
        Choose(0, "");
        if (c.from != 0)
            Choose(c.from, passwords[c.from]);
        ASSERT_EQ(Dialog().UserLevel, c.from);
        ASSERT_FALSE(Dialog().Visible());
        Choose(c.choice, c.typed);
        EXPECT_EQ(Dialog().UserLevel, c.after);
        EXPECT_EQ(Dialog().Visible(), c.dialogOpen);
        // The windows must show the resulting level; for example, a refused switch from 0 to 1
        // keeps the kStandard view.
        EXPECT_EQ(Look(), kByLevel[c.after]);
        EXPECT_EQ(Dialog().PAS_ED1.Text(), "");
        // A refused OK leaves the dialog open with the opening level selected again; Cancel closes
        // it for the next case.
        if (c.dialogOpen) {
            EXPECT_EQ(Dialog().PAS_RG1.ItemIndex(), c.from);
            Dialog().CancelButton.UserClick();
        }
    }
}

TEST_F(UserLevelSwitchTest, AClickIsOnlyAPendingChoiceUntilOk) {
    Choose(1, "Pivlet");
    const Seen advanced = Look();
    Main().MenuLevelSet.UserClick();
    EXPECT_EQ(Dialog().Left(), 300);
    EXPECT_EQ(Dialog().Top(), 170);
    Dialog().PAS_RG1.UserSelect(2);
    EXPECT_TRUE(Dialog().PAS_ED1.Enabled());
    // Selecting a level only enables the password field; UserLevel changes on OK alone, so Cancel
    // keeps Advanced and its view.
    EXPECT_EQ(Dialog().UserLevel, 1);
    Dialog().PAS_ED1.UserSetText("Kru");
    Dialog().CancelButton.UserClick();
    EXPECT_EQ(Dialog().UserLevel, 1);
    EXPECT_EQ(Dialog().PAS_RG1.ItemIndex(), 1);
    EXPECT_EQ(Dialog().PAS_ED1.Text(), "");
    EXPECT_EQ(Look(), advanced);
}

TEST_F(UserLevelSwitchTest, ClickingTheOpeningLevelKeepsThePasswordFieldDisabled) {
    Choose(2, "Kru");
    Main().MenuLevelSet.UserClick();
    Dialog().PAS_RG1.UserSelect(1);
    EXPECT_TRUE(Dialog().PAS_ED1.Enabled());
    Dialog().PAS_RG1.UserSelect(2);  // the level of the opening: nothing changes
    EXPECT_TRUE(Dialog().PAS_ED1.Enabled());
    Dialog().PAS_RG1.UserSelect(0);
    EXPECT_FALSE(Dialog().PAS_ED1.Enabled());
    EXPECT_FALSE(Dialog().Label1.Enabled());
    Dialog().CancelButton.UserClick();

    // Cancel after picking 1 and then 2 must leave nothing behind: reopened at Expert, picking
    // Expert still keeps the field disabled.
    Main().MenuLevelSet.UserClick();
    Dialog().PAS_RG1.UserSelect(1);
    Dialog().PAS_RG1.UserSelect(2);
    Dialog().CancelButton.UserClick();
    Main().MenuLevelSet.UserClick();
    Dialog().PAS_RG1.UserSelect(2);
    EXPECT_FALSE(Dialog().PAS_ED1.Enabled());
}

TEST_F(UserLevelSwitchTest, StandardFromExpertUnticksFactoryValuesAndHidesExpertControls) {
    Choose(2, "Kru");
    // Factory values are ticked at Expert; the switch to Standard must untick them as well as hide
    // them.
    program->FormPar.CBGuru.SetChecked(true);
    Choose(0, "");
    EXPECT_FALSE(program->FormPar.CBGuru.Checked());
    EXPECT_EQ(Look(), kStandard);
    // The fourth grid's columns 8 to 11 collapse to 0 at Standard, like formatColumn in kStandard
    // for the second grid.
    for (int c = 8; c <= 11; ++c)
        EXPECT_EQ(program->FormPar.PAR_SG4.ColWidth(c), 0) << c;
}

TEST_F(UserLevelSwitchTest, PebbColumnsFollowTheLevelInAllFifteenGridsAndTheOthersStay) {
    Choose(2, "Kru");
    // The level sets the sized columns to 64 at Expert and 0 below it; the kept columns keep their
    // width at every level.
    const std::vector<int> sized = {0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15};
    const std::vector<int> kept = {2, 4, 11, 12, 16};
    auto widths = [&](int number, const std::vector<int>& columns) {
        std::vector<int> result;
        for (int c : columns)
            result.push_back(program->FormPEB.Module(number).grid.ColWidth(c));
        return result;
    };
    // The kept widths are taken from module 1 after the switch to Expert, and all 15 modules must
    // still show them after the switch to Advanced.
    const std::vector<int> keptAtStart = widths(1, kept);
    for (int number = 1; number <= 15; ++number)
        EXPECT_EQ(widths(number, sized), std::vector<int>(sized.size(), 64)) << number;
    Choose(1, "Pivlet");
    for (int number = 1; number <= 15; ++number) {
        EXPECT_EQ(widths(number, sized), std::vector<int>(sized.size(), 0)) << number;
        EXPECT_EQ(widths(number, kept), keptAtStart) << number;
    }
}

TEST_F(UserLevelSwitchTest, PebbViewAndButtonHeightsNeedKnownPowerModules) {
    pultrix::TFormOsc& osc = program->FormOsc;
    // With no module count reported, the PEBB checkbox stays hidden and the record buttons keep
    // height 25, yet the viewer menu item shows at Advanced.
    Choose(1, "Pivlet");  // no modules known: left as they were
    EXPECT_FALSE(osc.CheckBoxPEBB.Visible());
    EXPECT_EQ(osc.BTStartRec.Height(), 25);
    EXPECT_TRUE(program->FormMain.PEBBanalyzer1.Visible());

    // A count of 3 means modules are known; each level is entered from Standard so that the change
    // comes from the switch itself.
    program->Records.pebb.moduleCount = "3";
    for (int level : {1, 2}) {
        Choose(0, "");
        Choose(level, level == 1 ? "Pivlet" : "Kru");
        EXPECT_TRUE(osc.CheckBoxPEBB.Visible()) << level;
        EXPECT_EQ(osc.BTStartRec.Height(), 17) << level;
        EXPECT_EQ(osc.BTStopRec.Height(), 17) << level;
    }
    Choose(0, "");
    // Back at Standard, the checkbox is hidden again and both buttons return to height 25.
    EXPECT_FALSE(osc.CheckBoxPEBB.Visible());
    EXPECT_EQ(osc.BTStartRec.Height(), 25);
    EXPECT_EQ(osc.BTStopRec.Height(), 25);
}

TEST_F(UserLevelSwitchTest, ProgramStartsAtStandardWithTheWindowsInitialLayout) {
    EXPECT_EQ(Dialog().UserLevel, 0);
    EXPECT_FALSE(program->FormPar.CBGuru.Visible());
    EXPECT_TRUE(program->FormOsc.BTExpand.Visible());
    // Before any choice, the parameter window has kStandard's size.
    EXPECT_EQ(program->FormPar.Width(), 778);
    EXPECT_EQ(program->FormPar.Height(), 495);
}

// Without stored values the default passwords open their levels; a stored password is a salted
// hash that never holds the password, and a damaged value opens nothing.
class LevelPasswordSettingsTest : public shelltest::ShellFixture {
  protected:
    static std::string RegistryText() {
        // Reads the raw registry file, so tests can search it for names and passwords written in
        // the clear.
        std::ifstream in(os::RegistryFilePath(os::HKEY_LOCAL_MACHINE));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LevelPasswordSettingsTest, DefaultsOnAFreshSettingsFileAndNewPasswordsStoredAsHashes) {
    // No hashes are stored here, so the level checks fall back to the default passwords.
    program = std::make_unique<pultrix::PultrixProgram>(loop);
    pultrix::TFormPas& dialog = program->FormPas;
    for (const auto& [level, password] : {std::pair{1, "Pivlet"}, std::pair{2, "Kru"}}) {
        dialog.Show();
        dialog.PAS_RG1.UserSelect(level);
        dialog.PAS_ED1.UserSetText(password);
        dialog.OKButton.UserClick();
        EXPECT_EQ(dialog.UserLevel, level);
    }
    EXPECT_EQ(RegistryText().find("Password"), std::string::npos);  // the defaults are not copied

    // The new Expert password is stored as a hash under PasswordExpert; its clear text never
    // reaches the file, and the Advanced password keeps its default.
    pultrix::SetLevelPassword(2, "N3w-Expert");
    EXPECT_EQ(RegistryText().find("N3w-Expert"), std::string::npos);
    EXPECT_NE(RegistryText().find("PasswordExpert"), std::string::npos);
    EXPECT_TRUE(pultrix::LevelPasswordMatches(2, "N3w-Expert"));
    EXPECT_FALSE(pultrix::LevelPasswordMatches(2, "Kru"));
    EXPECT_TRUE(pultrix::LevelPasswordMatches(1, "Pivlet"));

    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(pultrix::kRegistryKey, false));
    registry.WriteString("PasswordAdvanced", "Pivlet");  // a password in the clear is no hash
    EXPECT_FALSE(pultrix::LevelPasswordMatches(1, "Pivlet"));
    // A value of the wrong kind also matches nothing, so Advanced cannot be opened even with its
    // default password.
    registry.WriteInteger("PasswordAdvanced", 7);
    EXPECT_FALSE(pultrix::LevelPasswordMatches(1, "Pivlet"));
}

}  // namespace

namespace {

// The administrator's option: the password comes from standard input, only its hash is kept, and
// nothing it prints shows the password.
class PasswordOptionTest : public shelltest::ShellFixture {
  protected:
    // args is taken by value so that data() gives writable char pointers like a real argv; err is
    // emptied so that each run's output is checked alone.
    std::optional<int> Run(std::vector<std::string> args, const std::string& input) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        std::istringstream in(input);
        err.str("");
        return pultrix::RunPasswordOption(static_cast<int>(argv.size()), argv.data(), in, err, -1);
    }
    std::ostringstream err;
};

TEST_F(PasswordOptionTest, SetsTheHashFromStandardInputOrRefusesClearly) {
    // nullopt means the arguments do not ask for the password option, as with no options or with
    // other flags.
    EXPECT_EQ(Run({"pultrix"}, ""), std::nullopt);
    EXPECT_EQ(Run({"pultrix", "-platform", "offscreen"}, ""), std::nullopt);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"pultrix", "--set-password"},
             {"pultrix", "--set-password", "standard"},
             {"pultrix", "--set-password", "Expert"},
             {"pultrix", "--set-password", "expert", "S3cret"},
         }) {
        // A missing level, an unknown or wrongly cased level, or a password given as an argument
        // each return 2 with a usage text.
        EXPECT_EQ(Run(args, "S3cret\n"), 2) << args.size();
        EXPECT_NE(err.str().find("Usage"), std::string::npos);
    }
    // An empty line returns 1 and leaves the default Expert password in force.
    EXPECT_EQ(Run({"pultrix", "--set-password", "expert"}, "\n"), 1);
    EXPECT_TRUE(pultrix::LevelPasswordMatches(2, "Kru"));

    // The trailing CR and LF are stripped, while the inner space is kept.
    EXPECT_EQ(Run({"pultrix", "--set-password", "expert"}, "K\xC3\xA4rl 2\r\n"), 0);
    // The error stream never echoes the password.
    EXPECT_EQ(err.str().find("K\xC3\xA4rl"), std::string::npos);
    // The UTF-8 bytes read from input are matched against the single-byte form the dialog would
    // give for the same text.
    EXPECT_TRUE(pultrix::LevelPasswordMatches(2, "K\xE4rl 2"));  // the dialog's text
    EXPECT_FALSE(pultrix::LevelPasswordMatches(2, "Kru"));
    EXPECT_TRUE(pultrix::LevelPasswordMatches(1, "Pivlet"));
}

}  // namespace
