#pragma once
// The terminal of a 207x drive: a typed line is sent with CR, everything the drive sends is
// shown in the output field (polled by a timer), a vertical slider gives a set point that is
// sent as "o=" when it changes, and the output can be saved as a list file. TTermSettings sets
// the slider's maximum, the two timer intervals, the echo of sent lines and the baud rate;
// TTerminalChild hosts a terminal in the MDI client.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "korvane/core/CsMdiClient.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/GrowingLayout.h"
#include "platform/gfx/Geometry.h"
#include "platform/runtime/TTimer.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ValueControls.h"

namespace korvane {

class TQLT;
class CsMdiClient;
struct TSystemSettings;

inline constexpr int kTerminalDialog = 10322;
inline constexpr int kTerminalSettingsDialog = 10340;

struct TerminalSettings {
    int Max = 1000;
    int STimer = 1000;
    int Timer = 1;
    std::uint8_t Echo = 0;
    int Baud = 0;
};

class TTermSettings : public ui::TDialog {
  public:
    static constexpr int kMax = 10342, kEcho = 10343, kOk = 10344, kCancel = 10345, kUnused = 10346,
                         kTimer = 10347, kSTimer = 10348, kBaud = 102;

    // `systemSettings`: the program's settings, whose file keeps the terminal's values.
    TTermSettings(ui::TForm* parent, TerminalSettings* settings, TSprache& language,
                  const TSystemSettings& systemSettings, int templateId = kTerminalSettingsDialog);

    void CommitMax();
    void CommitTimer();
    void CommitSTimer();
    void EchoClicked();
    void CmOk();
    void CmEnter();
    const TerminalSettings& WorkingCopy() const { return copy_; }

  protected:
    void SetupWindow() override;

  private:
    void Commit(int id, int& field);

    TerminalSettings* settings_;
    TSprache& language_;
    const TSystemSettings& systemSettings_;
    TerminalSettings copy_;
};

class TTerminal : public ui::TDialog {
  public:
    static constexpr int kSemicolon = 10311, kStart = 10312, kStop = 10313, kRun = 10314,
                         kInput = 10315, kOutput = 10316, kSlider = 10317, kSign = 10318,
                         kField = 10319, kSetpointLabel = 10320, kMaxLabel = 10321, kSave = 10327,
                         kClose = 10329, kClear = 10331, kSettings = 10332, kHelp = 10335;
    static constexpr int kSetpointTimer = 10000, kPollTimer = 10001;
    static constexpr std::size_t kMaxOutput = 29000;

    // `ownerOpenFlag`: the byte of a curve window that is cleared when the terminal closes; a
    // terminal with one polls nothing. With `mdiParent` the terminal is an MDI child of it.
    // `systemSettings`: the program's settings, with the link's baud rate the terminal changes.
    TTerminal(ui::TForm* parent, TSprache& language, TSystemSettings& systemSettings, TQLT* drive,
              std::uint8_t* ownerOpenFlag, ui::TForm* mdiParent = nullptr,
              int templateId = kTerminalDialog);
    ~TTerminal() override;

    void SendLine();
    void SendSetpoint(bool initial);
    void PollReceived();
    void CmSaveOutput();
    void CmSettings();
    void CmClearOutput();
    void CmHelp();
    void LayoutControls();
    void CmClose();
    void EvClose();

    TerminalSettings& Settings() { return settings_; }
    const rt::TTimer& SetpointTimer() const { return setpointTimer_; }
    const rt::TTimer& PollTimer() const { return pollTimer_; }

    // Runs the settings dialog; the tests answer it in place of the user.
    std::function<int(TTermSettings&)> RunSettings = [](TTermSettings& d) { return d.Execute(); };

  protected:
    void SetupWindow() override;

  private:
    void NameFields();
    void Send(const std::string& text);
    void Insert(std::string received, std::size_t limit);
    void SetRuler();
    ui::TTrackBar* Slider() const;

    TSprache& language_;
    TSystemSettings& systemSettings_;
    TQLT* drive_;
    std::uint8_t* ownerOpenFlag_;
    TerminalSettings settings_;
    GrowingLayout layout_;
    bool forceSend_ = false;
    int lastSentOffset_ = 0;
    rt::TTimer setpointTimer_;
    rt::TTimer pollTimer_;
};

// The MDI child that hosts a terminal in the frame; closed by the user it gives itself back to
// the client, and its end clears TerminalOpen of the client's record.
class TTerminalChild : public MdiChildWindow {
  public:
    TTerminalChild(ui::TForm& frame, TSprache& language, TSystemSettings& systemSettings,
                   TQLT* drive, CsMdiClient* client);
    ~TTerminalChild() override;
    TTerminal& Terminal() { return terminal_; }

  private:
    CsMdiClient* client_;
    TTerminal terminal_;
};

}  // namespace korvane
