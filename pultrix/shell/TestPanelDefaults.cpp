/*
 * Reads the four registry values into the defaults through one lambda, which keeps a field's
 * default unless a readable integer lies in 0..highest; the key is closed before the defaults are
 * returned.
 */
#include "pultrix/shell/TestPanelDefaults.h"

#include <exception>
#include <optional>

#include "platform/os/Registry.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

TestPanelDefaults ReadTestPanelDefaults() {
    TestPanelDefaults defaults;
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kRegistryKey, true))
        return defaults;
    // A value of the wrong kind, or one outside `highest`, counts as missing: the default stays.
    const auto read = [&registry](const char* name, int highest, int& field) {
        std::optional<std::int32_t> value;
        try {
            value = registry.FindInteger(name);
        } catch (const std::exception&) {
            return;
        }
        // Negative values are refused as well: a ComPort of −1 or of 100 leaves port 0.
        if (value && *value >= 0 && *value <= highest)
            field = *value;
    };
    read("ComPort", kTestPanelPorts - 1, defaults.port);
    read("BaudRate", static_cast<int>(kTestPanelBaudRates.size()) - 1, defaults.baudRate);
    read("Parity", static_cast<int>(kTestPanelLineFormats.size()) - 1, defaults.lineFormat);
    read("UnitId", kTestPanelMaxUnitAddress, defaults.unitAddress);
    registry.CloseKey();
    return defaults;
}

}  // namespace pultrix
