/*
 * Reads a profile text into a flat list of section, key and value entries, then answers lookups by
 * scanning that list in file order. The constructor drops a UTF-8 byte order mark, trims each
 * line, tracks the current section and records key lines only while that section is the first of
 * its name. Value returns the first matching entry, so a repeated key yields its first value.
 */
#include "tests/fuzz/ProfileReference.h"

#include <algorithm>

#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

namespace {

std::string_view WithoutBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string AsCfgField(std::string text) {
    for (char& c : text)
        if (c == ';' || c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return text;
}

std::vector<std::string> CfgFields(std::string_view value) {
    // Starts with one empty field, so an empty value gives one empty field and "a;;b" gives three:
    // "a", "", "b".
    std::vector<std::string> fields(1);
    for (const char c : value)
        if (c == ';')
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

ProfileReference::ProfileReference(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> sections;
    std::optional<std::string> section;  // the section read, while it is the first of its name
    for (const std::string& whole : Lines(text)) {
        const std::string_view line = WithoutBlanks(whole);
        // The name is what stands between '[' and the first ']', trimmed; any text after that ']'
        // is ignored.
        if (line.size() >= 2 && line[0] == '[' && line.find(']') != std::string_view::npos) {
            const std::string name(WithoutBlanks(line.substr(1, line.find(']') - 1)));
            const bool first =
                std::none_of(sections.begin(), sections.end(),
                             [&](const std::string& s) { return SameName(s, name); });
            sections.push_back(name);
            // A repeated section clears the current section, so its key lines are skipped until a
            // new section begins, just as lines before the first section are.
            section = first ? std::optional<std::string>(name) : std::nullopt;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!section || line.empty() || line[0] == ';' || equals == std::string_view::npos)
            continue;
        std::string_view value = WithoutBlanks(line.substr(equals + 1));
        // Quotes go only when the value both starts and ends with one; a lone '"' stays as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        entries_.push_back(
            {*section, std::string(WithoutBlanks(line.substr(0, equals))), std::string(value)});
    }
}

std::optional<std::string> ProfileReference::Value(std::string_view section,
                                                   std::string_view key) const {
    for (const Entry& entry : entries_)
        if (SameName(entry.section, section) && SameName(entry.key, key))
            return entry.value;
    return std::nullopt;
}

std::vector<std::string> ProfileReference::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    for (const Entry& entry : entries_)
        if (SameName(entry.section, section))
            keys.push_back(entry.key);
    return keys;
}

}  // namespace fuzz
