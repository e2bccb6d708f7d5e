#pragma once
// Where each logical variable lies in a 208x drive's memory, as descriptions and parameter-set
// files see it: the word, the bit field inside it and the value type.
#include <cstdint>

namespace korvane {

// The location of variable `id` in data set `dataSet`. `addressOut` and `maskOut` may be null;
// `typeOut` receives 0 ('b'), 1 ('g') or 2 ('f'). The mask is the field inside the word, 0 for
// the whole word. Result 0; -32 for a variable without a location (typeOut then unchanged);
// -33 for the variables of data set 1 only when `dataSet` is not 1.
//
// The words that hold two byte fields take the masks 0x00FF for boost, ileer, imax, idig2 and
// inom and 0xFF00 for wider, kfschlupf and idig1; the logical drive access takes its own choice
// of halves, and files depend on both staying as they are.
int LookupVariableAddress(int id, int dataSet, std::uint16_t* addressOut, std::uint16_t* maskOut,
                          int* typeOut);

}  // namespace korvane
