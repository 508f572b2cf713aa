#pragma once
// Text helpers shared by the data loaders: whole-file reading, the field splitting of the game's
// text tables, character removal, trimming, printf-style formatting and UTF-8 stepping.

#include <string>
#include <vector>

/// The fields of a split, with a cursor for reading them one by one.
class StringVector {
public:
    /// Cursor to `start`, end index to the smaller of the field count and `limit`.
    void PrepareForIteration(int start, int limit);
    /// Copies the field under the cursor into `out` and advances; false (out untouched) at the end.
    bool GoToNextValue(std::string& out);
    void AddValue(std::string text);
    /// The fields read as base-10 integers; a field that is no number reads as 0, one out of range
    /// as the nearest int.
    std::vector<int> GeneratetIntVector() const;

    int Count() const { return static_cast<int>(mvValues.size()); }
    bool Empty() const { return mvValues.empty(); }
    const std::string& At(int index) const { return mvValues[static_cast<size_t>(index)]; }
    const std::vector<std::string>& Values() const { return mvValues; }

private:
    int miCursor = 0;
    int miEnd = 0;
    std::vector<std::string> mvValues;
};

class StringHelper {
public:
    /// The whole file through the engine's file utilities; empty when missing or empty.
    static std::string StringWithContentsOfFile(std::string path);
    /// Splits at every occurrence of `separator` (not empty). With `quoted`, a field that starts with
    /// a double quote and has a closing one is taken between the quotes. With the separator "\r\n"
    /// a field whose part before its first comma is empty is dropped. A text that is empty or ends
    /// with one of the separator's characters gets one empty last field.
    static StringVector ComponentsSeparatedByString(std::string text, std::string separator, bool quoted = false);
    static std::string RemoveCharacterFromString(std::string text, char character);
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// The byte position after the UTF-8 character at `position`.
    static int CalculateNextCharacterPosition(const std::string& text, int position, int length);

    static std::string& LeftTrim(std::string& text);
    static std::string& RightTrim(std::string& text);
    /// The end first, then the start.
    static std::string& Trim(std::string& text);
};
