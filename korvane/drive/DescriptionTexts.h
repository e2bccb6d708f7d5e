#pragma once
// The texts of a loaded drive description that command files and their comments show, and the
// 208x parameter-set transfers that the command-file operations fall back to. Both belong to
// other parts of the program; their callers hand them in.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ui {
class TForm;
}

namespace korvane {

// The text of each named parameter and of each address of a description; for an address held
// by several entries, the first entry's text.
struct DescriptionTexts {
    std::map<std::string, std::string> byName;
    std::map<std::uint16_t, std::string> byAddress;

    std::string NameText(const std::string& name) const {
        const auto found = byName.find(name);
        return found == byName.end() ? std::string() : found->second;
    }
    const std::string* AddressText(std::uint16_t address) const {
        const auto found = byAddress.find(address);
        return found == byAddress.end() ? nullptr : &found->second;
    }
};

// Loads the description at a path with all its entries; nothing when it cannot be loaded.
using DescriptionLoader = std::function<std::optional<DescriptionTexts>(const std::string&)>;

// A 208x parameter-set transfer between the drive and the file at `path`; its result becomes
// the result of the command-file operation that falls back to it.
using ParameterSetTransfer = std::function<bool(ui::TForm* parent, const std::string& path)>;

struct CommandFileServices {
    DescriptionLoader loadDescription;
    // The 208x export: the drive's parameter set into a file (the export's result: false when
    // nothing could be written).
    ParameterSetTransfer saveDriveParameters;
    // The 208x run: a parameter-set file into the drive (true after a failure, as the run).
    ParameterSetTransfer writeParFileToDrive;
};

}  // namespace korvane
