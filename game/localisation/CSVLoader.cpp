// Splitting the table file into lines, header cells and fields, and trimming each field.
#include "game/localisation/CSVLoader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace {

// Turns the localisation table's text into a key-to-text map for one language. LoadCSV must fill
// csvFile first; GetDictionaryValues then cuts it into lines, finds the language's column in the
// header, and passes each later line through SplitFields and TrimField. Lines are cut before
// quotes are looked at, so a quoted text may hold commas but no line break.
std::vector<std::string> SplitLines(const std::string& text, char separator) {
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (true) {
        auto at = text.find(separator, from);
        if (at == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

// An empty separator would match at the same position for ever, so the loop is skipped and the
// whole text comes back as one cell.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> cells;
    std::string::size_type from = 0;
    while (!separator.empty()) {
        auto at = text.find(separator, from);
        if (at == std::string::npos) break;
        cells.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    cells.push_back(text.substr(from));
    return cells;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string CSVLoader::ResourcePath() {
    return engine::Application::contentPath() + "/localisation.csv";
}

void CSVLoader::LoadCSV() {
    const std::string path = ResourcePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("Localisation: cannot read the table file " + path +
                                "; every text shows its key");
        // Drops text from an earlier load, so a failed reload does not go on serving old entries.
        csvFile.clear();
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    csvFile = text.str();
    // An editor may save the file with a byte-order mark, which would otherwise become part of
    // the key column's name.
    if (csvFile.rfind("\xEF\xBB\xBF", 0) == 0) csvFile.erase(0, 3);
}

std::vector<std::string> CSVLoader::SplitFields(const std::string& line) const {
    // A comma separates fields when an even number of quotes follows it up to the end of the
    // line, that is when it lies outside every quoted text.
    std::vector<int> quotesAfter(line.size() + 1, 0);
    // Runs from the right so that each entry holds the quotes from its position to the end. In
    // "a,b","c" the first comma has three quotes after it and stays in the text; the second has
    // two and splits the line.
    for (size_t i = line.size(); i-- > 0;)
        quotesAfter[i] = quotesAfter[i + 1] + (line[i] == surround ? 1 : 0);
    std::vector<std::string> fields;
    std::string current;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            fields.push_back(current);
            current.clear();
        } else {
            current += line[i];
        }
    }
    // The last field has no comma to close it. An empty line therefore still gives one empty
    // field, which keeps fields[0] valid for callers.
    fields.push_back(current);
    return fields;
}

// White space goes first, because a trailing carriage return or space would hide the closing quote
// from the last pass. Spaces inside the closing quote survive: " Play " with its quotes becomes
// Play followed by one space. A field of quotes alone comes out empty.
std::string CSVLoader::TrimField(const std::string& field) const {
    size_t begin = 0, end = field.size();
    while (begin < end && IsWhiteSpace(field[begin])) ++begin;
    while (end > begin && IsWhiteSpace(field[end - 1])) --end;
    while (begin < end && (field[begin] == ' ' || field[begin] == surround)) ++begin;
    while (end > begin && field[end - 1] == surround) --end;
    return field.substr(begin, end - begin);
}

std::unordered_map<std::string, std::string> CSVLoader::GetDictionaryValues(
    const std::string& attributeId) const {
    std::unordered_map<std::string, std::string> table;
    std::vector<std::string> lines = SplitLines(csvFile, lineSeperator);
    // SplitLines returns one empty line even for empty text, so it is the csvFile test that
    // catches a table that was not loaded.
    if (lines.empty() || csvFile.empty()) return table;

    std::vector<std::string> header = SplitAt(lines[0], fieldSeperator.front());
    int column = -1;
    for (size_t i = 0; i < header.size(); ++i) {
        // Searches within the cell because the split leaves the row's outer quotes on:
        // "key","en","jp" ends in a cell jp plus a quote. The first match wins, so a code must not
        // occur inside an earlier column's name.
        if (header[i].find(attributeId) != std::string::npos) {
            column = static_cast<int>(i);
            break;
        }
    }
    if (column < 0) {
        engine::Debug::LogError("Localisation: the table file has no column \"" + attributeId +
                                "\" in its header; that language shows keys");
        return table;
    }

    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> fields = SplitFields(lines[n]);
        // Short lines are passed over, including the blank one after a final line break when the
        // column is not the first.
        if (column >= static_cast<int>(fields.size())) continue;
        std::string key = TrimField(fields[0]);
        if (table.count(key)) continue;
        table.emplace(std::move(key), TrimField(fields[column]));
    }
    return table;
}
