// Loading a firmware file and checking it against its information block.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

#include "flash/Unit1.h"
#include "flash/files/ByteSum.h"
#include "flash/run/StatusTexts.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"

namespace flash {

namespace {

constexpr const char* kWarning = "Warning";
constexpr const char* kError = "Error";
constexpr const char* kUnknownFileType = "Unknown file type, flashing not possible.";
constexpr const char* kNoBlockQuestion =
    "Warning !\n"
    "This file does not have extended file information, that verifies correct programming of "
    "the Valdrex product.\n"
    "The file can still be valid, since it has correct file size, but please verify that the "
    "file is right for your product.\n\n"
    "Wrong files can make the system crash, and in case of a crash, the product can only be "
    "reprogrammed by Valdrex.\n\n"
    "Do you want to use this file for flashing ?";

// Formats the sum as exactly eight upper-case hex digits with leading zeros, so 0x1A2B shows as
// "00001A2B"; the nine-byte array holds the eight digits and the terminator.
std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Maps the product id from the information block to the name shown in the build-info line; any id
// other than 1, 2 or 3 gets the fallback text.
std::string ProductName(std::uint16_t productId) {
    switch (productId) {
        case 1:
            return "KRB/X";
        case 2:
            return "SLQ";
        case 3:
            return "ZMR";
        default:
            return "Unknown product id";
    }
}

}  // namespace

// Names up to 32 characters are shown whole; a longer one keeps its first 3 and last 29 characters
// around "....", so a 40-character name shows as characters 0–2, "....", then characters 11–39, 36
// in all.
std::string ShownFileName(const std::string& name) {
    if (name.size() <= 32)
        return name;
    return name.substr(0, 3) + "...." + name.substr(name.size() - 29);
}

// A command-line file is used without the dialog; a cancelled dialog, an empty name or a missing
// file returns with opened false and nothing changed. Once opened, at most kImageBufferBytes are
// read, count is -1 when the file cannot be opened or the read falls short, and fileSize keeps the
// real size so the caller can tell that a larger file was cut off.
ImageFileRead TForm1::LoadImageFile() {
    ImageFileRead read;
    OpenDialog1.initialDir = Settings.Path;
    if (OpenFromCommandLine) {
        OpenDialog1.fileName = CommandLineFile;
    } else if (!dialogs_.FileDialog(rt::FileDialogKind::Open, OpenDialog1)) {
        return read;
    }
    // Cleared here so that every later Open goes through the dialog.
    OpenFromCommandLine = false;
    read.fileName = OpenDialog1.fileName;
    const std::filesystem::path path = txt::FileSystemPath(read.fileName);
    std::error_code error;
    if (read.fileName.empty() || !std::filesystem::exists(path, error))
        return read;

    read.opened = true;
    // The buffer is reused by each load: filling it first makes every byte past a short file's end
    // 0xFF instead of a leftover of the previous file.
    std::fill(Image.ImageBuffer.begin(), Image.ImageBuffer.end(), 0xFF);
    const std::string folder = txt::FolderOf(read.fileName);
    // Settings.Path keeps a trailing slash unless the name has no folder part.
    Settings.Path = folder.empty() ? folder : folder + "/";
    Settings.FileName = txt::BaseName(read.fileName);

    txt::ReadableFile in(path, kFirmwareFiles);
    if (!in) {
        read.error = in.Error();
        read.count = -1;
        return read;
    }
    read.fileSize = in.Size();
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uintmax_t>(in.Size(), static_cast<std::uintmax_t>(kImageBufferBytes)));
    auto* buffer = reinterpret_cast<char*>(Image.ImageBuffer.data());
    std::size_t got = 0;
    // Read may return fewer bytes than asked, so it is repeated; a zero return ends the loop
    // whatever the reason.
    while (got < wanted)
        if (const std::size_t n = in.Read(buffer + got, wanted - got))
            got += n;
        else
            break;
    // A read that ends early (the file shrank, or the device failed) counts as unreadable.
    read.error = in.Error();
    read.count = got == wanted ? static_cast<std::int32_t>(wanted) : -1;
    return read;
}

void TForm1::Open1Click() {
    // The run reads the image block by block: it must not change until the run has ended.
    if (!Run.Idle())
        return;
    const ImageFileRead read = LoadImageFile();
    if (!read.opened)
        return;
    // What the last run (or a missing command-line file) left in the status lines is not about
    // this file.
    ShowStatus("", "");
    // Zero means an empty file, -1 a file that could not be read; both clear the image.
    if (read.count <= 0) {
        EndEmptyLoad(read);
        return;
    }
    const std::int32_t n = read.count;
    // A container is recognised only by its exact size.
    const bool container = n == static_cast<std::int32_t>(kContainerBytes);
    // Every load starts without image values: a file without block is never compared with
    // those of an earlier load.
    ResetImageValues();
    Image.EncryptedImage = container;
    Image.ImageDecoded = false;
    SetFlashItems(false, false, false);
    Image.ImageLength = n;
    Label5.SetCaption(ShownFileName(read.fileName));
    Label6.SetCaption(std::to_string(n) + " bytes read.");

    std::vector<std::uint8_t> rawCopy;
    if (container) {
        // On success the buffer starts with the decoded image and rawCopy holds the container's
        // raw first kDspImageBytes; the header is not counted in the image length.
        if (!DecodeContainerForChecks(rawCopy))
            return;
        Image.ImageLength = n - static_cast<std::int32_t>(kContainerHeaderBytes);
    }
    const std::uint32_t sum = ByteSum(Image.ImageBuffer.data(), Image.ImageLength);
    Label7.SetCaption(Hex8(sum));
    Image.DspImage = Image.ImageLength == kDspImageBytes;

    // Only the size on disk tells this case apart, since count is capped at the buffer size.
    if (read.fileSize > static_cast<std::uintmax_t>(kImageBufferBytes)) {
        // Only the start of the file was read: such an image is never flashed.
        Label9.SetCaption("");
        Label10.SetCaption("");
        dialogs_.MessageBox(kUnknownFileType, kWarning, rt::MB_OK);
    } else if (SkipFlashFileCheck1.Checked() && !container) {
        SetFlashItems(true, true, true);
    } else if (!CheckImage(sum)) {
        return;
    }

    // The checks ran on decoded bytes; restoring the raw start puts the full container back in the
    // buffer, which the run decodes again before sending.
    if (container)
        std::copy(rawCopy.begin(), rawCopy.end(), Image.ImageBuffer.begin());
    Flash1.SetEnabled(true);
}

// With an information block, its product id, version range and software version (major*100+minor,
// so 4.04 gives 404) are stored and its checksum must equal the byte sum. Without one, the image
// length decides what may be offered. Only a checksum mismatch returns false.
bool TForm1::CheckImage(std::uint32_t sum) {
    Label9.SetCaption("");
    Label10.SetCaption("");
    if (Info.Attach(Image.ImageBuffer.data(), Image.ImageLength)) {
        Image.ImageProductId = Info.ProductId();
        Image.ImageMinVersion = Info.MinVersion();
        Image.ImageMaxVersion = Info.MaxVersion();
        Image.ImageSoftwareVersion = Info.SwMajor() * 100 + Info.SwMinor();
        if (Info.Checksum() != sum) {
            dialogs_.MessageBox("File checksum and internal checksum mismatch. File is corrupt.",
                                kError, rt::MB_OK);
            // The corrupt image bytes are wiped so no later run can send them.
            std::fill_n(Image.ImageBuffer.begin(), Image.ImageLength, 0);
            return false;
        }
        SetFlashItems(false, true, true);
        ShowBuildInfo();
        return true;
    }
    const std::int32_t length = Image.ImageLength;
    // Exact sizes are tested first, so a length that is one of them and also within the PLC
    // maximum gets the first question.
    if (length == kImageBufferBytes || length == kSmallImageBytes || length == kDspImageBytes) {
        if (Ask(kNoBlockQuestion))
            SetFlashItems(false, true, true);
    } else if (length <= kPlcFileMaxBytes) {
        if (Ask("File can only be a PLC file, use this file ?"))
            SetFlashItems(true, false, false);
    } else {
        dialogs_.MessageBox(kUnknownFileType, kWarning, rt::MB_OK);
    }
    return true;
}

bool TForm1::Ask(const std::string& question) {
    return dialogs_.MessageBox(question, kWarning, rt::MB_YESNO) == rt::IDYES;
}

void TForm1::ShowBuildInfo() {
    Label9.SetCaption("Build info:");
    Label10.SetCaption(ProductName(Info.ProductId()) + " " + Info.BuildText());
}

// A bare key-file name is looked for in the program's folder; a name with a folder part is used as
// given.
std::string TForm1::KeyFilePath() const {
    if (txt::FolderOf(Settings.KeyFile).empty())
        return txt::JoinPath(ProgramDirectory, Settings.KeyFile);
    return Settings.KeyFile;
}

// The cipher built here stays in Image for the run. Any failure ends the load with the image
// forgotten and returns false.
bool TForm1::DecodeContainerForChecks(std::vector<std::uint8_t>& rawCopy) {
    const std::string keyFile = KeyFilePath();
    const auto tables = LoadMaskTables(txt::FileSystemPath(keyFile));
    if (!tables) {
        EndCorruptLoad("Can't read the key file " + keyFile +
                       ", encrypted files can't be checked.");
        return false;
    }
    Image.Cipher.emplace(*tables);
    std::vector<std::uint8_t> decoded;
    try {
        decoded.assign(kContainerBytes, 0);
        // The raw start is saved before the decoded bytes overwrite it below.
        rawCopy.assign(Image.ImageBuffer.begin(), Image.ImageBuffer.begin() + kDspImageBytes);
    } catch (const std::bad_alloc&) {
        ForgetImage();
        dialogs_.MessageBox("Can't allocate memory.", kError, rt::MB_OK);
        return false;
    }
    const std::span<const std::uint8_t> container(Image.ImageBuffer.data(), kContainerBytes);
    if (!Image.Cipher->DecodeFull(container, decoded, kContainerPayloadBytes)) {
        EndCorruptLoad("Encrypted file header or checksum is wrong. File is corrupt.");
        return false;
    }
    std::copy_n(decoded.begin(), kDspImageBytes, Image.ImageBuffer.begin());
    // The decoded plaintext is wiped before the vector is freed.
    std::fill(decoded.begin(), decoded.end(), 0);
    return true;
}

void TForm1::ResetImageValues() {
    Image.ImageProductId = 0;
    Image.ImageMinVersion = 0;
    Image.ImageMaxVersion = 0;
    Image.ImageSoftwareVersion = 0;
}

// Leaves the buffer bytes as they are; EndCorruptLoad wipes them first.
void TForm1::ForgetImage() {
    ResetImageValues();
    Image.ImageLength = 0;
    Image.DspImage = false;
    Image.EncryptedImage = false;
    Image.ImageDecoded = false;
    SetFlashItems(false, false, false);
    Label7.SetCaption("");
    Label9.SetCaption("");
    Label10.SetCaption("");
}

// The status lines get the reason only for a failed read that reported an error; an empty file is
// told by the box alone.
void TForm1::EndEmptyLoad(const ImageFileRead& read) {
    ForgetImage();
    Label5.SetCaption(ShownFileName(read.fileName));
    Label6.SetCaption("0 bytes read.");
    // A file that could not be read keeps the reason in the status lines after the box.
    if (read.count != 0 && read.error)
        ShowStatus(status::CannotRead, read.error.message());
    const std::string message =
        read.count == 0 ? "File " + read.fileName + " is empty."
                        : "Can't read file " + read.fileName + txt::ReasonNote(read.error) + ".";
    dialogs_.MessageBox(message, kError, rt::MB_OK);
}

void TForm1::EndCorruptLoad(const std::string& message) {
    std::fill(Image.ImageBuffer.begin(), Image.ImageBuffer.end(), 0);
    ForgetImage();
    dialogs_.MessageBox(message, kError, rt::MB_OK);
}

}  // namespace flash
