// Where each logical variable lies and how it converts: one row per id.
#include "korvane/drive/LogicalVariableTable.h"

#include "korvane/drive/LogicalVariableAccess.h"

namespace korvane {

using enum VariableRule;

// clang-format off
const std::array<LogicalVariable, kVariableCount> LogicalVariables = {{
    {true, kTypeInt, Config, 0xFE00, false, 0, 0, 0x0000, false},  // 0 config
    {true, kTypeInt, RatedCurrent, 0x0000, false, 0, 0, 0x0000, false},  // 1 nennstrom
    {true, kTypeFloat, PeakCurrent, 0x0000, false, 0, 0, 0x0000, false},  // 2 dynstrom
    {true, kTypeByte, CopperMotor, 0x0000, false, 0, 0, 0x0000, false},  // 3 kobermot
    {true, kTypeText, Firmware, 0xB5F6, false, 0, 0, 0x0000, false},  // 4 firmware
    {true, kTypeInt, Word, 0xFE40, false, 0, 0, 0x0000, false},  // 5 status
    {true, kTypeByte, StatusBit, 0xFE40, false, 13, 0, 0x0000, false},  // 6 status_dr
    {true, kTypeByte, StatusBit, 0xFE40, false, 12, 0, 0x0000, false},  // 7 status_fg
    {true, kTypeByte, StatusBit, 0xFE40, false, 11, 0, 0x0000, false},  // 8 status_d2
    {true, kTypeByte, StatusBit, 0xFE40, false, 10, 0, 0x0000, false},  // 9 status_d1
    {true, kTypeInt, StatusField, 0xFE40, false, 0, 0, 0x0000, false},  // 10 status_de
    {true, kTypeByte, StatusBit, 0xFE40, false, 13, 0, 0x0000, false},  // 11 status_hm
    {true, kTypeByte, StatusBit, 0xFE40, false, 8, 0, 0x0000, false},  // 12 status_gb
    {true, kTypeByte, StatusBit, 0xFE40, false, 7, 0, 0x0000, false},  // 13 status_kl
    {true, kTypeByte, StatusBit, 0xFE40, false, 5, 0, 0x0000, false},  // 14 status_zm
    {true, kTypeByte, StatusBit, 0xFE40, false, 4, 0, 0x0000, false},  // 15 status_zp
    {true, kTypeByte, StatusBit, 0xFE40, false, 2, 0, 0x0000, false},  // 16 status_pa
    {true, kTypeByte, StatusBit, 0xFE40, false, 1, 0, 0x0000, false},  // 17 status_tp
    {true, kTypeByte, StatusBit, 0xFE40, false, 0, 0, 0x0000, false},  // 18 status_ip
    {true, kTypeInt, ActiveSetWord, 0x00BC, false, 0, 0, 0x0000, false},  // 19 aktds
    {true, kTypeFloat, Frequency, 0x0074, false, 0, 0, 0x0000, false},  // 20 istfreq
    {true, kTypeFloat, Frequency, 0x0070, false, 0, 0, 0x0000, false},  // 21 sollfreq
    {true, kTypeInt, Direction, 0x0076, false, 0, 0, 0x0000, false},  // 22 istdreh
    {true, kTypeInt, Direction, 0x0072, false, 0, 0, 0x0000, false},  // 23 solldreh
    {true, kTypeFloat, LinkVoltage, 0x0086, false, 0, 0, 0x0000, false},  // 24 zkspg
    {true, kTypeFloat, MotorVoltage, 0x0086, false, 0, 0, 0x0000, false},  // 25 mspg
    {true, kTypeFloat, MotorCurrent, 0x0088, false, 0, 0, 0x0000, false},  // 26 mstr
    {true, kTypeFloat, Temperature, 0x0088, false, 0, 0, 0x0000, false},  // 27 utemp
    {true, kTypeFloat, Tenth, 0x0078, false, 0, 0, 0x0000, false},  // 28 bzeit
    {true, kTypeFloat, Tenth, 0x007C, false, 0, 0, 0x0000, false},  // 29 szeit
    {false, kTypeFloat, Tenth, 0xB60E, false, 0, 0, 0x0000, false},  // 30 fmaxabs
    {false, kTypeFloat, Tenth, 0xB60C, false, 0, 0, 0x0000, false},  // 31 fminabs
    {false, kTypeFloat, Tenth, 0xB60A, false, 0, 0, 0x0000, false},  // 32 maxunom
    {false, kTypeFloat, Tenth, 0xB608, false, 0, 0, 0x0000, false},  // 33 maxboost
    {false, kTypeFloat, Tenth, 0xB606, false, 0, 0, 0x0000, false},  // 34 maxhspg
    {false, kTypeFloat, Tenth, 0xB600, false, 0, 0, 0x0000, false},  // 35 maxbrspg
    {false, kTypeFloat, Tenth, 0xB604, false, 0, 0, 0x0000, false},  // 36 maxrampe
    {false, kTypeFloat, Tenth, 0xB602, false, 0, 0, 0x0000, false},  // 37 minrampe
    {false, kTypeInt, Word, 0xB610, false, 0, 0, 0x0000, false},  // 38 passwort
    {false, kTypeInt, ActiveSet, 0xB616, false, 0, 0, 0x0000, false},  // 39 akt_ds
    {false, kTypeByte, SetSwitch, 0xB616, false, 0, 0, 0x0000, false},  // 40 ds_ex
    {false, kTypeFloat, DigitalSetPoint, 0x008A, false, 0, 0, 0x0000, false},  // 41 digfsoll
    {false, kTypeInt, BusAddress, 0xB63E, false, 0, 0, 0x0000, false},  // 42 busadr
    {false, kTypeInt, RatedVoltage, 0xB63C, false, 0, 0, 0x0000, false},  // 43 nennspg
    {true, kTypeText, FaultText, 0xB618, false, 0, 0, 0x0000, false},  // 44 fehler
    {false, kTypeByte, OptionBit, 0xB640, true, 8, 0, 0x0000, false},  // 45 startopt
    {false, kTypeInt, SoftwareType, 0xB642, true, 0, 0, 0x0000, false},  // 46 swtyp
    {false, kTypeByte, ControlBit, 0xB642, true, 9, 0, 0x0000, false},  // 47 dreh
    {false, kTypeFloat, Tenth, 0xB660, true, 0, 0, 0x0000, false},  // 48 hrampe1
    {false, kTypeFloat, Tenth, 0xB666, true, 0, 0, 0x0000, false},  // 49 hrampe2
    {false, kTypeFloat, Tenth, 0xB66A, true, 0, 0, 0x0000, false},  // 50 hrampe3
    {false, kTypeFloat, Tenth, 0xB662, true, 0, 0, 0x0000, false},  // 51 rrampe1
    {false, kTypeFloat, Tenth, 0xB668, true, 0, 0, 0x0000, false},  // 52 rrampe2
    {false, kTypeFloat, Tenth, 0xB66C, true, 0, 0, 0x0000, false},  // 53 rrampe3
    {false, kTypeFloat, Tenth, 0xB664, true, 0, 0, 0x0000, false},  // 54 srampe
    {false, kTypeFloat, Tenth, 0xB68C, true, 0, 0, 0x0000, false},  // 55 sramper
    {false, kTypeFloat, Tenth, 0xB664, true, 0, 0, 0x0000, false},  // 56 srampel
    {false, kTypeInt, ControlBits, 0xB642, true, 0, 0, 0x0000, false},  // 57 re_li
    {false, kTypeFloat, Tenth, 0xB650, true, 0, 0, 0x0000, false},  // 58 fmax
    {false, kTypeFloat, Tenth, 0xB652, true, 0, 0, 0x0000, false},  // 59 fmin
    {false, kTypeFloat, Tenth, 0xB654, true, 0, 0, 0x0000, false},  // 60 freq1
    {false, kTypeFloat, Tenth, 0xB656, true, 0, 0, 0x0000, false},  // 61 freq2
    {false, kTypeFloat, Tenth, 0xB658, true, 0, 0, 0x0000, false},  // 62 freq3
    {false, kTypeFloat, Tenth, 0xB65A, true, 0, 0, 0x0000, false},  // 63 freq4
    {false, kTypeFloat, Tenth, 0xB65C, true, 0, 0, 0x0000, false},  // 64 freq5
    {false, kTypeFloat, Tenth, 0xB65E, true, 0, 0, 0x0000, false},  // 65 freq6
    {false, kTypeByte, ControlBit, 0xB642, true, 4, 0, 0x0000, false},  // 66 ufkenn
    {false, kTypeFloat, Tenth, 0xB670, true, 0, 0, 0xB688, false},  // 67 freqn
    {false, kTypeFloat, RatedVoltageTenth, 0xB672, true, 0, 0, 0xB68A, false},  // 68 unom
    {false, kTypeFloat, Tenth, 0xB670, true, 0, 0, 0x0000, false},  // 69 freqn1
    {false, kTypeFloat, RatedVoltageTenth, 0xB672, true, 0, 0, 0x0000, false},  // 70 unom1
    {false, kTypeFloat, Tenth, 0xB688, true, 0, 0, 0x0000, false},  // 71 freqn2
    {false, kTypeFloat, RatedVoltageTenth, 0xB68A, true, 0, 0, 0x0000, false},  // 72 unom2
    {false, kTypeFloat, ByteField, 0xB674, true, 1, 10, 0x0000, false},  // 73 boost
    {false, kTypeByte, OptionBit, 0xB640, true, 5, 0, 0x0000, false},  // 74 optskomp
    {false, kTypeFloat, ByteField, 0xB67E, true, 0, 10, 0x0000, false},  // 75 kfschlupf
    {false, kTypeFloat, ByteField, 0xB67E, true, 1, 0, 0x0000, false},  // 76 ileer
    {false, kTypeByte, OptionBit, 0xB640, true, 1, 0, 0x0000, false},  // 77 optixr
    {false, kTypeFloat, ByteField, 0xB674, true, 0, 100, 0x0000, false},  // 78 wider
    {false, kTypeByte, OptionBit, 0xB640, true, 4, 0, 0x0000, false},  // 79 optstg
    {false, kTypeFloat, ByteField, 0xB67C, true, 1, 0, 0x0000, false},  // 80 imax
    {false, kTypeFloat, ByteField, 0xB686, true, 0, 0, 0x00C5, false},  // 81 idig1
    {false, kTypeFloat, ByteField, 0xB686, true, 1, 0, 0x00C5, false},  // 82 idig2
    {false, kTypeByte, OptionBit, 0xB640, true, 2, 0, 0x0000, false},  // 83 opthm
    {false, kTypeFloat, Tenth, 0xB676, true, 0, 0, 0x0000, false},  // 84 haltzeit
    {false, kTypeFloat, Tenth, 0xB678, true, 0, 0, 0x0000, false},  // 85 hspg
    {false, kTypeByte, OptionBit, 0xB640, true, 3, 0, 0x0000, false},  // 86 optgbs
    {false, kTypeFloat, Tenth, 0xB67A, true, 0, 0, 0x0000, false},  // 87 brspg
    {false, kTypeFloat, BrakeTime, 0xB684, true, 0, 0, 0x00C3, false},  // 88 brzeit
    {false, kTypeFloat, ByteField, 0xB682, true, 0, 0, 0x0000, false},  // 89 inom
    {false, kTypeByte, OptionBit, 0xB640, true, 0, 0, 0x0000, false},  // 90 optzk
    {false, kTypeInt, PulseFrequency, 0xB646, true, 0, 0, 0x0000, false},  // 91 pfreq
    {false, kTypeInt, Word, 0xB630, false, 0, 0, 0x0000, true},  // 92 b630
    {false, kTypeInt, Word, 0xB632, false, 0, 0, 0x0000, true},  // 93 b632
    {false, kTypeInt, Word, 0xB634, false, 0, 0, 0x0000, true},  // 94 b634
    {false, kTypeInt, Word, 0xB636, false, 0, 0, 0x0000, true},  // 95 b636
    {false, kTypeInt, Word, 0xB638, false, 0, 0, 0x0000, true},  // 96 b638
    {false, kTypeInt, Word, 0xB63A, false, 0, 0, 0x0000, true},  // 97 b63a
    {false, kTypeInt, StartVoltage, 0xB638, false, 0, 0, 0x0000, true},  // 98 startv
    {false, kTypeInt, Rounding, 0xB63A, false, 0, 0, 0x0000, true},  // 99 verrund
}};
// clang-format on

}  // namespace korvane
