/*
 * Tests the helpers used when a new parameter file is made. RatingToNumberText turns a rating text
 * into a number text with a comma as decimal mark, or refuses it. Three functions split a
 * description path into version and type, or recognise the general description. ListDriveSizes
 * reads the sizes section of a description file for a brand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pultrix/parameters/NewParameterFile.h"
#include "tests/pultrix/description/ScratchFolder.h"

namespace pultrix {
namespace {

// Each size is flattened to "type|current|power" so that a whole list compares as one vector of
// strings.
std::vector<std::string> Rows(const DriveSizeList& list) {
    std::vector<std::string> rows;
    for (const DriveSize& size : list.sizes)
        rows.push_back(size.typeText + "|" + size.ratedCurrent + "|" + size.ratedPower);
    return rows;
}

TEST(RatingToNumberTextTest, ReadsUnitsMultipliersAndTheDecimalMark) {
    // An underscore or a dot is read as the decimal mark and written back as a comma, k and M
    // multiply, unit letters and spaces are dropped, and a blank text gives "0".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1_5kW", "1500"}, {"0_75kW", "750"}, {"22A", "22"},     {"2M", "2000000"},
        {"", "0"},         {" ", "0"},        {"1_5", "1,5"},    {"11 kW", "11000"},
        {"2M5k", "25000"}, {"5.6", "5,6"},    {"2.2kW", "2200"}, {"  ", "0"},
    };
    for (const auto& [rating, expected] : cases)
        EXPECT_EQ(RatingToNumberText(rating).Value(), expected) << '"' << rating << '"';
}

// A rating that holds no number is refused, never read as 0 or as its leading digits.
TEST(RatingToNumberTextTest, ARatingThatHoldsNoNumberIsRefused) {
    for (const std::string rating : {"kW", "A", "1x5A", "n/a", "1.5.0", "2,5,1", "-"}) {
        const auto read = RatingToNumberText(rating);
        ASSERT_FALSE(read) << '"' << rating << '"';
        // The refusal reason quotes the rating as given.
        EXPECT_EQ(read.Why().reason, "'" + rating + "' is not a valid floating point value");
    }
}

TEST(NewParameterFileTest, NameParts) {
    // The version is the name's last five characters before ".csv" ("10P05", "V4.10"), and the
    // whole name when it is shorter.
    EXPECT_EQ(VersionFromDescriptionPath("C:\\Drives\\ABC10P05.csv"), "10P05");
    EXPECT_EQ(VersionFromDescriptionPath("/opt/QTRV4.10.csv"), "V4.10");
    EXPECT_EQ(VersionFromDescriptionPath("AB.csv"), "AB");  // shorter than a version
    EXPECT_EQ(VersionFromDescriptionPath("x"), "");
    // The type is the first three characters of the file name, or the whole name when it is
    // shorter.
    EXPECT_EQ(DescriptionFileType("C:\\Drives\\ABC10P05.csv"), "ABC");
    EXPECT_EQ(DescriptionFileType("/opt/AB"), "AB");
    EXPECT_TRUE(IsGeneralDescription("/opt/pultrix/general.csv"));
    // Only a file named exactly general.csv counts; a longer extension does not.
    EXPECT_FALSE(IsGeneralDescription("/opt/pultrix/general.csv.bak"));
}

class DriveSizesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = (testing::MakeScratchFolder("drive_sizes") / "ABC10P05.csv").string();
        // Columns are index, type, rated current, rated power and a type for the ZEMA brand; rows
        // after the END line must not be read.
        testing::WriteBytes(path,
                            "[SIZES]\r\n"  // within the two skipped lines: not the section
                            "/ sizes\r\n"
                            "[SIZES]\r\n"
                            "1;ABC-0010;1_5A;0_75kW;Z-1\r\n"
                            "2;HWT-0020;22A;2M;Z-2\r\n"
                            "3;XYZ-0030;3A;3kW;Z-3\r\n"
                            "4;;1A;1kW;Z-4\r\n"
                            "5;ABC-0050; ;  ;\r\n"
                            "6;LNP-0060;6A;6kW;\r\n"
                            "[SIZES]END\r\n"
                            "7;ABC-0070;7A;7kW;Z-7\r\n");
    }
    std::string path;
};

TEST_F(DriveSizesTest, ListsTheFilesOwnTypeAndTheSharedTypes) {
    // XYZ-0030 and row 4, which has an empty type, are left out; row 5's blank ratings read as 0.
    EXPECT_EQ(Rows(ListDriveSizes(path, "VALDREX")),
              (std::vector<std::string>{"ABC-0010|1,5|750", "HWT-0020|22|2000000", "ABC-0050|0|0",
                                        "LNP-0060|6|6000"}));
    EXPECT_EQ(ListDriveSizes(path, "VALDREX").refusal, "");
}

TEST_F(DriveSizesTest, UnderTheBrandZemaEveryRowWithATypeIsListed) {
    // Under ZEMA the fifth column is the type, so rows 5 and 6, whose fifth column is empty, are
    // left out.
    EXPECT_EQ(
        Rows(ListDriveSizes(path, "ZEMA")),
        (std::vector<std::string>{"Z-1|1,5|750", "Z-2|22|2000000", "Z-3|3|3000", "Z-4|1|1000"}));
}

TEST_F(DriveSizesTest, AFileThatDoesNotOpenListsNothing) {
    EXPECT_TRUE(ListDriveSizes(path + ".missing", "VALDREX").sizes.empty());
}

}  // namespace
}  // namespace pultrix
