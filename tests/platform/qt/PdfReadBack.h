#pragma once
// Reads back a printed PDF file with the poppler tools: a page's text, the page count and size,
// and whether a rendered page carries any ink.

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdf_read_back {

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The standard output of a command line, as bytes.
inline std::string Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Cannot run " + command);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("Failed: " + command);
    return out;
}

// The text of page `page` (from 1), in its physical layout.
inline std::string PageText(const std::string& path, int page) {
    const std::string n = std::to_string(page);
    return Output("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(path) + " -");
}

// A word of a page and its box in points, from the page's top-left corner.
struct Word {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The words of page `page` (from 1) with their boxes, as pdftotext -bbox finds them.
inline std::vector<Word> PageWords(const std::string& path, int page) {
    const std::string n = std::to_string(page);
    const std::string html =
        Output("pdftotext -bbox -f " + n + " -l " + n + " " + Quoted(path) + " -");
    const auto number = [&](std::size_t from, const char* name) {
        const std::size_t at = html.find(std::string(name) + "=\"", from);
        if (at == std::string::npos)
            throw std::runtime_error("pdftotext -bbox gave a word without " + std::string(name));
        const char* begin = html.data() + at + std::string(name).size() + 2;
        double value = 0;
        std::from_chars(begin, html.data() + html.size(), value);  // not the C locale's
        return value;
    };
    std::vector<Word> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        Word word{number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax")};
        const std::size_t begin = html.find('>', at) + 1;
        word.text = html.substr(begin, html.find("</word>", begin) - begin);
        words.push_back(word);
    }
    return words;
}

// A line of pdfinfo's report ("Pages", "Page size"), without its label.
inline std::string Info(const std::string& path, const std::string& label) {
    const std::string report = Output("pdfinfo " + Quoted(path));
    const std::size_t at = report.find(label + ":");
    if (at == std::string::npos)
        return {};
    const std::size_t begin = report.find_first_not_of(' ', at + label.size() + 1);
    return report.substr(begin, report.find('\n', begin) - begin);
}

inline int PageCount(const std::string& path) {
    return std::stoi(Info(path, "Pages"));
}

// Page `page` rendered in grey: one byte per pixel, row after row, 0 black and 255 white.
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;
    unsigned char At(int x, int y) const {
        return static_cast<unsigned char>(
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)]);
    }
};

inline GreyPage RenderGrey(const std::string& path, int page, int dotsPerInch) {
    const std::string n = std::to_string(page);
    const std::string pgm = Output("pdftoppm -gray -r " + std::to_string(dotsPerInch) + " -f " + n +
                                   " -l " + n + " " + Quoted(path));
    // Header: "P5\n<width> <height>\n255\n", then one byte per pixel.
    GreyPage grey;
    std::size_t at = 0;
    int fields[4] = {};
    for (int& field : fields) {
        const std::size_t begin = pgm.find_first_not_of(" \n", at);
        at = pgm.find_first_of(" \n", begin);
        if (begin == std::string::npos || at == std::string::npos)
            throw std::runtime_error("pdftoppm gave no grey page for " + path);
        std::from_chars(pgm.data() + begin, pgm.data() + at, field);
    }
    grey.width = fields[1];
    grey.height = fields[2];
    grey.pixels = pgm.substr(at + 1);
    if (grey.pixels.size() < static_cast<std::size_t>(grey.width) * grey.height)
        throw std::runtime_error("pdftoppm gave a short page for " + path);
    return grey;
}

// True when page `page`, rendered in grey at 40 dots per inch, has a pixel darker than mid grey.
inline bool PageHasInk(const std::string& path, int page) {
    const GreyPage grey = RenderGrey(path, page, 40);
    for (const char pixel : grey.pixels)
        if (static_cast<unsigned char>(pixel) < 128)
            return true;
    return false;
}

}  // namespace pdf_read_back
