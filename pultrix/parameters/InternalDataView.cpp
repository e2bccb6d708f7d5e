/*
 * Builds the parameter window's read-only "Internal Data" view on a panel the caller owns, and
 * fills it from an InternalData of texts. The constructor creates every control, whitens the
 * panel's font, lays the controls out, blackens the lists, ticks "SendBlock" and names the lists
 * that have no label. Members are initialised in the header's declaration order, and each group
 * box is declared before the controls placed on it, so the group exists before its children take
 * its address. Show holds no state of its own: each call replaces every caption and list with what
 * it is given.
 */
#include "pultrix/parameters/InternalDataView.h"

#include "platform/ui/Layout.h"

namespace pultrix {

namespace {

// Copies each line into the control's string list, keeping the order.
ui::TStrings Lines(const std::vector<std::string>& lines) {
    return ui::TStrings(lines.begin(), lines.end());
}

}  // namespace

InternalDataView::InternalDataView(ui::TPanel& panel)
    : LabelListBox1(&panel, "LabelListBox1", "ListBox1  Connected unit"),
      ListBox1(&panel, "ListBox1"),
      LabelFileNameC(&panel, "LabelFileNameC", "File Name : "),
      FileNameC(&panel, "FileNameC"),
      LabelListBox2(&panel, "LabelListBox2", "ListBox2  File"),
      ListBox2(&panel, "ListBox2"),
      LabelFileNameF(&panel, "LabelFileNameF", "File Name : "),
      FileNameF(&panel, "FileNameF"),
      LabelDirectory(&panel, "LabelDirectory", "Directory : "),
      Directory(&panel, "Directory"),
      ListBoxMessages(&panel, "ListBoxMessages"),
      LabelListBox3(&panel, "LabelListBox3", "ListBox3  Read/Write sequense C"),
      LabelFieldsC(&panel, "LabelFieldsC", "[address;menu;set;order;registers]"),
      ListBox3(&panel, "ListBox3"),
      LabelListBox4(&panel, "LabelListBox4", "ListBox4  Read/Write sequense F"),
      LabelFieldsF(&panel, "LabelFieldsF", "[address,menu,set,number,register]"),
      ListBox4(&panel, "ListBox4"),
      ListBoxBlocksC(&panel, "ListBoxBlocksC"),
      ListBoxBlocksF(&panel, "ListBoxBlocksF"),
      CBSendBlock(&panel, "CBSendBlock", "SendBlock"),
      LabelIncrement(&panel, "LabelIncrement", "Address increment : "),
      Increment(&panel, "Increment"),
      LabelUnitTypes(&panel, "LabelUnitTypes", "Unit type nr:"),
      UnitTypes{ui::TLabel(&panel, "UnitType1"), ui::TLabel(&panel, "UnitType2"),
                ui::TLabel(&panel, "UnitType3"), ui::TLabel(&panel, "UnitType4")},
      LabelPrintSets(&panel, "LabelPrintSets", "Print sets"),
      PrintSetsC(&panel, "PrintSetsC"),
      PrintSetsF(&panel, "PrintSetsF"),
      GroupInverter(&panel, "GroupInverter", " Inverter "),
      LabelInom(&GroupInverter, "LabelInom", "Inom:"),
      InomC(&GroupInverter, "InomC"),
      InomF(&GroupInverter, "InomF"),
      InomOthers{ui::TLabel(&GroupInverter, "Inom2"), ui::TLabel(&GroupInverter, "Inom3"),
                 ui::TLabel(&GroupInverter, "Inom4")},
      LabelPnom(&GroupInverter, "LabelPnom", "Pnom"),
      PnomC(&GroupInverter, "PnomC"),
      PnomF(&GroupInverter, "PnomF"),
      LabelOle(&panel, "LabelOle", "On Line Edit OLE"),
      ListBoxOle(&panel, "ListBoxOle"),
      GroupSingleSend(&panel, "GroupSingleSend", " SingleSend "),
      ListBoxSingleSend(&GroupSingleSend, "ListBoxSingleSend"),
      ListBoxStatusC(&panel, "ListBoxStatusC"),
      ListBoxStatusF(&panel, "ListBoxStatusF") {
    // White on black: the labels, groups and the tick follow the panel's colour and font; the
    // lists get the panel's colour too.
    ui::TFont font = panel.Font();
    // The font is a copy of the panel's, so the new colour reaches the panel only through SetFont
    // on the next line.
    font.Color = gfx::clWhite;
    panel.SetFont(font);
    PlaceControls();
    for (ui::TListBox* list :
         {&ListBox1, &ListBox2, &ListBoxMessages, &ListBox3, &ListBox4, &ListBoxBlocksC,
          &ListBoxBlocksF, &ListBoxOle, &ListBoxSingleSend, &ListBoxStatusC, &ListBoxStatusF})
        list->SetColor(gfx::clBlack);
    CBSendBlock.SetChecked(true);
    NameUnlabelledLists();
}

void InternalDataView::PlaceControls() {
    // The view has three columns: x=8 for the sources and messages, x=280 for the request and
    // block-write lists, and x=576 for the unit data. Controls created on a group box (LabelInom
    // to PnomF, ListBoxSingleSend) take small offsets within that box, e.g. LabelInom at 8,16
    // inside GroupInverter at 576,60.
    ui::Place({
        {LabelListBox1, 8, 6, 264, 13},
        {ListBox1, 8, 20, 264, 108},
        {LabelFileNameC, 8, 132, 60, 13},
        {FileNameC, 70, 132, 202, 13},
        {LabelListBox2, 8, 152, 264, 13},
        {ListBox2, 8, 166, 264, 108},
        {LabelFileNameF, 8, 278, 60, 13},
        {FileNameF, 70, 278, 202, 13},
        {LabelDirectory, 8, 298, 60, 13},
        {Directory, 70, 298, 202, 13},
        {ListBoxMessages, 8, 318, 264, 139},
        {LabelListBox3, 280, 6, 288, 13},
        {LabelFieldsC, 280, 20, 288, 13},
        {ListBox3, 280, 34, 288, 108},
        {LabelListBox4, 280, 150, 288, 13},
        {LabelFieldsF, 280, 164, 288, 13},
        {ListBox4, 280, 178, 288, 108},
        {ListBoxBlocksC, 280, 294, 141, 140},
        {ListBoxBlocksF, 427, 294, 141, 140},
        {CBSendBlock, 280, 440, 100, 17},
        {LabelIncrement, 576, 6, 110, 13},
        {Increment, 690, 6, 80, 13},
        {LabelUnitTypes, 576, 24, 110, 13},
        {LabelPrintSets, 576, 42, 110, 13},
        {PrintSetsC, 690, 42, 32, 13},
        {PrintSetsF, 726, 42, 32, 13},
        {GroupInverter, 576, 60, 245, 58},
        {LabelInom, 8, 16, 34, 13},
        {InomC, 44, 16, 40, 13},
        {InomF, 88, 16, 40, 13},
        {LabelPnom, 8, 36, 34, 13},
        {PnomC, 44, 36, 40, 13},
        {PnomF, 88, 36, 40, 13},
        {LabelOle, 576, 124, 245, 13},
        {ListBoxOle, 576, 138, 245, 126},
        {GroupSingleSend, 576, 270, 245, 80},
        {ListBoxSingleSend, 8, 16, 229, 56},
        {ListBoxStatusC, 576, 356, 120, 101},
        {ListBoxStatusF, 701, 356, 120, 101},
    });
    // The four unit-type labels sit in a row beside LabelUnitTypes at x = 690, 726, 762 and 798,
    // each 32 wide with a 4-pixel gap; PrintSetsC and PrintSetsF line up with the first two.
    for (std::size_t k = 0; k < UnitTypes.size(); ++k)
        UnitTypes[k].SetBounds(690 + 36 * static_cast<int>(k), 24, 32, 13);
    // Channels 2 to 4 continue the Inom row after InomF (44, 88) at 132, 168 and 204; the last one
    // ends at 238, inside the group's width of 245.
    for (std::size_t k = 0; k < InomOthers.size(); ++k)
        InomOthers[k].SetBounds(132 + 36 * static_cast<int>(k), 16, 34, 13);
}

// ListBoxSingleSend is read by its group's caption; the other lists get a name of their own.
void InternalDataView::NameUnlabelledLists() {
    ListBoxMessages.SetAccessibleName("Messages");
    ListBoxBlocksC.SetAccessibleName("Block writes C");
    ListBoxBlocksF.SetAccessibleName("Block writes F");
    ListBoxSingleSend.SetAccessibleLabel(&GroupSingleSend);
    ListBoxStatusC.SetAccessibleName("Status texts C");
    ListBoxStatusF.SetAccessibleName("Status texts F");
}

// Each list and caption is replaced in full, so whatever the previous call showed is gone.
void InternalDataView::Show(const InternalData& data) {
    ListBox1.SetItems(Lines(data.connected.descriptions));
    FileNameC.SetCaption(data.connected.deviceFile);
    ListBox2.SetItems(Lines(data.file.descriptions));
    FileNameF.SetCaption(data.file.deviceFile);
    Directory.SetCaption(data.programDirectory);
    ListBoxMessages.SetItems(Lines(data.messageTable));
    ListBox3.SetItems(Lines(data.connected.requests));
    ListBox4.SetItems(Lines(data.file.requests));
    ListBoxBlocksC.SetItems(Lines(data.connected.blockWrites));
    ListBoxBlocksF.SetItems(Lines(data.file.blockWrites));
    Increment.SetCaption(data.addressIncrement);
    // deviceCodes[k] belongs to channel k+1. Both arrays have four entries, so every index is in
    // range.
    for (std::size_t k = 0; k < UnitTypes.size(); ++k)
        UnitTypes[k].SetCaption(data.deviceCodes[k]);
    PrintSetsC.SetCaption(data.connected.printSets);
    PrintSetsF.SetCaption(data.file.printSets);
    InomC.SetCaption(data.connected.ratedCurrent);
    InomF.SetCaption(data.file.ratedCurrent);
    // otherRatedCurrents[k] belongs to channel k+2. Both arrays have three entries.
    for (std::size_t k = 0; k < InomOthers.size(); ++k)
        InomOthers[k].SetCaption(data.otherRatedCurrents[k]);
    PnomC.SetCaption(data.connected.ratedPower);
    PnomF.SetCaption(data.file.ratedPower);
    ListBoxOle.SetItems(Lines(data.onlineWrite));
    ListBoxSingleSend.SetItems(Lines(data.singleSend));
    ListBoxStatusC.SetItems(Lines(data.connected.statusTexts));
    ListBoxStatusF.SetItems(Lines(data.file.statusTexts));
}

}  // namespace pultrix
