// The demo's Modbus test panel through its real widgets (Qt binding, offscreen) against the demo
// drive on a pseudo-terminal: once "Activate" of channel 1 is clicked, the panel's link fields
// show the link's settings, a write with an empty value field sends nothing and says what it
// needs, and every write with the value the README names for it is answered, as the reads show.

#include <memory>

#include "DemoRunFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/QtWidgetLook.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using pultrix::TFormTest;

class DemoTestPanelQt : public shelltest::DemoRunFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void TearDown() override {
        binding.reset();
        DemoRunFixture::TearDown();
    }

    QString Shown(const ui::TControl& control) { return qttest::ShownText(*binding, control); }
    TFormTest::RequestRow& Panel(TFormTest::Request request) {
        return program->FormTest.Row(request);
    }
    // Types `value` into the request's value field (when given) and clicks its button.
    void Send(TFormTest::Request request, const char* value = nullptr) {
        const qttest::WindowDriver driver(*binding);
        if (value)
            driver.Retype(Panel(request).Values, value);
        driver.ClickMiddle(Panel(request).Button);
    }

    std::unique_ptr<qtp::QtBinding> binding;
};

TEST_F(DemoTestPanelQt, LinkFieldsShowTheLinkAndTheReadmesWritesAreAnswered) {
    ASSERT_TRUE(StartProgram());
    binding = std::make_unique<qtp::QtBinding>();
    binding->Attach(program->FormMain);
    program->FormMain.Show();
    program->FormTest.Show();
    qtp::ProcessPendingEvents();
    TFormTest& panel = program->FormTest;
    const qttest::WindowDriver driver(*binding);
    // The registry's defaults until a link opens.
    EXPECT_EQ(Shown(panel.TestBaudRate), "9600");
    EXPECT_EQ(Shown(panel.TestParity), "N,8,2");

    driver.ClickMiddle(Row(1).Activate);
    ASSERT_TRUE(Row(1).Activate.Checked());
    ASSERT_TRUE(Idle());
    qtp::ProcessPendingEvents();
    EXPECT_EQ(Shown(panel.TestPort), "Com1");
    EXPECT_EQ(Shown(panel.TestBaudRate), "19200");
    EXPECT_EQ(Shown(panel.TestParity), "N,8,1");
    EXPECT_EQ(Shown(panel.TestUnitId), "1");
    const ui::TControl* linkFields[] = {&panel.TestPort, &panel.TestBaudRate, &panel.TestParity,
                                        &panel.TestUnitId};
    for (const ui::TControl* field : linkFields)
        EXPECT_FALSE(qttest::Enabled(*binding, *field)) << field->Name();

    // The value fields start empty: a write sends nothing and says what it needs.
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kWrite06).Values), "");
    Send(TFormTest::kWrite06);
    ASSERT_EQ(dialogs.MessageTexts().size(), 1u);
    EXPECT_EQ(dialogs.MessageTexts()[0].rfind("Nothing was sent: 1 value(s) needed", 0), 0u)
        << dialogs.MessageTexts()[0];
    EXPECT_EQ(Holding(0), 0);
    dialogs.Clear();

    // Coil 1 on and off again, read back in hex.
    Send(TFormTest::kWrite05, "1");
    EXPECT_EQ(Coil(0), 1);
    Send(TFormTest::kRead01);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead01).Values), "0x0001");
    Send(TFormTest::kWrite15, "0");
    EXPECT_EQ(Coil(0), 0);
    Send(TFormTest::kRead01);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead01).Values), "0x0000");

    // Register 40001 by 06 and by 16, read back by 03; 23 writes the value of the 16 row and
    // reads the register in the 03 row.
    Send(TFormTest::kWrite06, "1234");
    Send(TFormTest::kRead03);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead03).Values), "0x04D2");
    Send(TFormTest::kWrite16, "4321");
    Send(TFormTest::kRead03);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead03).Values), "0x10E1");
    driver.Retype(Panel(TFormTest::kWrite16).Values, "7");
    Send(TFormTest::kReadWrite23);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead03).Values), "0x0007");
    EXPECT_EQ(Holding(0), 7);

    // The device code in input register 30001.
    Send(TFormTest::kRead04);
    EXPECT_EQ(driver.FieldText(Panel(TFormTest::kRead04).Values), "0x0011");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : reported[0]);
}

}  // namespace
