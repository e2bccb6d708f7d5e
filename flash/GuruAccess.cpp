// The hidden expert menu: five clicks on "File Loaded:", then the access code typed on the
// keyboard; and the ticks of its three options. The code is compared as a salted hash.
#include "flash/Unit1.h"
#include "platform/os/PasswordHash.h"

namespace flash {

namespace {

constexpr std::int32_t kCollecting = 5;

}  // namespace

void TForm1::Label1Click() {
    Access.ClickCount = std::min(Access.ClickCount + 1, kCollecting);
    Access.KeyBuffer.clear();
}

void TForm1::Label1DblClick() {
    Access.ClickCount = std::min(Access.ClickCount + 2, kCollecting);
    Access.KeyBuffer.clear();
}

void TForm1::FormKeyUp(int key) {
    if (Access.ClickCount == kCollecting) {
        Access.KeyBuffer += static_cast<char>(key & 0xFF);
    } else {
        Access.ClickCount = 0;
        Access.KeyBuffer.clear();
    }
    if (os::PasswordMatches(Access.KeyBuffer, Settings.ExpertCode)) {
        Guru.SetVisible(true);
        Access.ClickCount = 0;
        Access.KeyBuffer.clear();
    }
    if (Access.KeyBuffer.size() >= 5)
        Access.KeyBuffer.clear();
}

void TForm1::SkipFlashFileCheck1Click() {
    SkipFlashFileCheck1.SetChecked(!SkipFlashFileCheck1.Checked());
}

void TForm1::AlwaysFlashSlow1Click() {
    AlwaysFlashSlow1.SetChecked(!AlwaysFlashSlow1.Checked());
    AlwaysFlashFast1.SetChecked(false);
}

void TForm1::AlwaysFlashFast1Click() {
    AlwaysFlashFast1.SetChecked(!AlwaysFlashFast1.Checked());
    AlwaysFlashSlow1.SetChecked(false);
}

}  // namespace flash
