#pragma once
// A drive description of many whole-number entries and a parameter-set file that gives each its
// value, in the 208x profile form (named variables in [Datensatz1] to [Datensatz4]) or the 207x
// command form (an "l[" command line and an "m" value line per word): for the benchmark and the
// test of a read's time per entry. Entry i holds the value i % 1000.
#include <cstdio>
#include <string>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"

namespace korvane::testing {

enum class ParForm { Profile208x, Commands207x };

inline std::string LargeSetKey(int entry, ParForm form) {
    if (form == ParForm::Profile208x)
        return "var" + std::to_string(entry);
    char key[16];
    std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(0x1000 + 2 * entry) & 0xFFFF);
    return key;
}

// The settings of the form's model series.
inline TSystemSettings LargeSetSettings(ParForm form) {
    TSystemSettings settings;
    settings.Session.SelectFamilyOf(form == ParForm::Profile208x ? 2082 : 2075);
    return settings;
}

inline TCfgInfo LargeDescription(TSystemSettings& settings, int count, ParForm form) {
    constexpr std::uint32_t kDataSets[] = {cfg::kDataSet1, cfg::kDataSet2, cfg::kDataSet3,
                                           cfg::kDataSet4};
    TCfgInfo set(settings);
    for (int i = 0; i < count; ++i) {
        CfgEntry entry;
        entry.key = LargeSetKey(i, form);
        entry.flags = cfg::kShown | (form == ParForm::Profile208x ? kDataSets[i % 4] : 0);
        entry.factor = 1.0f;
        entry.type = 'g';
        set.entries.push_back(entry);
    }
    return set;
}

inline std::string LargeParFile(int count, ParForm form) {
    std::string text;
    if (form == ParForm::Profile208x) {
        text =
            "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.000\r\n"
            "Baudrate=9600\r\nFirmware=V1.0\r\n";
        for (int set = 1; set <= 4; ++set) {
            text += "[Datensatz" + std::to_string(set) + "]\r\n";
            for (int i = set - 1; i < count; i += 4)
                text += LargeSetKey(i, form) + "=" + std::to_string(i % 1000) + "\r\n";
        }
        return text;
    }
    text = ";;; parameter set\r\nP=\r\n";
    for (int i = 0; i < count; ++i)
        text += "l[" + LargeSetKey(i, form) + "\tword " + std::to_string(i) + "\r\nm" +
                std::to_string(i % 1000) + "\r\n;\r\n";
    return text + "U1\r\n;\r\n=P\r\n";
}

// Whether the read gave the last entry its value and marked it found.
inline bool LastEntryArrived(const TCfgInfo& set, ParForm form) {
    const CfgEntry& last = set.entries.back();
    const int expected = (set.Count() - 1) % 1000;
    const bool value =
        form == ParForm::Profile208x ? last.value.AsInt() == expected : last.raw == expected;
    return value && (last.flags & cfg::kFound);
}

}  // namespace korvane::testing
