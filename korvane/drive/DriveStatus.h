#pragma once
// The drive object's status codes: 0 (or a positive count) is success, a negative code a
// failure. The language text of code -n is text 13117 + n (CommErrorText).
#include <ostream>

namespace korvane::status {

enum DriveStatus : int {
    kOk = 0,
    kTextTooLongOrNoLink = -1,  // also: a 208x write on a 207x drive
    kLineWithoutCr = -2,
    kNotConfirmed = -3,
    kPortNotOpen = -4,
    kCommandUnknown = -5,  // also: a send the port did not take
    kUnparsable = -6,
    kOutOfRange = -7,  // also: a logical value outside its field
    kNoReply = -8,
    kNoEquals = -9,
    kConfirmationDiffers = -10,
    kNoQuestionMark = -11,
    kBlockNotEchoed = -12,
    kBlockWithoutEnd = -13,
    kStoreNotConfirmed = -14,
    kLinkTestFailed = -15,
    kProgramTooLong = -16,  // a command-file block over 256 characters
    kBadBlockNumber = -17,  // a block number missing or outside 0..63
    kNegativeBlockLimit = -18,
    kCommandFileNotOpened = -19,
    kTooManyBlocks = -20,
    kCommandFileUnreadable = -21,
    kLineNotSendable = -22,  // a command-file line the drive cannot take as it stands
    kRequestFailed = -29,
    kWrongType = -31,
    kUnknownVariable = -32,
    kDataSetOneOnly = -33,
    kRatedCurrentUnknown = -34,  // also: a scaling by a rated current <= 0
    kReadOnly = -36,
    kVariantRefused = -37,  // also: a rated-voltage code outside the table
    kRatedCurrentCodeUnknown = -38,
    kFrequencyCode = -39,
    kDirectionCode = -40,
    kConfigNotRead = -43,
};

}  // namespace korvane::status

namespace korvane {

using status::DriveStatus;

// What an operation returns that yields a count (a length, a number of blocks, fields read)
// on success and a negative status on failure.
struct DriveResult {
    int value = 0;

    constexpr DriveResult(int number = 0) : value(number) {}  // NOLINT: counts and codes

    constexpr bool Ok() const { return value >= 0; }
    // The failure, or kOk for a count.
    constexpr DriveStatus Status() const {
        return value < 0 ? static_cast<DriveStatus>(value) : status::kOk;
    }

    friend constexpr bool operator==(DriveResult result, int number) {
        return result.value == number;
    }
    friend constexpr auto operator<=>(DriveResult result, int number) {
        return result.value <=> number;
    }
    friend std::ostream& operator<<(std::ostream& out, DriveResult result) {
        return out << result.value;
    }
};

}  // namespace korvane
