// Opening a database by its URL, and reading typed values out of result rows.
#include "backend/Database.h"

#include <charconv>

#include "backend/PostgresDatabase.h"
#include "backend/SqliteDatabase.h"

namespace backend {

// Reads typed values out of text cells and picks the database engine by the URL's prefix. Int goes
// through Text, so a NULL cell ends in StorageError for both, while a column past the end throws
// std::out_of_range from at().
const std::string& SqlRow::Text(std::size_t column) const {
    const auto& cell = cells_.at(column);
    if (!cell) throw StorageError("unexpected NULL in column " + std::to_string(column));
    return *cell;
}

std::int64_t SqlRow::Int(std::size_t column) const {
    const std::string& text = Text(column);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12ab" yields 12 with no error;
    // comparing end with the cell's end refuses it. An empty or overflowing cell fails through the
    // error code.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StorageError("column " + std::to_string(column) + " is not an integer");
    }
    return value;
}

std::unique_ptr<Database> OpenDatabase(const std::string& url, const DatabaseOptions& options) {
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string file = url.substr(7);
        if (file.empty()) throw std::invalid_argument("sqlite: needs a file name (sqlite:FILE)");
        return std::make_unique<SqliteDatabase>(file, options);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresDatabase>(url, options);
    }
    // The URL is not repeated: it may carry a password.
    throw std::invalid_argument(
        "unknown kind of database URL: use sqlite:FILE or postgresql://...");
}

}  // namespace backend
