/*
 * Reads a file's read-only policy from the profile data file and turns it into a verdict or
 * settings flags. Split takes the base name apart into name, upper-case extension and full name,
 * and Policy reads one key, cut to 255 characters. CheckFilePolicy only reports a verdict, trying
 * the extension's ReadOnly section before [SystemDateien]. ApplyFilePolicy consults only the
 * ReadOnly section, stores the outcome in the settings' FilePolicyFlags and, when asked, reports
 * the read-only message to the host.
 */
#include "korvane/drive/FilePolicy.h"

#include <cctype>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

// Profile values are cut to this many characters before any comparison.
constexpr std::size_t kMaxPolicyValue = 255;
constexpr const char* kNoAutoParameterisation = "NO_AUTOPAR";
constexpr int kInformationCaptionText = 13953;
constexpr int kReadOnlyMessage = 401;
constexpr int kReadOnlyText = 13837;

struct SplitName {
    std::string name;       // without extension
    std::string extension;  // upper case, with its dot; empty when there is none
    std::string full;       // name and extension as written
};

SplitName Split(const std::string& path) {
    SplitName split;
    split.full = txt::BaseName(path);
    // The last dot splits the name, so "a.b.kom" gives name "a.b" and extension ".KOM". Without a
    // dot, substr(0, npos) keeps the whole name and the extension stays empty.
    const auto dot = split.full.rfind('.');
    split.name = split.full.substr(0, dot);
    if (dot != std::string::npos) {
        for (const char c : split.full.substr(dot))
            split.extension += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return split;
}

std::string Policy(const std::string& dataFile, const std::string& section,
                   const std::string& key) {
    // The empty default makes a missing key read as empty, which every caller treats as not
    // listed.
    return os::ReadProfileString(dataFile, section, key, "").substr(0, kMaxPolicyValue);
}

bool IsOneOf(const std::string& extension, std::initializer_list<const char*> extensions) {
    for (const char* candidate : extensions) {
        // The comparison is exact and case-sensitive, which works only because Split has already
        // upper-cased the extension.
        if (extension == candidate)
            return true;
    }
    return false;
}

}  // namespace

int CheckFilePolicy(const std::string& dataFile, const std::string& path, std::string* nameOut) {
    const auto listed = [&dataFile](const char* section, const std::string& key) {
        return !Policy(dataFile, section, key).empty();
    };
    const SplitName file = Split(path);
    if (nameOut)
        *nameOut = file.full;
    const std::string& ext = file.extension;
    // The first matching ReadOnly section wins. .HTM and .TXT share [ReadOnlyCFG] with .CFG and
    // .CNF but only warn, while the latter are locked.
    if (IsOneOf(ext, {".KOM", ".UPD"}) && listed("ReadOnlyKOM", file.name))
        return kPolicyWarn;
    if (IsOneOf(ext, {".CFG", ".CNF"}) && listed("ReadOnlyCFG", file.name))
        return kPolicyLocked;
    if (IsOneOf(ext, {".HTM", ".TXT"}) && listed("ReadOnlyCFG", file.name))
        return kPolicyWarn;
    if (ext == ".PAR" && listed("ReadOnlyPAR", file.name))
        return kPolicyWarn;
    // [SystemDateien] is keyed by the full name with its extension and is reached only when no
    // ReadOnly entry matched. Values other than the two words leave the file free.
    const std::string system = Policy(dataFile, "SystemDateien", file.full);
    if (system == "WARNUNG")
        return kPolicyWarn;
    if (system == "GESPERRT")
        return kPolicyLocked;
    return kPolicyFree;
}

int ApplyFilePolicy(TSystemSettings& settings, CoreHost* host, const std::string& path, bool ask) {
    const SplitName file = Split(path);
    const std::string& ext = file.extension;
    const bool isCfg = IsOneOf(ext, {".CNF", ".CFG"});
    // Extensions outside these five pick no section; such a file sets no flag and always returns
    // IDOK.
    const char* section = IsOneOf(ext, {".UPD", ".KOM"}) ? "ReadOnlyKOM"
                          : isCfg                        ? "ReadOnlyCFG"
                          : ext == ".PAR"                ? "ReadOnlyPAR"
                                                         : nullptr;
    std::string value;
    if (section) {
        value = Policy(settings.Profile.DataFilePath, section, file.name);
        // The flags receive whether the file is CFG-like, whether it is listed at all and whether
        // its value contains NO_AUTOPAR anywhere.
        settings.Profile.FilePolicyFlags.TakePolicy(
            isCfg, !value.empty(), value.find(kNoAutoParameterisation) != std::string::npos);
    }
    // Unlike CheckFilePolicy, [SystemDateien] is never consulted here, so an unlisted file passes
    // without a prompt.
    if (!ask || value.empty())
        return rt::IDOK;
    CoreMessage message = CoreMessage::Text(kInformationCaptionText, kReadOnlyMessage,
                                            kReadOnlyText, rt::MB_RETRYCANCEL | rt::MB_ICONSTOP);
    message.args = {path};
    return Report(host, message, rt::IDOK);
}

bool IsParameterSetPath(const std::string& path) {
    return Split(path).extension == ".PAR";
}

const txt::FileKind& CommandFormKind(const std::string& path) {
    return IsParameterSetPath(path) ? kParameterSetFiles : kCommandFiles;
}

}  // namespace korvane
