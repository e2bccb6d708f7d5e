// The MDI client: its command enablers over the window record as a table, the refusals, and
// the close hand-shake of a command file's editor pair (join, Cancel, a missing window).
#include "DriveChoice.h"
#include "KorvaneFixture.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/drive/TSprache.h"

namespace {

using korvane::CsMdiClient;
using korvane::MdiWindowState;

// A window of the pair whose close check answers as told.
class PairWindow : public korvane::MdiChildWindow {
  public:
    PairWindow(int id, bool agrees, std::vector<int>& asked)
        : id_(id), agrees_(agrees), asked_(asked) {}
    int ChildId() const override { return id_; }
    bool CanClose() override {
        asked_.push_back(id_);
        return agrees_;
    }

  private:
    int id_;
    bool agrees_;
    std::vector<int>& asked_;
};

class MdiClientTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
        client = std::make_unique<CsMdiClient>(
            Settings(), [this] { return app->Drive(); }, language.get());
        client->WindowFactory().joinCommandFile = [this](const MdiWindowState&) {
            ++joins;
            return true;
        };
    }
    bool Enabled(int id) {
        ui::TCommandEnabler enabler(id);
        client->Commands().Evaluate(enabler);
        return enabler.Enabled();
    }
    void OpenPair(bool programAgrees = true) {
        client->State().CommandFileOpen = 1;
        client->State().ParFileEditorOpen = 1;
        client->Adopt(
            std::make_unique<PairWindow>(korvane::kProgramPartChild, programAgrees, asked));
        client->Adopt(std::make_unique<PairWindow>(korvane::kParamPartChild, true, asked));
    }

    std::unique_ptr<korvane::TSprache> language;
    std::unique_ptr<CsMdiClient> client;
    std::vector<int> asked;
    int joins = 0;
};

TEST_F(MdiClientTest, EnablersFollowTheWindowRecordAndTheConnection) {
    using C = CsMdiClient;
    const struct {
        const char* what;
        std::function<void(MdiWindowState&)> set;
        int family;
        int offline;
        std::vector<int> enabled;
        std::vector<int> disabled;
    } cases[] = {
        {"nothing open, 207x on line",
         [](MdiWindowState&) {},
         1,
         0,
         {C::kCmReadBlocks, C::kCmNewEditor, C::kCmOpenFile, C::kCmNewParaEditor, C::kCmOpenParFile,
          C::kCmNewTerminal},
         {C::kCmCloseAll}},
        {"off line",
         [](MdiWindowState&) {},
         1,
         1,
         {C::kCmOpenFile, C::kCmOpenParFile},
         {C::kCmReadBlocks, C::kCmNewEditor, C::kCmNewParaEditor, C::kCmNewTerminal}},
        {"208x",
         [](MdiWindowState&) {},
         0,
         0,
         {C::kCmNewParaEditor, C::kCmOpenParFile},
         {C::kCmReadBlocks, C::kCmNewEditor, C::kCmOpenFile, C::kCmNewTerminal}},
        {"terminal open",
         [](MdiWindowState& s) { s.TerminalOpen = 1; },
         1,
         0,
         {C::kCmCloseAll, C::kCmOpenFile},
         {C::kCmReadBlocks, C::kCmNewEditor, C::kCmNewParaEditor, C::kCmOpenParFile,
          C::kCmNewTerminal}},
        {"twelve command editors",
         [](MdiWindowState& s) { s.CommandEditorCount = 12; },
         1,
         0,
         {C::kCmCloseAll},
         {C::kCmReadBlocks, C::kCmNewEditor}},
        {"eleven command editors",
         [](MdiWindowState& s) { s.CommandEditorCount = 11; },
         1,
         0,
         {C::kCmReadBlocks, C::kCmNewEditor},
         {}},
        {"writable pair",
         [](MdiWindowState& s) { s.CommandFileOpen = s.ParFileEditorOpen = 1; },
         1,
         0,
         {},
         {C::kCmReadBlocks, C::kCmNewEditor, C::kCmOpenFile, C::kCmNewParaEditor,
          C::kCmOpenParFile}},
        {"read-only pair",
         [](MdiWindowState& s) { s.CommandFileOpen = s.ParFileEditorOpen = s.ParFileReadOnly = 1; },
         1,
         0,
         {C::kCmReadBlocks, C::kCmNewEditor},
         {C::kCmOpenFile}},
        {"drive editor",
         [](MdiWindowState& s) { s.DriveEditorOpen = 1; },
         1,
         0,
         {C::kCmOpenParFile, C::kCmCloseAll},
         {C::kCmNewParaEditor}},
    };
    for (const auto& c : cases) {
        client->State() = MdiWindowState{};
        c.set(client->State());
        ChooseDrive(Settings().Session, c.offline ? 0 : 1, c.family ? 2075 : 2082);
        for (int id : c.enabled)
            EXPECT_TRUE(Enabled(id)) << c.what << " " << id;
        for (int id : c.disabled)
            EXPECT_FALSE(Enabled(id)) << c.what << " " << id;
    }
}

TEST_F(MdiClientTest, RefusalsNameTheirReason) {
    client->State().TerminalOpen = 1;
    client->CmNewEditor();
    client->State() = MdiWindowState{};
    client->State().CommandEditorCount = 12;
    client->CmReadBlocks();
    client->State() = MdiWindowState{};
    client->State().CommandFileOpen = 1;
    client->CmNewEditor();
    client->State().ParFileReadOnly = 1;
    client->CmNewEditor();  // a read-only pair allows it; no drive: the link test fails
    std::vector<std::string> captions;
    for (const auto& shown : services.Shown())
        captions.push_back(shown.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Error - message no. 2407", "Error - message no. 2401",
                                        "Error - message no. 2409", "Error - message no. 2410"}));
}

TEST_F(MdiClientTest, ThePairClosesTogetherAndIsJoinedWhenBothPartsAnswered) {
    OpenPair();
    client->State().ParamPartSaved = 1;
    client->State().ParamEditorAnswered = 1;
    client->State().ProgramEditorAnswered = 1;
    client->Commands().Execute(CsMdiClient::kCmSaveChildById);
    EXPECT_EQ(asked, (std::vector<int>{korvane::kProgramPartChild, korvane::kParamPartChild}));
    EXPECT_TRUE(client->Children().empty());
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(client->State().ParamPartSaved, 0);
    EXPECT_TRUE(services.Shown().empty());

    // Only one part answered: no join, message 2424.
    OpenPair();
    client->State().ProgramPartSaved = 1;
    client->State().ProgramEditorAnswered = 1;
    client->State().ParamEditorAnswered = 0;
    client->SaveChildById();
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(services.Shown().back().caption, "Error - message no. 2424");
}

TEST_F(MdiClientTest, CancelKeepsThePairAndAMissingWindowChangesNothing) {
    OpenPair(false);
    client->SaveChildById();
    EXPECT_EQ(client->Children().size(), 2u);
    EXPECT_EQ(client->State().ParamEditorClosed, 0);
    EXPECT_EQ(client->State().PairClosing, 0);

    client = std::make_unique<CsMdiClient>(
        Settings(), [this] { return app->Drive(); }, language.get());
    client->Adopt(std::make_unique<PairWindow>(korvane::kParamPartChild, true, asked));
    asked.clear();
    client->SaveChildById();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(client->Children().size(), 1u);
    EXPECT_EQ(services.Shown().back().caption, "Error - message no. 2423");
}

}  // namespace
