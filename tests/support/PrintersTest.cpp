// GoogleTest's printers for the suite's values: what a failed check shows of an ExactDecimal, of a
// refusal, of a file mode, of a system error and of the file operations of a save.
#include "tests/support/GTestPrinters.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <ios>
#include <optional>
#include <system_error>

namespace {

using txt::ExactDecimal;
namespace fs = std::filesystem;

// Each case gives digits and scale, and the value is the digits times ten to the minus scale,
// printed with a comma as the decimal mark: {-5, 2} pads 5 to 005 and prints -0,05, while the
// negative scale in {12, -2} appends two zeros to give 1200. A scale of 100000 prints only the
// fields.
TEST(GoogleTestPrinters, AnExactDecimalPrintsAsDecimalTextWithItsFields) {
    struct Case {
        ExactDecimal value;
        const char* printed;
    };
    const Case cases[] = {
        {{15, 1}, "1,5 (digits 15, scale 1)"},
        {{150, 2}, "1,50 (digits 150, scale 2)"},
        {{-5, 2}, "-0,05 (digits -5, scale 2)"},
        {{12, -2}, "1200 (digits 12, scale -2)"},
        {{0, 0}, "0 (digits 0, scale 0)"},
        {{INT64_MIN, 0}, "-9223372036854775808 (digits -9223372036854775808, scale 0)"},
        {{7, 100000}, "(digits 7, scale 100000)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testing::PrintToString(c.value), c.printed);
    // An optional adds one pair of parentheses around the printed value.
    EXPECT_EQ(testing::PrintToString(std::optional<ExactDecimal>(ExactDecimal{-125, 2})),
              "(-1,25 (digits -125, scale 2))");
    // 1,5 and 1,50 have different fields, so this check fails, and its message must show the
    // right-hand value as printed.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ((ExactDecimal{15, 1}), (ExactDecimal{150, 2})),
                            "1,50 (digits 150, scale 2)");
}

TEST(GoogleTestPrinters, ARefusalPrintsItsKindByNameAndItsReason) {
    EXPECT_EQ(testing::PrintToString(txt::RefusalKind::BeyondTheField), "BeyondTheField");
    EXPECT_EQ(testing::PrintToString(txt::RefusalKind::FurtherDigitsDecide), "FurtherDigitsDecide");
    EXPECT_EQ(testing::PrintToString(txt::RefusalKind::FileFault), "FileFault");
    // A value with no name prints as the type name with the number in parentheses.
    EXPECT_EQ(testing::PrintToString(static_cast<txt::RefusalKind>(7)), "RefusalKind(7)");
    EXPECT_EQ(testing::PrintToString(txt::Refusal{"too large", txt::RefusalKind::Plain}),
              "Plain: \"too large\"");
    // An empty reason still prints as a pair of quotes, so a failure that differs only in kind
    // shows that kind.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ((txt::Refusal{}), (txt::Refusal{{}, txt::RefusalKind::BeyondTheField})),
        "BeyondTheField: \"\"");
}

TEST(GoogleTestPrinters, AFileModePrintsInOctal) {
    struct Case {
        fs::perms mode;
        const char* printed;
    };
    // Four octal digits with a leading zero are expected. Set-uid (04000) plus sticky (01000) plus
    // 0700 gives a fifth digit: 05700. Unknown prints as a word.
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::others_read,
         "0644"},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, "0750"},
        {fs::perms::none, "0000"},
        {fs::perms::owner_all | fs::perms::set_uid | fs::perms::sticky_bit, "05700"},
        {fs::perms::unknown, "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testing::PrintToString(c.mode), c.printed);
    // The failure message must show owner_all as 0700.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(fs::perms::owner_read, fs::perms::owner_all), "0700");
}

// A system error prints as its errno name followed by its message. A default error_code prints as
// "no error".
TEST(GoogleTestPrinters, ASystemErrorPrintsByItsName) {
    EXPECT_EQ(testing::PrintToString(std::make_error_code(std::errc::no_space_on_device)),
              "ENOSPC (No space left on device)");
    EXPECT_EQ(testing::PrintToString(std::error_code(EBADF, std::system_category())),
              "EBADF (Bad file descriptor)");
    EXPECT_EQ(testing::PrintToString(std::errc::permission_denied), "EACCES (Permission denied)");
    EXPECT_EQ(testing::PrintToString(std::error_code()), "no error");
    // A category with no errno names prints its name, the number and the message.
    EXPECT_EQ(testing::PrintToString(std::make_error_code(std::io_errc::stream)),
              "iostream 1 (" + std::make_error_code(std::io_errc::stream).message() + ")");
    // EBADF in the generic category does not equal ENOSPC, so the check fails and shows the right
    // side.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(std::error_code(EBADF, std::generic_category()), std::errc::no_space_on_device),
        "ENOSPC (No space left on device)");
}

TEST(GoogleTestPrinters, FileOperationCountsPrintByWhatTheyCount) {
    using test_support::FileOperations;
    // Each count takes a singular noun only at 1, so 0 prints "0 locks".
    EXPECT_EQ(testing::PrintToString(FileOperations{2, 2, 1}), "2 flushes, 2 locks, 1 rename");
    EXPECT_EQ(testing::PrintToString(FileOperations{1, 0, 3}), "1 flush, 0 locks, 3 renames");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ((FileOperations{2, 2, 1}), (FileOperations{2, 1, 1})),
                            "2 flushes, 1 lock, 1 rename");
}

}  // namespace
