/*
 * Maps each logical variable id to where its value sits in drive memory. A constant table gives
 * each id a placement kind, a value type, a word address and a bit mask, Find scans that table,
 * and LookupVariableAddress turns the placement into a result. Ids without a row come back as
 * unknown, and set-one-only ids are refused for any data set but 1. Only per-set rows have their
 * address moved by TQLT::DataSetAddress for the requested data set.
 */
#include "korvane/drive/VariableLocation.h"

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/VariableNames.h"

namespace korvane {

namespace {

// None marks an id without a row; NoAddress rows carry a type but keep the default address 0.
enum class Placement { None, NoAddress, Fixed, PerSet, SetOneOnly };

// A value-initialised Location has placement None, which is how Find reports a missing id.
struct Location {
    Placement placement = Placement::None;
    int type = 0;
    std::uint16_t address = 0;
    std::uint16_t mask = 0;
};

struct Row {
    int id;
    Location location;
};

constexpr int B = kTypeByte;
constexpr int G = kTypeInt;
constexpr int F = kTypeFloat;
constexpr Placement kNoAddress = Placement::NoAddress;
constexpr Placement kFixed = Placement::Fixed;
constexpr Placement kSet = Placement::PerSet;
constexpr Placement kSetOne = Placement::SetOneOnly;

// clang-format off
constexpr Row kRows[] = {
    {1, {kNoAddress, G}}, {2, {kNoAddress, F}},
    {30, {kFixed, F, 0xB60E}}, {31, {kFixed, F, 0xB60C}}, {32, {kFixed, F, 0xB60A}},
    {33, {kFixed, F, 0xB608}}, {34, {kFixed, F, 0xB606}}, {35, {kFixed, F, 0xB600}},
    {36, {kFixed, F, 0xB604}}, {37, {kFixed, F, 0xB602}},
    {38, {kFixed, G, 0xB610}}, {39, {kFixed, G, 0xB616, 0x0C00}}, {42, {kFixed, G, 0xB63E}},
    {43, {kFixed, G, 0xB63C}},
    {40, {kFixed, B, 0xB616, 0x8000}},
    {48, {kSet, F, 0xB660}}, {49, {kSet, F, 0xB666}}, {50, {kSet, F, 0xB66A}},
    {51, {kSet, F, 0xB662}}, {52, {kSet, F, 0xB668}}, {53, {kSet, F, 0xB66C}},
    {54, {kSet, F, 0xB664}}, {55, {kSet, F, 0xB68C}}, {56, {kSet, F, 0xB664}},
    {58, {kSet, F, 0xB650}}, {59, {kSet, F, 0xB652}}, {60, {kSet, F, 0xB654}},
    {61, {kSet, F, 0xB656}}, {62, {kSet, F, 0xB658}}, {63, {kSet, F, 0xB65A}},
    {64, {kSet, F, 0xB65C}}, {65, {kSet, F, 0xB65E}}, {67, {kSet, F, 0xB670}},
    {68, {kSet, F, 0xB672}}, {69, {kSet, F, 0xB670}}, {70, {kSet, F, 0xB672}},
    {71, {kSet, F, 0xB688}}, {72, {kSet, F, 0xB68A}}, {84, {kSet, F, 0xB676}},
    {85, {kSet, F, 0xB678}}, {87, {kSet, F, 0xB67A}}, {88, {kSet, F, 0xB684}},
    {73, {kSet, F, 0xB674, 0x00FF}}, {78, {kSet, F, 0xB674, 0xFF00}},
    {75, {kSet, F, 0xB67E, 0xFF00}}, {76, {kSet, F, 0xB67E, 0x00FF}},
    {80, {kSet, F, 0xB67C, 0x00FF}}, {81, {kSet, F, 0xB686, 0xFF00}},
    {82, {kSet, F, 0xB686, 0x00FF}}, {89, {kSet, F, 0xB682, 0x00FF}},
    {46, {kSet, G, 0xB642, 0x0100}}, {57, {kSet, G, 0xB642, 0x0003}}, {91, {kSet, G, 0xB646}},
    {45, {kSet, B, 0xB640, 0xFF00}}, {47, {kSet, B, 0xB642, 0x0200}},
    {66, {kSet, B, 0xB642, 0x0010}}, {74, {kSet, B, 0xB640, 0x0020}},
    {77, {kSet, B, 0xB640, 0x0002}}, {79, {kSet, B, 0xB640, 0x0010}},
    {83, {kSet, B, 0xB640, 0x0004}}, {86, {kSet, B, 0xB640, 0x0008}},
    {90, {kSet, B, 0xB640, 0x0001}},
    {92, {kSetOne, G, 0xB630}}, {93, {kSetOne, G, 0xB632}}, {94, {kSetOne, G, 0xB634}},
    {95, {kSetOne, G, 0xB636}}, {96, {kSetOne, G, 0xB638}}, {97, {kSetOne, G, 0xB63A}},
    {98, {kSetOne, G, 0xB638}}, {99, {kSetOne, G, 0xB63A}},
};
// clang-format on

Location Find(int id) {
    // The scan is linear, so row order does not matter and the first row with the id is taken.
    // Several rows share one word and differ only by mask, such as 39 (0x0C00) and 40 (0x8000) at
    // 0xB616.
    for (const Row& row : kRows)
        if (row.id == id)
            return row.location;
    return {};
}

}  // namespace

int LookupVariableAddress(int id, int dataSet, std::uint16_t* addressOut, std::uint16_t* maskOut,
                          int* typeOut) {
    const Location location = Find(id);
    // Both refusals return before any output is written, so the caller's values stay as they were.
    if (location.placement == Placement::None)
        return status::kUnknownVariable;
    // For example, id 95 with data set 2 is refused, while with data set 1 it yields 0xB636.
    if (location.placement == Placement::SetOneOnly && dataSet != 1)
        return status::kDataSetOneOnly;
    std::uint16_t address = location.address;
    // Fixed and NoAddress addresses are used as stored; id 73 in data set N gives
    // DataSetAddress(0xB674, N) with mask 0x00FF.
    if (location.placement == Placement::PerSet)
        address = TQLT::DataSetAddress(address, dataSet);
    // Each output is optional and written only when its pointer is non-null.
    if (addressOut)
        *addressOut = address;
    if (maskOut)
        *maskOut = location.mask;
    if (typeOut)
        *typeOut = location.type;
    return 0;
}

}  // namespace korvane
