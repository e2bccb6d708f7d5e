// The 207x communication thread's receive side (TComThread207x): its receive thread reads what
// the drive sends from the serial device and appends it to the receive text, which the window
// thread copies (GetReceived), takes line by line (GetLine) and empties with every send. Against a
// reading written here from the thread's rules:
// - the thread reads what has arrived in pieces of at most 256 bytes; a piece is appended when the
//   text's length plus the piece's is below the buffer's 2000, as text (a NUL byte ends what is
//   appended of it), and is dropped whole otherwise;
// - a send empties the text before anything is written;
// - a copy into a buffer of `size` characters holds the first size - 1 characters of the text,
//   terminated, and gives the whole text's length; a buffer of no character is left untouched;
// - line n (from 1) is the text after the n-th carriage return up to the next one or the end,
//   copied as a copy of the text is; -1 when the text holds fewer than n carriage returns.
// Nothing outside a buffer is written (each is exactly its size, for the address sanitizer).
//
// The input: a choice byte (bit 0: a device with a descriptor to wait on, as a serial port is,
// else one the thread asks every 20 ms), then operations, each one byte and its arguments:
// 0 bytes that arrive at once (a 16-bit count, high byte first, then the bytes), 1 a send,
// 2 a copy (a 16-bit buffer size), 3 a line (a byte for its number, a 16-bit buffer size).

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/TComThread207x.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

constexpr std::size_t kPiece = 256;
constexpr std::size_t kBuffer = 2000;

// What the drive sends, handed to the receive thread a batch at a time: the harness waits until
// the thread has read a batch whole and come back for more before it goes on.
class Line {
  public:
    explicit Line(bool withDescriptor)
        : event_(withDescriptor ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1) {}
    ~Line() {
        if (event_ >= 0)
            ::close(event_);
    }

    int Descriptor() const { return event_; }

    void Arrive(std::string bytes) {
        std::unique_lock lock(mutex_);
        pending_ = std::move(bytes);
        read_ = false;
        if (event_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(event_, &one, sizeof one);
        }
        changed_.notify_all();
        changed_.wait(lock, [this] { return read_; });
    }

    void Close() {
        std::lock_guard lock(mutex_);
        closing_ = true;
        changed_.notify_all();
    }

    std::size_t Read(std::uint8_t* into, std::size_t size, int waitMs) {
        std::unique_lock lock(mutex_);
        if (pending_.empty()) {
            Drained();
            if (waitMs > 0)
                changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                  [this] { return closing_ || !pending_.empty(); });
        }
        const std::size_t n = std::min(size, pending_.size());
        pending_.copy(reinterpret_cast<char*>(into), n);
        pending_.erase(0, n);
        return n;
    }

  private:
    // The thread came back for more with nothing left: the batch is read and appended.
    void Drained() {
        if (event_ >= 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto taken = ::read(event_, &count, sizeof count);
        }
        read_ = true;
        changed_.notify_all();
    }

    int event_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;
    bool read_ = true;
    bool closing_ = false;
};

class LineDevice : public os::SerialDevice {
  public:
    explicit LineDevice(Line& line) : line_(line) {}
    bool Apply(const os::LineSettings&) override { return true; }
    std::size_t Write(const std::uint8_t*, std::size_t size, int) override { return size; }
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) override {
        return line_.Read(bytes, size, firstByteWaitMs);
    }
    void DiscardInput() override {}
    int PollDescriptor() const override { return line_.Descriptor(); }

  private:
    Line& line_;
};

// The receive text as the thread's rules make it.
class Reference {
  public:
    void Arrive(std::string_view bytes) {
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            const std::string_view piece = bytes.substr(at, kPiece);
            if (text_.size() + piece.size() < kBuffer)
                text_ += piece.substr(0, piece.find('\0'));
        }
    }
    void Clear() { text_.clear(); }
    const std::string& Text() const { return text_; }
    // Line n (from 1); nothing when the text has fewer than n carriage returns.
    std::optional<std::string> LineOf(int n) const {
        std::size_t start = 0;
        for (int i = 0; i < n; ++i) {
            const std::size_t cr = text_.find('\r', start);
            if (cr == std::string::npos)
                return std::nullopt;
            start = cr + 1;
        }
        return text_.substr(start, text_.find('\r', start) - start);
    }

  private:
    std::string text_;
};

// A buffer of exactly `size` characters, each set to a mark the copy must overwrite or leave.
std::unique_ptr<char[]> Buffer(std::size_t size) {
    auto buffer = std::make_unique<char[]>(size);
    std::fill_n(buffer.get(), size, '\x7F');
    return buffer;
}

// What a copy of `text` into `buffer` of `size` characters must leave there.
bool CopiedAsTold(const char* buffer, std::size_t size, const std::string& text) {
    if (size == 0)
        return true;
    const std::size_t n = std::min(text.size(), size - 1);
    for (std::size_t i = 0; i < size; ++i) {
        const char expected = i < n ? text[i] : i == n ? '\0' : '\x7F';
        if (buffer[i] != expected)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    Line line((input.Byte() & 1) != 0);
    korvane::TComThread207x thread([&line](int) { return std::make_unique<LineDevice>(line); });
    FUZZ_CHECK(thread.Open(1), "the port does not open");
    Reference reference;
    while (!input.Empty()) {
        switch (input.Byte() % 4) {
            case 0: {
                const std::size_t count = input.Word() % 1200;
                std::string bytes;
                while (bytes.size() < count && !input.Empty())
                    bytes += static_cast<char>(input.Byte());
                if (bytes.empty())
                    break;
                reference.Arrive(bytes);
                line.Arrive(bytes);
                break;
            }
            case 1:
                FUZZ_CHECK(thread.Send("?\r", 2) == 2, "a send was not written");
                reference.Clear();
                break;
            case 2: {
                const std::size_t bufferSize = input.Word() % 2100;
                const auto buffer = Buffer(bufferSize);
                const int length = thread.GetReceived(buffer.get(), static_cast<int>(bufferSize));
                FUZZ_CHECK(length == static_cast<int>(reference.Text().size()),
                           "the copy gives the length " + std::to_string(length) +
                               ", the text has " + std::to_string(reference.Text().size()) +
                               " characters");
                FUZZ_CHECK(CopiedAsTold(buffer.get(), bufferSize, reference.Text()),
                           "a copy into " + std::to_string(bufferSize) +
                               " characters holds another text than the receive text's start");
                break;
            }
            default: {
                const int n = 1 + input.Byte() % 8;
                const std::size_t bufferSize = 1 + input.Word() % 2100;
                const auto buffer = Buffer(bufferSize);
                const int length = thread.GetLine(buffer.get(), static_cast<int>(bufferSize), n);
                const std::optional<std::string> expected = reference.LineOf(n);
                FUZZ_CHECK(length == (expected ? static_cast<int>(expected->size()) : -1),
                           "line " + std::to_string(n) + " gives " + std::to_string(length) +
                               " of the text \"" + reference.Text() + "\"");
                FUZZ_CHECK(expected ? CopiedAsTold(buffer.get(), bufferSize, *expected)
                                    : std::all_of(buffer.get(), buffer.get() + bufferSize,
                                                  [](char c) { return c == '\x7F'; }),
                           "line " + std::to_string(n) + " is copied otherwise than it stands");
                break;
            }
        }
    }
    std::vector<char> whole(kBuffer);
    const int length = thread.GetReceived(whole.data(), static_cast<int>(whole.size()));
    FUZZ_CHECK(std::string(whole.data()) == reference.Text() &&
                   length == static_cast<int>(reference.Text().size()),
               "the receive text is \"" + std::string(whole.data()) + "\", the drive sent \"" +
                   reference.Text() + "\"");
    line.Close();
    thread.Close();
    return 0;
}
