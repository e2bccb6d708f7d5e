#pragma once
// A binary description image converted into a 207x configuration file, as the configuration
// editor's command does before it opens one: every entry of the image (shown or not) becomes the
// value of its key (FormatCnfFields), in [Variable] where the key begins with '0' (a word address
// such as "0B32"), else in [Parameter], in the order of the image's records.
#include <string>
#include <vector>

#include "korvane/drive/TCfgInfo.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

// The section a converted entry's key goes to.
std::string ConvertedSection(const std::string& key);

// What a conversion writes and what it leaves out. An entry whose limits cannot be written as
// whole numbers, whose key would not read back as the same key (os::IsWritableProfileKey), or
// whose key an earlier written entry of its section has already (in any letter case: the file
// would keep only the later one) is left out; the user is told which before anything is written.
struct CnfConversion {
    std::vector<os::ProfileChange> values;  // in the order of the entries
    std::vector<const CfgEntry*> leftOut;   // entries of the description converted
};

CnfConversion ConvertCnfEntries(const TCfgInfo& description);

}  // namespace korvane
