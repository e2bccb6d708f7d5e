#pragma once
// The parameter printout: page 1 carries a header with the customer data, the unit's or file's
// identity, the date and the brand picture; then the parameter table of one source runs over as
// many portrait pages as it needs, one line per parameter with the default value, the values of
// the parameter sets and the unit, its heading row repeated on every page. A set value that
// differs from the default is printed in bold. Every text stays inside its column: it ends
// before the next column's rule (in the header, before the next block), whole characters only.
//
// Positions are layout units of about 1/9918 of the page width, each converted to printer pixels
// on its own. A page holds at most 63 rows on page 1 and 73 on later pages, fewer when the
// printable area ends sooner (US Letter), so that no row falls off the page.

#include <array>
#include <string>

#include "platform/gfx/Printer.h"
#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/ParameterTable.h"
#include "pultrix/parameters/PrintLogo.h"

namespace pultrix {

// The three print options of the parameter window.
struct ParameterPrintOptions {
    bool changesOnly = false;    // only parameters with a set value that differs from the default
    bool readOnlyValues = true;  // the read-only values too
    bool factoryValues = false;  // the factory parameters too
};

// The texts of page 1's header: captions in the applied language and the data beside them.
struct ParameterPrintHeader {
    std::string unitCaption;
    std::string typeText;
    std::string softwareVersion;
    std::string serialCaption;
    std::string serialNumber;
    std::string date;
    std::string companyCaption;
    // Company name, street, city, country, telephone, contact person.
    std::array<std::string, 6> company;
    std::string projectCaption;
    std::string projectName;
    std::string applicationCaption;
    std::string application;
    std::string commissionCaption;
    std::string commissionedBy;
};

struct ParameterPrintout {
    ParameterPrintHeader header;
    // The heading texts of columns 0 to 7.
    std::array<std::string, 8> headings;
    // The number of parameter sets as text; 4 and 1 have layouts, other counts print no values.
    std::string printSetCount = "4";
    ParameterPrintOptions options;
    PrintLogo logo;
};

// The table rows the printout can print: those with a description line.
int PrintableRowCount(const ParameterTable& table, const ParameterDescriptions& descriptions);

// Prints the whole document: portrait, begun and ended here. A failure (a malformed menu level)
// aborts the document and is passed on.
void PrintParameterTable(gfx::TPrinter& printer, const ParameterTable& table,
                         const ParameterDescriptions& descriptions,
                         const ParameterPrintout& printout);

}  // namespace pultrix
