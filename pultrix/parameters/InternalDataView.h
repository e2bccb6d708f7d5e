#pragma once
// The parameter window's "Internal Data" view: the parameter stores of both sources and what
// the program knows of the units, shown read-only, white on black, and the "SendBlock" tick,
// which decides whether an export writes the block-write list (ticked, at start) or the request
// list. The view shows what it is given each time it is opened.

#include <array>
#include <string>
#include <vector>

#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

// What the view shows, all texts.
struct InternalData {
    struct Source {
        std::vector<std::string> descriptions;
        std::string deviceFile;
        std::vector<std::string> requests;
        std::vector<std::string> blockWrites;
        std::vector<std::string> statusTexts;
        std::string printSets = "4";
        std::string ratedCurrent = "0";
        std::string ratedPower = "0";
    };
    Source connected;
    Source file;
    std::string programDirectory;
    // The connected unit's parameter-set address increment.
    std::string addressIncrement = "0";
    // The device codes of channels 1 to 4, and the rated currents of channels 2 to 4.
    std::array<std::string, 4> deviceCodes;
    std::array<std::string, 3> otherRatedCurrents;
    // The fields of the on-line write and of a one-register-at-a-time export, one per line
    // ("LModBusAdr = 40101").
    std::vector<std::string> onlineWrite;
    std::vector<std::string> singleSend;
    std::vector<std::string> messageTable;
};

class InternalDataView {
  public:
    // The view's controls lie on `panel` (the window's Panel1).
    explicit InternalDataView(ui::TPanel& panel);

    void Show(const InternalData& data);

    ui::TLabel LabelListBox1;
    ui::TListBox ListBox1;  // the connected unit's descriptions
    ui::TLabel LabelFileNameC;
    ui::TLabel FileNameC;
    ui::TLabel LabelListBox2;
    ui::TListBox ListBox2;  // the file's descriptions
    ui::TLabel LabelFileNameF;
    ui::TLabel FileNameF;
    ui::TLabel LabelDirectory;
    ui::TLabel Directory;
    ui::TListBox ListBoxMessages;

    ui::TLabel LabelListBox3;
    ui::TLabel LabelFieldsC;
    ui::TListBox ListBox3;  // the connected unit's request list
    ui::TLabel LabelListBox4;
    ui::TLabel LabelFieldsF;
    ui::TListBox ListBox4;  // the file's request list
    ui::TListBox ListBoxBlocksC;
    ui::TListBox ListBoxBlocksF;
    ui::TCheckBox CBSendBlock;

    ui::TLabel LabelIncrement;
    ui::TLabel Increment;
    ui::TLabel LabelUnitTypes;
    std::array<ui::TLabel, 4> UnitTypes;
    ui::TLabel LabelPrintSets;
    ui::TLabel PrintSetsC;
    ui::TLabel PrintSetsF;
    ui::TGroupBox GroupInverter;
    ui::TLabel LabelInom;
    ui::TLabel InomC;
    ui::TLabel InomF;
    std::array<ui::TLabel, 3> InomOthers;  // channels 2 to 4
    ui::TLabel LabelPnom;
    ui::TLabel PnomC;
    ui::TLabel PnomF;
    ui::TLabel LabelOle;
    ui::TListBox ListBoxOle;
    ui::TGroupBox GroupSingleSend;
    ui::TListBox ListBoxSingleSend;
    ui::TListBox ListBoxStatusC;
    ui::TListBox ListBoxStatusF;

  private:
    void PlaceControls();
    // The lists without a label of their own are read by what they hold.
    void NameUnlabelledLists();
};

}  // namespace pultrix
