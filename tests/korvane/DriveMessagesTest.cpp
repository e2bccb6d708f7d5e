// The messages the drive object shows itself: an unknown mode command and the failed steps of a
// transfer's preparation, with the status text of the failure.
#include <memory>

#include "KorvaneFixture.h"
#include "ModelComThread.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/DialogHost.h"

namespace {

class DriveMessages : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language_ = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        korvane::SystemSettings->DriveFamily = 1;
        korvane::SystemSettings->ComPortNumber = 1;
        qlt_ = std::make_unique<korvane::TQLT>(Settings(), app->Language(),
                                               std::make_unique<ModelComThread>(drive_, loop), loop,
                                               &host_);
        services.Clear();
    }
    void TearDown() override {
        qlt_.reset();
        KorvaneTest::TearDown();
    }

    korvane::DialogHost host_{[this] { return app ? app->Language() : nullptr; }};
    sim207x::Drive207x drive_;
    korvane::TSprache* language_ = nullptr;
    std::unique_ptr<korvane::TQLT> qlt_;
};

TEST_F(DriveMessages, FailuresShowTheirNumberAndStatusText) {
    const struct {
        const char* what;
        sim207x::Fault fault;
        int status;
        const char* caption;
        const char* text;
    } cases[] = {
        {"link test", sim207x::Fault::Garbage, -15, "Error - message no. 901", "Link test failed"},
        {"every step passes", sim207x::Fault::None, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        services.Clear();
        drive_.SetFault(c.fault);
        EXPECT_EQ(qlt_->PrepareTransfer(nullptr), c.status) << c.what;
        const auto shown = services.Shown();
        ASSERT_EQ(shown.size(), c.caption ? 1u : 0u) << c.what;
        if (c.caption) {
            EXPECT_EQ(shown[0].caption, c.caption);
            EXPECT_NE(shown[0].text.find(c.text), std::string::npos) << shown[0].text;
        }
    }
    services.Clear();
    EXPECT_EQ(qlt_->SendModeCommand("B2"), -5);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Error - message no. 900");
    EXPECT_EQ(services.Shown()[0].text, "Command not recognised");
}

}  // namespace
