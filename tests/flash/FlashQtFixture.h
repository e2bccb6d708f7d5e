#pragma once
// The Flash fixture with the windows shown as real widgets offscreen.
#include "FlashFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace flashtest {

class FlashQtFixture : public FlashFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }

    // The main window and its setup dialog, created, bound and shown.
    flash::TForm1& ShowBothWindows() {
        flash::TForm1& f = Create();
        f.CreateForm2();
        binding.Attach(f);
        binding.Attach(*f.Form2);
        f.Show();
        f.Form2->Show();
        qtp::ProcessPendingEvents();
        return f;
    }

    qtp::QtBinding binding;
};

}  // namespace flashtest
