#pragma once
// A 207x communication thread whose far end is the simulated drive in the same process: a send
// hands its bytes to the drive at once, and each piece of the answer becomes visible in the
// receive text when the loop's clock reaches its delay, whole or, as a serial line brings it, a
// character at a time (SetCharacterTime). On the virtual clock every exchange is exact and
// instant.
#include <functional>
#include <string>
#include <vector>

#include "korvane/drive/ReceiveText.h"
#include "korvane/drive/TComThread.h"
#include "platform/runtime/EventLoop.h"
#include "tools/sim207x/Drive207x.h"

class ModelComThread : public korvane::TComThread {
  public:
    ModelComThread(sim207x::Drive207x& drive, rt::EventLoop& clock)
        : drive_(drive), clock_(clock) {}

    bool Open(int portNumber) override {
        PortNumber = portNumber;
        return openable_;
    }
    int Send(const char* bytes, int length) override {
        ClearReceive();
        const std::string text(bytes, static_cast<std::size_t>(length));
        sent_.push_back(text);
        if (OnSend)
            OnSend(text);
        for (const sim207x::Piece& piece : drive_.Receive(text)) {
            const rt::Millis due = clock_.Now() + piece.delayMs;
            if (characterMs_ == 0) {
                Schedule(due, piece.bytes);
                continue;
            }
            for (std::size_t i = 0; i < piece.bytes.size(); ++i)
                Schedule(due + static_cast<rt::Millis>(i) * characterMs_, piece.bytes.substr(i, 1));
        }
        return length;
    }
    void ClearReceive() override {
        Deliver();
        received_.Clear();
    }
    int GetReceived(char* buffer, int size) override {
        Deliver();
        return received_.Copy(buffer, size);
    }
    int GetLine(char* buffer, int size, int line) override {
        Deliver();
        return received_.Line(buffer, size, line);
    }
    void SetBaud(int baudRate) override { BaudRate = baudRate; }

    void SetOpenable(bool openable) { openable_ = openable; }
    // Each character of a piece lands `ms` after the one before it (0: a piece lands whole).
    void SetCharacterTime(rt::Millis ms) { characterMs_ = ms; }
    // Called with each text before the drive takes it (a test may change the drive there).
    std::function<void(const std::string&)> OnSend;
    // The texts sent, one per send, in order.
    const std::vector<std::string>& Sent() const { return sent_; }

  private:
    struct Pending {
        rt::Millis due;
        std::string bytes;
    };
    void Schedule(rt::Millis due, std::string bytes) {
        auto at = pending_.begin();
        while (at != pending_.end() && at->due <= due)
            ++at;
        pending_.insert(at, {due, std::move(bytes)});
    }
    void Deliver() {
        while (!pending_.empty() && pending_.front().due <= clock_.Now()) {
            received_.Append(pending_.front().bytes.data(), pending_.front().bytes.size());
            pending_.erase(pending_.begin());
        }
    }

    sim207x::Drive207x& drive_;
    rt::EventLoop& clock_;
    korvane::ReceiveText received_;
    std::vector<Pending> pending_;
    std::vector<std::string> sent_;
    bool openable_ = true;
    rt::Millis characterMs_ = 0;
};
