#pragma once
// The configuration editor: looks through the entries of a configuration file section by section
// and changes them; for the 207x series every field of an entry (text, unit, limits, factor,
// flags, number format), for the 208x series whether an entry is shown and its text. Changes are
// collected in memory and reach the file, after a backup copy, only when the user saves. It also
// prints every entry (TCfgPrintout).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "korvane/drive/EntryScaling.h"
#include "korvane/windows/CfgChanges.h"
#include "platform/gfx/Printer.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Dialog.h"

namespace korvane {

class TSprache;
struct TSystemSettings;

inline constexpr int kCfgEditorDialog = 10350;

class TCfgEditorDialog : public ui::TDialog {
  public:
    static constexpr int kKey = 10351, kFirstSection = 10352, kLastSection = 10356, kPath = 10357,
                         kShown = 10358, kFlag20000 = 10359, kInverse = 10360, kNormal = 10361,
                         kText = 10362, kAddress = 10363, kUnitLow = 10364, kUnitHigh = 10365,
                         kLow = 10366, kHigh = 10367, kFactor = 10368, kFormatG = 10369,
                         kFormatF = 10370, kFormatB = 10371, kSave = 10372, kFormatGroup = 10374,
                         kUnit = 10376, kPrint = 10377, kHelp = 9;

    TCfgEditorDialog(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                     std::string cfgPath, int templateId = kCfgEditorDialog);
    ~TCfgEditorDialog() override;

    // The sections of the series: 5 for the 207x series, 3 for the 208x series.
    int SectionCount() const;
    int Section() const { return section_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    const changestruct& Current() const { return current_; }
    bool Modified() const { return modified_; }
    const CfgChangeList& Changes() const { return changes_; }
    const std::string& Path() const { return path_; }
    bool Series207x() const { return series207x_; }

    void FillEntryList(int section);
    // Shows the entry chosen in the key box.
    void DisplayEntry();
    // A key typed into the key box: chosen in its section.
    void SelectKeySection();
    // Shows key `index` of `section` (the printout walks the entries this way).
    void ShowEntry(int section, int index);
    // The pending edits of the current entry, as at OK.
    void CommitEdits();
    void TakeText();
    void TakeUnit();
    void TakeLimit(bool upper);
    void TakeFactor();
    void ChooseFormat(char type);
    void ChooseScaling(bool inverse);
    void SaveCfgFile();
    void PrintCfg();

    // The application's printer set-up (kept between print jobs) and how a printer is opened
    // for it (a printer chosen in place of one that cannot print becomes the set-up); the tests
    // put a recording printer here.
    rt::PrintSetup* printerSetup = nullptr;
    std::function<std::unique_ptr<gfx::TPrinter>(rt::PrintSetup&)> openPrinter;

  protected:
    void SetupWindow() override;

  private:
    void ShowRecord();
    void ShowFormat();
    void ShowLimits();
    // How the current entry's limits convert between raw and physical values.
    EntryScaling Scaling() const;
    void ShowEdit(int id, const std::string& text);
    bool EditChanged(int id) const;
    void StoreIfModified();
    void SetFlag(std::uint32_t flag, bool on);
    void EnableEdit(int id, bool writable);

    TSprache& language_;
    const TSystemSettings& settings_;
    std::string path_;
    bool series207x_;
    int section_ = 1;
    std::vector<std::string> keys_;
    CfgChangeList changes_;
    changestruct current_;
    bool modified_ = false;
    bool showing_ = false;
    std::map<int, std::string> shown_;  // what each edit showed last, to see the user's change
};

}  // namespace korvane
