#pragma once
// A 207x communication thread whose far end answers each send at once with the text a script
// gives for it: the answer lands in the thread's receive text as the receive thread appends the
// bytes it reads, in pieces of at most 256 bytes (ReceiveText: a NUL byte ends a piece, a piece
// that would fill the buffer is dropped).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "korvane/drive/ReceiveText.h"
#include "korvane/drive/TComThread.h"

class ScriptedComThread : public korvane::TComThread {
  public:
    // The drive's answer to the text sent; may be empty (the drive is silent).
    std::function<std::string(const std::string& sent)> answer;
    // The texts sent, in order.
    std::vector<std::string> sent;

    bool Open(int portNumber) override {
        PortNumber = portNumber;
        return true;
    }
    int Send(const char* bytes, int length) override {
        received_.Clear();
        const std::string text(bytes, static_cast<std::size_t>(length));
        sent.push_back(text);
        const std::string reply = answer ? answer(text) : std::string();
        for (std::size_t at = 0; at < reply.size(); at += kPiece)
            received_.Append(reply.data() + at, std::min(kPiece, reply.size() - at));
        return length;
    }
    void ClearReceive() override { received_.Clear(); }
    int GetReceived(char* buffer, int size) override { return received_.Copy(buffer, size); }
    int GetLine(char* buffer, int size, int line) override {
        return received_.Line(buffer, size, line);
    }

  private:
    static constexpr std::size_t kPiece = 256;
    korvane::ReceiveText received_;
};
