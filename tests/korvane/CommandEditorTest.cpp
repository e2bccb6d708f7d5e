// The command editor against the simulated 207x drive on the virtual clock: a block shown with
// comments, the text sent (stripping, CR rules, the 256-character limit, ^F), a failed read that
// must not overwrite the block, the move of a new text to a chosen block, the commenting
// commands, the close questions, the program part of a command file and its pair hand-shake.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "WindowFixture.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/core/TBlockAuswahl.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/windows/BlockReading.h"
#include "korvane/windows/CommandFileOpen.h"
#include "korvane/windows/CsEditFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "tests/support/OddFiles.h"
#include "tests/support/WithoutRootRights.h"

namespace {

using korvane::CsEditFile;
using korvane::CsMdiChild;
using korvane::CsMdiClient;

// A parameter editor of the pair that agrees to close once the client closes the pair.
class ParamPartWindow : public korvane::MdiChildWindow {
  public:
    explicit ParamPartWindow(korvane::MdiWindowState& state) : state_(state) {}
    int ChildId() const override { return korvane::kParamPartChild; }
    // Records in the shared state that this window was asked, then agrees only while the state's
    // PairClosing is nonzero, so a close aimed at this window alone is refused.
    bool CanClose() override {
        state_.ParamEditorAnswered = 1;
        return state_.PairClosing != 0;
    }

  private:
    // Bound to the state handed in by the factory, so the window must not outlive the client whose
    // state it is.
    korvane::MdiWindowState& state_;
};

class CommandEditorTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // 32 blocks, enough for the block numbers these tests use (up to 9).
        Settings().Buffer.SetBlockCount(32);
        ShareLanguage();
        // The client is made last, after the settings and language it is handed are set up.
        client = MakeClient();
    }
    // A client with the command editors and the join of the program.
    std::unique_ptr<CsMdiClient> MakeClient() {
        // The drive is passed as a function, so the client asks app->Drive() each time it needs
        // one instead of keeping the drive present now.
        auto made = std::make_unique<CsMdiClient>(
            Settings(), [this] { return app->Drive(); }, language);
        // Each editor gets a fresh Context(), which points at whatever `client` holds when the
        // factory runs; the two-instance test relies on this when it swaps clients.
        made->WindowFactory().commandEditor = [this](CsMdiClient& c, int block) {
            return std::make_unique<CsMdiChild>(block, c.State(), Context());
        };
        // Every call counts in `joins`; with joinParts false it reports success without touching
        // any file, so tests can count joins without real part files.
        made->WindowFactory().joinCommandFile = [this](const korvane::MdiWindowState& state) {
            ++joins;
            return !joinParts ||
                   korvane::JoinCommandFile(language, state.CommandFilePath, state.ParamPartPath,
                                            state.ProgramPartPath);
        };
        return made;
    }
    void TearDown() override {
        // The client and its windows go first, while the base fixture's objects they refer to
        // still exist.
        client.reset();
        WindowTest::TearDown();
    }

    korvane::CommandEditorContext Context() {
        korvane::CommandEditorContext context;
        context.language = language;
        context.settings = &Settings();
        context.frame = &frame;
        context.drive = drive.get();
        context.client = client.get();
        // The drive is always reported writable and no description texts are found, so no test
        // depends on either.
        context.checkDriveWritable = [] { return true; };
        context.loadDescription = [](const std::string&) {
            return std::optional<korvane::DescriptionTexts>();
        };
        // Serves only the block-choice dialog, hence the cast. The answer is posted before Execute
        // so it runs inside the dialog's own loop: it finds chosenBlock among the listed blocks,
        // selects that row and issues command 1; when the block is not listed it issues command 2
        // without a selection. The captured `choice` reference stays valid because the dialog
        // lives until Execute returns.
        context.runModal = [this](ui::TDialog& dialog) {
            auto& choice = static_cast<korvane::TBlockAuswahl&>(dialog);
            loop.Post([this, &choice] {
                const auto& rows = choice.RowBlocks();
                const auto at = std::find(rows.begin(), rows.end(), chosenBlock);
                if (at == rows.end()) {
                    choice.Command(2);
                    return;
                }
                choice.ItemAs<ui::TListBox>(korvane::TBlockAuswahl::kList)
                    ->SetItemIndex(static_cast<int>(at - rows.begin()));
                choice.Command(1);
            });
            return dialog.Execute();
        };
        return context;
    }

    CsMdiChild& Open(int block) {
        // The client takes ownership of the window; the cast holds because the factory above only
        // makes CsMdiChild.
        auto* window = client->Adopt(client->WindowFactory().commandEditor(*client, block));
        return static_cast<CsMdiChild&>(*window);
    }
    bool Enabled(CsEditFile& editor, int id) {
        // Reflects the command's enable state at this moment only; callers ask again after each
        // change.
        ui::TCommandEnabler enabler(id);
        editor.Commands().Evaluate(enabler);
        return enabler.Enabled();
    }
    // The numbers of the message boxes shown, from their captions.
    std::vector<int> Messages() const {
        std::vector<int> numbers;
        for (const auto& shown : services.Shown()) {
            // The index of the last non-digit, so everything after it is the trailing number. For
            // a caption "Error 2701" the last non-digit is the blank at 5 and substr(6) gives
            // 2701; a caption without trailing digits is skipped, and an all-digit caption gives
            // npos, which wraps to 0 and takes the whole caption.
            const auto digits = shown.caption.find_last_not_of("0123456789");
            if (shown.kind == rt::ShownInteraction::Kind::MessageBox &&
                digits + 1 < shown.caption.size())
                numbers.push_back(std::stoi(shown.caption.substr(digits + 1)));
        }
        return numbers;
    }

    // Opens the command file `path` as a pair, as the user does: the open dialog answers it.
    CsEditFile& OpenPair(const std::string& path) {
        // Queued before the open so the file dialog the open shows gets this path.
        services.AnswerFileDialog(path);
        korvane::OpenCommandFile(*client, Context(), [](CsMdiClient& c, const std::string&) {
            return std::make_unique<ParamPartWindow>(c.State());
        });
        // The pair is found through its program part; an open that was refused leaves none, and
        // the throw fails the test there.
        for (const auto& child : client->Children())
            if (child->ChildId() == korvane::kProgramPartChild)
                return static_cast<CsMdiChild&>(*child).Editor();
        throw std::logic_error("no program part editor");
    }
    // Closes the pair of the open command file with the user's answer to the close question.
    void ClosePair(int answer) {
        // Queued before the close so the close question takes it.
        services.AnswerMessageBox(answer);
        ClosePair();
    }
    // Closes the pair of the open command file, which has no changes to ask about.
    void ClosePair() {
        for (const auto& child : client->Children())
            if (child->ChildId() == korvane::kProgramPartChild) {
                // Only the first program part is closed; the client then handles its pair.
                static_cast<CsMdiChild&>(*child).Frame().Close();  // asks the client
                break;
            }
        // Runs the work the close posted, so callers see the finished close.
        loop.ProcessMessages();
    }
    // The names in the test's folder that a replacement left behind.
    std::vector<std::string> LeftTemporaries() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
            if (entry.path().filename().string().rfind(".~", 0) == 0)
                left.push_back(entry.path().string());
        return left;
    }

    // `line` is the command, blanks and the comment column.
    static bool Commented(const std::string& line, const std::string& command) {
        // The first ';' of the line. For "A2 ; kept" and command "A2", the prefix "A2 " matches
        // and the first non-blank after position 2 is at 3, the semicolon, so it counts; "A2x ;"
        // fails the prefix.
        const auto semicolon = line.find(';');
        return line.rfind(command + " ", 0) == 0 && semicolon != std::string::npos &&
               line.find_first_not_of(' ', command.size()) == semicolon;
    }

    // The MDI frame every editor context points at.
    ui::TForm frame{"Frame", ui::TFormStyle::MdiForm};
    std::unique_ptr<CsMdiClient> client;
    // Read by the posted answer in runModal; a block not in the dialog's list makes it answer with
    // command 2.
    int chosenBlock = 0;
    // Counts every join request, whether or not joinParts makes it real.
    int joins = 0;
    // The pair's close joins the parts into the command file, as the program does.
    bool joinParts = false;
};

TEST_F(CommandEditorTest, ABlockIsShownWithLineEndsCaretTextAndComments) {
    // The drive stores CR line ends and the raw control byte 0x06; the editor shows the byte as
    // "^F", turns CR into CRLF, adds its own comment to each line and keeps the user's " ; kept"
    // as it is.
    simulated.SetBlock(5, "F3\r\x06\rA2 ; kept\r");
    CsEditFile& editor = Open(5).Editor();

    EXPECT_TRUE(Commented(editor.Control().Line(0), "F3")) << editor.Control().Line(0);
    EXPECT_NE(editor.Control().Line(0).find("parameter F3"), std::string::npos);
    EXPECT_TRUE(Commented(editor.Control().Line(1), "^F")) << editor.Control().Line(1);
    EXPECT_TRUE(Commented(editor.Control().Line(2), "A2"));
    EXPECT_EQ(editor.Control().Line(2).substr(editor.Control().Line(2).find(';')), "; kept");
    EXPECT_NE(editor.Control().Text().find("kept\r\n"), std::string::npos);
    EXPECT_EQ(editor.Title(), "Command block 5");
    // Opening marks block 5 as selected and counts one command editor.
    EXPECT_EQ(Settings().Buffer.BlockSelection[5], 1);
    EXPECT_EQ(client->State().CommandEditorCount, 1);
    EXPECT_EQ(client->State().EditorFlag(), 0);
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmSend));  // nothing changed yet
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CommandEditorTest, SendStripsCommentsAppliesTheLineRulesAndTheLimit) {
    const struct {
        std::string text;
        std::string block;  // empty: refused with 2701, the block unchanged
    } cases[] = {
        {"; only\r\n;comments\r\n", "\r"},
        {"X1 ; start\r\n^M\r\n^M\r\n^M\r\nA2", "X1\r\rA2\r"},
        {"^f\r\n^G ; bell", "\x06\r\x07\r"},
        {std::string(255, 'A'), std::string(255, 'A') + "\r"},
        {std::string(255, 'A') + "\r\nB", ""},
        {std::string(300, 'A') + " ; long command", ""},
    };
    simulated.SetBlock(3, "Z9\r");
    CsEditFile& editor = Open(3).Editor();
    // Block 3 is the only filled block and its fill matches its 3 bytes, so after a send TotalFill
    // equals the new block's size: "X1\r\rA2\r" gives 7 for both.
    Settings().Buffer.SetFill(3, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Cleared each pass so Messages sees only this case's boxes.
        services.Clear();
        // A typed text, so Send is enabled even where the same text was sent in the last pass.
        editor.Control().UserSetText(c.text);
        ASSERT_TRUE(Enabled(editor, CsEditFile::kCmSend));
        // Kept to show that a refused send leaves the drive's block as it was.
        const std::string before = simulated.Block(3);
        editor.Commands().Execute(CsEditFile::kCmSend);
        if (c.block.empty()) {
            EXPECT_EQ(Messages(), std::vector<int>{2701});
            EXPECT_EQ(simulated.Block(3), before);
            EXPECT_TRUE(editor.Changed());
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<int>{2704});
        EXPECT_EQ(simulated.Block(3), c.block);
        // Both the block and its stored copy take the text.
        EXPECT_EQ(simulated.StoredBlock(3), c.block);
        EXPECT_EQ(Settings().Buffer.BlockFill[3], static_cast<int>(c.block.size()));
        EXPECT_EQ(Settings().Buffer.TotalFill, static_cast<int>(c.block.size()));
        // A successful send clears the changed mark; a refused one keeps it.
        EXPECT_FALSE(editor.Changed());
    }
}

TEST_F(CommandEditorTest, AFailedWriteLeavesTheFillsAsTheDriveHasThem) {
    CsEditFile& editor = Open(4).Editor();
    // 13 + 7 makes the 20 expected below.
    Settings().Buffer.SetFill(0, 13);
    Settings().Buffer.SetFill(4, 7);  // 20 in all
    editor.Control().UserSetText("X1");
    // The drive stops answering, so the write fails with 2702.
    simulated.SetFault(sim207x::Fault::Silent);
    editor.SendTextToDrive();
    EXPECT_EQ(Messages(), std::vector<int>{2702});
    EXPECT_EQ(Settings().Buffer.BlockFill[4], 7);
    EXPECT_EQ(Settings().Buffer.TotalFill, 20);
    EXPECT_TRUE(editor.Changed());
}

TEST_F(CommandEditorTest, ABlockThatCannotBeReadIsNotOverwrittenUntilTheUserEdits) {
    simulated.SetBlock(6, "X1\r");
    // The read at open fails with 2700, and the editor notes that.
    simulated.SetFault(sim207x::Fault::Silent);
    CsEditFile& editor = Open(6).Editor();
    EXPECT_EQ(Messages(), std::vector<int>{2700});
    EXPECT_TRUE(editor.ReadFailed());
    // The drive works again from here, so anything not sent below is held back by the editor, not
    // by the drive.
    simulated.SetFault(sim207x::Fault::None);

    editor.RecommentText(2);  // a re-commented empty text is no text of the user's
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmSend));
    services.AnswerMessageBox(rt::IDYES);
    // Even with Yes queued the editor may close without writing; block 6 keeps "X1\r".
    EXPECT_TRUE(editor.CanClose());  // Yes at the close sends nothing either
    EXPECT_EQ(simulated.Block(6), "X1\r");

    // Only a typed text makes the block sendable again.
    editor.Control().UserSetText("A2");
    EXPECT_TRUE(Enabled(editor, CsEditFile::kCmSend));
    editor.SendTextToDrive();
    EXPECT_EQ(simulated.Block(6), "A2\r");
}

TEST_F(CommandEditorTest, ANewTextMovesToTheChosenEmptyBlock) {
    // Blocks 0 and 1 hold 3 bytes each.
    simulated.SetBlock(0, "X1\r");
    simulated.SetBlock(1, "A2\r");
    // A new text has no block yet, so only Send to block is enabled.
    CsEditFile& editor = Open(CsEditFile::kNewText).Editor();
    EXPECT_EQ(editor.Title(), "New command text");
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmSend));
    EXPECT_TRUE(Enabled(editor, CsEditFile::kCmSendToBlock));
    editor.Control().UserSetText("B0 ; brake");
    // The dialog will answer with block 7.
    chosenBlock = 7;
    editor.Commands().Execute(CsEditFile::kCmSendToBlock);

    EXPECT_EQ(Settings().Buffer.BlockFillValid, 1);  // the fills were read first
    EXPECT_EQ(editor.Block(), 7);
    EXPECT_EQ(editor.Title(), "Command block 7");
    // "B0 ; brake" is sent as "B0\r", 3 bytes, so TotalFill is 3 + 3 + 3 = 9.
    EXPECT_EQ(simulated.Block(7), "B0\r");
    EXPECT_EQ(Settings().Buffer.BlockSelection[7], 1);
    EXPECT_EQ(Settings().Buffer.BlockFill[7], 3);
    EXPECT_EQ(Settings().Buffer.TotalFill, 9);

    // A block editor moved on: its old block is free again.
    editor.Control().UserSetText("B1");
    chosenBlock = 9;
    // Moving on to block 9 frees block 7 in the selection.
    editor.SendToChosenBlock();
    EXPECT_EQ(Settings().Buffer.BlockSelection[7], 0);
    EXPECT_EQ(Settings().Buffer.BlockSelection[9], 1);
    EXPECT_EQ(simulated.Block(9), "B1\r");
}

TEST_F(CommandEditorTest, CommentingMakesTheTextSendableWithoutATypedKey) {
    simulated.SetBlock(2, "X1\r");
    CsEditFile& editor = Open(2).Editor();
    // Removing the comments leaves only "X1\r\n" and counts as a change, so Send is enabled
    // without a typed key.
    editor.Commands().Execute(CsEditFile::kCmRemoveComments);
    EXPECT_EQ(editor.Control().Text(), "X1\r\n");
    EXPECT_TRUE(editor.Recommented());
    EXPECT_TRUE(Enabled(editor, CsEditFile::kCmSend));
    editor.Commands().Execute(CsEditFile::kCmCommentAll);
    EXPECT_TRUE(Commented(editor.Control().Line(0), "X1"));

    // A read-only parameter file disables commenting.
    client->State().ParFileReadOnly = 1;
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmCommentAll));
}

TEST_F(CommandEditorTest, ClosingAChangedBlockEditorAsksAndFollowsTheAnswer) {
    const struct {
        int answer;
        bool closes;
        std::string block;
    } cases[] = {
        {rt::IDYES, true, "A2\r"},
        {rt::IDNO, true, "X1\r"},
        {rt::IDCANCEL, false, "X1\r"},
    };
    // Each pass opens block 8 again, so each must leave it closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        simulated.SetBlock(8, "X1\r");
        CsMdiChild& child = Open(8);
        child.Editor().Control().UserSetText("A2");
        services.Clear();
        services.AnswerMessageBox(c.answer);
        // After Yes and the send a second box follows, which takes IDOK.
        if (c.answer == rt::IDYES)
            services.AnswerMessageBox(rt::IDOK);
        // Cancel makes Close return false and keeps the window.
        EXPECT_EQ(child.Frame().Close(), c.closes);
        loop.ProcessMessages();
        // The first box is always the close question.
        EXPECT_EQ(Messages().front(), 2720);
        EXPECT_EQ(simulated.Block(8), c.block);
        EXPECT_EQ(client->Children().empty(), c.closes);
        if (!c.closes) {
            // Cleared so the second close asks nothing and the next pass starts without a window.
            child.Editor().Control().SetModified(false);
            child.Frame().Close();
            loop.ProcessMessages();
        }
        // Every answer ends with block 8 deselected, no command editor counted and the editor flag
        // at 1.
        EXPECT_EQ(Settings().Buffer.BlockSelection[8], 0);
        EXPECT_EQ(client->State().CommandEditorCount, 0);
        EXPECT_EQ(client->State().EditorFlag(), 1);
    }
}

TEST_F(CommandEditorTest, TheProgramPartClosesOnlyWithItsPairAndSavesIntoThePartFile) {
    const std::string marker = language->Text(13050);
    // The part file holds a section from "P=" to "=p", the program lines, a marker line from text
    // 13050 with a date, and A2.
    Write("tmp~prog.tmp", "P=\r\nF1 12\r\n=p\r\nX1 ; go\r\n" + marker + " 01.01.2026\r\nA2\r\n");
    korvane::MdiWindowState& state = client->State();
    // The state is set by hand as an open would set it, and both windows are adopted directly.
    state.CommandFileOpen = 1;
    state.ParFileEditorOpen = 1;
    state.CommandFilePath = Path("lift.kom");
    state.ProgramPartPath = Path("tmp~prog.tmp");
    auto* program = client->Adopt(
        std::make_unique<CsMdiChild>(CsEditFile::kProgramPart, state, Context(), Path("lift.kom")));
    client->Adopt(std::make_unique<ParamPartWindow>(state));
    CsEditFile& editor = static_cast<CsMdiChild*>(program)->Editor();
    EXPECT_EQ(program->ChildId(), korvane::kProgramPartChild);
    // The editor shows only the program lines; the section and the marker line are hidden.
    EXPECT_EQ(editor.Control().Text(), "X1 ; go\r\nA2\r\n");
    // Nothing is changed yet, and a program part is never sent to the drive.
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmSaveProgramPart));
    EXPECT_FALSE(Enabled(editor, CsEditFile::kCmSend));

    editor.Control().UserSetText("X1 ; go\r\nB0\r\n");
    services.AnswerMessageBox(rt::IDYES);
    // The program part does not close on its own; the client closes the pair once the posted work
    // runs.
    EXPECT_FALSE(static_cast<CsMdiChild*>(program)->Frame().Close());  // asks the client
    loop.ProcessMessages();

    // The close question (2718) and then 2710.
    EXPECT_EQ(Messages(), (std::vector<int>{2718, 2710}));
    // The saved part ends with a marker line from text 13051, whatever marker it was read with.
    EXPECT_EQ(Read("tmp~prog.tmp"), "X1 ; go\r\nB0\r\n" + language->Text(13051) + "\r\n");
    EXPECT_EQ(state.PresetCloseAnswer, rt::IDYES);
    // One join, not a real one, since joinParts is false here.
    EXPECT_EQ(joins, 1);
    EXPECT_TRUE(client->Children().empty());
    EXPECT_EQ(state.CommandFileOpen, 0);
}

TEST_F(CommandEditorTest, AProgramPartWhoseNameIsNotAsciiIsReadAndWrittenUnderThatName) {
    // The part file lies on the disk under the file-system form of its name.
    Write("pr\xC3\xB6g.tmp", "X1 ; go\r\n");
    korvane::MdiWindowState& state = client->State();
    state.CommandFileOpen = 1;
    state.ParFileEditorOpen = 1;
    state.CommandFilePath = Path("lift.kom");
    state.ProgramPartPath = Path("pr\xF6g.tmp");
    auto* program = client->Adopt(
        std::make_unique<CsMdiChild>(CsEditFile::kProgramPart, state, Context(), Path("lift.kom")));
    CsEditFile& editor = static_cast<CsMdiChild*>(program)->Editor();
    EXPECT_EQ(editor.Control().Text(), "X1 ; go\r\n");
    editor.Control().UserSetText("B0\r\n");
    EXPECT_TRUE(editor.WriteTextFile());
    // Written under the disk form, with the 13051 marker line appended.
    EXPECT_EQ(Read("pr\xC3\xB6g.tmp"), "B0\r\n" + language->Text(13051) + "\r\n");
}

TEST_F(CommandEditorTest, ACommandFileOpensAsAPairOnItsParts) {
    // The parameter section runs to "=P"; the program part starts at ":3".
    Write("lift.kom", "P=\r\nF1 12\r\nU1\r\n=P\r\n:3\r\nX1 ; go\r\n");
    std::vector<std::string> paramEditors;
    const korvane::ParamPartEditorFactory paramPart = [&](CsMdiClient& c, const std::string& path) {
        paramEditors.push_back(path);
        return std::make_unique<ParamPartWindow>(c.State());
    };
    korvane::MdiWindowState& state = client->State();
    // Because another editor is open, the pair opens read-only with message 2413.
    Open(CsEditFile::kNewText);  // another editor: the pair opens read-only
    services.AnswerFileDialog(Path("lift.kom"));
    korvane::OpenCommandFile(*client, Context(), paramPart);

    EXPECT_EQ(Messages(), std::vector<int>{2413});
    EXPECT_EQ(paramEditors, std::vector<std::string>{Path("lift.kom")});
    EXPECT_EQ(state.CommandFileOpen, 1);
    EXPECT_EQ(state.ParFileEditorOpen, 1);
    EXPECT_EQ(state.ParFileReadOnly, 1);
    // The program part file is made in the test's folder and ends with the 13051 marker line,
    // which the editor does not show.
    EXPECT_EQ(std::filesystem::path(state.ProgramPartPath).parent_path(), dir_);
    EXPECT_EQ(Read(std::filesystem::path(state.ProgramPartPath).filename().string()),
              ":3\r\nX1 ; go\r\n" + language->Text(13051) + "\r\n");
    ASSERT_EQ(client->Children().size(), 3u);
    // Index 1 because windows are listed in adoption order: the new text, then the program part,
    // then the parameter window.
    auto& program = static_cast<CsMdiChild&>(*client->Children()[1]);
    EXPECT_EQ(program.ChildId(), korvane::kProgramPartChild);
    EXPECT_EQ(program.Editor().Control().Text(), ":3\r\nX1 ; go\r\n");
    EXPECT_TRUE(program.Editor().Control().ReadOnly());

    services.Clear();
    // A second open while one command file is open is refused with 2412.
    korvane::OpenCommandFile(*client, Context(), paramPart);  // one command file at a time
    EXPECT_EQ(Messages(), std::vector<int>{2412});

    // Nothing changed, so the pair closes without asking and no join is requested; only the
    // new-text editor remains.
    client->SaveChildById();  // unchanged: closed without a question, nothing joined
    EXPECT_EQ(client->Children().size(), 1u);
    EXPECT_EQ(state.CommandFileOpen, 0);
    EXPECT_EQ(joins, 0);
}

TEST_F(CommandEditorTest, ASavedCommandFileKeepsItsPermissionsItsLinkAndItsName) {
    // Real joins here, so the command files are rewritten.
    joinParts = true;
    const std::string marker = language->Text(13051);
    const std::string original = "P=\r\nF1 12\r\nU1\r\n=P\r\n:3\r\nX1 ; go\r\n";
    // 123 accented letters: 250 bytes on the disk with the extension.
    const std::string longName = std::string(123, '\xE9') + ".kom";
    std::string longDiskName;
    for (int i = 0; i < 123; ++i)
        longDiskName += "\xC3\xA9";
    longDiskName += ".kom";
    std::filesystem::create_directories(dir_ / "data");
    Write("private.kom", original);
    std::filesystem::permissions(Path("private.kom"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
    Write("data/lift.kom", original);
    // The link's target is relative, resolved from the link's folder.
    std::filesystem::create_symlink("data/lift.kom", Path("link.kom"));
    Write(longDiskName, original);
    const struct {
        std::string path;      // as the dialog gives it
        std::string diskName;  // where the content is
    } cases[] = {
        {Path("private.kom"), "private.kom"},
        {Path("link.kom"), "data/lift.kom"},
        {Path(longName), longDiskName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diskName.substr(0, 20));
        services.Clear();
        // The last line typed has no line end: the marker still gets a line of its own.
        OpenPair(c.path).Control().UserSetText(":3\r\nX1 ; go\r\nB0");
        ClosePair(rt::IDYES);
        EXPECT_EQ(Messages(), (std::vector<int>{2718, 2710}));
        // The content lands at the disk name: the target of the link, and the two-byte form of the
        // long name.
        EXPECT_EQ(Read(c.diskName),
                  "P=\r\nF1 12\r\nU1\r\n=P\r\n:3\r\nX1 ; go\r\nB0\r\n" + marker + "\r\n");
        // Opened again, the marker line is found and not shown.
        EXPECT_EQ(OpenPair(c.path).Control().Text(), ":3\r\nX1 ; go\r\nB0\r\n");
        // Unchanged after reopening, so it closes without a question.
        ClosePair();
    }
    // The owner-only permissions survive the rewrite.
    EXPECT_EQ(std::filesystem::status(Path("private.kom")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.kom")));
    // The backup takes the link's name, not the target's, and holds the content before the save.
    EXPECT_EQ(Read("link.bak"), original);
    EXPECT_TRUE(LeftTemporaries().empty());
    // One join per case.
    EXPECT_EQ(joins, 3);
}

TEST_F(CommandEditorTest, AWriteProtectedCommandFileIsNotSavedAndTheSaveSaysSo) {
    joinParts = true;
    const std::string original = "P=\r\nF1 12\r\nU1\r\n=P\r\n:3\r\nX1 ; go\r\n";
    Write("locked.kom", original);
    Write("lift.kom", original);
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                          std::filesystem::perms::others_read;
    std::filesystem::permissions(Path("locked.kom"), readOnly);
    // Runs as a user without root rights, since root can write whatever the permission bits say.
    // The block returns a bit mask of failed checks so one EXPECT covers them; no such user gives
    // an empty result and the test is skipped.
    const std::optional<int> result = test_support::RunWithoutRootRights(dir_, [&] {
        int failed = 0;
        // Protected from the start: the save is refused with the write error, not "saved".
        OpenPair(Path("locked.kom")).Control().UserSetText(":3\r\nB0\r\n");
        ClosePair(rt::IDYES);
        const auto texts = services.MessageTexts();
        // Only the close question counts as numbered; the second text is the write error.
        if (Messages() != std::vector<int>{2718} || texts.size() != 2 ||
            texts[1] != "The file " + Path("locked.kom") + " cannot be written.")
            failed |= 1;
        // Protected after the save: the join refuses and says where the changes are.
        services.Clear();
        CsEditFile& editor = OpenPair(Path("lift.kom"));
        editor.Control().UserSetText(":3\r\nB1\r\n");
        // The part is saved before the file is protected, so only the join fails.
        editor.Commands().Execute(CsEditFile::kCmSaveProgramPart);
        std::filesystem::permissions(Path("lift.kom"), readOnly);
        client->SaveChildById();
        const korvane::MdiWindowState& state = client->State();
        // 2710 for the part, then 2425 naming where the changes were kept.
        if (Messages() != std::vector<int>{2710, 2425} ||
            services.MessageTexts().back() != "The command file " + Path("lift.kom") +
                                                  " could not be written. The changes are "
                                                  "kept in " +
                                                  state.ParamPartPath + " and " +
                                                  state.ProgramPartPath + ".")
            failed |= 2;
        // The typed B1 is still in the program part file.
        if (Read(std::filesystem::path(state.ProgramPartPath).filename().string()).find("B1") ==
            std::string::npos)
            failed |= 4;
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    // Both command files keep their content, and the locked one its permissions.
    EXPECT_EQ(Read("locked.kom"), original);
    EXPECT_EQ(std::filesystem::status(Path("locked.kom")).permissions(), readOnly);
    EXPECT_EQ(Read("lift.kom"), original);
}

// A folder that cannot hold the part files (one the user may read but not write): the open is
// refused with message 2426, which names the folder and the reason, and no window opens.
TEST_F(CommandEditorTest,
       ACommandFileWhosePartsCannotBeMadeIsNotOpenedAndTheMessageNamesTheFolder) {
    std::filesystem::create_directory(Path("shut"));
    Write("shut/lift.kom", "P=\r\nF1 12\r\nU1\r\n=P\r\n:3\r\nX1\r\n");
    // The owner may list and enter the folder but not create files in it.
    std::filesystem::permissions(
        Path("shut"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::optional<int> result = test_support::RunWithoutRootRights(dir_, [&] {
        services.AnswerFileDialog(Path("shut/lift.kom"));
        korvane::OpenCommandFile(*client, Context(), [](CsMdiClient& c, const std::string&) {
            return std::make_unique<ParamPartWindow>(c.State());
        });
        // Bit 1: a window opened; bit 2: a file counted open; bit 4: other messages; bit 8: a
        // wrong text.
        int failed = client->Children().empty() ? 0 : 1;
        failed |= client->State().CommandFileOpen == 0 ? 0 : 2;
        const auto texts = services.MessageTexts();
        failed |= Messages() == std::vector<int>{2426} ? 0 : 4;
        failed |=
            !texts.empty() && texts.back() == "The command file " + Path("shut/lift.kom") +
                                                  " cannot be opened for editing: its part files "
                                                  "cannot be made in the folder " +
                                                  Path("shut") + " (Permission denied)."
                ? 0
                : 8;
        return failed;
    });
    // Write rights return before any skip, so the folder can be removed afterwards.
    std::filesystem::permissions(Path("shut"), std::filesystem::perms::owner_all);
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    // Only lift.kom is in the folder: no part file was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("shut")), {}), 1);
}

// A file that cannot be read (a FIFO, a folder, a file larger than any of its kind) is refused
// when it is opened for editing, named by its kind: a 207x parameter set (".par", in any case) as
// a parameter set, read as its reader reads it, a command file as a command file, each with the
// reason.
TEST_F(CommandEditorTest, AFileThatCannotBeReadIsRefusedNamedByItsKind) {
    using test_support::OddFile;
    const struct {
        OddFile odd;
        const char* name;
        int text;
        const txt::FileKind& kind;
    } cases[] = {
        {OddFile::FifoWithoutWriter, "odd.par", 13020, korvane::kParameterSetFiles},
        {OddFile::Folder, "odd.PAR", 13020, korvane::kParameterSetFiles},
        {OddFile::SparseGigabyte, "odd.par", 13020, korvane::kParameterSetFiles},
        {OddFile::FifoWithoutWriter, "odd.kom", 13018, korvane::kCommandFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + test_support::OddFileName(c.odd));
        const test_support::MadeOddFile made(c.odd, Path(c.name));
        // Without the odd file the case tests nothing, so it stops here.
        ASSERT_TRUE(made.Made());
        services.Clear();
        services.AnswerFileDialog(Path(c.name));
        korvane::OpenCommandFile(*client, Context(), [](CsMdiClient& cl, const std::string&) {
            return std::make_unique<ParamPartWindow>(cl.State());
        });
        EXPECT_TRUE(client->Children().empty());
        EXPECT_EQ(client->State().CommandFileOpen, 0);
        EXPECT_EQ(Messages(), std::vector<int>{2426});
        EXPECT_EQ(services.MessageTexts(),
                  std::vector<std::string>{language->Format(
                      c.text, {Path(c.name), test_support::OddFileReason(c.odd, c.kind)})});
    }
}

TEST_F(CommandEditorTest, ReadingBlocksOffersTheFilledOnesAndOpensTheChosen) {
    simulated.SetBlock(2, "X1\r");
    // Block 2 holds 3 bytes and block 5 holds 6, so TotalFill is 9.
    simulated.SetBlock(5, "A2\rB0\r");
    chosenBlock = 5;
    // The block read opens one editor, on the chosen block 5.
    korvane::ReadBlocksIntoEditor(*client, *drive, *language, Settings(), Context().runModal);
    ASSERT_EQ(client->Children().size(), 1u);
    EXPECT_EQ(Settings().Buffer.BlockFill[5], 6);
    EXPECT_EQ(Settings().Buffer.TotalFill, 9);
    EXPECT_EQ(static_cast<CsMdiChild&>(*client->Children()[0]).Editor().Block(), 5);

    simulated.SetFault(sim207x::Fault::Garbage);  // an unknown block prompt: nothing is read
    services.Clear();
    korvane::ReadBlocksIntoEditor(*client, *drive, *language, Settings(), Context().runModal);
    // 2404, and no second editor is opened.
    EXPECT_EQ(Messages(), std::vector<int>{2404});
    EXPECT_EQ(client->Children().size(), 1u);
}

TEST_F(CommandEditorTest, TwoInstancesInOneFolderEachSaveTheirOwnCommandFile) {
    joinParts = true;
    const std::string marker = language->Text(13051);
    Write("other.kom", "P=\r\nF3\r\n99\r\nU1\r\n=P\r\n:0\r\nX9\r\n");
    Write("real.kom", "P=\r\nF1\r\n12\r\nU1\r\n=P\r\n:3\r\nX1\r\n");
    // Two instances' clients; the user works in one at a time (the fixture's `client`).
    std::unique_ptr<CsMdiClient> a = std::move(client);
    std::unique_ptr<CsMdiClient> b = MakeClient();
    const auto in = [this](std::unique_ptr<CsMdiClient>& instance, const auto& step) {
        client.swap(instance);
        step();
        client.swap(instance);
    };
    CsEditFile* other = nullptr;
    CsEditFile* real = nullptr;
    in(b, [&] { other = &OpenPair(Path("other.kom")); });
    in(a, [&] { real = &OpenPair(Path("real.kom")); });
    // Each instance needs part files of its own.
    EXPECT_NE(a->State().ParamPartPath, b->State().ParamPartPath);
    EXPECT_NE(a->State().ProgramPartPath, b->State().ProgramPartPath);

    // The instance that opened its file first saves first.
    in(b, [&] {
        other->Control().UserSetText(":0\r\nX9\r\nB1\r\n");
        ClosePair(rt::IDYES);
    });
    // The message record is shared by both instances, hence the clear between them.
    EXPECT_EQ(Messages(), (std::vector<int>{2718, 2710}));
    services.Clear();
    in(a, [&] {
        real->Control().UserSetText(":3\r\nX1\r\nB2\r\n");
        ClosePair(rt::IDYES);
    });
    EXPECT_EQ(Messages(), (std::vector<int>{2718, 2710}));
    // Back in the fixture so TearDown destroys it; `b` goes at the end of this scope.
    client = std::move(a);

    EXPECT_EQ(Read("other.kom"),
              "P=\r\nF3\r\n99\r\nU1\r\n=P\r\n:0\r\nX9\r\nB1\r\n" + marker + "\r\n");
    EXPECT_EQ(Read("real.kom"),
              "P=\r\nF1\r\n12\r\nU1\r\n=P\r\n:3\r\nX1\r\nB2\r\n" + marker + "\r\n");
    // One real join for each instance.
    EXPECT_EQ(joins, 2);
    // The parts are gone, and no temporary file is left.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // The joins removed the "tmp~" parts, and no ".~" temporary is left.
        EXPECT_FALSE(name.starts_with("tmp~") || name.starts_with(".~")) << name;
    }
}

}  // namespace
