#pragma once
// The Modbus test panel "Modbus Test": one button per supported function code that sends a single
// request with the reference, count and values typed beside it, the output format of read
// values, auto-sending of one chosen request on a timer, and the CRC-error test. Its requests go
// straight to the master on the link the sequencer opened last, with the slave address set last;
// they are refused while another request is awaited. Its port, baud rate, line format and unit
// address fields are open to changes only while no link is open and show the settings of the link
// opened last; the requests do not read them.
// The port list is the program's list of port names, whose selection the channels move.

#include <array>
#include <memory>
#include <string>

#include "platform/runtime/TTimer.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/ValueControls.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/comm/TestPanelValues.h"

namespace pultrix {

class TFormTest : public ui::TForm {
  public:
    // The requests in the order of the buttons and of the auto-send choices.
    enum Request {
        kRead01,
        kWrite05,
        kWrite15,
        kRead04,
        kRead03,
        kWrite06,
        kWrite16,
        kReadWrite23
    };
    static constexpr int kRequests = 8;
    static constexpr int kMaxCount = 32;
    static constexpr int kMinInterval = 50;
    static constexpr int kMaxInterval = 10000;

    explicit TFormTest(comm::Sequencer& sequencer);

    // One request's controls; the read/write request uses those of 03 and 16 and has only its
    // button.
    struct RequestRow {
        RequestRow(ui::TControl* parent, const std::string& code, const std::string& caption,
                   int top);
        ui::TButton Button;
        ui::TEdit Reference;
        ui::TSpinEdit Count;
        ui::TEdit Values;  // write values, or the read values
    };
    RequestRow& Row(Request request) { return *rows_.at(static_cast<std::size_t>(request)); }

    // The request buttons.
    void Read0xClick();
    void Write0xClick();
    void Write0x_15Click();
    void Read3xClick();
    void Read4xClick();
    void Write4xClick();
    void Write4x_16Click();
    void ReadAndWriteBtnClick();
    // Auto-sending and the CRC-error test. A complete interval entry (the field left, or Enter)
    // below 50 ms becomes 50 and turns the field red; while the entry is being typed, only an
    // interval of at least 50 ms is taken.
    void AutoSendChkClick();
    void AutoSendTimerTimer();
    void AutoSendTimeChange();
    void CRC_ErrorClick();

    // Parses a write button's value text into the sequencer's WriteValues; on an error a message
    // says why and false is returned, so that nothing is sent.
    bool ParseInputValues(const std::string& text, int count);

    // The link was opened or closed: the request buttons, the link fields and the auto-send
    // tick follow it.
    void LinkChanged(bool open);
    // The link was opened with `link`'s settings: the link fields show its baud rate, line format
    // and unit address (the port list follows the program's port selection). A baud rate or line
    // format that the lists do not hold shows as empty, and so do both for a TCP/IP link.
    void ShowLinkSettings(const comm::ChannelLink& link);
    // "dec", "hex" or "text": how read values are shown.
    std::string OutputFormatText() const;

    ui::TRadioGroup OutputFormat{this, "OutputFormat", "Output Format"};
    ui::TGroupBox AutoSendGroup{this, "AutoSendGroup", "AutoSend"};
    ui::TCheckBox AutoSendChk{&AutoSendGroup, "AutoSendChk", "AutoSend"};
    std::array<std::unique_ptr<ui::TRadioButton>, kRequests> AutoSendChoice;
    ui::TLabel AutoSendTimeLabel{&AutoSendGroup, "AutoSendTimeLabel", "Interval (ms)"};
    ui::TSpinEdit AutoSendTime{&AutoSendGroup, "AutoSendTime"};
    ui::TCheckBox CRC_Error{this, "CRC_Error", "CRC_Error"};
    // The link fields, with their defaults from the main window's registry values until a link
    // opens.
    ui::TLabel TestPortLabel{this, "TestPortLabel", "Port"};
    ui::TComboBox TestPort{this, "TestPort", ui::TComboStyle::DropDownList};
    ui::TLabel TestBaudRateLabel{this, "TestBaudRateLabel", "Baud rate"};
    ui::TComboBox TestBaudRate{this, "TestBaudRate", ui::TComboStyle::DropDownList};
    ui::TLabel TestParityLabel{this, "TestParityLabel", "Line format"};
    ui::TComboBox TestParity{this, "TestParity", ui::TComboStyle::DropDownList};
    ui::TLabel TestUnitIdLabel{this, "TestUnitIdLabel", "Unit address"};
    ui::TSpinEdit TestUnitId{this, "TestUnitId"};
    rt::TTimer AutoSendTimer;

  private:
    // Runs a request button's work under its busy flag, as the one request in flight; false when
    // the flag was set or another request is awaited.
    bool Guarded(Request request, const std::function<void()>& work);
    int ReferenceOf(Request request);
    int CountOf(Request request) const;
    // Waits for the reply; a read shows its values (or the failure) in its value field.
    bool Wait(Request shownIn, int count, bool show);
    // Takes the interval as it stands; `complete` corrects one below the minimum.
    void ApplyAutoSendTime(bool complete);
    // The rows of the eight requests, each with its fields named for assistive tools.
    void MakeRequestRows();
    // The auto-send group at `top`: its tick, the choice of the request and the interval.
    void LayOutAutoSend(int top);
    void LayOutLinkFields(int top);
    void WireHandlers();

    comm::Sequencer& sequencer_;
    // The values of the write requests, parsed from a value field before each one is sent.
    comm::WriteValueArray writeValues_{};
    std::array<std::unique_ptr<RequestRow>, kRequests> rows_;
    std::array<bool, kRequests> busy_{};
    bool autoSendBusy_ = false;
};

}  // namespace pultrix
