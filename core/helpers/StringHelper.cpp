/*
 * Splits, trims, formats and walks text by bytes. Splitting fills a StringVector, which is read
 * through a cursor: PrepareForIteration sets the range and GoToNextValue then advances through it
 * until it returns false. The trim functions change the caller's string and return it, so they can
 * be chained, while the splitter and character removal work on their own copies.
 */
#include "core/helpers/StringHelper.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"

namespace {

// A fixed ASCII list, so the result does not depend on the locale and bytes of multi-byte
// characters are never trimmed.
bool isTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// limit is an end index, not a count: start 2 and limit 5 visit 2, 3 and 4.
void StringVector::PrepareForIteration(int start, int limit) {
    miCursor = start;
    miEnd = std::min(Count(), limit);
}

bool StringVector::GoToNextValue(std::string& out) {
    if (miCursor < 0 || miCursor >= miEnd) return false;
    out = mvValues[static_cast<size_t>(miCursor++)];
    return true;
}

void StringVector::AddValue(std::string text) { mvValues.push_back(std::move(text)); }

// Text without leading digits gives 0, so positions still match the values; numbers outside int
// are clamped.
std::vector<int> StringVector::GeneratetIntVector() const {
    std::vector<int> numbers;
    numbers.reserve(mvValues.size());
    for (const std::string& value : mvValues) {
        long number = std::strtol(value.c_str(), nullptr, 10);
        if (number > INT_MAX) number = INT_MAX;
        if (number < INT_MIN) number = INT_MIN;
        numbers.push_back(static_cast<int>(number));
    }
    return numbers;
}

std::string StringHelper::StringWithContentsOfFile(std::string path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

StringVector StringHelper::ComponentsSeparatedByString(std::string text, std::string separator, bool quoted) {
    StringVector result;
    if (separator.empty()) {
        result.AddValue(std::move(text));
        return result;
    }
    // The loop stops at the end of the text, so the empty field after a final separator is added
    // afterwards: "a,b," gives "a", "b" and "". Empty text gives one empty field.
    const bool endsWithSeparator = text.empty() || separator.find(text.back()) != std::string::npos;
    const bool linesWithKeys = separator == "\r\n";

    // Walks an offset instead of cutting the text, so that a large file splits in linear time.
    size_t start = 0;
    const size_t size = text.size();
    while (start < size) {
        std::string field;
        size_t closing = std::string::npos;
        // A quote without a partner is treated as ordinary text.
        if (quoted && text[start] == '"') closing = text.find('"', start + 1);
        if (closing != std::string::npos) {
            field = text.substr(start + 1, closing - start - 1);
            // The min matters when the closing quote ends the text, where closing + 2 would pass
            // its size.
            start = std::min(size, closing + 2);  // both quotes and the one-character separator after
        } else {
            size_t found = text.find(separator, start);
            if (found == std::string::npos) {
                field = text.substr(start);
                start = size;
            } else {
                field = text.substr(start, found - start);
                start = found + separator.size();
            }
        }
        // Only when splitting into lines: blank lines and lines whose first column is empty are
        // dropped.
        if (linesWithKeys && (field.empty() || field[0] == ',')) continue;
        result.AddValue(std::move(field));
    }
    if (endsWithSeparator) result.AddValue(std::string());
    return result;
}

std::string StringHelper::RemoveCharacterFromString(std::string text, char character) {
    text.erase(std::remove(text.begin(), text.end(), character), text.end());
    return text;
}

std::string StringHelper::Format(const char* format, ...) {
    if (!format) return std::string();
    size_t capacity = std::max<size_t>(2 * std::strlen(format), 16);
    std::string buffer;
    for (;;) {
        buffer.resize(capacity);
        va_list args;
        // Restarted on each pass, because vsnprintf uses up the argument list.
        va_start(args, format);
        int written = std::vsnprintf(buffer.data(), capacity, format, args);
        va_end(args);
        if (written >= 0 && static_cast<size_t>(written) < capacity) {
            buffer.resize(static_cast<size_t>(written));
            return buffer;
        }
        // A non-negative result is the full length needed, so one more pass with room for the
        // terminator is enough.
        capacity = written >= 0 ? static_cast<size_t>(written) + 1 : capacity * 2;
        if (written < 0 && capacity > (1u << 24)) return std::string();  // a format the C library refuses
    }
}

int StringHelper::CalculateNextCharacterPosition(const std::string& text, int position, int length) {
    int next = position + 1;
    if (position < length) {
        for (int i = 0; i < 3; ++i) {
            // Never past the text itself, whatever length the caller gave.
            if (next < 0 || static_cast<size_t>(next) >= text.size()) break;
            unsigned char byte = static_cast<unsigned char>(text[static_cast<size_t>(next)]);
            // UTF-8 continuation bytes have the form 10xxxxxx, and a character has at most three.
            // From the start of a two-byte character at 0, the result is 2.
            if ((byte & 0xC0) != 0x80) break;
            ++next;
        }
    }
    return next;
}

std::string& StringHelper::LeftTrim(std::string& text) {
    size_t first = 0;
    while (first < text.size() && isTrimmedSpace(text[first])) ++first;
    text.erase(0, first);
    return text;
}

std::string& StringHelper::RightTrim(std::string& text) {
    size_t end = text.size();
    while (end > 0 && isTrimmedSpace(text[end - 1])) --end;
    text.erase(end);
    return text;
}

// The right end goes first, so the left erase has fewer bytes to move.
std::string& StringHelper::Trim(std::string& text) { return LeftTrim(RightTrim(text)); }
