#include "korvane/windows/DialogHost.h"

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/TSprache.h"

namespace korvane {

std::unique_ptr<ProgressSink> DialogHost::OpenProgress(ui::TForm* parent, bool shown) {
    TSprache* language = Language();
    if (!language)
        return nullptr;
    auto dialog = std::make_unique<TFortschrittDialog>(parent, kProgressDialog, *language);
    if (shown)
        dialog->Create();
    else
        dialog->CreateHidden();
    return dialog;
}

}  // namespace korvane
