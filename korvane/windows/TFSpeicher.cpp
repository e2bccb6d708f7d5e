/*
 * Reads a drive's fault ring word by word and shows each entry as one list line. ReadWord asks
 * ReadVariable for a hex address designator and counts only the answer kSuccess. FormatEntry
 * decodes a word into tab-separated columns, and AddLine keeps the list at no more than kMaxLines.
 * ReadFaultMemory keeps the newest address and the fault count in lastAddress_ and lastCount_, so
 * each read appends only entries that are new. The timer calls it while refresh is on. Save and
 * load move the list to and from an .err text file.
 */
#include "korvane/windows/TFSpeicher.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/ui/ListControls.h"

namespace korvane {

namespace {

constexpr int kSuccess = 2;  // ReadVariable's answer for a value read
constexpr int kTopBitText = 10931;
constexpr int kFirstFaultText = 10936;
constexpr int kFirstSubCodeText = 10952;
constexpr int kSubCodeTexts = 7;
constexpr int kFlagSetText = 10959;
constexpr int kFlagClearText = 10960;
constexpr std::size_t kMarkerLength = 4;
// The columns of a fault line, in dialog units.
constexpr std::array<int, 7> kTabStops = {23, 81, 130, 171, 223, 261, 329};
constexpr const char* kErrFilter = "Error Files (*.err)|*.err|";
constexpr const char* kTransferError =
    "\xDC"
    "bertragungsfehler ***************";

// For example, 7 becomes "0007"; numbers above 9999 simply take more digits.
std::string Counted(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04i", number);
    return text;
}

// The ring runs from 0x7000 up to but not including 0x77F8, so entry addresses go from 0x7000 to
// 0x77F6.
bool InRing(int address) {
    return address >= TFSpeicher::kRingFirst &&
           address < TFSpeicher::kRingFirst + TFSpeicher::kRingBytes;
}

}  // namespace

TFSpeicher::TFSpeicher(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                       TQLT* drive, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      drive_(drive),
      timer_(nullptr, kRefreshMs, false) {
    timer_.OnTimer = [this] { EvTimer(); };
    OnDeactivate = [this] { EvNCActivate(false); };
    Commands().Bind(kReadNow, [this] { ReadFaultMemory(); });
    Commands().Bind(kRefreshOn, [this] { RefreshOn(); });
    Commands().Bind(kRefreshOff, [this] { RefreshOff(); });
    Commands().Bind(kSave, [this] { SaveErrFile(); });
    Commands().Bind(kLoad, [this] { LoadErrFile(); });
    // Clicks on the radio buttons go through Command, so they reach the same handlers as the bound
    // commands.
    for (int id : {kRefreshOn, kRefreshOff})
        if (auto* radio = ItemAs<ui::TRadioButton>(id))
            radio->OnClick = [this, id] { Command(id); };
    // Only a drive of family 1 that is not flagged offline is asked.
    if (drive_ && settings.Session.DriveFamily == 1 && settings.Session.OfflineFlag == 0)
        drive_->ReadErrorState();
}

TFSpeicher::~TFSpeicher() = default;

void TFSpeicher::SetupWindow() {
    // The columns of the fault lines.
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetTabStops({kTabStops.begin(), kTabStops.end()});
    // The drive word is only shown: the user cannot change it here.
    for (int id : {kWordZero, kWordSet})
        if (ui::TControl* box = Item(id))
            box->SetEnabled(false);
    int word = 0;
    // If the word cannot be read, both radio boxes keep the state the template gave them.
    if (ReadWord(kStateWord, &word)) {
        SetChecked(kWordZero, word == 0);
        SetChecked(kWordSet, word != 0);
    }
    SetChecked(kRefreshOn, false);
    SetChecked(kRefreshOff, true);
}

bool TFSpeicher::ReadWord(int address, int* value) {
    if (!drive_)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(address));
    VariableDesignator designator{text, -1};
    return drive_->ReadVariable(designator, value) == kSuccess;
}

// Example: word 0x8213 has bit 15 set, so the first column gets the kTopBitText text. Of bits 11
// to 8 only bit 9 is set. Since bit 9 is set, the sub code (0x8213 >> 4) & 0xF = 1 adds text
// kFirstSubCodeText + 1. The low nibble 3 selects kFirstFaultText + 3.
std::string TFSpeicher::FormatEntry(int word) {
    ++lineNumber_;
    std::string line = Counted(lineNumber_);
    line += '\t';
    line += (word & 0x8000) ? language_.Text(kTopBitText) : " ";
    for (int bit : {11, 10, 9, 8}) {
        std::string marker = language_.Text((word >> bit) & 1 ? kFlagSetText : kFlagClearText);
        // Each flag marker is cut to four characters.
        marker.resize(std::min(marker.size(), kMarkerLength));
        line += '\t' + marker;
    }
    const int subCode = (word >> 4) & 0xF;
    line += '\t';
    line += (word & 0x0200) && subCode < kSubCodeTexts ? language_.Text(kFirstSubCodeText + subCode)
                                                       : " ";
    line += '\t' + language_.Text(kFirstFaultText + (word & 0xF));
    return line;
}

void TFSpeicher::AddLine(std::string line) {
    auto* list = ItemAs<ui::TListBox>(kList);
    if (!list)
        return;
    ui::TStrings items = list->Items();
    // At 400 lines only the newest 399 are kept, so the list holds 400 again after the new line.
    if (static_cast<int>(items.size()) >= kMaxLines)
        items.erase(items.begin(), items.end() - (kMaxLines - 1));
    items.push_back(std::move(line));
    list->SetItems(std::move(items));
}

void TFSpeicher::ReadFaultMemory() {
    int newest = 0;
    int count = 0;
    if (!ReadWord(kNewestAddress, &newest) || !ReadWord(kCountAddress, &count) || count <= 0)
        return;
    // A newest-entry address outside the ring is no answer to trust: nothing is read from it.
    if (!InRing(newest))
        return;
    SetItemText(kCountEdit, std::to_string(count));
    int entries = 0;
    // Until the ring has wrapped, or on the first read, the growth of the count is the number of
    // new entries. After that the count alone cannot tell, so the address step in words is used.
    // Example: last 0x77F0, newest 0x7004 gives -2028 / 2 + 1020 = 6.
    if (count < kRingEntries || lastCount_ == 0)
        entries = count - lastCount_;
    else if (lastAddress_ <= newest)
        entries = (newest - lastAddress_) / 2;
    else
        entries = (newest - lastAddress_) / 2 + kRingEntries;
    // The ring holds no more entries than its size, and a count that went back reads nothing.
    entries = std::clamp(entries, 0, kRingEntries);
    for (int i = 0; i < entries; ++i) {
        // Entries are taken oldest first. With newest 0x7004 and 6 entries, i = 0 gives 0x6FFA,
        // which wraps by 0x7F8 to 0x77F2. The read then goes 0x77F2, 0x77F4, 0x77F6, 0x7000,
        // 0x7002, 0x7004.
        int address = newest - 2 * (entries - 1) + 2 * i;
        if (address < kRingFirst)
            address += kRingBytes;
        int word = 0;
        bool read = false;
        for (int attempt = 0; attempt < kReadAttempts && !read; ++attempt)
            read = ReadWord(address, &word);
        // A word that fails all kReadAttempts tries still takes a line number, so the numbering
        // stays aligned with the ring.
        if (read) {
            AddLine(FormatEntry(word));
        } else {
            ++lineNumber_;
            AddLine(Counted(lineNumber_) + '\t' + kTransferError);
        }
    }
    // Scrolls to the newest line only once more than 10 faults are counted.
    if (count > 10) {
        if (auto* list = ItemAs<ui::TListBox>(kList))
            list->SetTopIndex(std::min(lineNumber_ - 1, list->Count() - 1));
    }
    lastAddress_ = newest;
    lastCount_ = count;
}

void TFSpeicher::RefreshOn() {
    // Both radio buttons send their command on click, so only the one that is now checked acts.
    if (IsChecked(kRefreshOn))
        timer_.SetEnabled(true);
}

void TFSpeicher::RefreshOff() {
    if (IsChecked(kRefreshOff))
        timer_.SetEnabled(false);
}

void TFSpeicher::EvTimer() {
    ReadFaultMemory();
}

void TFSpeicher::EvNCActivate(bool active) {
    // Activating the window changes nothing. Deactivating it while refresh runs sets the radios
    // back to off and stops the timer.
    if (active || !IsChecked(kRefreshOn))
        return;
    SetChecked(kRefreshOff, true);
    SetChecked(kRefreshOn, false);
    timer_.SetEnabled(false);
}

void TFSpeicher::FileError(const std::string& file) {
    language_.Services().MessageBox(
        std::string("Kann Datei nicht oeffnen") + (file.empty() ? "" : "\n" + file), "Dateifehler",
        rt::MB_OK | rt::MB_ICONEXCLAMATION);
}

void TFSpeicher::SaveErrFile() {
    rt::FileDialogOptions options;
    options.filter = kErrFilter;
    options.defaultExt = "err";
    options.overwritePrompt = true;
    if (!language_.Services().FileDialog(rt::FileDialogKind::Save, options))
        return;
    const auto* list = ItemAs<ui::TListBox>(kList);
    // Without a list an empty file is written.
    if (!txt::WriteTextLines(options.fileName, list ? list->Items() : ui::TStrings{}))
        FileError();
}

void TFSpeicher::LoadErrFile() {
    rt::FileDialogOptions options;
    options.filter = kErrFilter;
    options.defaultExt = "err";
    options.fileMustExist = true;
    if (!language_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    std::string content;
    if (const std::error_code error =
            txt::ReadFileBytes(txt::FileSystemPath(options.fileName), kFaultLists, content)) {
        const std::string why = txt::ReasonNote(error);
        // When no reason is given, the box names no file either.
        FileError(why.empty() ? std::string() : options.fileName + why);
        return;
    }
    if (content.empty())
        return;
    ui::TStrings lines;
    std::size_t start = 0;
    // Splits at both CR and LF and drops empty pieces, so CRLF and LF files give the same lines.
    // The loaded lines replace the whole list, and lineNumber_ is left unchanged.
    while (start < content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        if (end > start)
            lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetItems(std::move(lines));
}

}  // namespace korvane
