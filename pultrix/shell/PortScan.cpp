// The port lists of the setup window: the scan of the serial ports and the port name list's
// selection.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/os/LineSettings.h"
#include "platform/os/PortNames.h"
#include "pultrix/shell/Setup.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

// Every walk over the port name list visits "Com1" to "Com99" only.
constexpr int kPortWalk = 99;
// The line settings a port is tried with when the channel's own cannot be read (no line format
// chosen yet, a typed baud rate that is no number): whether a device opens does not depend on
// them.
constexpr const char* kProbeDefinition = "9600,N,8,1";

int WalkLength(const ui::TComboBox& names) {
    return std::min(names.Count(), kPortWalk);
}

// The port names active serial channels stand on, and the devices their links hold.
struct ActivePorts {
    std::map<const TFormSet::ChannelRow*, std::string> names;
    std::set<std::string> heldDevices;
};

ActivePorts ActivePortsOf(const TFormSet& setup) {
    ActivePorts active;
    for (int k = 1; k <= TFormSet::kChannels; ++k) {
        const TFormSet::ChannelRow& row = setup.Channel(k);
        if (!row.Activate.Checked() || !row.Serial.Checked())
            continue;
        active.names[&row] = row.Port.Text();
        if (const auto path = os::PortDevicePath(row.Port.Text()))
            active.heldDevices.insert(*path);
    }
    return active;
}

// An active channel keeps its port name in its field, chosen in its list or typed when the
// list no longer holds it.
void KeepActivePortNames(const std::vector<TFormSet::ChannelRow*>& lists,
                         const ActivePorts& active) {
    for (TFormSet::ChannelRow* row : lists) {
        const auto name = active.names.find(row);
        if (name == active.names.end())
            continue;
        const int entry = row->Port.IndexOf(name->second);
        if (entry >= 0)
            row->Port.SetItemIndex(entry);
        else
            row->Port.SetText(name->second);
    }
}

}  // namespace

// Trying every name on the program's one serial port would close a link that is open at that
// moment. So a link that is open keeps its port: the other names are tried on a port of their
// own, and the names of active serial channels whose device the link holds are listed as found.
// Such a channel also keeps its port name in its field, so that its link can be opened again.
// With no link open the names are tried on the one port, which is closed again after each try.
void TFormSet::ScanPorts(char channel) {
    std::vector<ChannelRow*> lists;
    if (channel == '0') {
        for (int k = 1; k <= kChannels; ++k)
            lists.push_back(&Channel(k));
    } else if (channel >= '1' && channel <= '4') {
        lists.push_back(&Channel(channel - '0'));
    } else {
        return;
    }
    // The port names active channels stand on, before the lists are emptied.
    const ActivePorts active = ActivePortsOf(*this);
    for (ChannelRow* row : lists)
        row->Port.Clear();
    const auto append = [&lists](const std::string& name) {
        for (ChannelRow* row : lists)
            row->Port.AddItem(name);
    };
    if (AdCBPortScan.Checked()) {
        ProbePortNames(channel, active.heldDevices, append);
    } else {
        const ui::TComboBox& names = main_.FormTest.TestPort;
        const int walk = WalkLength(names);
        for (int i = 0; i < walk; ++i)
            append(names.Item(i));
    }
    KeepActivePortNames(lists, active);
}

void TFormSet::ProbePortNames(char channel, const std::set<std::string>& heldDevices,
                              const std::function<void(const std::string& name)>& found) {
    const ChannelRow& settings = Channel(channel == '0' ? 1 : channel - '0');
    std::string definition = settings.BaudRate.Text() + "," + settings.LineFormat.Text();
    if (!os::ParseLineDefinition(definition))
        definition = kProbeDefinition;

    modbuslink::SerialPort& port = main_.Port;
    const bool linkOpen = port.IsOpen();
    if (!linkOpen && !main_.Sequencer.Busy()) {
        modbuslink::ModbusMaster& master = main_.Master;
        master.SetPollInterval<comm::Sequencer::kPollIntervalMs>();
        master.SetTimeOut<comm::Sequencer::kTimeOutMs>();
        master.SetSlaveAddress(static_cast<std::uint8_t>(Channel(1).UnitAddress.Value()));
    }
    modbuslink::SerialPort probe;
    modbuslink::SerialPort& scanner = linkOpen ? probe : port;
    ui::TComboBox& names = main_.FormTest.TestPort;
    const int walk = WalkLength(names);
    for (int i = 0; i < walk; ++i) {
        names.SetItemIndex(i);
        const std::string& name = names.Item(i);
        bool opens = scanner.Open(name, definition);
        scanner.Close();
        if (!opens && linkOpen) {
            const auto path = os::PortDevicePath(name);
            opens = path && heldDevices.contains(*path);
        }
        if (opens)
            found(name);
    }
}

void TFormSet::SelectMainPort(char channel) {
    if (channel < '1' || channel > '4')
        return;
    const std::string name = Channel(channel - '0').Port.Text();
    ui::TComboBox& names = main_.FormTest.TestPort;
    const int walk = WalkLength(names);
    for (int i = 0; i < walk; ++i) {
        names.SetItemIndex(i);
        if (names.Item(i) == name)
            return;
    }
}

void TFormSet::PortChange(int channel) {
    // The user's own choice is what the next save writes.
    Channel(channel).StoredPort.reset();
    ui::TComboBox& names = main_.FormTest.TestPort;
    const int entry = names.IndexOf(Channel(channel).Port.Text());
    if (entry >= 0)
        names.SetItemIndex(entry);
    SelectMainPort(static_cast<char>('0' + channel));
}

void TFormSet::PortDropDown(int channel) {
    ScanPorts(static_cast<char>('0' + channel));
}

}  // namespace pultrix
