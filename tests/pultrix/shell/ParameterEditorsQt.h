#pragma once
// The parameter window of a program connected to a simulated drive (the drive fixture
// `DriveFixture`), shown through the real widgets (Qt binding, offscreen) with "On Line Editing"
// ticked, and what its editor tests do there: the drive's write log since the last look, the
// user's keys, wheel and clicks on the window, and where the focus is.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/WindowDriver.h"

namespace shelltest {

template <typename DriveFixture>
class ParameterEditorsQt : public DriveFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }

    // The drive's writes are logged from here on.
    void LogWrites() {
        this->server->SetWriteLog([this](const std::string& line) {
            std::lock_guard lock(writesMutex);
            writes.push_back(line);
        });
    }
    // The connected program's windows shown through the real widgets, the parameter window in
    // front with "On Line Editing" ticked; the writes so far are forgotten.
    void ShowParameterWindow() {
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(this->program->FormMain);
        this->program->FormMain.Show();
        user = std::make_unique<qttest::WindowDriver>(*binding);
        Par().SetWindowState(ui::TWindowState::Normal);
        Par().Show();
        Par().CBOLE.SetChecked(true);
        qtp::ProcessPendingEvents();
        user->TakeKeyboard(this->program->FormMain);
        user->Activate(Par());
        Writes();
    }
    void TearDown() override {
        user.reset();
        binding.reset();
        DriveFixture::TearDown();
    }

    pultrix::TFormPar& Par() { return this->program->FormPar; }
    ui::TStringGrid& Grid() { return Par().PAR_SG2; }
    int RowOf(const std::string& menu) {
        return this->program->Parameters.connected.table.FindMenuRow(menu);
    }
    // The drive's write log since the last call.
    std::vector<std::string> Writes() {
        std::lock_guard lock(writesMutex);
        return std::exchange(writes, {});
    }
    // The sequencer and the window come to rest.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            qtp::ProcessPendingEvents();
            ASSERT_TRUE(this->Idle());
        }
    }
    // The focus in the table on the set column `column` of `menu`.
    void FocusCell(const std::string& menu, int column) {
        Grid().SetRow(RowOf(menu));
        Grid().SetCol(column);
        user->Focus(Grid());
        Settle();
        ASSERT_TRUE(user->HasFocus(Grid()));
        ASSERT_EQ(Grid().Row(), RowOf(menu));
        ASSERT_EQ(Grid().Col(), column);
    }
    // A click on the middle of the cell of `menu` in set column `column`, as the user opens an
    // editor with the mouse; a row not wholly in sight is scrolled to the top of the table first.
    void ClickCell(const std::string& menu, int column) {
        const ui::TRect shown = Grid().CellRect(column, RowOf(menu));
        if (shown.Height() <= 0 || shown.Bottom > Grid().ClientHeight()) {
            Grid().SetTopRow(RowOf(menu));
            Settle();
        }
        const ui::TRect cell = Grid().CellRect(column, RowOf(menu));
        ASSERT_TRUE(cell.Height() > 0 && cell.Bottom <= Grid().ClientHeight())
            << menu << " is not shown";
        user->Click(Grid(), cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
        Settle();
    }
    void Press(int qtKey, bool withControlKey = false) {
        user->KeyToFocus(qtKey, withControlKey);
        Settle();
    }
    void Type(const std::string& text) {
        user->TypeToFocus(text);
        Settle();
    }
    // The focus is back in the table, on `column` of `menu`.
    void ExpectFocusOnCell(const std::string& menu, int column) {
        EXPECT_TRUE(user->HasFocus(Grid())) << "the focus is not in the table";
        EXPECT_EQ(Grid().Row(), RowOf(menu));
        EXPECT_EQ(Grid().Col(), column);
    }
    std::string Shown(const std::string& menu, int column) {
        return Grid().Cell(column, RowOf(menu));
    }

    std::mutex writesMutex;
    std::vector<std::string> writes;
    std::unique_ptr<qtp::QtBinding> binding;
    std::unique_ptr<qttest::WindowDriver> user;
};

}  // namespace shelltest
