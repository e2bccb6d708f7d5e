// The messages the drive object shows itself: an unknown mode command and the failed steps of a
// transfer's preparation, with the status text of the failure.
#include <memory>

#include "DriveChoice.h"
#include "DriveFixture.h"
#include "ModelComThread.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/TQLT.h"

namespace {

using namespace korvane::status;

// Builds a drive object for model 2075 on port 1 with the loaded language and the message host,
// linked in-process to a simulated drive, so that each message box it raises is recorded by the
// scripted services.
class DriveMessages : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        LoadLanguage();
        ChooseDrive(settings.Session, 1, 2075);
        qlt_ = std::make_unique<korvane::TQLT>(
            settings, language.get(), std::make_unique<ModelComThread>(drive_, loop), loop, &host);
        // Clears any dialogs raised while the drive object was built, so each test counts only its
        // own.
        services.Clear();
    }
    void TearDown() override {
        // The drive object was given the language pointer and the host, and the base tear-down
        // drops that language, so the drive object must go first.
        qlt_.reset();
        DriveTest::TearDown();
    }

    sim207x::Drive207x drive_;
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
        {"link test", sim207x::Fault::Garbage, kLinkTestFailed, "Error - message no. 901",
         "Link test failed"},
        {"every step passes", sim207x::Fault::None, kOk, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        services.Clear();
        drive_.SetFault(c.fault);
        EXPECT_EQ(qlt_->PrepareTransfer(nullptr), c.status) << c.what;
        const auto shown = services.Shown();
        // A case without a caption expects no message box at all.
        ASSERT_EQ(shown.size(), c.caption ? 1u : 0u) << c.what;
        if (c.caption) {
            EXPECT_EQ(shown[0].caption, c.caption);
            EXPECT_NE(shown[0].text.find(c.text), std::string::npos) << shown[0].text;
        }
    }
    services.Clear();
    // The drive does not accept "B2" as a mode command, and the drive object reports that as
    // message 900 in the loaded language.
    EXPECT_EQ(qlt_->SendModeCommand("B2"), kCommandUnknown);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Error - message no. 900");
    EXPECT_EQ(services.Shown()[0].text, "Command not recognised");
}

}  // namespace
