/*
 * Checks menu items. Radio items with the same group index uncheck each other. User clicks reach
 * only enabled items under visible parents, while Click from code runs the handler. Menu changes
 * reach the observer of the form the menu is attached to.
 */
#include "UiTestSupport.h"
#include "platform/ui/Menu.h"

namespace {

using MenuTest = UiTest;

TEST_F(MenuTest, RadioItemsOfAGroupExcludeEachOther) {
    ui::TMainMenu menu("MainMenu1");
    ui::TMenuItem language(&menu, "MenuLanguage", "Language");
    ui::TMenuItem en(&language, "MenuLng1", "English");
    ui::TMenuItem de(&language, "MenuLng2", "Deutsch");
    ui::TMenuItem other(&language, "Other", "Other");
    for (auto* i : {&en, &de}) {
        i->SetRadioItem(true);
        i->SetGroupIndex(1);
    }
    other.SetRadioItem(true);
    other.SetGroupIndex(2);
    other.SetChecked(true);
    en.SetChecked(true);
    // Checking de unchecks en, which shares group 1, but not other, which is in group 2.
    de.SetChecked(true);
    EXPECT_FALSE(en.Checked());
    EXPECT_TRUE(de.Checked());
    EXPECT_TRUE(other.Checked());
}

TEST_F(MenuTest, UserClicksReachOnlyEnabledVisibleItems) {
    ui::TMainMenu menu("MainMenu1");
    ui::TMenuItem file(&menu, "File", "File");
    ui::TMenuItem save(&file, "MenuSaveConnClick", "Save Connected Unit...");
    int clicks = 0;
    save.OnClick = [&] { ++clicks; };
    save.SetEnabled(false);
    save.UserClick();
    save.SetEnabled(true);
    file.SetVisible(false);
    // The first user click meets a disabled item and this one a hidden parent; only the third user
    // click and the Click from code count.
    save.UserClick();
    file.SetVisible(true);
    save.UserClick();
    save.Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuTest, MenuChangesNotifyTheFormObserver) {
    struct Counter : ui::ControlObserver {
        int items = 0;
        void ControlChanged(ui::TControl&, ui::Change c) override {
            if (c == ui::Change::Items)
                ++items;
        }
        void ControlDestroyed(ui::TControl&) override {}
    } counter;
    ui::TMainMenu menu("MainMenu1");
    ui::TMenuItem view(&menu, "View", "View");
    form.SetObserver(&counter);
    form.SetMenu(&menu);
    view.SetCaption("Ansicht");
    EXPECT_EQ(counter.items, 2);
    // The form outlives this test, so it must not keep a pointer to the local counter.
    form.SetObserver(nullptr);
}

}  // namespace
