// The 208x parameter-set file: a profile text with the drive's identity in [Kopf] and the values
// by variable name in [Grenzwerte] and [Datensatz1] to [Datensatz4]; files without [Kopf] are
// the older column form.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariableNames.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

constexpr std::size_t kMaxFirmware = 15;
constexpr int kUnreadableFile = 13281;
constexpr int kHeaderNoNumber = 13287;
constexpr int kOtherVoltage = 13288;
constexpr int kVoltagesDisagree = 13300;

// The section of an entry's value; empty for an entry without a data set.
std::string ValueSection(const CfgEntry& entry) {
    const int set = DataSetIndex(entry.flags);
    if (set == 0)
        return "Grenzwerte";
    if (set > 0)
        return "Datensatz" + std::to_string(set);
    return {};
}

TypedNumber ZeroOfType(char type) {
    return type == 'b'   ? TypedNumber::Byte(0)
           : type == 'g' ? TypedNumber::Int(0)
                         : TypedNumber::Float(0.0f);
}

std::string Printed(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// `text`, the file's form of the float `value`, where the file's reader reads it back as that
// float; otherwise the fewest digits that do: three places give another float where the value
// has more of them (0.1234) or is smaller (1e-7), and a file saved must open to the same values.
std::string ExactFloatText(float value, std::string text) {
    float back = 0.0f;
    if (FileFloat(text, back) == Reading::Taken && std::memcmp(&back, &value, sizeof value) == 0)
        return text;
    char shortest[32];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value);
    return std::string(shortest, written.ptr);
}

// The value of `entry` as the file holds it.
std::string FileValueText(const CfgEntry& entry) {
    const std::string text = TypedValueText(entry.value, entry.type);
    return entry.type == 'b' || entry.type == 'g' ? text
                                                  : ExactFloatText(entry.value.AsFloat(), text);
}

// A text of the header as a key line holds it, so that it reads back as itself (blanks around it,
// quotes enclosing it, a carriage return, which ends no line); a line feed, which no line holds (a
// drive's firmware text may hold any byte, a path any but '/'), is written as a blank: it would
// begin a line of its own.
std::string HeaderText(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return os::StoredProfileValue(text);
}

}  // namespace

bool ParFileCarries(const TSystemSettings& settings, const CfgEntry& entry) {
    if (settings.Session.DriveFamily == 1)
        return true;
    // The two constants travel as "Inenn" and "Idyn". They are recognised by name, not by their
    // place at the head of the list, so a description without them loses no value.
    return !ValueSection(entry).empty() && entry.key != "nennstrom" && entry.key != "dynstrom";
}

ParFileReading TCfgInfo::ReadParFile(const std::string& path) {
    if (settings_->Session.DriveFamily == 1)
        return ReadParCommands(path);
    return ReadParProfile(path);
}

bool TCfgInfo::WriteParFile(const std::string& path, bool keepAsCommandFile) {
    return settings_->Session.DriveFamily == 1 ? WriteParCommands(path, keepAsCommandFile)
                                               : WriteParProfile(path);
}

bool TCfgInfo::WriteParProfile(const std::string& path) {
    if (path.empty())
        return false;
    std::string old;
    if (!BackUpOldFile(path, old))
        return false;
    const TSystemSettings& s = *settings_;
    std::vector<std::string> lines = {
        "[Kopf]",
        "Umrichter=" + std::to_string(s.Session.ModelNumber),
        // The set's own rated voltage, which its "nennspg" value gives as well (a file whose
        // header and values disagree is not read); the drive's where none is known.
        "Unenn=" + std::to_string(RatedVoltageOfSet().value_or(s.Session.RatedVoltage)),
        "Inenn=" + std::to_string(s.Session.RatedCurrentCode),
        "Idyn=" + ExactFloatText(s.Session.RatedCurrent,
                                 Printed("%6.3f", static_cast<double>(s.Session.RatedCurrent))),
        "Baudrate=" + std::to_string(s.Session.LinkBaudRate),
        "Firmware=" + HeaderText(s.Session.FirmwareText.Get()),
        "Applikation=" + HeaderText(s.Profile.CnfPath.Value()),
        "ParDatei=" + HeaderText(path),
    };
    // Sections in the order of their first entry, keys in list order.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    for (CfgEntry& entry : entries) {
        if (!ParFileCarries(*settings_, entry))
            continue;
        const std::string section = ValueSection(entry);
        auto at = sections.begin();
        while (at != sections.end() && at->first != section)
            ++at;
        if (at == sections.end())
            at = sections.insert(sections.end(), {section, {}});
        at->second.push_back(entry.key + "=" + FileValueText(entry));
        entry.flags &= ~(cfg::kChanged | cfg::kFound);
    }
    for (const auto& [section, keys] : sections) {
        lines.push_back("[" + section + "]");
        lines.insert(lines.end(), keys.begin(), keys.end());
    }
    return txt::WriteTextLines(path, lines);
}

namespace {

// The index of `volts` among the rated voltages (the step "nennspg" holds); -1 for no rated
// voltage.
int StepOfVolts(int volts) {
    const auto* at = std::find(std::begin(kRatedVoltages), std::end(kRatedVoltages), volts);
    return at == std::end(kRatedVoltages) ? -1 : static_cast<int>(at - std::begin(kRatedVoltages));
}

// The rated voltage of step `step`; nothing for any other number.
std::optional<int> VoltsOfStep(double step) {
    for (int i = 0; i < static_cast<int>(std::size(kRatedVoltages)); ++i)
        if (step == i)
            return kRatedVoltages[i];
    return std::nullopt;
}

}  // namespace

int TCfgInfo::RatedVoltageEntry() const {
    if (settings_->Session.DriveFamily == 1)
        return -1;
    static const int nennspg = FindVariableId("nennspg");
    return FindEntryByAddress(nullptr, static_cast<std::uint16_t>(nennspg));
}

std::optional<int> TCfgInfo::RatedVoltageOfSet() const {
    // A drive of no rated voltage known (a file that gives none, read off line) has none a set
    // could change.
    const int index = RatedVoltageEntry();
    if (index < 0 || StepOfVolts(settings_->Session.RatedVoltage) < 0)
        return std::nullopt;
    const CfgEntry& entry = entries[static_cast<std::size_t>(index)];
    return VoltsOfStep(entry.value.Read(entry.type));
}

DriveSession TCfgInfo::SessionOfSet() const {
    const std::optional<int> volts = RatedVoltageOfSet();
    return volts ? settings_->Session.AfterRatedVoltageWrite(StepOfVolts(*volts))
                 : settings_->Session;
}

txt::Refusable<void> TCfgInfo::CheckFileVoltage(int volts, bool ratesTheDrive) const {
    const DriveSession& session = settings_->Session;
    if (!session.Connected() || volts <= 0 || volts == session.RatedVoltage || ratesTheDrive)
        return {};
    return FileFault(Language(), kOtherVoltage,
                     {static_cast<long long>(volts), static_cast<long long>(session.RatedVoltage)});
}

void TCfgInfo::TakeUnnamedRatedVoltage(std::vector<CfgEntry>& read, int volts) const {
    const int index = RatedVoltageEntry();
    if (index < 0)
        return;
    CfgEntry& entry = read[static_cast<std::size_t>(index)];
    if (const int step = StepOfVolts(volts); step >= 0 && !(entry.flags & cfg::kFound))
        entry.value = TypedNumber::FromNumber(step, entry.type);
}

txt::Refusable<int> TCfgInfo::FileRatedVoltage(std::vector<CfgEntry>& read, int headerVolts) const {
    const int index = RatedVoltageEntry();
    if (index < 0 || !(read[static_cast<std::size_t>(index)].flags & cfg::kFound)) {
        // The set's rated voltage is the header's, or the drive's connected.
        const DriveSession& session = settings_->Session;
        TakeUnnamedRatedVoltage(read, headerVolts > 0 || !session.Connected()
                                          ? headerVolts
                                          : session.RatedVoltage.Get());
        return headerVolts;
    }
    const CfgEntry& entry = read[static_cast<std::size_t>(index)];
    const double step = entry.value.Read(entry.type);
    const std::optional<int> volts = VoltsOfStep(step);
    if (!volts)
        return txt::Refusal{entry.key, txt::RefusalKind::BeyondTheField};
    // A header of no rated voltage says nothing the value could contradict.
    if (StepOfVolts(headerVolts) >= 0 && headerVolts != *volts)
        return FileFault(Language(), kVoltagesDisagree,
                         {entry.key, static_cast<long long>(step), static_cast<long long>(*volts),
                          static_cast<long long>(headerVolts)});
    return headerVolts > 0 ? headerVolts : *volts;
}

ParFileReading TCfgInfo::ReadParProfile(const std::string& path) {
    std::vector<std::string> lines;
    if (const std::error_code error = txt::ReadTextLines(path, kParameterSetFiles, lines))
        return FileFault(Language(), kUnreadableFile, {error.message()});
    return ReadParProfileLines(lines);
}

ParFileReading TCfgInfo::ReadParProfileLines(const std::vector<std::string>& lines) {
    // Read once: a file of many entries is read in time proportional to its entries.
    const os::ProfileIndex file(lines, readWork_);
    // The header's numbers: each, where the file gives it, the number alone (a text that is no
    // number is refused by name, never taken as 0 or as its leading number); -1 where it gives
    // none.
    ParFileReading headerRead;
    const auto header = [&](const char* key) {
        int value = -1;
        const std::string* text = file.Find("Kopf", key);
        if (text && headerRead && FileInt(*text, value) != Reading::Taken)
            headerRead = FileFault(Language(), kHeaderNoNumber, {std::string(key), *text});
        return value;
    };
    const int model = header("Umrichter");
    if (!headerRead)
        return headerRead;
    if (model == -1)
        return ReadColumnLines(lines);
    const int volts = header("Unenn");
    const int currentCode = header("Inenn");
    const int baudRate = header("Baudrate");
    std::optional<float> current;
    if (const std::string* text = file.Find("Kopf", "Idyn"); text && headerRead) {
        float amperes = 0.0f;
        if (FileFloat(*text, amperes) != Reading::Taken)
            headerRead = FileFault(Language(), kHeaderNoNumber, {std::string("Idyn"), *text});
        current = amperes;
    }
    if (!headerRead)
        return headerRead;
    // The values go into a copy of the entries, which replaces them, and the header is taken,
    // only once every value is: a file refused at any value leaves the entries and the drive's
    // identity as they were.
    std::vector<CfgEntry> taken = entries;
    for (CfgEntry& entry : taken) {
        entry.flags &= ~cfg::kFound;
        const std::string section = ValueSection(entry);
        const std::string* named = section.empty() ? nullptr : file.Find(section, entry.key);
        const std::string text = named ? *named : std::string();
        const bool carried = named && ParFileCarries(*settings_, entry);
        if (carried)
            entry.flags |= cfg::kFound;
        // A value the file names is its number and nothing else: a text that is no number of
        // the entry's type (an on/off value other than 0 or 1) is never taken as 0 or as a part
        // of it, and stops the read.
        const txt::Refusable<TypedNumber> value = FileTypedValue(text, entry.type);
        if (carried && !value)
            return txt::Refusal{entry.key, value.Why().kind};
        entry.value = value ? *value : ZeroOfType(entry.type);
    }
    // A drive connected keeps its own identity: the values are the file's, the conversion is
    // the drive's, and a file of another rated voltage is refused before anything is taken,
    // unless it names the voltage in its values, which a write gives the drive first.
    const txt::Refusable<int> fileVolts = FileRatedVoltage(taken, volts);
    if (!fileVolts)
        return fileVolts.Why();
    const int named = RatedVoltageEntry();
    const bool ratesTheDrive =
        named >= 0 && (taken[static_cast<std::size_t>(named)].flags & cfg::kFound) != 0;
    if (const txt::Refusable<void> voltage = CheckFileVoltage(*fileVolts, ratesTheDrive); !voltage)
        return voltage;
    DriveSession& session = settings_->Session;
    if (!session.Connected())
        session.TakeParHeader(model, volts, currentCode, baudRate, current,
                              file.String("Kopf", "Firmware", "").substr(0, kMaxFirmware));
    entries = std::move(taken);
    return {};
}

}  // namespace korvane
