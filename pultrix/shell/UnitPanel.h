#pragma once
// The control panel "Inverter Control": one row per unit 1 to 4 with the unit label, the
// reference and run groups, the START/STOP buttons and the two source choices. The window only
// records what the user wants: each button and choice sets the sequencer's next command and,
// while the sequencer is idle, arms its send timer; the sequencer carries the command out.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "pultrix/comm/PanelMap.h"

namespace pultrix {

class TFormMain;
class PultrixHost;

class TFormPanel : public ui::TForm {
  public:
    // The controls of one unit's row; unit 1's names carry no suffix, units 2 to 4 theirs.
    struct UnitRow {
        UnitRow(ui::TControl* parent, int unit);
        // Sets the reference group's caption, which names the reference field too.
        void SetReferenceCaption(const std::string& caption);
        int unit;
        ui::TPanel Panel;
        ui::TGroupBox GBRef;
        ui::TEdit EditRef;
        ui::TLabel LabelPercent;
        ui::TButton BT_Send;
        ui::TGroupBox GBRun;
        ui::TButton BT_Rev;
        ui::TButton BT_Stp;
        ui::TButton BT_Fwd;
        ui::TButton BTStart;
        ui::TButton BTStop;
        ui::TRadioGroup RGRefsource;
        ui::TRadioGroup RGStStpsource;
    };

    // In the normal state the window is never larger than this.
    static constexpr int kMaxWidth = 676;
    static constexpr int kMaxHeight = 805;

    // The main window is the MDI parent and owns the sequencer the commands go to.
    TFormPanel(TFormMain& main, PultrixHost& host);

    // Unit 1 to 4.
    UnitRow& Unit(int unit) { return *rows_.at(static_cast<std::size_t>(unit - 1)); }

    // Shows the groups of unit 1 to 4 that its control-panel map names (the buttons stay
    // disabled until "Com" is chosen); nothing is hidden here.
    void ShowGroups(int unit, const comm::PanelMap& map);
    // Returns unit 1 to 4's row to idle: groups and label hidden, label caption "k:", no source
    // chosen, buttons and reference field disabled. The reference field keeps its text.
    void ResetUnit(int unit);

    // The buttons and choices of unit 1 to 4, and the size limit.
    void SendReferenceClick(int unit);
    void ReverseClick(int unit);
    void ResetClick(int unit);
    void ForwardClick(int unit);
    void StartClick(int unit);
    void StopClick(int unit);
    void ReferenceSourceClick(int unit);
    void RunSourceClick(int unit);
    void FormResize();
    // The reference field of unit 1 to 4: digits only while typed, Enter sends it, and leaving
    // the field cuts it to 100.
    void EditRefChange(int unit);
    void EditRefKeyDown(int unit, int& key);
    void EditRefExit(int unit);

    ui::TButton BTExtra{this, "BTExtra", "->"};

  private:
    // Sets the next command and arms the send timer when the sequencer may start a job.
    void SetCommand(int code);

    TFormMain& main_;
    PultrixHost& host_;
    std::array<std::unique_ptr<UnitRow>, 4> rows_;
    // The size FormResize saw last.
    int seenWidth_ = 0;
    int seenHeight_ = 0;
};

}  // namespace pultrix
