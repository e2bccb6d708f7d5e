/*
 * Offers up to eight languages from the [Sprachen] section of the data file in a dialog whose
 * template is built in code. SetupWindow accepts an entry only when the file named before its ';'
 * opens from the data file's folder. It puts the entry's key on a radio button and the file's icon
 * beside it, and it hides unused slots. keys_ links each slot to its key for CmOk, which turns the
 * checked key into the language library, help, variable-text and start-page paths, saves them to
 * the settings file and closes with 1, or with 2 when nothing is checked.
 */
#include "korvane/core/TSprachAuswahlDialog.h"

#include "korvane/drive/LanguageFile.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TextIds.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {

// Slot i uses radio id 10652+i and icon id 10664+i, so slot 7 uses 10659 and 10671.
constexpr int kFirstRadio = 10652;
constexpr int kFirstIcon = 10664;

// Drive and folder of a path, with the trailing separator; "" when it has none.
std::string FolderWithSeparator(const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// When c is absent, find returns npos and the whole text is kept, so "de.lng" and
// "de.lng;start.htm" both give "de.lng".
std::string BeforeFirst(const std::string& text, char c) {
    return text.substr(0, text.find(c));
}

}  // namespace

const ui::DialogTemplate& LanguageDialogTemplate() {
    // The template is built once, on the first call. Slots 0-3 go in the left column and 4-7 in
    // the right, in rows 22 units apart. For example, slot 5 is right, row 1: icon at (80,28) and
    // radio at (102,30).
    static const ui::DialogTemplate dialog = [] {
        using K = ui::TemplateControlKind;
        ui::DialogTemplate t;
        t.id = kLanguageDialog;
        t.caption = "Select Language";
        t.width = 160;
        t.height = 120;
        t.controls.push_back({K::GroupBox, 10651, 1, 1, 158, 95, ""});
        for (int slot = 0; slot < TSprachAuswahlDialog::kSlots; ++slot) {
            const bool right = slot >= 4;
            const int row = slot % 4;
            const int iconX = right ? 80 : 5;
            const int iconWidth = right ? 21 : 20;
            const int radioX = right ? 102 : 27;
            t.controls.push_back({K::Icon, kFirstIcon + slot, iconX, 6 + 22 * row, iconWidth, 20,
                                  std::to_string(kLanguageIcon)});
            t.controls.push_back(
                {K::RadioButton, kFirstRadio + slot, radioX, 8 + 22 * row, 50, 12, ""});
        }
        t.controls.push_back({K::DefPushButton, 1, 4, 100, 50, 14, "OK"});
        t.controls.push_back({K::PushButton, 2, 104, 100, 50, 14, "Cancel"});
        return t;
    }();
    return dialog;
}

TSprachAuswahlDialog::TSprachAuswahlDialog(ui::TForm* parent, TSystemSettings& settings,
                                           TSprache* language)
    : ui::TDialog(parent, LanguageDialogTemplate()), settings_(settings), language_(language) {
    Commands().Bind(1, [this] { CmOk(); });
}

void TSprachAuswahlDialog::SetupWindow() {
    const std::string& data = settings_.Profile.DataFilePath;
    const std::string folder = FolderWithSeparator(data);
    // Keys past the eighth are dropped. Skipped entries do not use a slot, so accepted ones fill
    // the slots from 0 without gaps, and fewer than eight may be used.
    std::vector<std::string> keys = os::ReadProfileKeys(data, "Sprachen");
    if (keys.size() > kSlots)
        keys.resize(kSlots);
    std::size_t slot = 0;
    for (const std::string& key : keys) {
        const std::string value = os::ReadProfileString(data, "Sprachen", key, "").substr(0, 79);
        if (value.empty())
            continue;
        const std::string file = folder + BeforeFirst(value, ';');
        if (!txt::CanOpenForReading(file))
            continue;
        keys_[slot] = key;
        SetItemText(kFirstRadio + static_cast<int>(slot), key);
        const LanguageLoad load = ReadLanguageFile(file);
        // Without a loaded file or its icon picture, the template's icon stays in place.
        if (load.data && load.data->pictures.count(kLanguageIcon))
            if (auto* icon = ItemAs<ui::TImage>(kFirstIcon + static_cast<int>(slot)))
                icon->SetPicture(load.data->pictures.at(kLanguageIcon));
        ++slot;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!keys_[static_cast<std::size_t>(i)].empty())
            continue;
        for (int id : {kFirstRadio + i, kFirstIcon + i}) {
            Item(id)->SetEnabled(false);
            Item(id)->Hide();
        }
    }
    // Slot 0 is checked even when it is unused and hidden; CmOk skips unused slots, so nothing is
    // chosen in that case.
    SetChecked(kFirstRadio, true);
}

void TSprachAuswahlDialog::CmOk() {
    int chosen = -1;
    for (int i = 0; i < kSlots && chosen < 0; ++i)
        if (!keys_[static_cast<std::size_t>(i)].empty() && IsChecked(kFirstRadio + i))
            chosen = i;
    if (chosen < 0) {
        CloseWindow(2);
        return;
    }
    const std::string& key = keys_[static_cast<std::size_t>(chosen)];
    const std::string& ini = settings_.Profile.IniPath;
    // The value is read again from the data file, up to 1999 characters, rather than taken from
    // SetupWindow.
    const std::string value =
        os::ReadProfileString(settings_.Profile.DataFilePath, "Sprachen", key, "").substr(0, 1999);
    const std::string fileName = BeforeFirst(value, ';');
    const auto semicolon = value.find(';');
    const std::string startPage = semicolon == std::string::npos ? "" : value.substr(semicolon + 1);

    // The folder comes from the settings file's System entry, not from the data file's folder used
    // in SetupWindow. With folder "x/" and file "lang.lib", the help path is "x/lang.hlp" and the
    // start page is "x/Html/" plus the text after ';'.
    const std::string folder =
        FolderWithSeparator(os::ReadProfileString(ini, "System", "Korvane.ini", ""));
    const std::string libraryPath = folder + fileName;
    const std::string base = folder + BeforeFirst(txt::BaseName(libraryPath), '.');
    SettingsProfile& profile = settings_.Profile;
    profile.HelpPath.Set(base + ".hlp");
    profile.HelpVarPath.Set(base + ".var");
    profile.HtmlStartPage.Set(folder + "Html/" + startPage);
    // One save of the five keys, in the order the file has always got them.
    // The language loaded now tells why the save failed (the chosen one takes effect later).
    ReportUnsavedSettings(language_, ini,
                          StoreUserSettings(nullptr, ini,
                                            {profile.LanguageLibrary.ChangeTo(libraryPath),
                                             {"System", "Sprache", BeforeFirst(fileName, '.')},
                                             profile.HelpPath.Change(),
                                             profile.HelpVarPath.Change(),
                                             profile.HtmlStartPage.Change()}));
    // The dialog closes with 1 whether or not the save succeeded; a failure is only reported.
    CloseWindow(1);
}

}  // namespace korvane
