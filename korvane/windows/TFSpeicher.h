#pragma once
// The fault memory window of a 207x drive: the drive keeps its last 1020 faults in a ring of
// 16-bit entries at 0x7000 to 0x77F7, the address of the newest entry at 0x77FE and the number
// of faults recorded so far at 0x77FC. Each read takes the entries that are new since the last
// one, oldest first, and decodes every entry word into one list line (tab-separated columns).
// The list can be refreshed every 2 seconds while the window is active, and saved to or loaded
// from an ".err" text file.

#include <string>

#include "korvane/drive/TSprache.h"
#include "platform/runtime/TTimer.h"
#include "platform/ui/Dialog.h"

namespace korvane {

class TQLT;
struct TSystemSettings;

inline constexpr int kFaultMemoryDialog = 10900;

class TFSpeicher : public ui::TDialog {
  public:
    static constexpr int kList = 10901, kGroupWord = 10902, kWordZero = 10903, kWordSet = 10904,
                         kReadNow = 10905, kCountEdit = 10906, kRefreshOn = 10907,
                         kRefreshOff = 10908, kGroupRefresh = 10909, kSave = 10910, kLoad = 10911;
    static constexpr int kRingFirst = 0x7000;
    static constexpr int kRingEntries = 1020;
    static constexpr int kRingBytes = 2 * kRingEntries;  // 0x7F8
    static constexpr int kNewestAddress = 0x77FE;
    static constexpr int kCountAddress = 0x77FC;
    static constexpr int kStateWord = 0x0F06;
    static constexpr int kMaxLines = 400;
    static constexpr int kReadAttempts = 6;
    static constexpr unsigned kRefreshMs = 2000;

    // `drive` may be null (off line): then nothing is read. A connected 207x drive (by
    // `settings`) is asked for its error state once.
    TFSpeicher(ui::TForm* parent, TSprache& language, const TSystemSettings& settings, TQLT* drive,
               int templateId = kFaultMemoryDialog);
    ~TFSpeicher() override;

    // Reads the entries that are new since the last read and appends their lines.
    void ReadFaultMemory();
    void RefreshOn();
    void RefreshOff();
    void EvTimer();
    // The window is activated (true) or deactivated (false): a deactivation ends the refresh.
    void EvNCActivate(bool active);
    void SaveErrFile();
    void LoadErrFile();
    // The list line of one entry word; counts the line.
    std::string FormatEntry(int word);

    int LineNumber() const { return lineNumber_; }
    bool RefreshRunning() const { return timer_.Enabled(); }

  protected:
    void SetupWindow() override;

  private:
    bool ReadWord(int address, int* value);
    void AddLine(std::string line);
    // The fixed box of a file that cannot be opened, naming the file and why when given.
    void FileError(const std::string& file = "");

    TSprache& language_;
    TQLT* drive_;
    rt::TTimer timer_;
    int lineNumber_ = 0;
    int lastAddress_ = 0;
    int lastCount_ = 0;
};

}  // namespace korvane
