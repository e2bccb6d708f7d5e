#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"
#include "pultrix/recorder/RecordingComment.h"
#include "pultrix/recorder/RecordingCopy.h"
#include "pultrix/recorder/RecordingText.h"

namespace pultrix {

namespace {

// The recording is read in pieces of this size.
constexpr std::size_t kCopyPiece = 64 * 1024;

// Copies the recording's lines up to its comment section (RecordingCopy), holding a piece of it.
void CopyUpToComment(txt::ReadableFile& in, std::ostream& out) {
    RecordingCopy copy(out);
    std::string piece(kCopyPiece, '\0');
    for (;;) {
        const std::size_t got = in.Read(piece.data(), piece.size());
        if (got == 0)
            return copy.Finish();
        if (!copy.Feed({piece.data(), got}))
            return;
    }
}

void WriteComment(std::ostream& out, const std::vector<std::string>& comment) {
    out << kCommentSection << "\r\n";
    for (const std::string& text : comment)
        out << text << "\r\n";
}

}  // namespace

txt::Refusable<void> SaveRecordingCopy(const std::string& source, const std::string& target,
                                       const std::vector<std::string>& comment) {
    std::size_t commentBytes = 0;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        if (const std::string why = CommentLineFault(comment[i], commentBytes); !why.empty())
            return txt::Refusal{"The recording was not saved as " + target + ": line " +
                                std::to_string(i + 1) + " of the comment " + why + "."};
        commentBytes += CommentBytes(comment[i]);
    }
    txt::ReadableFile in(txt::FileSystemPath(source), kRecordingFiles);
    if (!in)
        return txt::Refusal{
            "The recording " + source + " cannot be opened" + txt::ReasonNote(in.Error()) + ".",
            txt::RefusalKind::FileFault};
    std::string failure;
    const auto copyWithComment = [&](const std::filesystem::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            failure = "No file can be created in the folder of " + target + ".";
            return false;
        }
        // The file is read in pieces: a recording, or one of its lines, may be larger than memory
        // would hold twice.
        CopyUpToComment(in, out);
        if (in.Error()) {
            failure =
                "The recording " + source + " cannot be read" + txt::ReasonNote(in.Error()) + ".";
            return false;
        }
        WriteComment(out, comment);
        // The copy may have taken back lines it had written: the file ends where the writing did.
        const std::streamoff written = out.tellp();
        out.close();
        std::error_code cut;
        if (out && written >= 0)
            std::filesystem::resize_file(temporary, static_cast<std::uintmax_t>(written), cut);
        if (!out || written < 0 || cut) {
            failure = "The recording cannot be written to " + target + ".";
            return false;
        }
        return true;
    };
    const txt::FileReplacement saved =
        txt::ReplaceFile(txt::FileSystemPath(target), copyWithComment);
    if (saved)
        return {};
    if (failure.empty())
        failure = "The recording cannot be saved as " + target + ": " + saved.error.message();
    return txt::Refusal{failure, txt::RefusalKind::FileFault};
}

}  // namespace pultrix
