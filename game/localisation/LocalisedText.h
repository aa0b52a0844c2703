// Texts made from the table with something filled in: a number in its place ("Block {0}"), and
// dates written the way the current language writes them.
#pragma once

#include <string>

// The text of `key` in the current language with every "{0}" replaced by `value`, so that each
// language puts the number where its word order wants it.
std::string LocalisedFormat(const std::string& key, const std::string& value);

// Fills "{0}" of an already looked-up text.
std::string FillPlaceholder(const std::string& text, const std::string& value);

// A date in the current language's pattern (the key "bonusMenu_dateFormat"): "yyyy" and "yy"
// the year in four or two digits, "MM" and "dd" the month and day in two, "M" and "d" as they
// come; every other character is copied. English writes 12/17/26, German 17.12.26, Japanese
// 2026年12月17日.
std::string LocalisedDate(int month, int day, int year);
// The same with a pattern given.
std::string FormatDate(const std::string& pattern, int month, int day, int year);
