/*
 * Builds and runs the Modbus test panel: a row per request (button, reference, count and values
 * fields), with output format, auto-send and link-setting controls below. A button click goes
 * through Guarded, which refuses a request still in flight and hands the work to the sequencer's
 * direct-request path; the work reads the row's fields, sends through the sequencer's master and
 * waits for the reply, showing read replies in a values field. LinkChanged enables the buttons and
 * auto-send only while the link is open. The auto-send timer calls the same click handlers, so
 * both paths share the per-request busy flags.
 */
#include "pultrix/shell/ModbusTestPanel.h"

#include <algorithm>

#include "platform/gfx/Color.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Layout.h"
#include "pultrix/comm/TestPanelValues.h"
#include "pultrix/shell/TestPanelDefaults.h"

namespace pultrix {

namespace {

// What a row's fields hold, as assistive tools read them: the fields have no labels, so each is
// named by what it holds and the request's function code ("Number of coils [15]").
struct FieldNames {
    const char* reference;
    const char* count;
    const char* values;
};
// Only the single-write kinds say "Write value", since their count is pinned to one.
constexpr FieldNames kCoilRead{"Coil number", "Number of coils", "Read values"};
constexpr FieldNames kCoilWrite{"Coil number", "Number of coils", "Write value"};
constexpr FieldNames kCoilsWrite{"Coil number", "Number of coils", "Write values"};
constexpr FieldNames kRegisterRead{"Register number", "Number of registers", "Read values"};
constexpr FieldNames kRegisterWrite{"Register number", "Number of registers", "Write value"};
constexpr FieldNames kRegistersWrite{"Register number", "Number of registers", "Write values"};

// code names the row's controls ("Send01", "Reference01") and captions its auto-send choice;
// fixedCount pins Count to 1 and locks it.
struct RowDesign {
    const char* code;
    const char* caption;
    const char* reference;  // "" for the read/write request, which has no fields of its own
    bool fixedCount;
    FieldNames names;
};

// An entry's index is its Request value: rows_, busy_ and the timer's handler array all index by
// it, so their orders must stay the same.
constexpr RowDesign kRows[TFormTest::kRequests] = {
    {"01", "&Read 0x [01]", "1", false, kCoilRead},
    {"05", "&Write0x [05]", "1", true, kCoilWrite},
    {"15", "&Write0x [15]", "1", false, kCoilsWrite},
    {"04", "&Read 3x [04]", "30001", false, kRegisterRead},
    {"03", "Read &4x [03]", "40001", false, kRegisterRead},
    {"06", "&Write 4x [06]", "40001", true, kRegisterWrite},
    {"16", "&Write 4x [16]", "40001", false, kRegistersWrite},
    {"23", "R/W[03]+[16]->[23]", "", false, {}},
};

// The first row sits at y 8 and each next one 30 lower, so the controls below start at 8 +
// kRequests * 30, which is 248 for eight rows.
constexpr int kRowHeight = 30;
// The master's time-out while auto-sending, and what an interval leaves free of it.
constexpr std::int32_t kAutoSendTimeOutMs = 300;
constexpr int kIntervalReserveMs = 20;

}  // namespace

// The button starts disabled until LinkChanged reports an open link.
TFormTest::RequestRow::RequestRow(ui::TControl* parent, const std::string& code,
                                  const std::string& caption, int top)
    : Button(parent, "Send" + code, caption),
      Reference(parent, "Reference" + code),
      Count(parent, "Count" + code),
      Values(parent, "Values" + code) {
    Button.SetBounds(8, top, 129, 25);
    Button.SetEnabled(false);
    Reference.SetBounds(144, top + 2, 57, 21);
    Count.SetBounds(208, top + 2, 49, 22);
    Values.SetBounds(264, top + 2, 257, 21);
}

// The timer starts off with a 1000 ms interval, matching AutoSendTime's initial value.
// WireHandlers reaches the row buttons through rows_, so MakeRequestRows must run first; the
// closing AutoSendChkClick sets the auto-send time-out and, with AutoSendChk still disabled,
// leaves the choices, interval field and timer off.
TFormTest::TFormTest(comm::Sequencer& sequencer)
    : ui::TForm("FormTest"), AutoSendTimer(&sequencer.Loop(), 1000, false), sequencer_(sequencer) {
    SetCaption("Modbus Test");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    // The panel belongs with the main window, in front of it: it closes, but has no minimise box
    // of its own.
    SetBorderIcons(ui::biSystemMenu);
    SetClientWidth(529);
    SetClientHeight(390);
    SetPosition(ui::TPosition::ScreenCenter);
    SetVisible(false);

    MakeRequestRows();

    const int below = 8 + kRequests * kRowHeight;
    OutputFormat.SetBounds(8, below, 129, 81);
    OutputFormat.SetItems({"dec", "hex", "text"});
    OutputFormat.SetItemIndex(1);

    LayOutAutoSend(below);
    CRC_Error.SetBounds(8, below + 88, 97, 17);
    LayOutLinkFields(below + 112);

    WireHandlers();
    AutoSendChkClick();
}

void TFormTest::MakeRequestRows() {
    for (int i = 0; i < kRequests; ++i) {
        const RowDesign& design = kRows[i];
        auto row =
            std::make_unique<RequestRow>(this, design.code, design.caption, 8 + i * kRowHeight);
        row->Reference.SetText(design.reference);
        row->Count.SetMinValue(1);
        row->Count.SetMaxValue(design.fixedCount ? 1 : kMaxCount);
        row->Count.SetValue(1);
        row->Count.SetEnabled(!design.fixedCount);
        // Only the 23 row has an empty reference; it shows just its button and uses the 03 and 16
        // rows' fields.
        const bool ownFields = design.reference[0] != '\0';
        row->Reference.SetVisible(ownFields);
        row->Count.SetVisible(ownFields);
        row->Values.SetVisible(ownFields);
        if (ownFields) {
            const std::string code = std::string(" [") + design.code + "]";
            row->Reference.SetAccessibleName(design.names.reference + code);
            row->Count.SetAccessibleName(design.names.count + code);
            row->Values.SetAccessibleName(design.names.values + code);
        }
        rows_[static_cast<std::size_t>(i)] = std::move(row);
    }
    for (Request read : {kRead01, kRead04, kRead03})
        Row(read).Values.SetReadOnly(true);
}

void TFormTest::LayOutAutoSend(int top) {
    AutoSendGroup.SetBounds(144, top, 377, 81);
    AutoSendChk.SetBounds(8, 18, 81, 17);
    AutoSendChk.SetEnabled(false);
    for (int i = 0; i < kRequests; ++i) {
        auto choice = std::make_unique<ui::TRadioButton>(
            &AutoSendGroup, std::string("AutoSend") + kRows[i].code, kRows[i].code);
        choice->SetBounds(8 + i * 45, 50, 42, 17);
        AutoSendChoice[static_cast<std::size_t>(i)] = std::move(choice);
    }
    AutoSendTimeLabel.SetBounds(104, 20, 80, 13);
    AutoSendTime.SetBounds(192, 16, 65, 22);
    // A minimum of 0 lets partial entries be typed; ApplyAutoSendTime enforces kMinInterval.
    AutoSendTime.SetMinValue(0);
    AutoSendTime.SetMaxValue(kMaxInterval);
    AutoSendTime.SetValue(1000);
    AutoSendTime.SetIncrement(10);
}

void TFormTest::WireHandlers() {
    ui::Wire(*this, {
                        {Row(kRead01).Button.OnClick, &TFormTest::Read0xClick},
                        {Row(kWrite05).Button.OnClick, &TFormTest::Write0xClick},
                        {Row(kWrite15).Button.OnClick, &TFormTest::Write0x_15Click},
                        {Row(kRead04).Button.OnClick, &TFormTest::Read3xClick},
                        {Row(kRead03).Button.OnClick, &TFormTest::Read4xClick},
                        {Row(kWrite06).Button.OnClick, &TFormTest::Write4xClick},
                        {Row(kWrite16).Button.OnClick, &TFormTest::Write4x_16Click},
                        {Row(kReadWrite23).Button.OnClick, &TFormTest::ReadAndWriteBtnClick},
                        {AutoSendChk.OnClick, &TFormTest::AutoSendChkClick},
                        {AutoSendTime.OnExit, &TFormTest::AutoSendTimeChange},
                        {AutoSendTimer.OnTimer, &TFormTest::AutoSendTimerTimer},
                        {CRC_Error.OnClick, &TFormTest::CRC_ErrorClick},
                    });
    // Each keystroke applies the interval only once it reaches kMinInterval, while leaving the
    // field or pressing Enter applies it as finished.
    AutoSendTime.OnChange = [this] { ApplyAutoSendTime(false); };
    AutoSendTime.OnKeyDown = [this](int& key) {
        if (key == ui::keys::Return)
            AutoSendTimeChange();
    };
}

void TFormTest::LayOutLinkFields(int top) {
    ui::Place({
        {TestPortLabel, 8, top + 4, 28, 13},
        {TestPort, 40, top, 73, 21},
        {TestBaudRateLabel, 124, top + 4, 52, 13},
        {TestBaudRate, 180, top, 65, 21},
        {TestParityLabel, 256, top + 4, 58, 13},
        {TestParity, 318, top, 65, 21},
        {TestUnitIdLabel, 394, top + 4, 66, 13},
        {TestUnitId, 464, top, 57, 22},
    });
    for (int n = 1; n <= kTestPanelPorts; ++n)
        TestPort.AddItem("Com" + std::to_string(n));
    TestBaudRate.SetItems(ui::TStrings(kTestPanelBaudRates.begin(), kTestPanelBaudRates.end()));
    TestParity.SetItems(ui::TStrings(kTestPanelLineFormats.begin(), kTestPanelLineFormats.end()));
    TestUnitId.SetMinValue(0);
    TestUnitId.SetMaxValue(kTestPanelMaxUnitAddress);
}

void TFormTest::ShowLinkSettings(const comm::ChannelLink& link) {
    const bool serial = link.Link == comm::LinkKind::Serial;
    // For a link that is not serial the baud rate and line format fields are blanked; the unit
    // address is shown either way.
    TestBaudRate.SetText(serial ? link.BaudRate : std::string());
    TestParity.SetText(serial ? link.LineFormat : std::string());
    TestUnitId.SetValue(link.UnitAddress);
}

// Any index other than 0 or 2, including the initial 1, gives "hex".
std::string TFormTest::OutputFormatText() const {
    switch (OutputFormat.ItemIndex()) {
        case 0:
            return "dec";
        case 2:
            return "text";
        default:
            return "hex";
    }
}

// While the link is open the buttons and auto-send are usable and the port, baud, parity and unit
// fields are locked. The final AutoSendChkClick recomputes the timer, so closing the link stops
// auto-send even if the box stays checked.
void TFormTest::LinkChanged(bool open) {
    for (const auto& row : rows_)
        row->Button.SetEnabled(open);
    for (ui::TControl* field :
         std::initializer_list<ui::TControl*>{&TestPort, &TestBaudRate, &TestParity, &TestUnitId})
        field->SetEnabled(!open);
    AutoSendChk.SetEnabled(open);
    AutoSendChkClick();
}

// Returns false without running work while this request's flag is set; otherwise the flag is held
// for the whole RunDirectRequest call and cleared by Clear's destructor, also when an exception
// leaves it. Flags are per request, so different requests do not block each other here.
bool TFormTest::Guarded(Request request, const std::function<void()>& work) {
    bool& busy = busy_[static_cast<std::size_t>(request)];
    if (busy)
        return false;
    busy = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy};
    return sequencer_.RunDirectRequest(work);
}

int TFormTest::ReferenceOf(Request request) {
    return txt::StrToInt(Row(request).Reference.Text());
}

int TFormTest::CountOf(Request request) const {
    // A count outside the range is forced into 1 to kMaxCount, e.g. 0 becomes 1.
    return std::clamp(rows_[static_cast<std::size_t>(request)]->Count.Value(), 1, kMaxCount);
}

// Writes pass count 0 and show false: they wait for the reply without touching any field. A shown
// reply turns the field red when not valid.
bool TFormTest::Wait(Request shownIn, int count, bool show) {
    std::string text;
    const bool valid = sequencer_.WaitForReply(&text, count, show);
    if (show) {
        ui::TEdit& field = Row(shownIn).Values;
        field.SetText(text);
        field.SetColor(valid ? gfx::clWindow : gfx::clRed);
    }
    return valid;
}

// On refusal writeValues_ keeps its previous contents and the caller returns before anything is
// sent.
bool TFormTest::ParseInputValues(const std::string& text, int count) {
    const txt::Refusable<comm::WriteValueArray> parsed =
        comm::ParseInputValues(text, count, writeValues_);
    if (!parsed) {
        rt::ShowMessage("Nothing was sent: " + parsed.Why().reason + ".");
        return false;
    }
    writeValues_ = *parsed;
    return true;
}

void TFormTest::Read0xClick() {
    Guarded(kRead01, [this] {
        const int count = CountOf(kRead01);
        sequencer_.Master().ReadCoils(ReferenceOf(kRead01), count);
        Wait(kRead01, count, true);
    });
}

void TFormTest::Write0xClick() {
    Guarded(kWrite05, [this] {
        const int reference = ReferenceOf(kWrite05);
        if (!ParseInputValues(Row(kWrite05).Values.Text(), 1))
            return;
        sequencer_.Master().WriteSingleCoil(reference, writeValues_[0] != 0);
        Wait(kWrite05, 0, false);
    });
}

void TFormTest::Write0x_15Click() {
    Guarded(kWrite15, [this] {
        const int reference = ReferenceOf(kWrite15);
        const int count = CountOf(kWrite15);
        if (!ParseInputValues(Row(kWrite15).Values.Text(), count))
            return;
        const auto bytes = comm::PackCoilStates(writeValues_, count);
        sequencer_.Master().WriteMultipleCoils(reference, count, bytes.data());
        Wait(kWrite15, 0, false);
    });
}

void TFormTest::Read3xClick() {
    Guarded(kRead04, [this] {
        const int count = CountOf(kRead04);
        sequencer_.Master().ReadInputRegisters(ReferenceOf(kRead04), count);
        Wait(kRead04, count, true);
    });
}

void TFormTest::Read4xClick() {
    Guarded(kRead03, [this] {
        const int count = CountOf(kRead03);
        sequencer_.Master().ReadHoldingRegisters(ReferenceOf(kRead03), count);
        Wait(kRead03, count, true);
    });
}

void TFormTest::Write4xClick() {
    Guarded(kWrite06, [this] {
        const int reference = ReferenceOf(kWrite06);
        if (!ParseInputValues(Row(kWrite06).Values.Text(), 1))
            return;
        sequencer_.Master().WriteSingleRegister(reference, writeValues_[0]);
        Wait(kWrite06, 0, false);
    });
}

void TFormTest::Write4x_16Click() {
    Guarded(kWrite16, [this] {
        const int reference = ReferenceOf(kWrite16);
        const int count = CountOf(kWrite16);
        if (!ParseInputValues(Row(kWrite16).Values.Text(), count))
            return;
        sequencer_.Master().WriteMultipleRegisters(reference, count, writeValues_.data());
        Wait(kWrite16, 0, false);
    });
}

void TFormTest::ReadAndWriteBtnClick() {
    Guarded(kReadWrite23, [this] {
        // The read part takes reference and count from the 03 row; the write part takes reference,
        // count and values from the 16 row.
        const int readReference = ReferenceOf(kRead03);
        const int readCount = CountOf(kRead03);
        const int writeReference = ReferenceOf(kWrite16);
        const int writeCount = CountOf(kWrite16);
        if (!ParseInputValues(Row(kWrite16).Values.Text(), writeCount))
            return;
        sequencer_.Master().ReadWriteMultipleRegisters(readReference, readCount, writeReference,
                                                       writeCount, writeValues_.data());
        Wait(kRead03, readCount, true);
        // The 16 row's field takes the 03 row's colour, so both show the reply's validity.
        Row(kWrite16).Values.SetColor(Row(kRead03).Values.Color());
    });
}

void TFormTest::AutoSendChkClick() {
    // Restores the 300 ms time-out each time, undoing a shorter one the timer may have set.
    sequencer_.Master().SetTimeOut<kAutoSendTimeOutMs>();
    // Enabled means the link is open; both conditions are needed for auto-send to run.
    const bool on = AutoSendChk.Enabled() && AutoSendChk.Checked();
    for (const auto& choice : AutoSendChoice)
        choice->SetEnabled(on);
    AutoSendTime.SetEnabled(on);
    AutoSendTimer.SetEnabled(on);
}

void TFormTest::AutoSendTimerTimer() {
    if (autoSendBusy_)
        return;
    autoSendBusy_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{autoSendBusy_};
    // A timer no longer than the reserve is refused: the time-out set before stays.
    [[maybe_unused]] const bool timeOutTaken =
        sequencer_.Master().SetTimeOut(std::min<std::int32_t>(
            static_cast<std::int32_t>(AutoSendTimer.Interval()) - kIntervalReserveMs,
            kAutoSendTimeOutMs));
    const std::array<void (TFormTest::*)(), kRequests> handlers = {
        &TFormTest::Read0xClick,     &TFormTest::Write0xClick,        &TFormTest::Write0x_15Click,
        &TFormTest::Read3xClick,     &TFormTest::Read4xClick,         &TFormTest::Write4xClick,
        &TFormTest::Write4x_16Click, &TFormTest::ReadAndWriteBtnClick};
    for (int i = 0; i < kRequests; ++i) {
        // A checked request still busy from an earlier tick is skipped, not queued.
        if (AutoSendChoice[static_cast<std::size_t>(i)]->Checked() &&
            !busy_[static_cast<std::size_t>(i)])
            (this->*handlers[static_cast<std::size_t>(i)])();
    }
}

void TFormTest::AutoSendTimeChange() {
    ApplyAutoSendTime(true);
}

// "2" on the way to "20" or "200" is no interval yet: an entry below the minimum waits for its
// end (the field left, or Enter), where it is corrected.
void TFormTest::ApplyAutoSendTime(bool complete) {
    if (AutoSendTime.Value() < kMinInterval) {
        if (!complete)
            return;
        // A finished entry below the minimum is raised to kMinInterval and marked red; a later
        // valid entry restores the normal colour.
        AutoSendTime.SetValue(kMinInterval);
        AutoSendTime.SetColor(gfx::clRed);
    } else {
        AutoSendTime.SetColor(gfx::clWindow);
    }
    AutoSendTimer.SetInterval(static_cast<unsigned>(AutoSendTime.Value()));
}

void TFormTest::CRC_ErrorClick() {
    sequencer_.Master().SetCrcErrorTest(CRC_Error.Checked());
}

}  // namespace pultrix
