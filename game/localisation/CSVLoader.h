// The reader of the table file: one column per language, quoted texts may hold commas.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class CSVLoader {
public:
    std::string csvFile;  // the text of the table file, once loaded
    char lineSeperator = '\n';
    char surround = '"';
    std::vector<std::string> fieldSeperator{"\",\""};  // splits the quoted header row

    // Loads the game's text resource "localisation" (content/localisation.csv). A file that
    // cannot be read is logged and leaves the text empty, so every table comes out empty.
    void LoadCSV();
    // The table of key to text for one column code ("en", "jp", ...). The first line of a key
    // wins; lines without a text in the column are skipped. A code the header lacks is logged
    // and gives an empty table.
    std::unordered_map<std::string, std::string> GetDictionaryValues(
        const std::string& attributeId) const;

    // The pieces of the algorithm, for tests: a line split at commas outside quotes, and one
    // field trimmed of white space, leading spaces and quotes, and trailing quotes.
    std::vector<std::string> SplitFields(const std::string& line) const;
    std::string TrimField(const std::string& field) const;

    static std::string ResourcePath();
};
