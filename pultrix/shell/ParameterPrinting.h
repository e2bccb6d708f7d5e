#pragma once
// The parameter window's "Print..." and the main menu's print items: gathers the checked
// source's table, the customer data and the unit's or file's identity, asks for a printer and
// prints the parameter printout.

namespace pultrix {

class PultrixProgram;

// Prints the checked source. With no source checked, or a source without parameter
// descriptions (nothing connected, no file opened), the user is told and nothing is printed.
void PrintParameterSource(PultrixProgram& program);

}  // namespace pultrix
