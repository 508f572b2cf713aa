#pragma once
// The one reading rule of the game's data files under "Config/": whole file, lines at CR and LF
// (runs of breaks count as one), header line skipped, cells at ",", no quoting, ";" inside a cell
// for lists, -1 for none, and four ways of reading a number.

#include <string>
#include <string_view>
#include <vector>

/// How a data line splits at ",": most files let a run of commas count as one separator;
/// a few keep every empty cell.
enum class CellRule { kCollapseRuns, kKeepEmpty };

class DataFile;

/// One data line of a file: its cells and where it stands, for messages.
class DataRow {
public:
    /// Physical line of the file, counting from 1 (a CR LF pair ends one line).
    int GetLine() const { return miLine; }
    const std::string& GetPath() const;

    size_t GetCellCount() const { return mvCells.size(); }
    bool HasCell(size_t index) const { return index < mvCells.size(); }
    /// The cell as it stands; an empty text when the row is shorter.
    std::string_view GetCell(size_t index) const {
        return index < mvCells.size() ? mvCells[index] : std::string_view();
    }
    std::string GetText(size_t index) const { return std::string(GetCell(index)); }

    /// Lenient readers: 0 when the cell is absent or holds no number.
    int GetLeadingNumber(size_t index) const;
    float GetLeadingDecimal(size_t index) const;

    /// Strict readers: false, with a message naming the file, line and cell, when the cell is absent,
    /// holds no number or one out of range; `out` is then unchanged.
    bool GetWholeNumber(size_t index, int& out, const char* where) const;
    bool GetDecimalNumber(size_t index, float& out, const char* where) const;

    /// The ";" list of a cell read as ids: runs of ";" count as one, each entry a leading number;
    /// empty entries and -1 (none) are skipped.
    std::vector<int> GetIdList(size_t index) const;

    /// Logs a data error as "<where>: <file> line <n>: <text>".
    void LogDataError(const char* where, const char* format, ...) const __attribute__((format(printf, 3, 4)));

private:
    friend class DataFile;
    const DataFile* mpFile = nullptr;
    int miLine = 0;
    std::vector<std::string_view> mvCells;
};

/// A data file read into memory and walked row by row. Rows point into the file's text, so a row
/// is valid until the next call of NextRow and while the file lives.
class DataFile {
public:
    /// Reads `path` from the packaged resources; a missing or empty file has no rows.
    DataFile(std::string path, CellRule rule);
    /// Reads `text` as the content of the file `path` (tests, fuzzers, benchmarks).
    DataFile(std::string path, std::string text, CellRule rule);
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const std::string& GetPath() const { return msPath; }
    const std::string& GetText() const { return msText; }

    /// Fills `row` with the next data row; false after the last one. The header line is skipped,
    /// and so is a line without cells.
    bool NextRow(DataRow& row);
    /// Starts again before the header.
    void Rewind();

    /// Splits `text` at every `separator`. With `collapseRuns` a run of separators counts as one,
    /// so only a leading or trailing run gives an empty field. An empty text gives no fields.
    static void SplitFields(std::string_view text, char separator, bool collapseRuns,
                            std::vector<std::string_view>& out);

    /// Optional blanks and sign, then digits up to the first other character; 0 without digits.
    /// Values past the 32-bit range saturate.
    static int ReadLeadingNumber(std::string_view cell);
    /// As ReadLeadingNumber, but false without digits or outside the 32-bit range.
    static bool ReadWholeNumber(std::string_view cell, int& out);
    /// A base-10 decimal number at the start of the cell (0 when absent); past the float range it
    /// saturates.
    static float ReadLeadingDecimal(std::string_view cell);
    /// As ReadLeadingDecimal, but false without a number or past the float range.
    static bool ReadDecimalNumber(std::string_view cell, float& out);

private:
    // Finds the next line of the text; false at the end.
    bool NextLine(std::string_view& line, int& lineNumber);

    std::string msPath;
    std::string msText;
    CellRule meRule;
    size_t miPos = 0;
    int miLineNumber = 1;
    bool mbHeaderSkipped = false;
    // Positions of the next CR and LF at or after miPos, found with memchr and kept until passed.
    size_t miNextCR = 0;
    size_t miNextLF = 0;
};

/// A cursor over one row's cells: copies the cell under `position` into `out` and moves on; false
/// (leaving `out` alone) past the last cell.
bool NextValue(const std::vector<std::string>& cells, size_t& position, std::string& out);
