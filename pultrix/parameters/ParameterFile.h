#pragma once
// The parameter file (".dat"): the parameter table of one drive with the device type and software
// version it belongs to, its device description files, the customer data and the number of
// parameter sets to print. Lines end with CR LF, fields are separated by ';', and every line the
// reader takes is at most 499 characters long.
//
// Saved files are exchanged with the old program, so the layout is kept line for line:
//   [DEVICE TYPE];;;;;;;;;        / the type ;;;;;;;;;  / ;;;;;;;;;
//   [DATA FILE];;;;;;;;;          / the data-file line   / ;;;;;;;;;
//   [SOFTWARE VERSION];;;;;;;;;   / the version ;;;;;;;;; / ;;;;;;;;;
//   the heading line for people, [PARAMETER SETS];;;;;;;;; and one line per table row,
//   [CUSTOMER DATA];;;;;;;;; and the ten customer texts, [PRINT SETS];;;;;;;;; and the count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ReadWork.h"
#include "platform/text/ReadableFile.h"
#include "platform/text/Refusal.h"
#include "pultrix/parameters/CustomerData.h"
#include "pultrix/parameters/ParameterData.h"
#include "pultrix/parameters/RowFormOf.h"

namespace pultrix {

inline constexpr std::size_t kParameterFileLineLimit = 499;

// The largest parameter file read: one holds a line per parameter, some hundred kilobytes.
inline constexpr std::uintmax_t kLargestParameterFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kParameterFiles{"parameter file", kLargestParameterFile};

// What a save writes besides the customer data: the checked source's identity and table.
struct ParameterFileSource {
    std::string deviceType;
    std::string softwareVersion;
    // The description files; with `automaticDataFile` the one automatic name of channel 1.
    std::vector<std::string> dataFiles;
    bool automaticDataFile = false;
    const ParameterTable* table = nullptr;
    std::string printSetCount;
};

// The data-file line: "n;" and each name followed by ';' (list form), or "1;" and the one name
// (automatic form), then nine ';'.
std::string DataFileLine(const std::vector<std::string>& names, bool automatic);

// The lines of a parameter file. Without a source only the customer data are written, without
// the print-set count. Line breaks in a customer text are removed, so that every text stays on
// its own line; a table cell, the identity's texts and the data-file names are written without
// ';' and line breaks, which would shift the fields after them (a build text a drive sent). A
// line over the limit is refused, its reason naming it.
txt::Refusable<std::vector<std::string>> ComposeParameterFile(
    const std::optional<ParameterFileSource>& source, const CustomerData& customer);

// Composes and writes the file through a temporary file renamed over `path`, so an existing file
// stays whole when anything fails. Refused, with the reason, when nothing was written.
txt::Refusable<void> SaveParameterFile(const std::string& path,
                                       const std::optional<ParameterFileSource>& source,
                                       const CustomerData& customer);

// What opening a file needs beyond the parameter data.
class ParameterFileHost {
  public:
    virtual ~ParameterFileHost() = default;
    // The folder of the description files: data files are found there only.
    virtual std::string ProgramDirectory() const = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // Reads the file source's descriptions from its data-file list (it reports a missing file
    // itself); false when that failed.
    virtual bool LoadFileDescriptions() = 0;
    // Builds (`build` true) or refreshes the file source's table.
    virtual void BuildFileTable(bool build) = 0;
    // Fills the file identity's rated current and power and reference maximum from the file
    // source's description.
    virtual void LookUpFileRatings() = 0;
    // What the file source's row forms take beyond the descriptions: unit 1's panel type and
    // the file's reference maximum, as the export reads the file's values.
    virtual FormContext FileFormContext() const = 0;
};

enum class ParameterFileOpen {
    NotRead,             // the file could not be read or was refused; nothing changed
    DescriptionMissing,  // its description could not be loaded; the file source is emptied
    Opened,
};

// Reads the file at `path`, as a file of kParameterFiles ("Could not open" with the reason when
// it cannot), into the file source as ReadParameterFile reads its bytes.
ParameterFileOpen OpenParameterFile(const std::string& path, ParameterData& data,
                                    CustomerData& customer, ParameterFileHost& host,
                                    txt::ReadWork* work = nullptr);

// Reads the bytes of a parameter file (lines ended by CR LF or LF) named `name` in messages into
// the file source: its identity, table values, print-set count and, when the file has them, the
// customer data. A line's menu finds its row as the export finds a parameter's row, whatever
// blanks surround it (ParameterTable::MenuKey), and a row no line gives keeps no value: the
// export writes none of its registers. A value of several registers saved in an earlier notation
// is read the way that gives back the text saved beside it; one that no reading gives back is not
// taken (its set's cells stay empty), and one message names those values and the lines whose
// menu finds no row. The file is checked whole before anything changes: a line over the limit or
// a data-file name that names no file ("", ".", "..") refuses it with a message. Sections are
// read in the order the file holds them, so parameter lines met before the description was
// loaded match no row. The read counts its work into `work` when there is a counter: each line it
// reads or checks, each table row it indexes, each row it looks up.
ParameterFileOpen ReadParameterFile(const std::string& name, std::string_view bytes,
                                    ParameterData& data, CustomerData& customer,
                                    ParameterFileHost& host, txt::ReadWork* work = nullptr);

// The path of a data-file name read from a parameter file: the name after its last '\' or '/'
// in `programDirectory`, matched without regard to case. When no such file exists and the
// character six before the end is 'P' (a version written "4P10.csv"), that 'P' becomes '.'.
// Nothing for a name that names no file.
std::optional<std::string> DataFileInProgramDirectory(const std::string& name,
                                                      const std::string& programDirectory);

}  // namespace pultrix
