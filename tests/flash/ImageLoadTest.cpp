// Loading firmware files of every class through the open dialog, with the questions answered
// through the scripted dialogs: what the window shows, what it asks, and which flash items the
// load enables.
#include <algorithm>
#include <cstdio>

#include "FlashFixture.h"
#include "flash/files/ByteSum.h"
#include "flash/files/Crypt.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using flashtest::Bytes;
using flashtest::FlashFixture;

constexpr const char* kNoBlockQuestion =
    "Warning: Warning !\n"
    "This file does not have extended file information, that verifies correct programming of "
    "the Valdrex product.\n"
    "The file can still be valid, since it has correct file size, but please verify that the "
    "file is right for your product.\n\n"
    "Wrong files can make the system crash, and in case of a crash, the product can only be "
    "reprogrammed by Valdrex.\n\n"
    "Do you want to use this file for flashing ?";
constexpr const char* kPlcQuestion = "Warning: File can only be a PLC file, use this file ?";
constexpr const char* kUnknown = "Warning: Unknown file type, flashing not possible.";
constexpr const char* kMismatch =
    "Error: File checksum and internal checksum mismatch. File is corrupt.";
constexpr const char* kBadContainer =
    "Error: Encrypted file header or checksum is wrong. File is corrupt.";

// Eight uppercase hex digits, zero-padded, as Label7 shows them; the buffer holds eight characters
// plus the terminator. For example, 0x1FE0000 gives "01FE0000".
std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The image options with only the length and the block flag set; every other field keeps its
// default.
fwimage::ImageOptions Plain(std::int32_t length, bool withBlock = false) {
    fwimage::ImageOptions options;
    options.length = length;
    options.withBlock = withBlock;
    return options;
}

// The flash items as "PLC MEGA PROD", a dash for a disabled one.
std::string Items(const flash::TForm1& f) {
    return std::string(f.FlashPLC1.Enabled() ? "PLC" : "-") + " " +
           (f.MegaFlash1.Enabled() ? "MEGA" : "-") + " " +
           (f.FlashProduction1.Enabled() ? "PROD" : "-");
}

class ImageLoadTest : public FlashFixture {
  protected:
    void SetUp() override {
        FlashFixture::SetUp();
        // If the key file can't be read, the ASSERT stops the test before the form is created.
        // Without the tables, containers could not be encoded.
        auto tables = flash::LoadMaskTables(FLASH_KEY_FILE);
        ASSERT_TRUE(tables.has_value());
        tables_ = *tables;
        Create();
    }
    // Chooses the file in the open dialog, answering the questions with `answers`.
    void Load(const std::string& path, std::vector<int> answers = {}) {
        // Earlier boxes and leftover answers are dropped. Answers are queued before the click
        // because the questions come up during it and take the answers in order.
        dialogs.Clear();
        dialogs.AnswerFileDialog(path);
        for (int answer : answers)
            dialogs.AnswerMessageBox(answer);
        form->Open1.UserClick();
    }
    std::string WriteContainer(const std::string& name, const Bytes& image) {
        return Write(name, fwimage::EncodeContainer(image, tables_));
    }
    flash::TForm1& F() { return *form; }
    std::vector<std::string> Messages() { return Boxes(); }

    flash::MaskTables tables_;
};

TEST_F(ImageLoadTest, FilesOfEveryClass) {
    struct Case {
        const char* what;
        fwimage::ImageOptions options;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        std::string items;
        bool dsp;
    };
    auto withBlock = [](std::int32_t length, bool sumMatches) {
        fwimage::ImageOptions options = Plain(length, true);
        options.checksumMatches = sumMatches;
        return options;
    };
    // Lengths of 128, 256 and 512 KB enable the MEGA and PROD items. Only 256 KB marks a DSP
    // image. Up to 65536 bytes, even 1 byte, asks the PLC question. Any other length is unknown.
    const Case cases[] = {
        {"256 KB image with block", withBlock(262144, true), {}, {}, "- MEGA PROD", true},
        {"128 KB image with block", withBlock(131072, true), {}, {}, "- MEGA PROD", false},
        {"512 KB image with block", withBlock(524288, true), {}, {}, "- MEGA PROD", false},
        {"wrong sum", withBlock(262144, false), {rt::IDOK}, {kMismatch}, "- - -", true},
        {"128 KB without block, yes",
         Plain(131072),
         {rt::IDYES},
         {kNoBlockQuestion},
         "- MEGA PROD",
         false},
        {"256 KB without block, no", Plain(262144), {rt::IDNO}, {kNoBlockQuestion}, "- - -", true},
        {"512 KB without block, yes",
         Plain(524288),
         {rt::IDYES},
         {kNoBlockQuestion},
         "- MEGA PROD",
         false},
        {"PLC file, yes", Plain(65536), {rt::IDYES}, {kPlcQuestion}, "PLC - -", false},
        {"PLC file of 1 byte, no", Plain(1), {rt::IDNO}, {kPlcQuestion}, "- - -", false},
        {"100000 bytes", Plain(100000), {rt::IDOK}, {kUnknown}, "- - -", false},
        {"65537 bytes", Plain(65537), {rt::IDOK}, {kUnknown}, "- - -", false},
        {"600000 bytes, cut to the buffer", Plain(600000), {rt::IDOK}, {kUnknown}, "- - -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes image = fwimage::BuildImage(c.options);
        // Reading stops at the 524288-byte buffer: 600000 gives 524288 bytes read. The cut file is
        // still reported as unknown even though 524288 is itself a MEGA length.
        const std::int32_t read = std::min<std::int32_t>(c.options.length, 524288);
        // The top menu is disabled before each load, so the check below shows whether the load
        // enabled it.
        F().Flash1.SetEnabled(false);
        Load(Write("image.bin", image), c.answers);
        EXPECT_EQ(Messages(), c.boxes);
        EXPECT_EQ(Items(F()), c.items);
        EXPECT_EQ(F().Label6.Caption(), std::to_string(read) + " bytes read.");
        EXPECT_EQ(F().Image.ImageLength, read);
        EXPECT_EQ(F().Image.DspImage, c.dsp);
        EXPECT_FALSE(F().Image.EncryptedImage);
        // Only a checksum mismatch leaves the top menu as it was, and wipes the image.
        const bool mismatch = c.boxes == std::vector<std::string>{kMismatch};
        EXPECT_EQ(F().Flash1.Enabled(), !mismatch);
        // On a mismatch, the bytes read are zeroed in the buffer.
        if (mismatch) {
            EXPECT_EQ(
                std::count(F().Image.ImageBuffer.begin(), F().Image.ImageBuffer.begin() + read, 0),
                read);
        } else {
            EXPECT_EQ(F().Label7.Caption(), Hex8(flash::ByteSum(image.data(), read)));
            EXPECT_TRUE(
                std::equal(image.begin(), image.begin() + read, F().Image.ImageBuffer.begin()));
            // Buffer bytes past the bytes read are filled with 0xFF.
            EXPECT_TRUE(std::all_of(F().Image.ImageBuffer.begin() + read,
                                    F().Image.ImageBuffer.end(),
                                    [](std::uint8_t b) { return b == 0xFF; }));
        }
        // Every case must use exactly the answers it scripted.
        EXPECT_EQ(dialogs.Unanswered(), 0);
    }
}

TEST_F(ImageLoadTest, ABlockGivesTheImageValuesAndBuildInfo) {
    fwimage::ImageOptions options = Plain(262144, true);
    options.productId = 2;
    // Each block version word is shown as high byte × 100 + low byte. 0x0404 gives 404, and 0x0A09
    // gives 10 × 100 + 9 = 1009. Software 4 and 5 give 405 and "V_4.05".
    options.minVersionCode = 0x0404;
    options.maxVersionCode = 0x0A09;
    options.swMajor = 4;
    options.swMinor = 5;
    Load(Write("fw.bin", fwimage::BuildImage(options)));
    EXPECT_EQ(F().Image.ImageProductId, 2);
    EXPECT_EQ(F().Image.ImageMinVersion, 404);
    EXPECT_EQ(F().Image.ImageMaxVersion, 1009);
    EXPECT_EQ(F().Image.ImageSoftwareVersion, 405);
    EXPECT_EQ(F().Label9.Caption(), "Build info:");
    EXPECT_EQ(F().Label10.Caption(), "SLQ V_4.05");
    // A path of up to 32 characters is shown whole; a longer one is shortened by ShownFileName.
    EXPECT_EQ(F().Label5.Caption(),
              Path("fw.bin").size() > 32 ? flash::ShownFileName(Path("fw.bin")) : Path("fw.bin"));
    EXPECT_EQ(F().Settings.FileName, "fw.bin");
    // Settings.Path is the directory with its trailing separator: Path("x") without the "x".
    EXPECT_EQ(F().Settings.Path, Path("x").substr(0, Path("x").size() - 1));

    // The next file has no block: its values are not those of the image before.
    Load(Write("plain.bin", fwimage::BuildImage(Plain(131072))), {rt::IDYES});
    EXPECT_EQ(F().Image.ImageProductId, 0);
    EXPECT_EQ(F().Image.ImageMinVersion, 0);
    EXPECT_EQ(F().Image.ImageMaxVersion, 0);
    EXPECT_EQ(F().Image.ImageSoftwareVersion, 0);
    EXPECT_EQ(F().Label9.Caption(), "");
    EXPECT_EQ(F().Label10.Caption(), "");
    EXPECT_FALSE(F().Image.DspImage);
}

TEST_F(ImageLoadTest, ProductNames) {
    // Ids 1 to 3 have names; 0 and 4 fall to the unknown text.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {1, "KRB/X"}, {2, "SLQ"}, {3, "ZMR"}, {0, "Unknown product id"}, {4, "Unknown product id"}};
    for (const auto& [id, name] : cases) {
        fwimage::ImageOptions options = Plain(131072, true);
        options.productId = id;
        // The trailing 0xAF byte does not appear in the caption; only "B1" follows the product
        // name.
        options.buildText = "B1\xAF";
        Load(Write("fw.bin", fwimage::BuildImage(options)));
        EXPECT_EQ(F().Label10.Caption(), std::string(name) + " B1");
    }
}

TEST_F(ImageLoadTest, AllBytesFFShowTheirSumAndAsk) {
    Load(Write("ff.bin", Bytes(131072, 0xFF)), {rt::IDYES});
    // 131072 bytes of 0xFF sum to 131072 × 255 = 0x01FE0000. Having no block, the file still asks
    // the question.
    EXPECT_EQ(F().Label7.Caption(), "01FE0000");
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoBlockQuestion});
}

TEST_F(ImageLoadTest, SkipOptionEnablesAllItemsButNeverForACutOrEncryptedFile) {
    // Set beforehand to show that the skip path leaves the build label untouched.
    F().Label9.SetCaption("Build info:");
    F().SkipFlashFileCheck1.SetChecked(true);
    Load(Write("odd.bin", fwimage::BuildImage(Plain(100000))));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Items(F()), "PLC MEGA PROD");
    EXPECT_EQ(F().Label9.Caption(), "Build info:");

    // The skip option does not help a file cut to the buffer.
    Load(Write("big.bin", fwimage::BuildImage(Plain(600000))));
    EXPECT_EQ(Messages(), std::vector<std::string>{kUnknown});
    EXPECT_EQ(Items(F()), "- - -");

    // A container goes through the checks all the same.
    Load(WriteContainer("fw.cbin", fwimage::BuildImage(Plain(262144))), {rt::IDYES});
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoBlockQuestion});
    EXPECT_EQ(Items(F()), "- MEGA PROD");
}

TEST_F(ImageLoadTest, AContainerIsCheckedDecodedAndKeptAsRead) {
    const Bytes image = fwimage::BuildImage(Plain(262144, true));
    const Bytes container = fwimage::EncodeContainer(image, tables_);
    Load(Write("fw.dat", container));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Items(F()), "- MEGA PROD");
    // The container is 1024 bytes longer than the 262144-byte image inside it. The checksum is of
    // the decoded image, yet the buffer keeps the container bytes as read, with ImageDecoded
    // false.
    EXPECT_EQ(F().Label6.Caption(), "263168 bytes read.");
    EXPECT_EQ(F().Label7.Caption(), Hex8(flash::ByteSum(image.data(), 262144)));
    EXPECT_EQ(F().Label9.Caption(), "Build info:");
    EXPECT_EQ(F().Image.ImageLength, 262144);
    EXPECT_TRUE(F().Image.DspImage);
    EXPECT_TRUE(F().Image.EncryptedImage);
    EXPECT_FALSE(F().Image.ImageDecoded);
    EXPECT_TRUE(std::equal(container.begin(), container.end(), F().Image.ImageBuffer.begin()));
    // The product id comes from the block in the decoded data. Here it is 1, since the options
    // leave it unset.
    EXPECT_EQ(F().Image.ImageProductId, 1);

    // Cancelling the dialog afterwards changes nothing.
    dialogs.Clear();
    dialogs.CancelFileDialog();
    F().Open1.UserClick();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Items(F()), "- MEGA PROD");
    EXPECT_TRUE(F().Image.EncryptedImage);
    EXPECT_EQ(F().Label6.Caption(), "263168 bytes read.");

    // A missing file changes nothing either.
    Load(Path("missing.bin"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(F().Image.EncryptedImage);
}

TEST_F(ImageLoadTest, ADamagedContainerEndsTheLoadAsACorruptFile) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"magic", 0, 0},
        {"type", 4, 2},
        {"payload length", 10, 0x03},
        {"payload sum", 12, 0},
        {"payload byte", 2000, 0},
    };
    const Bytes image = fwimage::BuildImage(Plain(262144, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good container is loaded first so each damaged one is seen clearing an enabled state.
        Load(Write("good.cbin", fwimage::EncodeContainer(image, tables_)));
        ASSERT_EQ(Items(F()), "- MEGA PROD");
        Bytes damaged = fwimage::EncodeContainer(image, tables_);
        // Forces a change: if the byte already holds the value, value + 1 is written. For example,
        // 0 at the magic becomes 1.
        damaged[c.at] = c.value == damaged[c.at] ? c.value + 1 : c.value;
        Load(Write("bad.cbin", damaged));
        EXPECT_EQ(Messages(), std::vector<std::string>{kBadContainer});
        EXPECT_EQ(Items(F()), "- - -");
        // The byte count stays as read, while the length, labels and zeroed buffer show that
        // nothing of the file is kept.
        EXPECT_EQ(F().Label6.Caption(), "263168 bytes read.");
        EXPECT_EQ(F().Label7.Caption(), "");
        EXPECT_EQ(F().Label9.Caption(), "");
        EXPECT_EQ(F().Image.ImageLength, 0);
        EXPECT_FALSE(F().Image.EncryptedImage);
        EXPECT_TRUE(std::all_of(F().Image.ImageBuffer.begin(), F().Image.ImageBuffer.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST_F(ImageLoadTest, AContainerNeedsItsKeyFile) {
    const Bytes container = fwimage::EncodeContainer(fwimage::BuildImage({}), tables_);
    // The key file is taken from Settings.KeyFile. A path that can't be read fails every container
    // load, and the error names that path.
    F().Settings.KeyFile = Path("elsewhere.key");
    Load(Write("fw.cbin", container));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Error: Can't read the key file " + Path("elsewhere.key") +
                                       ", encrypted files can't be checked."});
    EXPECT_EQ(Items(F()), "- - -");

    // A key file named in the settings is the one read.
    std::filesystem::copy_file(FLASH_KEY_FILE, Path("elsewhere.key"));
    // The same container file loads once the named key file exists.
    Load(Path("fw.cbin"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Items(F()), "- MEGA PROD");
}

TEST_F(ImageLoadTest, AnEmptyOrUnreadableFileDisablesTheItemsAndSaysWhichFile) {
    // A good file is loaded first so the empty file is seen disabling items that were enabled.
    Load(Write("fw.bin", fwimage::BuildImage({})));
    ASSERT_EQ(Items(F()), "- MEGA PROD");
    Load(Write("empty.bin", {}));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Error: File " + Path("empty.bin") + " is empty."});
    EXPECT_EQ(Items(F()), "- - -");
    EXPECT_EQ(F().Image.ImageLength, 0);
    EXPECT_EQ(F().Label6.Caption(), "0 bytes read.");
    EXPECT_EQ(F().Label7.Caption(), "");
    // The file name is recorded even though the file was empty.
    EXPECT_EQ(F().Settings.FileName, "empty.bin");

    Load(Write("fw.bin", fwimage::BuildImage({})));
    std::filesystem::create_directory(Path("folder.bin"));
    // A directory gives a read error with the system's reason in parentheses, unlike a missing
    // file, which shows nothing.
    Load(Path("folder.bin"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error: Can't read file " + Path("folder.bin") +
                                                   " (Is a directory)."});
    EXPECT_EQ(Items(F()), "- - -");
}

TEST_F(ImageLoadTest, TheDialogStartsInThePathAndTheCommandLineFileIsTakenOnce) {
    F().Settings.Path = "/firmware/";
    dialogs.CancelFileDialog();
    F().Open1.UserClick();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // The open dialog starts in Settings.Path, and its filter lists both the .bin and .cbin
    // extensions.
    EXPECT_EQ(dialogs.Shown()[0].file.initialDir, "/firmware/");
    EXPECT_EQ(dialogs.Shown()[0].file.filter,
              "Bin files (*.bin *.cbin)|*.bin;*.cbin|All files (*.*)|*.*");

    dialogs.Clear();
    F().OpenFromCommandLine = true;
    F().CommandLineFile = Write("cmd.bin", fwimage::BuildImage({}));
    // With OpenFromCommandLine set, Open1Click loads CommandLineFile without a dialog. It clears
    // the flag, so the next open shows the dialog again.
    F().Open1Click();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_FALSE(F().OpenFromCommandLine);
    EXPECT_EQ(Items(F()), "- MEGA PROD");
}

TEST(ShownFileName, LongNamesKeepTheirStartAndEnd) {
    const std::string name32(32, 'a');
    EXPECT_EQ(flash::ShownFileName(name32), name32);
    const std::string name40 = "C:/firmware/releases/2007/product_V4.bin";
    ASSERT_EQ(name40.size(), 40u);
    // Of 40 characters, "C:/" and "/releases/2007/product_V4.bin" are kept, and the 8 characters
    // between become "....": 3 + 4 + 29 = 36.
    EXPECT_EQ(flash::ShownFileName(name40), "C:/..../releases/2007/product_V4.bin");
    EXPECT_EQ(flash::ShownFileName(name40).size(), 36u);
}

}  // namespace
