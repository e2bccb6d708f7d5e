// The drive object: its link opened at construction, and its progress display.
#include "korvane/drive/TQLT.h"

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TComThread208x.h"
#include "korvane/drive/TSprache.h"

namespace korvane {

// Members start in declaration order, so the three parts see thread_, clock_ and host_ already
// set.
TQLT::TQLT(TSystemSettings& settings, TSprache* language, std::unique_ptr<TComThread> comThread,
           rt::EventLoop& clock, CoreHost* host)
    : settings_(settings),
      language_(language),
      thread_(std::move(comThread)),
      clock_(&clock),
      host_(host),
      exchange_(settings_, thread_.get(), clock_, host_),
      commandBuffer_(exchange_),
      access_(settings_, thread_.get(), clock_, exchange_, ConfigCode) {
    // A null thread counts as a failed link.
    if (thread_ && thread_->Open(settings_.Session.ComPortNumber))
        settings_.Session.TakeLinkBaudRate(thread_->GetBaud());
    else
        settings_.Session.LinkFailed();
    // 1 is the value a special value keeps when its read fails.
    specialValues_.fill(1);
    // The drive object's own progress display, on the main window, hidden until a command-buffer
    // load shows it.
    if (host_ && language)
        ownProgress_ = host_->OpenProgress(language->Parent(), false);
}

// The parts get no thread and no clock.
TQLT::TQLT(TSystemSettings& settings)
    : settings_(settings),
      exchange_(settings_, nullptr, nullptr, nullptr),
      commandBuffer_(exchange_),
      access_(settings_, nullptr, nullptr, exchange_, ConfigCode) {}

TQLT::~TQLT() {
    Close();
}

// Family 0 gives 208x; any other value gives 207x.
std::unique_ptr<TComThread> TQLT::MakeComThread(const TSystemSettings& settings) {
    if (settings.Session.DriveFamily == 0)
        return std::make_unique<TComThread208x>();
    return std::make_unique<TComThread207x>();
}

// Both threads return at once when not open, so Close can run again from the destructor.
void TQLT::Close() {
    if (thread_)
        thread_->Close();
}

}  // namespace korvane
