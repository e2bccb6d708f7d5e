#pragma once
// The drive object's status codes: 0 (or a positive count) is success, a negative code a
// failure. The language text of code -n is text 13117 + n (CommErrorText).
namespace korvane::status {

inline constexpr int kOk = 0;
inline constexpr int kTextTooLongOrNoLink = -1;  // also: a 208x write on a 207x drive
inline constexpr int kLineWithoutCr = -2;
inline constexpr int kNotConfirmed = -3;
inline constexpr int kPortNotOpen = -4;
inline constexpr int kCommandUnknown = -5;  // also: a send the port did not take
inline constexpr int kUnparsable = -6;
inline constexpr int kOutOfRange = -7;  // also: a logical value outside its field
inline constexpr int kNoReply = -8;
inline constexpr int kNoEquals = -9;
inline constexpr int kConfirmationDiffers = -10;
inline constexpr int kNoQuestionMark = -11;
inline constexpr int kBlockNotEchoed = -12;
inline constexpr int kBlockWithoutEnd = -13;
inline constexpr int kStoreNotConfirmed = -14;
inline constexpr int kLinkTestFailed = -15;
inline constexpr int kProgramTooLong = -16;  // a command-file block over 256 characters
inline constexpr int kBadBlockNumber = -17;  // a block number missing or outside 0..63
inline constexpr int kNegativeBlockLimit = -18;
inline constexpr int kCommandFileNotOpened = -19;
inline constexpr int kTooManyBlocks = -20;
inline constexpr int kCommandFileUnreadable = -21;
inline constexpr int kRequestFailed = -29;
inline constexpr int kWrongType = -31;
inline constexpr int kUnknownVariable = -32;
inline constexpr int kDataSetOneOnly = -33;
inline constexpr int kRatedCurrentUnknown = -34;  // also: a scaling by a rated current <= 0
inline constexpr int kReadOnly = -36;
inline constexpr int kVariantRefused = -37;  // also: a rated-voltage code outside the table
inline constexpr int kRatedCurrentCodeUnknown = -38;
inline constexpr int kFrequencyCode = -39;
inline constexpr int kDirectionCode = -40;
inline constexpr int kConfigNotRead = -43;

}  // namespace korvane::status
