// The main window as it starts: caption, frame, menus and the fixed label texts.
#include "FlashFixture.h"

namespace {

using flashtest::FlashFixture;

class FlashWindowTest : public FlashFixture {};

// Create() builds the main window; the test then checks its fixed form properties, the start state
// of each menu item and the label captions.
TEST_F(FlashWindowTest, StartsWithTheFlashItemsDisabledAndTheExpertMenuHidden) {
    auto& f = Create();
    EXPECT_EQ(f.Caption(), "Flash 5.10 2007-01-25");
    EXPECT_EQ(f.ClientWidth(), 337);
    EXPECT_EQ(f.ClientHeight(), 107);
    EXPECT_EQ(f.BorderStyle(), ui::TFormBorderStyle::Single);
    EXPECT_EQ(f.BorderIcons(), ui::biSystemMenu | ui::biMinimize);
    EXPECT_TRUE(f.IsMainForm());

    // Holds a reference to one menu item with its expected visibility and enabled state, so one
    // loop checks them all and names any failing item.
    struct Item {
        const ui::TMenuItem& item;
        bool visible;
        bool enabled;
    };
    // Save, Save As and the four flash items start disabled; Guru is the only hidden item, though
    // enabled.
    const Item items[] = {
        {f.Open1, true, true},       {f.Save1, true, false},     {f.SaveAs1, true, false},
        {f.Exit1, true, true},       {f.Setup2, true, true},     {f.Flash1, true, true},
        {f.MegaFlash1, true, false}, {f.FlashPLC1, true, false}, {f.FlashProduction1, true, false},
        {f.Guru, false, true},
    };
    for (const Item& i : items) {
        EXPECT_EQ(i.item.Visible(), i.visible) << i.item.Name();
        EXPECT_EQ(i.item.Enabled(), i.enabled) << i.item.Name();
    }
    for (const ui::TMenuItem* option :
         {&f.SkipFlashFileCheck1, &f.AlwaysFlashSlow1, &f.AlwaysFlashFast1})
        EXPECT_FALSE(option->Checked()) << option->Name();

    EXPECT_EQ(f.Label1.Caption(), "File Loaded:");
    EXPECT_EQ(f.Label2.Caption(), "Size:");
    EXPECT_EQ(f.Label3.Caption(), "Checksum:");
    // Label4 to Label10 start with empty captions.
    for (const ui::TLabel* empty :
         {&f.Label4, &f.Label5, &f.Label6, &f.Label7, &f.Label8, &f.Label9, &f.Label10})
        EXPECT_EQ(empty->Caption(), "") << empty->Name();
    EXPECT_EQ(f.Label8.Left(), 107);
    EXPECT_EQ(f.Label10.Top(), 32);
    // Both flags start false; WindowRunFixture::Load sets OpenFromCommandLine before calling
    // Open1Click.
    EXPECT_FALSE(f.OpenFromCommandLine);
    EXPECT_FALSE(f.NoSettingsSave);
}

}  // namespace
