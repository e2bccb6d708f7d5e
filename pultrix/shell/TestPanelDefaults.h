#pragma once
// The Modbus test panel's link fields as the main window sets them at start: from the registry
// values "ComPort", "BaudRate" and "Parity" (the index of an entry of the port list, the baud
// rates and the line formats) and "UnitId" (the unit address) of kRegistryKey under the machine
// root, read once and never written. A value that is missing, stored as a string, or that names no
// entry of its list (an address beyond the field's range) keeps its default: a damaged setting
// never leaves a list without its choice nor shows another address than the one stored.

#include <array>

namespace pultrix {

// The panel's lists: "Com1" to "Com100", the baud rates and the line formats; the unit address
// field holds every address a channel can have.
inline constexpr int kTestPanelPorts = 100;
inline constexpr std::array<const char*, 6> kTestPanelBaudRates = {"2400",  "4800",  "9600",
                                                                   "19200", "38400", "57600"};
inline constexpr std::array<const char*, 4> kTestPanelLineFormats = {"N,8,1", "N,8,2", "E,8,1",
                                                                     "O,8,1"};
inline constexpr int kTestPanelMaxUnitAddress = 255;

struct TestPanelDefaults {
    int port = 0;        // "Com1"
    int baudRate = 2;    // "9600"
    int lineFormat = 1;  // "N,8,2"
    int unitAddress = 1;
};

// The defaults with the stored values the lists and the field hold; the key is created when it is
// missing, and nothing is read when it cannot be opened.
TestPanelDefaults ReadTestPanelDefaults();

}  // namespace pultrix
