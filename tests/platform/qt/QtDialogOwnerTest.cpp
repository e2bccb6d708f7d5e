// A dialog's window stands over the window that opened it: a modeless progress dialog opened by a
// modal dialog during its work is transient for that dialog's window, and the modal dialog for
// the main window, as owned windows are. X11 window managers keep a transient window over its
// parent.
#include <QWidget>
#include <QWindow>

#include "platform/ui/Dialog.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

using qttest::Pump;

class QtDialogOwnerTest : public qttest::QtWindowTest {};

QWindow* TransientParentOf(const qtp::QtBinding& binding, const ui::TForm& form) {
    QWidget* window = binding.WidgetOf(form);
    return window && window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

QWindow* WindowOf(const qtp::QtBinding& binding, const ui::TForm& form) {
    QWidget* window = binding.WidgetOf(form);
    return window ? window->windowHandle() : nullptr;
}

TEST_F(QtDialogOwnerTest, AProgressDialogStandsOverTheModalDialogThatOpenedIt) {
    ui::TForm main("Frame", ui::TFormStyle::MdiForm);
    main.SetBounds(0, 0, 640, 480);
    binding.Attach(main);
    main.Show();
    const ui::DialogTemplate motorTemplate{10400, "Motor data", 300, 200};
    const ui::DialogTemplate progressTemplate{10150, "Progress", 200, 60};
    ui::TDialog motor(&main, motorTemplate);
    ui::TDialog standalone(nullptr, progressTemplate);
    bool seen = false;
    // The write runs while the motor data dialog is modal, as the dialog's button does it.
    loop.Post([&] {
        Pump();
        ASSERT_TRUE(motor.Visible());
        ui::TDialog progress(&motor, progressTemplate);
        progress.Create();
        standalone.Create();
        Pump();
        EXPECT_EQ(TransientParentOf(binding, progress), WindowOf(binding, motor));
        EXPECT_EQ(TransientParentOf(binding, motor), WindowOf(binding, main));
        // A dialog without a parent belongs to no window.
        EXPECT_EQ(TransientParentOf(binding, standalone), nullptr);
        // Shown again after a hide (Qt may have made a new window), it is over its opener again.
        progress.Hide();
        Pump();
        progress.Show();
        Pump();
        EXPECT_EQ(TransientParentOf(binding, progress), WindowOf(binding, motor));
        progress.Hide();
        standalone.Hide();
        seen = true;
        motor.CloseWindow(1);
    });
    EXPECT_EQ(motor.Execute(), 1);
    EXPECT_TRUE(seen);
}

}  // namespace
