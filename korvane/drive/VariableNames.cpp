/*
 * Holds the names of the 100 logical variables in a table whose row index equals the id, closed by
 * a row with id kVariableCount. FindVariableId finds an id by comparing a name against each row in
 * order.
 */
#include "korvane/drive/VariableNames.h"

namespace korvane {

// The closing row {100, ""} is the scan's stop marker, so FindVariableId never returns 100 and an
// empty name finds nothing.
const std::array<VariableName, kVariableCount + 1> VariableNameTable = {{
    {0, "config"},     {1, "nennstrom"},  {2, "dynstrom"},   {3, "kobermot"},   {4, "firmware"},
    {5, "status"},     {6, "status_dr"},  {7, "status_fg"},  {8, "status_d2"},  {9, "status_d1"},
    {10, "status_de"}, {11, "status_hm"}, {12, "status_gb"}, {13, "status_kl"}, {14, "status_zm"},
    {15, "status_zp"}, {16, "status_pa"}, {17, "status_tp"}, {18, "status_ip"}, {19, "aktds"},
    {20, "istfreq"},   {21, "sollfreq"},  {22, "istdreh"},   {23, "solldreh"},  {24, "zkspg"},
    {25, "mspg"},      {26, "mstr"},      {27, "utemp"},     {28, "bzeit"},     {29, "szeit"},
    {30, "fmaxabs"},   {31, "fminabs"},   {32, "maxunom"},   {33, "maxboost"},  {34, "maxhspg"},
    {35, "maxbrspg"},  {36, "maxrampe"},  {37, "minrampe"},  {38, "passwort"},  {39, "akt_ds"},
    {40, "ds_ex"},     {41, "digfsoll"},  {42, "busadr"},    {43, "nennspg"},   {44, "fehler"},
    {45, "startopt"},  {46, "swtyp"},     {47, "dreh"},      {48, "hrampe1"},   {49, "hrampe2"},
    {50, "hrampe3"},   {51, "rrampe1"},   {52, "rrampe2"},   {53, "rrampe3"},   {54, "srampe"},
    {55, "sramper"},   {56, "srampel"},   {57, "re_li"},     {58, "fmax"},      {59, "fmin"},
    {60, "freq1"},     {61, "freq2"},     {62, "freq3"},     {63, "freq4"},     {64, "freq5"},
    {65, "freq6"},     {66, "ufkenn"},    {67, "freqn"},     {68, "unom"},      {69, "freqn1"},
    {70, "unom1"},     {71, "freqn2"},    {72, "unom2"},     {73, "boost"},     {74, "optskomp"},
    {75, "kfschlupf"}, {76, "ileer"},     {77, "optixr"},    {78, "wider"},     {79, "optstg"},
    {80, "imax"},      {81, "idig1"},     {82, "idig2"},     {83, "opthm"},     {84, "haltzeit"},
    {85, "hspg"},      {86, "optgbs"},    {87, "brspg"},     {88, "brzeit"},    {89, "inom"},
    {90, "optzk"},     {91, "pfreq"},     {92, "b630"},      {93, "b632"},      {94, "b634"},
    {95, "b636"},      {96, "b638"},      {97, "b63a"},      {98, "startv"},    {99, "verrund"},
    {100, ""},
}};

int FindVariableId(std::string_view name) {
    for (const VariableName& row : VariableNameTable) {
        // The stop test comes before the comparison, which keeps the closing row out of every
        // match.
        if (row.id == kVariableCount)
            break;
        // string_view equality is exact and case-sensitive: "aktds" gives 19, "akt_ds" gives 39
        // and "AKTDS" gives -1.
        if (name == row.name)
            return row.id;
    }
    // Reached only when no row before the closing one matches.
    return -1;
}

}  // namespace korvane
