/*
 * Turns the old pipe-separated filter text into label and pattern entries, builds the text a
 * dialog shows for each entry, and derives and applies a default extension. Split and Trim are the
 * only parsing helpers: ParseFileFilter reads the split parts in pairs, and FilterDisplayText
 * works on its entries. ApplyDefaultExtension goes through NormalizeDefaultExtension, so both
 * share one idea of what an extension is.
 */
#include "FileFilter.h"

namespace rt {

namespace {

// Keeps empty pieces, including one at either end, so "a||b" gives three parts and the label and
// pattern positions stay paired; text without the separator gives one part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Strips only blanks, not tabs or other white space; all-blank text gives an empty string.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
    std::vector<FileFilterEntry> entries;
    if (Trim(filter).empty())
        return entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // Even parts are labels and the part after each is its pattern list; an odd count leaves a
    // last label with no patterns, so "Text|*.txt|All" gives two entries, the second with the
    // pattern "*".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilterEntry entry;
        entry.label = Trim(parts[i]);
        if (i + 1 < parts.size()) {
            for (const std::string& pattern : Split(parts[i + 1], ';')) {
                std::string trimmed = Trim(pattern);
                if (!trimmed.empty())
                    entry.patterns.push_back(std::move(trimmed));
            }
        }
        if (entry.patterns.empty())
            entry.patterns.push_back("*");
        // A blank label becomes the trimmed patterns joined by ';', so "|*.a; *.b" gives the label
        // "*.a;*.b".
        if (entry.label.empty()) {
            for (const std::string& pattern : entry.patterns)
                entry.label += (entry.label.empty() ? "" : ";") + pattern;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string FilterDisplayText(const FileFilterEntry& entry) {
    std::string label = entry.label;
    // A label that already ends with its own "(...)" keeps only the words before it, so the
    // patterns are not shown twice.
    if (!label.empty() && label.back() == ')') {
        // rfind takes the last '(' so "Data (old) (*.d)" keeps "Data (old)".
        const std::size_t open = label.rfind('(');
        if (open != std::string::npos)
            label = Trim(std::string_view(label).substr(0, open));
    }
    std::string patterns;
    for (const std::string& pattern : entry.patterns) {
        if (!patterns.empty())
            patterns += ' ';
        patterns += pattern;
    }
    // A label that was only a pattern list, such as "(*.txt)", is empty by now and gives just the
    // parenthesised patterns.
    if (label.empty())
        return "(" + patterns + ")";
    return label + " (" + patterns + ")";
}

std::string NormalizeDefaultExtension(std::string_view defaultExt) {
    // Only the part before the first ';' counts; leading '*', '.' and blanks go in any mix, so "
    // *.KOM" gives "KOM".
    std::string_view ext = defaultExt.substr(0, defaultExt.find(';'));
    while (!ext.empty() && (ext.front() == '*' || ext.front() == '.' || ext.front() == ' '))
        ext.remove_prefix(1);
    while (!ext.empty() && ext.back() == ' ')
        ext.remove_suffix(1);
    // Wildcards make no extension.
    if (ext.find_first_of("*?") != std::string_view::npos)
        return {};
    return std::string(ext);
}

std::string ApplyDefaultExtension(std::string_view path, std::string_view defaultExt) {
    const std::string ext = NormalizeDefaultExtension(defaultExt);
    // Both '/' and '\' count as separators, so the dot test sees only the file part: "dir.v2/name"
    // still gets the extension, while a name with any dot, or an empty file part after a trailing
    // separator, is returned as given.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (ext.empty() || name.empty() || name.find('.') != std::string_view::npos)
        return std::string(path);
    return std::string(path) + "." + ext;
}

}  // namespace rt
