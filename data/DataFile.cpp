/*
 * Walks a delimited text row by row and reads numbers out of its cells. NextRow pulls lines from
 * NextLine, drops the first as the header and has SplitFields cut the others into views of msText.
 * The number readers of DataRow pass their cell to the static readers of DataFile, which rest on
 * two scanners, ScanInteger and ScanDecimal. The lenient readers turn a failed scan into 0 or a
 * limit; the strict ones turn it into false, which DataRow logs with file and line.
 */
#include "data/DataFile.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// Marks a break position not searched for yet. It needs its own test in NextLine, since SIZE_MAX
// is never below miPos.
constexpr size_t kUnknown = SIZE_MAX;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans optional blanks, sign and digits. Returns false when no digit follows; `value` saturates
// far outside the 32-bit range so that a long run of digits cannot overflow.
bool ScanInteger(std::string_view cell, long long& value) {
    size_t i = 0;
    while (i < cell.size() && IsBlank(cell[i])) ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    if (i >= cell.size() || !IsDigit(cell[i])) return false;
    // Far above INT_MAX, yet ten times it still fits a long long. Digits past the cap are dropped,
    // which is harmless because the callers only need to see that the value left the int range.
    constexpr long long kCap = 1LL << 40;
    long long v = 0;
    for (; i < cell.size() && IsDigit(cell[i]); ++i) {
        if (v < kCap) v = v * 10 + (cell[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Scans a base-10 decimal number (optional blanks and sign, digits with an optional fraction, an
// optional exponent). Only this form is accepted: no hexadecimal, no "inf" or "nan", whatever the
// C library would take.
enum class DecimalScan { kNone, kValue, kOverflow };

// Finds where the number ends by hand, then lets from_chars convert just that stretch. `value` is
// written only for kValue, so callers must look at the result first.
DecimalScan ScanDecimal(std::string_view cell, double& value) {
    size_t i = 0;
    while (i < cell.size() && IsBlank(cell[i])) ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    size_t mantissa = i;
    int intDigits = 0;         // integer digits after leading zeros
    int fracLeadingZeros = 0;  // zeros after the point before the first other digit
    bool anyDigit = false;
    bool nonZeroSeen = false;
    for (; i < cell.size() && IsDigit(cell[i]); ++i) {
        anyDigit = true;
        if (cell[i] != '0') nonZeroSeen = true;
        if (nonZeroSeen) ++intDigits;
    }
    if (i < cell.size() && cell[i] == '.') {
        size_t point = i++;
        bool fracDigit = false;
        for (; i < cell.size() && IsDigit(cell[i]); ++i) {
            fracDigit = true;
            if (cell[i] != '0') nonZeroSeen = true;
            if (!nonZeroSeen) ++fracLeadingZeros;
        }
        // Without a digit on either side the point is given back; "5." and ".5" both pass.
        if (!anyDigit && !fracDigit) i = point;  // a lone "." is not a number
        anyDigit = anyDigit || fracDigit;
    }
    if (!anyDigit) return DecimalScan::kNone;
    long long exponent = 0;
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        size_t e = i + 1;
        bool expNegative = false;
        if (e < cell.size() && (cell[e] == '+' || cell[e] == '-')) expNegative = cell[e++] == '-';
        // The exponent joins the number only when a digit follows, so "2e" and "2e+" read as 2.
        if (e < cell.size() && IsDigit(cell[e])) {
            for (; e < cell.size() && IsDigit(cell[e]); ++e) {
                // Capped like the integer scan: a long exponent stays large enough to decide
                // between overflow and underflow without overflowing itself.
                if (exponent < 100000) exponent = exponent * 10 + (cell[e] - '0');
            }
            if (expNegative) exponent = -exponent;
            i = e;
        }
    }
    // from_chars takes no leading "+"; the sign is applied afterwards.
    double magnitude = 0.0;
    auto result = std::from_chars(cell.data() + mantissa, cell.data() + i, magnitude, std::chars_format::general);
    // from_chars reports too large and too small alike, so the decimal exponent tells them apart.
    // "1e400" gives 1 + 400 = 401, an overflow; "0.001e-400" gives -2 - 400 = -402, which becomes
    // zero.
    if (result.ec == std::errc::result_out_of_range) {
        if (!nonZeroSeen) {
            magnitude = 0.0;
        } else {
            long long decimalExponent = (intDigits > 0 ? intDigits : -fracLeadingZeros) + exponent;
            if (decimalExponent > 0) return DecimalScan::kOverflow;
            magnitude = 0.0;  // underflow: as good as zero for a float
        }
    } else if (result.ec != std::errc()) {
        return DecimalScan::kNone;
    }
    // A double holds values that a float can't, such as 1e39. Stopping them here lets the callers
    // narrow the result to float within range.
    if (magnitude > FLT_MAX) return DecimalScan::kOverflow;
    value = negative ? -magnitude : magnitude;
    return DecimalScan::kValue;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// DataFile

DataFile::DataFile(std::string path, CellRule rule)
    : msPath(std::move(path)), msText(engine::FileUtils::getInstance()->getStringFromFile(msPath)), meRule(rule) {
    // Required before the first NextLine: the header starts miNextCR and miNextLF at 0, which
    // would pass for breaks already found at offset 0. The text is loaded through msPath, not the
    // moved-from `path`, so msPath must stay declared before msText.
    Rewind();
}

DataFile::DataFile(std::string path, std::string text, CellRule rule)
    : msPath(std::move(path)), msText(std::move(text)), meRule(rule) {
    Rewind();
}

void DataFile::Rewind() {
    miPos = 0;
    miLineNumber = 1;
    mbHeaderSkipped = false;
    miNextCR = kUnknown;
    miNextLF = kUnknown;
}

bool DataFile::NextLine(std::string_view& line, int& lineNumber) {
    const size_t n = msText.size();
    const char* text = msText.data();
    if (miPos >= n) {
        // An empty text still has its (empty) first line, which is the header.
        if (miPos == 0 && !mbHeaderSkipped) {
            line = std::string_view();
            lineNumber = miLineNumber;
            // Steps past the end so that the next call returns false instead of giving the empty
            // line again.
            miPos = 1;
            return true;
        }
        return false;
    }
    // Searches again only once the known break lies behind miPos. A text without CR is scanned for
    // it once: the result n stands for "none left" and also loses the comparison for the nearer
    // break.
    if (miNextCR == kUnknown || miNextCR < miPos) {
        const void* hit = std::memchr(text + miPos, '\r', n - miPos);
        miNextCR = hit ? static_cast<size_t>(static_cast<const char*>(hit) - text) : n;
    }
    if (miNextLF == kUnknown || miNextLF < miPos) {
        const void* hit = std::memchr(text + miPos, '\n', n - miPos);
        miNextLF = hit ? static_cast<size_t>(static_cast<const char*>(hit) - text) : n;
    }
    size_t end = miNextCR < miNextLF ? miNextCR : miNextLF;
    line = std::string_view(text + miPos, end - miPos);
    lineNumber = miLineNumber;
    // A run of breaks ends this line; CR LF counts as one physical break for the line numbers.
    size_t p = end;
    while (p < n && (text[p] == '\r' || text[p] == '\n')) {
        if (text[p] == '\n' || p + 1 >= n || text[p + 1] != '\n') ++miLineNumber;
        ++p;
    }
    miPos = p;
    return true;
}

// Reuses the row's cell vector, which is why the previous row's cells end with this call. After
// the last row the cells are cleared, but the file and line of the row stay as they were.
bool DataFile::NextRow(DataRow& row) {
    std::string_view line;
    int lineNumber = 0;
    while (NextLine(line, lineNumber)) {
        if (!mbHeaderSkipped) {
            mbHeaderSkipped = true;
            continue;
        }
        SplitFields(line, ',', meRule == CellRule::kCollapseRuns, row.mvCells);
        if (row.mvCells.empty()) continue;
        row.mpFile = this;
        row.miLine = lineNumber;
        return true;
    }
    row.mvCells.clear();
    return false;
}

// Cuts "a,,b" into "a" and "b" when collapsing, else into "a", "" and "b". The rest after the last
// separator is always added, so "a," ends with an empty field either way.
void DataFile::SplitFields(std::string_view text, char separator, bool collapseRuns,
                           std::vector<std::string_view>& out) {
    out.clear();
    if (text.empty()) return;
    const char* data = text.data();
    const size_t n = text.size();
    size_t i = 0;
    for (;;) {
        const void* hit = std::memchr(data + i, separator, n - i);
        if (!hit) {
            out.emplace_back(data + i, n - i);
            return;
        }
        size_t j = static_cast<size_t>(static_cast<const char*>(hit) - data);
        out.emplace_back(data + i, j - i);
        i = j + 1;
        if (collapseRuns) {
            while (i < n && data[i] == separator) ++i;
        }
    }
}

int DataFile::ReadLeadingNumber(std::string_view cell) {
    long long v = 0;
    if (!ScanInteger(cell, v)) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Text after the digits doesn't fail the read: "12abc" gives 12. `out` is written only on success.
bool DataFile::ReadWholeNumber(std::string_view cell, int& out) {
    long long v = 0;
    if (!ScanInteger(cell, v) || v > INT_MAX || v < INT_MIN) return false;
    out = static_cast<int>(v);
    return true;
}

float DataFile::ReadLeadingDecimal(std::string_view cell) {
    double v = 0.0;
    switch (ScanDecimal(cell, v)) {
        case DecimalScan::kNone:
            return 0.f;
        case DecimalScan::kOverflow: {
            size_t i = 0;
            while (i < cell.size() && IsBlank(cell[i])) ++i;
            // The scan leaves no value on overflow, so the sign is read from the cell again:
            // "-1e39" gives -FLT_MAX.
            return i < cell.size() && cell[i] == '-' ? -FLT_MAX : FLT_MAX;
        }
        case DecimalScan::kValue:
            break;
    }
    return static_cast<float>(v);
}

bool DataFile::ReadDecimalNumber(std::string_view cell, float& out) {
    double v = 0.0;
    if (ScanDecimal(cell, v) != DecimalScan::kValue) return false;
    out = static_cast<float>(v);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// DataRow

const std::string& DataRow::GetPath() const {
    // Static because the method returns a reference, which must outlive the call for a row not
    // filled by any file.
    static const std::string kNone;
    return mpFile ? mpFile->GetPath() : kNone;
}

int DataRow::GetLeadingNumber(size_t index) const { return DataFile::ReadLeadingNumber(GetCell(index)); }

float DataRow::GetLeadingDecimal(size_t index) const { return DataFile::ReadLeadingDecimal(GetCell(index)); }

bool DataRow::GetWholeNumber(size_t index, int& out, const char* where) const {
    if (!HasCell(index)) {
        LogDataError(where, "cell %zu is missing (the row has %zu)", index, GetCellCount());
        return false;
    }
    if (!DataFile::ReadWholeNumber(mvCells[index], out)) {
        // A view has no terminating zero, so "%s" needs this copy; 40 characters keep the message
        // short.
        std::string text(mvCells[index].substr(0, 40));
        LogDataError(where, "cell %zu is not a whole number: \"%s\"", index, text.c_str());
        return false;
    }
    return true;
}

bool DataRow::GetDecimalNumber(size_t index, float& out, const char* where) const {
    if (!HasCell(index)) {
        LogDataError(where, "cell %zu is missing (the row has %zu)", index, GetCellCount());
        return false;
    }
    if (!DataFile::ReadDecimalNumber(mvCells[index], out)) {
        std::string text(mvCells[index].substr(0, 40));
        LogDataError(where, "cell %zu is not a decimal number: \"%s\"", index, text.c_str());
        return false;
    }
    return true;
}

std::vector<int> DataRow::GetIdList(size_t index) const {
    std::vector<int> ids;
    std::vector<std::string_view> entries;
    DataFile::SplitFields(GetCell(index), ';', true, entries);
    for (std::string_view entry : entries) {
        // A leading or trailing ";" leaves an empty entry, which would otherwise be read as id 0.
        // "3;;-1;7;" gives 3 and 7.
        if (entry.empty()) continue;
        int id = DataFile::ReadLeadingNumber(entry);
        if (id != -1) ids.push_back(id);
    }
    return ids;
}

void DataRow::LogDataError(const char* where, const char* format, ...) const {
    char text[256];
    va_list args;
    va_start(args, format);
    // Cuts a longer message to 255 characters. The result is then logged through "%s", so a
    // percent sign from a cell isn't taken as a format again.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::log("Config", engine::LogLevel::Error, "%s: %s line %d: %s", where, GetPath().c_str(), miLine, text);
}
