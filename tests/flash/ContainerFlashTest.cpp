// A run that flashes an encrypted container into the simulated drive, without the window: a
// drive that takes the encrypted-flash command receives the image with only the byte mask
// undone; one that refuses it gets the fully decoded image after the plain command; a running
// drive gets nothing.
#include "FlashRunFixture.h"

namespace {

using flashtest::Bytes;
using flashtest::FlashRunFixture;

class ContainerFlashTest : public FlashRunFixture {
  protected:
    void SetUp() override {
        FlashRunFixture::SetUp();
        auto tables = flash::LoadMaskTables(FLASH_KEY_FILE);
        ASSERT_TRUE(tables.has_value());
        tables_ = *tables;
    }
    // The plain image with the word mask applied: the container with its byte mask undone.
    Bytes WordMasked(Bytes image) const {
        for (std::size_t word = 0; 2 * word + 1 < image.size(); ++word) {
            const std::uint32_t mask = tables_.WordMaskTable[word % 8];
            image[2 * word] ^= static_cast<std::uint8_t>(mask & 0xFF);
            image[2 * word + 1] ^= static_cast<std::uint8_t>(mask >> 8 & 0xFF);
        }
        return image;
    }

    flash::MaskTables tables_;
};

TEST_F(ContainerFlashTest, TheDriveGetsWhatItsAnswerToTheEncryptedCommandAsksFor) {
    const Bytes image = Image(262144, 7);
    struct Case {
        const char* name;
        bool takesEncrypted;
        bootsim::Fault fault;
        std::vector<int> unlockWrites;
        Bytes received;
        const char* label4;
        bool stillEncrypted;
    };
    const Case cases[] = {
        {"takes it", true, bootsim::Fault::None, {49952}, WordMasked(image), "Flashed OK", true},
        {"refuses it", false, bootsim::Fault::None, {49952, 49951}, image, "Flashed OK", false},
        {"runs", true, bootsim::Fault::Running, {49952}, {}, "Stop inverter before flashing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bootsim::DriveConfig config;
        config.takesEncrypted = c.takesEncrypted;
        bootsim::BootFaults faults;
        faults.fault = c.fault;
        Configure(config, faults);
        LoadContainer(fwimage::EncodeContainer(image, tables_), tables_);
        MegaFlash();
        EXPECT_EQ(drive.UnlockWrites(), c.unlockWrites);
        EXPECT_EQ(Host().status, c.label4);
        EXPECT_EQ(rig->image.EncryptedImage, c.stillEncrypted);
        if (c.received.empty()) {
            EXPECT_EQ(drive.GoodFrames(), 0u);
            EXPECT_FALSE(rig->image.ImageDecoded);
        } else {
            EXPECT_EQ(Flashed(image.size()), c.received);
            EXPECT_TRUE(rig->image.ImageDecoded);
            // Decoded data is kept nowhere but in the image buffer.
            EXPECT_TRUE(std::all_of(rig->image.DecodeBuffer.begin(), rig->image.DecodeBuffer.end(),
                                    [](std::uint8_t b) { return b == 0; }));
        }
    }
}

}  // namespace
