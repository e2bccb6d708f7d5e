#pragma once
// A new configuration file built from the templates of the data file. 207x: the entries of
// [Parameter] under the language's names, and the drive's memory words in [Variable]. 208x: the
// drive's identity in [Info], the selection of the data sets and of every limit and data-set
// entry in [Auswahl], and the selection lists in [tab]. What a template lacks is reported to the
// host.
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class CoreHost;
class TSprache;

// One section of a profile text being composed: keys in the order first written; a key written
// again (in any case) keeps its place and takes the new value, as a profile write does.
struct ProfileSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;

    void Write(const std::string& key, const std::string& value);
};

// The lines of a profile file holding `sections`, a blank line between two sections.
std::vector<std::string> ProfileLines(const std::vector<ProfileSection>& sections);

// The 207x configuration from [Parameter] of `dataFile`. A template that is missing or has fewer
// than the eight fields of an entry is left out.
std::vector<ProfileSection> ConfigurationFromTemplates207x(TSprache& language,
                                                           const std::string& dataFile);

// The 208x configuration for `modelNumber` from [Grenzwerte], [Datensatz] and [tab] of
// `dataFile`. A limit or data-set template that is empty or has no hexadecimal flag word is
// reported to `host` (messages 2609 to 2612) and left out; so is, silently, a key that names no
// variable.
std::vector<ProfileSection> ConfigurationFromTemplates208x(TSprache& language, CoreHost* host,
                                                           const std::string& dataFile,
                                                           int modelNumber);

}  // namespace korvane
