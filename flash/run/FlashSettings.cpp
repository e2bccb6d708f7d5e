/*
 * Loads and saves Flash's settings in the machine-wide store, opening the key with creation
 * allowed and closing it before returning. Loading starts from the struct's defaults and overlays
 * each value it finds. A value of the wrong kind becomes a problem text instead of ending the
 * load. Saving writes the five written values in one call and leaves the key file and expert code
 * alone.
 */
#include "flash/run/FlashSettings.h"

#include <exception>
#include <optional>

#include "platform/os/Registry.h"

namespace flash {

namespace {

// Reads one value of the open key into `field` when it exists; a value of the other kind is
// noted and the field keeps what it holds.
template <typename Field, typename Reader>
void ReadInto(Field& field, Reader read, std::vector<std::string>& problems) {
    // Only std::exception is caught; an empty optional from the reader leaves the field as it was.
    try {
        if (auto value = read())
            field = *value;
    } catch (const std::exception& error) {
        problems.push_back(error.what());
    }
}

}  // namespace

// For example, 0 and 248 are refused, while 1 and 247 pass unchanged.
txt::Refusable<std::int32_t> CheckedUnitId(std::int32_t id) {
    if (id >= 1 && id <= 247)
        return id;
    return txt::Refusal{"Unit ID " + std::to_string(id) + " is not between 1 and 247."};
}

FlashSettings LoadFlashSettings(std::vector<std::string>& problems) {
    FlashSettings settings;
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kFlashRegistryKey, true))
        return settings;
    // Each helper builds a reader that looks the value up only when ReadInto calls it, inside the
    // try, so an error for a value of the wrong kind is caught there. The readers hold the
    // registry by reference and must not outlive it.
    auto integer = [&registry](const char* name) {
        return [&registry, name] { return registry.FindInteger(name); };
    };
    auto text = [&registry](const char* name) {
        return [&registry, name] { return registry.FindString(name); };
    };
    ReadInto(settings.ComPort, integer("ComPort"), problems);
    ReadInto(settings.UnitId, integer("UnitID"), problems);
    ReadInto(settings.BaudRate, integer("Baudrate"), problems);
    ReadInto(settings.FileName, text("FileName"), problems);
    ReadInto(settings.Path, text("Path"), problems);
    ReadInto(settings.KeyFile, text("KeyFile"), problems);
    ReadInto(settings.ExpertCode, text("ExpertCode"), problems);
    // Values read before a failure are kept, so the returned settings mix stored values and
    // defaults.
    registry.CloseKey();
    return settings;
}

void SaveFlashSettings(const FlashSettings& settings) {
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kFlashRegistryKey, true))
        return;
    // One save of the five values.
    using os::RegistryDataType;
    registry.WriteValues({{"ComPort", RegistryDataType::Integer, settings.ComPort, {}},
                          {"BaudRate", RegistryDataType::Integer, settings.BaudRate, {}},
                          {"UnitId", RegistryDataType::Integer, settings.UnitId, {}},
                          {"FileName", RegistryDataType::String, 0, settings.FileName},
                          {"Path", RegistryDataType::String, 0, settings.Path}});
    registry.CloseKey();
}

}  // namespace flash
