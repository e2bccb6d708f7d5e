// Flash's settings in the store: defaults, names matched without regard to case, a value of the
// wrong kind, and what closing the window writes.
#include "FlashFixture.h"

namespace {

using flashtest::FlashFixture;

class FlashSettingsTest : public FlashFixture {
  protected:
    // Opens Flash's key under HKEY_LOCAL_MACHINE, with true letting OpenKey create it; a failed
    // open is recorded as a test failure, yet the store is still returned.
    os::TRegistry Store() {
        os::TRegistry store(os::HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(store.OpenKey(flash::kFlashRegistryKey, true));
        return store;
    }
};

TEST_F(FlashSettingsTest, DefaultsCreateTheKeyAndClosingWritesAllFive) {
    auto& f = Create();
    EXPECT_EQ(f.Settings.UnitId, 1);
    EXPECT_EQ(f.Settings.ComPort, 1);
    EXPECT_EQ(f.Settings.BaudRate, 9600);
    EXPECT_EQ(f.Settings.FileName, "TQ.BIN");
    EXPECT_EQ(f.Settings.Path, "H:\\TQ\\PLC\\WORK");
    // Create reads the defaults but writes nothing, so the key holds no values until the window
    // closes.
    EXPECT_TRUE(Store().GetValueNames().empty());

    f.Settings.ComPort = 3;
    // Exit1Click asks the loop to quit and writes all five settings, the unchanged ones included,
    // in the order ComPort, BaudRate, UnitId, FileName, Path.
    f.Exit1Click();
    EXPECT_TRUE(loop.QuitRequested());
    auto store = Store();
    EXPECT_EQ(store.GetValueNames(),
              (std::vector<std::string>{"ComPort", "BaudRate", "UnitId", "FileName", "Path"}));
    EXPECT_EQ(store.ReadInteger("ComPort"), 3);
    EXPECT_EQ(store.ReadInteger("BaudRate"), 9600);
    EXPECT_EQ(store.ReadString("Path"), "H:\\TQ\\PLC\\WORK");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FlashSettingsTest, StoredValuesAreReadWhateverTheirCase) {
    {
        // The block ends this store's use before Create reads the key.
        auto store = Store();
        // Each name is written in a different case: Create must match them regardless of case, so
        // "BAUDRATE" yields BaudRate 19200.
        store.WriteInteger("unitid", 7);
        store.WriteInteger("BAUDRATE", 19200);
        store.WriteInteger("comport", 4);
        store.WriteString("filename", "X.BIN");
        store.WriteString("PATH", "/fw/");
    }
    auto& f = Create();
    EXPECT_EQ(f.Settings.UnitId, 7);
    EXPECT_EQ(f.Settings.BaudRate, 19200);
    EXPECT_EQ(f.Settings.ComPort, 4);
    EXPECT_EQ(f.Settings.FileName, "X.BIN");
    EXPECT_EQ(f.Settings.Path, "/fw/");
}

TEST_F(FlashSettingsTest, AValueOfTheWrongKindIsReportedAndKeepsItsDefault) {
    {
        auto store = Store();
        store.WriteString("ComPort", "two");
        store.WriteInteger("Path", 5);
        // UnitId has the right kind and is taken: a wrong kind costs only its own value and adds
        // its own box.
        store.WriteInteger("UnitId", 9);
    }
    auto& f = Create();
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Flash: Registry value 'ComPort' is not an integer",
                                        "Flash: Registry value 'Path' is not a string"}));
    EXPECT_EQ(f.Settings.ComPort, 1);
    EXPECT_EQ(f.Settings.Path, "H:\\TQ\\PLC\\WORK");
    EXPECT_EQ(f.Settings.UnitId, 9);
}

TEST_F(FlashSettingsTest, ClosingByTheFrameSavesLikeExitAndNoSettingsSaveWritesNothing) {
    auto& f = Create();
    f.Settings.UnitId = 5;
    // Closing by the frame requests quit and saves, as Exit1Click does.
    f.UserClose();
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(Store().ReadInteger("UnitId"), 5);

    // The second window reads the same key, which still holds what UserClose wrote.
    auto& g = Create();
    g.NoSettingsSave = true;
    g.Settings.UnitId = 6;
    g.Exit1Click();
    // NoSettingsSave made Exit1Click write nothing, so the stored UnitId is still 5, not 6.
    EXPECT_EQ(Store().ReadInteger("UnitId"), 5);
}

}  // namespace
