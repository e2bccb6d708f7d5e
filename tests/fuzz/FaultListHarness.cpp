// Korvane's fault lists: the fault memory window (TFSpeicher) of a 207x drive that answers its
// reads with the values the input gives, and its ".err" files.
// - Reads of the ring: each read takes exactly the entries a reader written here from the ring's
//   rules takes (the newest-entry address and the count it is answered, the entries new since the
//   last read, oldest first, never outside the ring nor more than it holds), each entry's line
//   decoded from its word column by column, an entry that stays unanswered a transmission-error
//   line; the list keeps the newest 400 lines.
// - An ".err" file loads as its non-empty lines between CR and LF, each kept whole; a list saved
//   loads back to the same lines.
//
// The input: one byte of choices (an .err file, or reads of the ring), then the file, or the ring
// (a seed of its words and of the entries that stay unanswered) and up to three reads (the
// newest-entry address, the count, and whether either read stays unanswered).

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/windows/TFSpeicher.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/ui/ListControls.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"
#include "tests/korvane/ScriptedComThread.h"

namespace {

using korvane::TFSpeicher;
using Lines = std::vector<std::string>;

// The drive: the words it answers by address; an address it leaves unanswered has none.
struct Drive {
    std::map<int, int> words;

    // "l=" and the address in four hexadecimal digits, CR: "(l:", the sign and five digits, ")".
    std::string Answer(const std::string& sent) const {
        unsigned address = 0;
        char end = 0;
        if (std::sscanf(sent.c_str(), "l=%4x%c", &address, &end) != 2 || end != '\r')
            return "";
        const auto word = words.find(static_cast<int>(address));
        if (word == words.end())
            return "";
        char text[24];
        std::snprintf(text, sizeof text, "(l:%c%05d)", word->second < 0 ? '-' : '+',
                      std::abs(word->second));
        return text;
    }
};

// The ring's rules, from the window's reads.
class Ring {
  public:
    explicit Ring(korvane::TSprache& language) : language_(language) {}

    void Read(const Drive& drive) {
        const auto newest = drive.words.find(TFSpeicher::kNewestAddress);
        const auto count = drive.words.find(TFSpeicher::kCountAddress);
        if (newest == drive.words.end() || count == drive.words.end() || count->second <= 0)
            return;
        const int p = newest->second;
        const int c = count->second;
        if (p < 0x7000 || p >= 0x7000 + 0x7F8)
            return;
        int entries = c < 1020 || lastCount_ == 0 ? c - lastCount_
                      : lastAddress_ <= p         ? (p - lastAddress_) / 2
                                                  : (p - lastAddress_) / 2 + 1020;
        entries = std::clamp(entries, 0, 1020);
        for (int i = 0; i < entries; ++i) {
            int address = p - 2 * (entries - 1) + 2 * i;
            if (address < 0x7000)
                address += 0x7F8;
            reads.push_back(address);
            const auto word = drive.words.find(address);
            Add(word == drive.words.end() ? Numbered() +
                                                "\t\xDC"
                                                "bertragungsfehler ***************"
                                          : Decoded(word->second));
        }
        lastAddress_ = p;
        lastCount_ = c;
    }

    Lines lines;
    std::vector<int> reads;

  private:
    std::string Numbered() {
        char text[16];
        std::snprintf(text, sizeof text, "%04i", ++lineNumber_);
        return text;
    }
    std::string Decoded(int word) {
        std::string line = Numbered() + "\t" + ((word & 0x8000) ? language_.Text(10931) : " ");
        for (int bit : {11, 10, 9, 8})
            line += "\t" + language_.Text((word >> bit) & 1 ? 10959 : 10960).substr(0, 4);
        const int sub = (word >> 4) & 0xF;
        line += "\t" + ((word & 0x0200) && sub < 7 ? language_.Text(10952 + sub) : " ");
        return line + "\t" + language_.Text(10936 + (word & 0xF));
    }
    void Add(std::string line) {
        if (lines.size() >= 400)
            lines.erase(lines.begin(), lines.end() - 399);
        lines.push_back(std::move(line));
    }

    korvane::TSprache& language_;
    int lineNumber_ = 0;
    int lastAddress_ = 0;
    int lastCount_ = 0;
};

const Lines& ListOf(const TFSpeicher& window) {
    return window.ItemAs<ui::TListBox>(TFSpeicher::kList)->Items();
}

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The list saved as an .err file and loaded again.
void CheckSaveAndLoad(TFSpeicher& window) {
    const Lines before = ListOf(window);
    const std::string path = (fuzz::ScratchFolder() / "saved.err").string();
    fuzz::KorvaneServices().AnswerFileDialog(path);
    window.SaveErrFile();
    std::string written;
    for (const std::string& line : before)
        written += line + "\r\n";
    FUZZ_CHECK(fuzz::ReadWholeFile(path) == written, "the list was saved otherwise");
    fuzz::KorvaneServices().AnswerFileDialog(path);
    window.LoadErrFile();
    FUZZ_CHECK(ListOf(window) == before, "a saved list loads as\n" + Joined(ListOf(window)) +
                                             "but was saved as\n" + Joined(before));
}

void LoadFile(TFSpeicher& window, std::string_view content) {
    const std::string path = fuzz::WriteScratchFile("input.err", content).string();
    fuzz::KorvaneServices().AnswerFileDialog(path);
    window.LoadErrFile();
    Lines expected;
    for (std::size_t at = 0; at < content.size();) {
        const std::size_t end = std::min(content.find_first_of("\r\n", at), content.size());
        if (end > at)
            expected.emplace_back(content.substr(at, end - at));
        at = end + 1;
    }
    FUZZ_CHECK(ListOf(window) == expected, "the file loads as\n" + Joined(ListOf(window)) +
                                               "the reference reads\n" + Joined(expected));
}

void ReadRing(TFSpeicher& window, fuzz::Input& input, Drive& drive, const ScriptedComThread& link) {
    const int seed = input.Word();
    const int silent = input.Byte();
    for (int address = 0x7000; address < 0x7000 + 0x7F8; address += 2)
        if (silent == 0 || ((address >> 1) ^ silent) % 13 != 0)
            drive.words[address] = ((address * 40503 + seed) & 0xFFFF) - (seed & 1 ? 32768 : 0);
    Ring ring(fuzz::KorvaneLanguage());
    for (int read = 0; read < 3 && !input.Empty(); ++read) {
        const int newest = input.Word();
        const int count = static_cast<std::int16_t>(input.Word());
        const int unanswered = input.Byte();
        drive.words.erase(TFSpeicher::kNewestAddress);
        drive.words.erase(TFSpeicher::kCountAddress);
        if (!(unanswered & 1))
            drive.words[TFSpeicher::kNewestAddress] = newest;
        if (!(unanswered & 2))
            drive.words[TFSpeicher::kCountAddress] = count;
        const std::size_t sentBefore = link.sent.size();
        const std::size_t readsBefore = ring.reads.size();
        window.ReadFaultMemory();
        ring.Read(drive);
        // The entries read: each address once, retried only while unanswered.
        std::vector<int> entries;
        for (std::size_t i = sentBefore; i < link.sent.size(); ++i) {
            unsigned address = 0;
            if (std::sscanf(link.sent[i].c_str(), "l=%4x", &address) == 1 && address >= 0x7000 &&
                address < 0x77F8 &&
                (entries.empty() || entries.back() != static_cast<int>(address)))
                entries.push_back(static_cast<int>(address));
        }
        FUZZ_CHECK(entries == std::vector<int>(ring.reads.begin() + static_cast<long>(readsBefore),
                                               ring.reads.end()),
                   "read " + std::to_string(read + 1) + " took " + std::to_string(entries.size()) +
                       " entries, the ring's rules " +
                       std::to_string(ring.reads.size() - readsBefore));
        FUZZ_CHECK(ListOf(window) == ring.lines,
                   "after read " + std::to_string(read + 1) + " the list holds\n" +
                       Joined(ListOf(window)) + "the ring's rules give\n" + Joined(ring.lines));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rt::ManualLoop loop;
    rt::SetApplication(&loop);
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();

    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    Drive drive;
    auto thread = std::make_unique<ScriptedComThread>();
    ScriptedComThread& link = *thread;
    link.answer = [&drive](const std::string& sent) { return drive.Answer(sent); };
    korvane::TQLT qlt(settings, &fuzz::KorvaneLanguage(), std::move(thread), loop,
                      &fuzz::KorvaneHost());
    TFSpeicher window(nullptr, fuzz::KorvaneLanguage(), settings, &qlt);
    window.Create();

    if (choices & 1)
        ReadRing(window, input, drive, link);
    else
        LoadFile(window, input.Rest());
    CheckSaveAndLoad(window);
    return 0;
}
