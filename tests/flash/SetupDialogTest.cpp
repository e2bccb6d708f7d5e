// The setup dialog: what it shows of the settings, what OK stores, Cancel, and the refusal of
// a unit id no drive answers to.
#include "FlashFixture.h"
#include "flash/Unit2.h"

namespace {

using flashtest::FlashFixture;

class SetupDialogTest : public FlashFixture {
  protected:
    flash::TForm2& Dialog(std::int32_t unit, std::int32_t port, std::int32_t baud) {
        settings.UnitId = unit;
        settings.ComPort = port;
        settings.BaudRate = baud;
        dialog = std::make_unique<flash::TForm2>(settings, dialogs);
        return *dialog;
    }
    flash::FlashSettings settings;
    std::unique_ptr<flash::TForm2> dialog;
};

TEST_F(SetupDialogTest, TheTabKeyReachesEveryControlButTheLabel) {
    auto& d = Dialog(1, 1, 9600);
    EXPECT_EQ(d.TabOrder(), (std::vector<ui::TControl*>{&d.ComPort, &d.BaudRate, &d.UnitId, &d.OK,
                                                        &d.Cancel, &d.UnitLbl}));
}

TEST_F(SetupDialogTest, ShowsTheSettingsAndOkStoresWhatItShows) {
    struct Case {
        std::int32_t port, baud;
        int portItem, baudItem;
        std::int32_t storedPort, storedBaud;
    };
    const Case cases[] = {
        {3, 19200, 2, 3, 3, 19200},
        {6, 115200, 3, 2, 4, 9600},
        {0, 2400, -1, 0, 0, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        auto& d = Dialog(7, c.port, c.baud);
        EXPECT_EQ(d.Caption(), "Setup");
        EXPECT_EQ(d.UnitId.Text(), "7");
        EXPECT_EQ(d.ComPort.ItemIndex(), c.portItem);
        EXPECT_EQ(d.BaudRate.ItemIndex(), c.baudItem);
        d.OKClick();
        EXPECT_EQ(settings.ComPort, c.storedPort);
        EXPECT_EQ(settings.BaudRate, c.storedBaud);
        EXPECT_EQ(settings.UnitId, 7);
    }
}

TEST_F(SetupDialogTest, TheUnitIdIsReadAsANumberAndRefusedOutsideOneTo247) {
    struct Case {
        const char* text;
        std::int32_t stored;
        bool refused;
    };
    const Case cases[] = {
        {"12abc", 12, false}, {"  -0", 5, true},   {"abc", 5, false},
        {"248", 5, true},     {"247", 247, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.Clear();
        auto& d = Dialog(5, 1, 9600);
        d.UnitId.SetText(c.text);
        d.OKClick();
        EXPECT_EQ(settings.UnitId, c.stored);
        EXPECT_EQ(Boxes().size(), c.refused ? 1u : 0u);
    }
}

// Each opening shows the settings in force: what Cancel left in the controls is not shown again,
// and an OK after it stores what the dialog shows, not the cancelled choice.
TEST_F(SetupDialogTest, CancelStoresNothingAndTheNextOpeningShowsTheSettingsInForce) {
    auto& d = Dialog(1, 1, 9600);
    d.Show();
    d.UnitId.SetText("42");
    d.ComPort.SetItemIndex(1);
    d.BaudRate.SetItemIndex(0);
    d.CancelClick();
    EXPECT_EQ(settings.UnitId, 1);
    EXPECT_EQ(settings.ComPort, 1);
    EXPECT_EQ(settings.BaudRate, 9600);
    settings.BaudRate = 19200;  // changed elsewhere (the command line) in between
    d.Show();
    EXPECT_EQ(d.UnitId.Text(), "1");
    EXPECT_EQ(d.ComPort.ItemIndex(), 0);
    EXPECT_EQ(d.BaudRate.ItemIndex(), 3);
    d.OKClick();
    EXPECT_EQ(settings.UnitId, 1);
    EXPECT_EQ(settings.ComPort, 1);
    EXPECT_EQ(settings.BaudRate, 19200);
}

}  // namespace
