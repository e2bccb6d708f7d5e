#include "pultrix/parameters/LoadDataFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ConvertError.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/CountedTexts.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/ResolveDeviceFile.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr std::string_view kParameterSets = "[PARAMETER SETS]";
constexpr std::string_view kTripMessages = "[TRIP MESSAGES]";
constexpr const char* kFallbackLanguage = "*English";

bool IsEndOf(const std::string& line, std::string_view section) {
    return CsvField(line, 1) == std::string(section) + "END";
}

// What the files of one load hold, gathered before anything of the source changes.
struct LoadedParts {
    ParameterDescriptions descriptions;
    // Set once a file has the trip section: empty unless it holds a line of the language.
    std::optional<TripTexts> tripTexts;
    LanguageFallback fallback;
};

// The files of a load; channel 1's automatic file is the one `search` finds (which says what it
// passed over when it found none).
std::vector<std::string> SourceFiles(ParameterSource source, const LookupState& state,
                                     LookupEffects& effects, FileIdentity& identity,
                                     DeviceFileSearch& search) {
    if (source == ParameterSource::Connected) {
        if (state.Selection(1) == DeviceFileSelection::Manual)
            return state.ManualDeviceFiles(1);
        search = SearchDeviceFile(state.DeviceFile(1), state.ProgramDirectory());
        effects.SetDeviceFile(1, search.found);
        return {search.found};
    }
    if (identity.dataFiles.empty()) {
        // A name built from the file's identity never leaves the program directory.
        identity.dataFiles.push_back(
            txt::BaseName(identity.deviceType.substr(0, 3) + identity.softwareVersion + ".csv"));
    }
    return identity.dataFiles;
}

// The lines of the device file `path`; the reason when it cannot be read.
std::error_code ReadLines(const std::string& path, std::vector<std::string>& lines) {
    txt::TextFileReader reader(kDescriptionFiles, kDeviceLineLimit);
    if (path.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (!reader.Open(path))
        return reader.Error();
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(std::move(line));
    return {};
}

// "*" and the applied language when the file's parameter section has a line of it, else the
// fallback.
std::string LanguageKeyOf(const std::vector<std::string>& lines, const std::string& applied) {
    bool inSection = false;
    for (const std::string& line : lines) {
        if (!inSection) {
            inSection = CsvField(line, 1) == kParameterSets;
        } else if (IsEndOf(line, kParameterSets)) {
            break;
        } else if (CsvField(line, 1) == applied) {
            return applied;
        }
    }
    return kFallbackLanguage;
}

void ReadFile(const std::vector<std::string>& lines, const std::string& appliedLanguage,
              LoadedParts& parts) {
    const std::string key = LanguageKeyOf(lines, appliedLanguage);
    auto& out = parts.descriptions.lines;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& header = lines[i++];
        const std::string first = CsvField(header, 1);
        if (first == kParameterSets) {
            if (out.empty())
                out.push_back(header);
            // Every data line is followed by exactly one language line: the applied
            // language's, else its English one, else an empty one, so that a parameter without
            // a line of the language does not shift the names of the parameters after it.
            bool awaitingText = false;
            std::string fallback;
            auto closeParameter = [&] {
                if (awaitingText) {
                    if (parts.fallback.count++ == 0)
                        parts.fallback.firstMenu = CsvField(out.back(), 2, true);
                    out.push_back(fallback.empty() ? std::string(kFallbackLanguage) + ";"
                                                   : fallback);
                }
                awaitingText = false;
                fallback.clear();
            };
            for (; i < lines.size() && !IsEndOf(lines[i], kParameterSets); ++i) {
                const std::string& line = lines[i];
                // An empty line carries no parameter.
                if (line.empty())
                    continue;
                const std::string language = CsvField(line, 1);
                if (language == key) {
                    if (awaitingText)
                        out.push_back(line);
                    awaitingText = false;
                } else if (language == kFallbackLanguage) {
                    fallback = line;
                } else if (line.front() != '*' && line.front() != '/' && line.front() != '[') {
                    closeParameter();
                    out.push_back(line);
                    awaitingText = true;
                }
            }
            closeParameter();
        } else if (first == kTripMessages) {
            parts.tripTexts.emplace();
            for (; i < lines.size() && !IsEndOf(lines[i], kTripMessages); ++i)
                if (CsvField(lines[i], 1) == appliedLanguage)
                    parts.tripTexts = CountedTexts(lines[i]);
        }
    }
}

}  // namespace

bool LoadDataFile(ParameterSource source, LookupContext& context, ParameterData& data,
                  TripTable& trips, LanguageFallback* fallback) {
    DeviceFileSearch search;
    const std::vector<std::string> files =
        SourceFiles(source, context, context, data.fileIdentity, search);
    const std::string appliedLanguage = "*" + context.ListLanguage();

    auto fileMissing = [&](const std::string& name, const std::error_code& reason = {}) {
        context.ShowMessage(context.MessageText(0) + " " + name + txt::ReasonNote(reason));
        if (source == ParameterSource::Connected)
            context.ResetChannelAfterFailure('1');
        return false;
    };
    if (files.empty())
        return fileMissing("");

    auto malformed = [&](const txt::EConvertError& error, const std::string& where) {
        context.ShowMessage(where.empty() ? error.what() : error.what() + (" " + where));
        return false;
    };

    LoadedParts parts;
    for (const std::string& name : files) {
        std::vector<std::string> lines;
        if (name.empty() && !search.refused.empty())
            return fileMissing(search.refused, search.reason);
        if (const std::error_code error =
                ReadLines(DeviceFilePath(name, context.ProgramDirectory()), lines))
            return fileMissing(name, error);
        try {
            ReadFile(lines, appliedLanguage, parts);
        } catch (const txt::EConvertError& error) {
            return malformed(error, name);
        }
    }
    RequestList requests;
    BlockWriteList blockWrites;
    try {
        requests = BuildRequestList(parts.descriptions);
        blockWrites = BuildBlockWriteList(requests);
    } catch (const txt::EConvertError& error) {
        return malformed(error, "");
    }

    ParameterSourceData& target = data.For(source);
    target.descriptions = std::move(parts.descriptions);
    target.requests = std::move(requests);
    target.blockWrites = std::move(blockWrites);
    if (parts.tripTexts)
        (source == ParameterSource::File ? trips.file : trips.Unit(1)) =
            std::move(*parts.tripTexts);
    if (fallback)
        *fallback = parts.fallback;
    return true;
}

std::string LanguageFallbackLogLine(const LanguageFallback& fallback) {
    if (fallback.count == 0)
        return "";
    return std::to_string(fallback.count) +
           " parameter(s) without a text in the chosen language show their English text (first: " +
           fallback.firstMenu + ")";
}

}  // namespace pultrix
