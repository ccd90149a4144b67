// Small text helpers shared by the reader and the checks; all texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing U+0020 spaces only: not U+3000, not TAB.
std::string_view Trim(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Cuts text at every "," into fields 0 to n-1, kept exactly as cut (views into text).
void SplitFields(std::string_view text, std::vector<std::string_view>& fields);

// Removes every occurrence of pattern in one left-to-right pass over non-overlapping
// occurrences: removing "&+" from "&&++" leaves "&+".
std::string RemoveAll(std::string_view text, std::string_view pattern);

// A text short enough to quote in a failure message: long texts are cut and end in "…".
std::string Excerpt(std::string_view text);

// The first UTF-8 character of text (its first byte alone where that starts no character).
std::string_view FirstCharacter(std::string_view text);
