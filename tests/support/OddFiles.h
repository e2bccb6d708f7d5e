#pragma once
// The files a reader must refuse before it reads or waits: a FIFO without a writer, a FIFO whose
// writer stays silent, a link to /dev/zero, a sparse file of 1 GiB and a folder. Each case makes
// one of them at a path of the test's choice and runs the reader on it in a child process that is
// killed at a generous bound (RunInChildWithin): a reader that waits for a writer or reads
// without end fails its case instead of hanging the test. The folder the file lies in must hold
// afterwards what it held before, the odd file unchanged: a refused read writes nothing.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>

#include "platform/text/ReadableFile.h"
#include "tests/support/ChildProcess.h"

namespace test_support {

enum class OddFile { FifoWithoutWriter, FifoWithSilentWriter, LinkToZero, SparseGigabyte, Folder };

inline constexpr OddFile kOddFiles[] = {OddFile::FifoWithoutWriter, OddFile::FifoWithSilentWriter,
                                        OddFile::LinkToZero, OddFile::SparseGigabyte,
                                        OddFile::Folder};

inline std::string OddFileName(OddFile odd) {
    switch (odd) {
        case OddFile::FifoWithoutWriter:
            return "a FIFO without a writer";
        case OddFile::FifoWithSilentWriter:
            return "a FIFO whose writer stays silent";
        case OddFile::LinkToZero:
            return "a link to /dev/zero";
        case OddFile::SparseGigabyte:
            return "a sparse file of 1 GiB";
        case OddFile::Folder:
            return "a folder";
    }
    return "?";
}

// The refusal every reader gives for `odd`, whatever the kind of file it reads.
inline std::error_condition OddFileRefusal(OddFile odd) {
    switch (odd) {
        case OddFile::FifoWithoutWriter:
        case OddFile::FifoWithSilentWriter:
            return txt::FileRefusal::Fifo;
        case OddFile::LinkToZero:
            return txt::FileRefusal::Device;
        case OddFile::SparseGigabyte:
            return txt::FileRefusal::TooLarge;
        case OddFile::Folder:
            return std::errc::is_a_directory;
    }
    return {};
}

// The reason a reader of `kind` gives the user for `odd`.
inline std::string OddFileReason(OddFile odd, const txt::FileKind& kind) {
    switch (odd) {
        case OddFile::FifoWithoutWriter:
        case OddFile::FifoWithSilentWriter:
            return kind.Refused(txt::FileRefusal::Fifo).message();
        case OddFile::LinkToZero:
            return kind.Refused(txt::FileRefusal::Device).message();
        case OddFile::SparseGigabyte:
            return kind.Refused(txt::FileRefusal::TooLarge).message();
        case OddFile::Folder:
            return std::make_error_code(std::errc::is_a_directory).message();
    }
    return {};
}

namespace odd_files {

// What lies in a folder: each name with its type and, for what is no folder, its size and last
// change (seconds and nanoseconds), links not followed. What a program keeps in a folder of its
// own there (a settings store) may change; a file, the odd file among them, may not.
using Listing = std::map<std::string, std::tuple<mode_t, off_t, time_t, long>>;

inline Listing ListingOf(const std::filesystem::path& folder) {
    Listing listing;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0)
            continue;
        auto& listed = listing[entry.path().filename().string()];
        listed = {status.st_mode, 0, 0, 0};
        if (!S_ISDIR(status.st_mode))
            listed = {status.st_mode, status.st_size, status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec};
    }
    return listing;
}

}  // namespace odd_files

// Makes `odd` at `path` (in a folder that exists) and removes it again at the end.
class MadeOddFile {
  public:
    MadeOddFile(OddFile odd, std::filesystem::path path) : path_(std::move(path)) {
        std::error_code error;
        switch (odd) {
            case OddFile::FifoWithoutWriter:
                made_ = ::mkfifo(path_.c_str(), 0600) == 0;
                break;
            case OddFile::FifoWithSilentWriter:
                made_ = ::mkfifo(path_.c_str(), 0600) == 0 &&
                        (writer_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) >= 0;
                break;
            case OddFile::LinkToZero:
                made_ = ::symlink("/dev/zero", path_.c_str()) == 0;
                break;
            case OddFile::SparseGigabyte: {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                made_ = fd >= 0 && ::ftruncate(fd, off_t{1} << 30) == 0;
                if (fd >= 0)
                    ::close(fd);
                break;
            }
            case OddFile::Folder:
                made_ = std::filesystem::create_directory(path_, error);
                break;
        }
    }
    ~MadeOddFile() {
        if (writer_ >= 0)
            ::close(writer_);
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    MadeOddFile(const MadeOddFile&) = delete;
    MadeOddFile& operator=(const MadeOddFile&) = delete;

    bool Made() const { return made_; }

  private:
    std::filesystem::path path_;
    int writer_ = -1;
    bool made_ = false;
};

// A FIFO at `path` whose writer waits for a reader: the moment a reader opens it, the writer
// writes `bytes` and closes its end, so the reader gets them and the end of the file instead of
// waiting. A reader that must refuse a FIFO before it opens it, but opens it, thus fails its test
// at once rather than at a bound: Opened() tells whether anything opened the FIFO (the system
// tells each open of it as it happens, inotify's IN_OPEN), also an open that waited for nothing
// and read nothing. At the end the writer is let go, by an open of the reading end that waits
// for nothing and takes what it still writes, and the FIFO is removed.
class FifoWithWaitingWriter {
  public:
    FifoWithWaitingWriter(std::filesystem::path path, std::string bytes)
        : path_(std::move(path)), made_(::mkfifo(path_.c_str(), 0600) == 0) {
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        made_ = made_ && watch_ >= 0 && ::inotify_add_watch(watch_, path_.c_str(), IN_OPEN) >= 0;
        if (made_)
            writer_ = std::thread([this, bytes = std::move(bytes)] { Write(bytes); });
    }
    ~FifoWithWaitingWriter() {
        if (writer_.joinable()) {
            letGo_ = true;
            const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // What the writer still writes is taken, so that it never waits on a full pipe.
            char taken[4096];
            while (reader >= 0 && !written_) {
                pollfd ready{reader, POLLIN, 0};
                ::poll(&ready, 1, 10);
                while (::read(reader, taken, sizeof taken) > 0) {
                }
            }
            writer_.join();
            if (reader >= 0)
                ::close(reader);
        }
        if (watch_ >= 0)
            ::close(watch_);
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    FifoWithWaitingWriter(const FifoWithWaitingWriter&) = delete;
    FifoWithWaitingWriter& operator=(const FifoWithWaitingWriter&) = delete;

    bool Made() const { return made_; }
    // Whether the FIFO has been opened (by a reader: the writer opens it only after one).
    bool Opened() const {
        alignas(inotify_event) char events[4096];
        while (::read(watch_, events, sizeof events) > 0)
            opened_ = true;
        return opened_;
    }

  private:
    void Write(const std::string& bytes) {
        // A reader gone before the bytes are written ends the write, not the test program.
        sigset_t pipe;
        ::sigemptyset(&pipe);
        ::sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        for (std::size_t sent = 0; fd >= 0 && !letGo_ && sent < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        written_ = true;
    }

    std::filesystem::path path_;
    bool made_;
    int watch_ = -1;
    mutable bool opened_ = false;
    std::atomic<bool> letGo_{false};
    std::atomic<bool> written_{false};
    std::thread writer_;
};

// What went wrong when `read` ran on each odd file at `path`, each in a child process of its own
// killed after `bound`: what `read` says is wrong with the outcome (empty when the reader refused
// the file as it must), a child that did not end, and a folder that does not hold what it held
// before. Empty when every case passed. `reader` names the reader in the words.
inline std::string EveryOddFileRefused(const std::string& reader, const std::filesystem::path& path,
                                       const std::function<std::string(OddFile odd)>& read,
                                       std::chrono::seconds bound = std::chrono::seconds(60)) {
    std::string wrong;
    for (const OddFile odd : kOddFiles) {
        const std::string what = reader + " on " + OddFileName(odd);
        const MadeOddFile made(odd, path);
        if (!made.Made()) {
            wrong += what + ": the file could not be made; ";
            continue;
        }
        const odd_files::Listing before = odd_files::ListingOf(path.parent_path());
        const std::string said = RunInChildWithin(bound, what, [&] { return read(odd); });
        if (!said.empty())
            wrong += what + ": " + said + "; ";
        std::error_code error;
        if (odd_files::ListingOf(path.parent_path()) != before ||
            (odd == OddFile::Folder && !std::filesystem::is_empty(path, error)))
            wrong += what + ": the folder changed; ";
    }
    return wrong;
}

}  // namespace test_support
