/*
 * Checks windows built from templates. A dialog places its controls by id, converting dialog units
 * through the font's base units. Buttons send their ids as commands, which a chain of command
 * targets routes. A menu and a tool bar built from templates take their enabled states from that
 * chain. The fixture's loop runs posted work inside modal dialogs and deferred commands, and its
 * reported list collects handler failures.
 */
#include "UiTestSupport.h"
#include "platform/ui/CommandRouting.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TemplateMenu.h"

namespace {

using K = ui::TemplateControlKind;

// Each control row gives kind, id, left, top, width and height in dialog units, then text; buttons
// 1 and 2 close the dialog with their own ids, and 9 is a plain push button.
ui::DialogTemplate SampleTemplate() {
    ui::DialogTemplate t;
    t.id = 500;
    t.caption = "Sample";
    t.width = 160;
    t.height = 120;
    t.controls = {
        {K::Static, 501, 4, 4, 40, 8, "Name:"},      {K::Edit, 502, 48, 2, 100, 12, "first"},
        {K::CheckBox, 503, 4, 20, 60, 10, "Tick"},   {K::ListBox, 504, 4, 34, 80, 40, ""},
        {K::DefPushButton, 1, 4, 100, 50, 14, "OK"}, {K::PushButton, 2, 104, 100, 50, 14, "Cancel"},
        {K::PushButton, 9, 60, 100, 40, 14, "Help"}, {K::ComboBox, 505, 90, 20, 60, 80, ""}};
    return t;
}

using TemplateWindowsTest = UiTest;

TEST_F(TemplateWindowsTest, DialogControlsByIdInDialogUnitsOfTheFont) {
    ui::TDialog dialog(&form, SampleTemplate());
    EXPECT_EQ(dialog.Caption(), "Sample");
    EXPECT_EQ(dialog.ClientWidth(), 240);   // 160 units of 6/4 pixels
    EXPECT_EQ(dialog.ClientHeight(), 195);  // 120 units of 13/8 pixels
    struct Case {
        int id;
        gfx::TRect pixels;
        const char* text;
    } cases[] = {
        {501, {6, 6, 66, 19}, "Name:"},
        {502, {72, 3, 222, 22}, "first"},
        {1, {6, 162, 81, 184}, "OK"},
        {505, {135, 32, 225, 51}, ""},  // 80 units high with its list: one line when closed
    };
    // Left and top are scaled and truncated on their own, and so are width and height before being
    // added. OK at y 100 gives top 162 and its height of 14 gives 22, so its bottom is 184 rather
    // than the 185 that 114 units would give.
    for (const Case& c : cases) {
        ASSERT_NE(dialog.Item(c.id), nullptr) << c.id;
        EXPECT_EQ(dialog.Item(c.id)->BoundsRect(), c.pixels) << c.id;
        EXPECT_EQ(dialog.ItemText(c.id), c.text);
    }
    EXPECT_EQ(dialog.Item(999), nullptr);
    EXPECT_EQ(dialog.ItemText(999), "");
    EXPECT_TRUE(dialog.ItemAs<ui::TButton>(1)->Default());
    EXPECT_NE(dialog.ItemAs<ui::TListBox>(504), nullptr);

    // Controls of these dialogs run nothing when code changes them.
    int changes = 0;
    dialog.ItemAs<ui::TEdit>(502)->OnChange = [&] { ++changes; };
    dialog.ItemAs<ui::TCheckBox>(503)->OnClick = [&] { ++changes; };
    dialog.SetItemText(502, "second");
    dialog.SetChecked(503, true);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(dialog.IsChecked(503));
    // Base units follow the font size: at size 10 the height unit is 16 pixels, not the 13 used
    // above.
    EXPECT_EQ(ui::BaseUnitsOf("MS Sans Serif", 10).y, 16);
}

TEST_F(TemplateWindowsTest, RadioButtonsExcludeEachOtherOnlyWithinTheirGroupBox) {
    ui::DialogTemplate t;
    t.id = 600;
    t.width = 200;
    t.height = 100;
    t.controls = {
        {K::GroupBox, 610, 4, 4, 80, 60, "Section"}, {K::RadioButton, 611, 8, 14, 70, 10, "A"},
        {K::RadioButton, 612, 8, 28, 70, 10, "B"},   {K::GroupBox, 620, 100, 4, 80, 60, "Format"},
        {K::RadioButton, 621, 104, 14, 70, 10, "g"}, {K::RadioButton, 622, 104, 28, 70, 10, "f"}};
    ui::TDialog dialog(&form, t);
    dialog.SetChecked(611, true);
    dialog.SetChecked(622, true);
    // Checking 612 unchecks 611 in the same box, while 622 in the other box keeps its check.
    dialog.SetChecked(612, true);
    EXPECT_FALSE(dialog.IsChecked(611));
    EXPECT_TRUE(dialog.IsChecked(612));
    EXPECT_TRUE(dialog.IsChecked(622));
    // Placed in its box, at the same place on the dialog.
    EXPECT_EQ(dialog.Item(621)->Parent(), dialog.Item(620));
    // 621 sits at 104 units, which is 156 pixels on the dialog; its box starts at 150, so the
    // button lies 6 pixels into the box.
    EXPECT_EQ(dialog.Item(621)->BoundsRect().Left + dialog.Item(620)->BoundsRect().Left, 156);
}

TEST_F(TemplateWindowsTest, ButtonsSendTheirIdsAndOkCancelCloseByDefault) {
    struct Case {
        int button;
        bool ownOk;
        int result;
        std::vector<int> commands;
    } cases[] = {
        {1, false, 1, {}},
        {2, false, 2, {}},
        {9, false, 1, {9}},  // help runs, then OK ends the dialog
        {1, true, 1, {1}},   // an own OK handler decides when to close
    };
    for (const Case& c : cases) {
        ui::TDialog dialog(&form, SampleTemplate());
        std::vector<int> commands;
        dialog.Commands().Bind(9, [&] { commands.push_back(9); });
        if (c.ownOk)
            dialog.Commands().Bind(1, [&] {
                commands.push_back(1);
                // A bound handler for OK replaces the default close, so it must close the dialog
                // itself.
                dialog.CloseWindow(1);
            });
        // Execute runs a modal loop and returns only when the dialog closes, so the clicks are
        // posted to run inside it.
        loop.Post([&] {
            dialog.ItemAs<ui::TButton>(c.button)->UserClick();
            if (c.button == 9)
                dialog.ItemAs<ui::TButton>(1)->UserClick();
        });
        EXPECT_EQ(dialog.Execute(), c.result) << c.button;
        EXPECT_EQ(commands, c.commands) << c.button;
        EXPECT_FALSE(dialog.Visible());
    }
    // Create shows the dialog without a loop; a command then closes it and sets its result.
    ui::TDialog modeless(&form, SampleTemplate());
    modeless.Create();
    EXPECT_TRUE(modeless.Visible());
    modeless.Command(2);
    EXPECT_FALSE(modeless.Visible());
    EXPECT_EQ(modeless.Result(), 2);
}

TEST_F(TemplateWindowsTest, ChainRunsTheFirstHandlerAndTheFirstEnablerDecides) {
    ui::CommandTarget child, client, application;
    std::vector<std::string> ran;
    bool childActive = true;
    // The chain lists targets in order of precedence; an inactive child leaves a null entry, which
    // the chain passes over.
    ui::CommandChain chain([&] {
        return std::vector<const ui::CommandTarget*>{childActive ? &child : nullptr, &client,
                                                     &application};
    });
    application.Bind(10, [&] { ran.push_back("application"); });
    child.Bind(10, [&] { ran.push_back("child"); });
    client.Bind(20, [&] { ran.push_back("client"); });
    application.BindEnabler(20, [](ui::TCommandEnabler& e) {
        e.Enable(false);
        e.SetCheck(true);
    });
    client.Bind(30, [&] { throw std::runtime_error("handler failed"); });

    struct Case {
        int id;
        bool enabled;
        std::optional<bool> checked;
    } states[] = {{10, true, {}}, {20, false, true}, {40, false, {}}};
    for (const Case& c : states) {
        // 10 is enabled because a handler exists. 20 has a client handler, but the application's
        // enabler disables and checks it. 40 has neither and is disabled with no check state.
        EXPECT_EQ(chain.State(c.id).Enabled(), c.enabled) << c.id;
        EXPECT_EQ(chain.State(c.id).Checked(), c.checked) << c.id;
    }
    EXPECT_TRUE(chain.Dispatch(10));
    childActive = false;
    EXPECT_TRUE(chain.Dispatch(10));
    EXPECT_TRUE(chain.Dispatch(20));  // an enabler greys items; a dispatched command still runs
    EXPECT_FALSE(chain.Dispatch(40));
    EXPECT_TRUE(chain.Dispatch(30));  // the failure is reported, the program goes on
    chain.Post(loop, 10);
    // Post defers the command to the loop, so nothing new runs until ProcessMessages; then the
    // application handles it because the child is still inactive.
    EXPECT_EQ(ran.size(), 3u);
    loop.ProcessMessages();
    EXPECT_EQ(ran, (std::vector<std::string>{"child", "application", "client", "application"}));
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(TemplateWindowsTest, TemplateMenuAndToolBarFollowTheChain) {
    ui::MenuTemplate menu;
    ui::MenuTemplate file{"&File"};
    file.items = {{"&Open", 10}, {"", 0, true}, {"E&xit", 20}};
    menu.items = {file};
    std::vector<int> sent;
    ui::TemplateMenu built(menu, {{"Ctrl+O", 10}}, [&](int id) { sent.push_back(id); });
    ASSERT_EQ(built.Menu().Count(), 1);
    const ui::TMenuItem* popup = built.Menu().Item(0);
    EXPECT_EQ(popup->Count(), 3);
    EXPECT_TRUE(popup->Item(1)->IsSeparator());
    EXPECT_EQ(built.ItemOf(10)->ShortCut(), "Ctrl+O");

    ui::TToolBar bar(&form, "Toolbar", [&](int id) { sent.push_back(id); });
    gfx::Bitmap picture(2, 1, gfx::Rgb(255, 0, 0));
    bar.AddButton(10, picture, "Open");
    bar.AddSeparator(6);
    bar.AddButton(20, picture, "Exit");
    // Buttons start 4 pixels in, and the 6-pixel separator follows the first button.
    EXPECT_EQ(bar.ButtonOf(20)->Left(), 4 + ui::TToolBar::kButtonWidth + 6);

    ui::CommandTarget target;
    target.Bind(10, [] {});
    ui::CommandChain chain([&] { return std::vector<const ui::CommandTarget*>{&target}; });
    // Only id 10 has a handler in the chain, so both the menu item and the button for 20 are
    // disabled, and the disabled button shows the greyed picture.
    built.UpdateStates(chain);
    bar.UpdateStates(chain);
    EXPECT_TRUE(built.ItemOf(10)->Enabled());
    EXPECT_FALSE(built.ItemOf(20)->Enabled());
    EXPECT_FALSE(bar.ButtonOf(20)->Enabled());
    EXPECT_EQ(bar.ButtonOf(20)->Picture(), ui::GreyedPicture(picture));
    EXPECT_EQ(bar.ButtonOf(10)->Picture(), picture);

    built.ItemOf(10)->UserClick();
    built.ItemOf(20)->UserClick();  // grey: nothing
    bar.ButtonOf(10)->UserMouseDown(ui::TMouseButton::Left, 0, 0);
    // The greyed item sends nothing; the menu click and the toolbar press each send 10.
    EXPECT_EQ(sent, (std::vector<int>{10, 10}));
}

}  // namespace
