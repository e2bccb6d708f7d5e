#include "pultrix/recorder/SampleStore.h"

#include <fstream>

#include "platform/text/Paths.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

namespace {

constexpr int kHeaderLines = 9;
constexpr int kHeaderLinesWithModules = 24;

// The header as readers see it: how many lines it has and how many sources each sample holds.
struct HeaderShape {
    int lines = kHeaderLines;
    int sourcesPerSample = 0;
};

// Reads whole lines, however long, without their CR LF or LF.
class LineReader {
  public:
    bool Open(const std::string& path) {
        file_.open(txt::FileSystemPath(path), std::ios::binary);
        return file_.is_open();
    }
    bool ReadLine(std::string& line) {
        if (!std::getline(file_, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

  private:
    std::ifstream file_;
};

// Reads the header from an open reader, which is left at the first data line.
HeaderShape ReadHeader(LineReader& reader) {
    std::vector<std::string> header;
    std::string line;
    for (int i = 0; i < kHeaderLinesWithModules && reader.ReadLine(line); ++i) {
        header.push_back(line);
        if (i == 5 && RecordField(line, 1) != "PEBB1")
            break;
    }
    HeaderShape shape;
    const bool modules = header.size() > 5 && RecordField(header[5], 1) == "PEBB1";
    shape.lines = modules ? kHeaderLinesWithModules : kHeaderLines;
    for (std::size_t i = 1; i <= 4 && i < header.size(); ++i)
        shape.sourcesPerSample += RecordField(header[i], 2) != " " ? 1 : 0;
    for (std::size_t i = 5; modules && i < 20 && i < header.size(); ++i)
        shape.sourcesPerSample += RecordField(header[i], 2) != " " ? 1 : 0;
    // Skip what is left of the header.
    for (int i = static_cast<int>(header.size()); i < shape.lines && reader.ReadLine(line); ++i) {
    }
    return shape;
}

SampleStore::Sample Fields(const std::string& line, int count) {
    SampleStore::Sample fields{""};
    fields.reserve(static_cast<std::size_t>(count) + 1);
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        if (end == std::string::npos) {
            if (start < line.size())
                fields.push_back(line.substr(start));
            break;
        }
        const std::string field = line.substr(start, end - start);
        fields.push_back(field.empty() ? " " : field);
        start = end + 1;
    }
    while (static_cast<int>(fields.size()) <= count)
        fields.push_back(" ");
    return fields;
}

}  // namespace

int SampleStore::SourceIndex(const std::string& tag) {
    if (tag.size() == 1 && tag[0] >= '1' && tag[0] <= '4')
        return tag[0] - '1';
    if (tag.rfind("PEBB", 0) == 0 && tag.size() > 4 && tag.size() <= 6) {
        int module = 0;
        for (std::size_t i = 4; i < tag.size(); ++i) {
            if (tag[i] < '0' || tag[i] > '9')
                return -1;
            module = 10 * module + (tag[i] - '0');
        }
        if (tag[4] != '0' && module >= 1 && module <= kPowerModuleCount)
            return kUnitCount + module - 1;
    }
    return -1;
}

bool SampleStore::LoadRecordingToLists(const std::string& path,
                                       const std::array<int, kSampleSources>& fieldCounts) {
    for (auto& source : sources_)
        source.clear();
    loadedCount_ = 0;
    LineReader reader;
    if (!reader.Open(path))
        return false;
    const HeaderShape shape = ReadHeader(reader);
    int lines = 0;
    std::string line;
    while (reader.ReadLine(line) && (line.empty() || line[0] != '[')) {
        ++lines;
        // The tag is field 2: between the first and the second ';'.
        const std::size_t first = line.find(';');
        const std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
        const int index = first == std::string::npos
                              ? -1
                              : SourceIndex(line.substr(first + 1, second == std::string::npos
                                                                       ? std::string::npos
                                                                       : second - first - 1));
        if (index < 0)
            continue;
        sources_[static_cast<std::size_t>(index)].push_back(
            Fields(line, fieldCounts[static_cast<std::size_t>(index)]));
    }
    loadedCount_ = shape.sourcesPerSample == 0 ? 0 : lines / shape.sourcesPerSample;
    return true;
}

std::optional<int> CountRecordedSamples(const std::string& path) {
    LineReader reader;
    if (!reader.Open(path))
        return std::nullopt;
    const HeaderShape shape = ReadHeader(reader);
    if (shape.sourcesPerSample == 0)
        return 0;
    int reads = 0;
    std::string line;
    bool comment = false;
    while (reader.ReadLine(line)) {
        if (!line.empty() && line[0] == '[') {
            comment = true;
            break;
        }
        ++reads;
    }
    // The read that finds the end of the file counts as well.
    if (!comment)
        ++reads;
    return (reads - 2) / shape.sourcesPerSample;
}

}  // namespace pultrix
