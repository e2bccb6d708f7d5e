#pragma once
// The motor data dialog: the nameplate of an asynchronous motor, the drive's ratings and the
// application choices on tab pages, the motor model computed from them on a results page, and
// the write of the model into a connected 207x drive. In parameter-file mode (opened by the
// parameter editor) it talks to no drive: its write command computes, saves the inputs and
// closes with OK, and the editor takes some results over.
#include <functional>
#include <string>
#include <vector>

#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/MotorModel.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialog.h"

namespace korvane {

class TQLT;
class TFortschrittDialog;

inline constexpr int kAutoParDialog = 10400;

class TAutoParDialog : public ui::TDialog {
  public:
    static constexpr int kTabs = 10401, kWrite = 10546, kCancel = 10547, kHelp = 10548;
    static constexpr int kModel = 10403, kRatedCurrentCode = 10405, kRatedVoltage = 10408,
                         kCurrentScale = 10411, kEncoderReference = 10413, kRatedCurrent = 10415,
                         kMotorCurrent = 10418, kMotorVoltage = 10421, kMotorFrequency = 10424,
                         kMotorSpeed = 10427, kPoles = 10430, kMotorPower = 10432,
                         kMotorTorque = 10435, kCosPhi = 10438, kEncoderLines = 10440,
                         kAcceleration = 10445, kDeceleration = 10448, kBusAddress = 10451,
                         kResults = 10463;
    static constexpr int kOldMotor = 10442, kNewMotor = 10443, kMode2 = 10453, kMode3 = 10454,
                         kMode5 = 10455, kAnalog = 10457, kDigital = 10458,
                         kNoExternalReference = 10460, kExternalReference = 10461;

    // The dialog edits the motor data of `settings` and reads its ratings through it.
    TAutoParDialog(ui::TForm* parent, TSprache& language, TSystemSettings& settings,
                   bool forParameterFile, TQLT* drive, int templateId = kAutoParDialog);
    ~TAutoParDialog() override;

    bool ForParameterFile() const { return forParameterFile_; }
    void ShowTabPage(int page);
    void UpdateValues(int id);
    void SelectRatedCurrent();
    // The entry check of the edit `id` when it loses the focus.
    void CheckEntry(int id);
    int ComputeMotorModel();
    void WriteMotorDataToDrive();
    void SaveMotorDefaults();

    // Runs the motor command file in drive mode with the dialog's progress window; by default
    // the program's command-file run of "ASYNEU.KOM" in the system folder.
    std::function<RunFailure(TFortschrittDialog& progress)> RunMotorCommandFile;

  protected:
    void SetupWindow() override;

  private:
    // The number typed into edit `id` (the leading part of its first 39 characters) when it is
    // within the range of its [Vorgaben] key `key`; else its refusal. The real one is read after
    // NormaliseNumberText.
    txt::Refusable<int> TypedWhole(int id, const char* key) const;
    txt::Refusable<float> TypedReal(int id, const char* key) const;
    void SetRadio(std::initializer_list<int> group, int checked);
    // An input as its page shows it: "<label> (<page>) = <value> <unit>".
    std::string InputText(MotorInput input);
    // Message 304: the value of `values` that `refusal` names (one no drive word holds, or one
    // below 0 that never is), the inputs it is computed from, and that nothing was written or
    // taken over.
    void ShowRefusedValue(const std::vector<MotorModelValue>& values, const txt::Refusal& refusal);
    // Message 305: the [Vorgaben] values the set-up did not take, each as its refusal names it.
    void ShowRefusedDefaults(const std::vector<txt::Refusal>& refused);
    void ShowRange(int from, int to, bool on);
    // The set-up's steps: the page titles (no application page for a parameter file), the
    // data file's rated-current codes of the model with the session's chosen, the radio buttons
    // as the motor data holds them, and the words of the drive the model is computed with.
    void SetUpTabs();
    void FillRatedCurrentCodes();
    void ShowChoices();
    void ReadDriveWords();
    // The computed values; the session's rated-current code (added to the list when missing).
    void ShowResults();
    void ShowRatedCurrentCode();
    // Checks every value a write would give the drive or the parameter editor would take over:
    // one that cannot be given refuses the whole write before anything is saved or sent (message
    // 304), and the dialog stays open on the inputs to change.
    bool CheckValuesToWrite();
    // Tells how a write of the model went (messages 300, 301) and closes the dialog, which stays
    // open only when the preparation failed (it reported its failure itself).
    void TellWriteOutcome(const MotorWriteOutcome& outcome);
    TMotorData& Motor() { return settings_.MotorData; }

    TSprache& language_;
    TSystemSettings& settings_;
    bool forParameterFile_;
    TQLT* drive_;
};

}  // namespace korvane
