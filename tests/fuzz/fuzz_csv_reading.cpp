// Fuzzes the data-file reading rule: any bytes, both cell rules, every reader on every cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/DataFile.h"
#include "engine/base/Log.h"

namespace {

// Each input is read twice, once per cell rule, and Walk drives one reused row through the file
// until NextRow returns false, testing rows and cells on the way. A failed expectation ends in
// Check, whose trap makes the fuzzer keep the input as a crash.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void Walk(const std::string& text, CellRule rule) {
    DataFile file("Config/fuzz.csv", text, rule);
    DataRow row;
    int lastLine = 0;
    while (file.NextRow(row)) {
        Check(row.GetCellCount() > 0);
        Check(row.GetLine() > lastLine);
        lastLine = row.GetLine();
        // The bound is inclusive on purpose: with three cells, index 3 is read too, so every
        // reader must cope with a cell past the end.
        for (size_t i = 0; i <= row.GetCellCount(); ++i) {
            std::string_view cell = row.GetCell(i);
            Check(cell.find('\n') == std::string_view::npos && cell.find('\r') == std::string_view::npos);
            Check(cell.find(',') == std::string_view::npos);
            // With collapsing runs only the first and the last cell can be empty.
            if (rule == CellRule::kCollapseRuns && cell.empty() && i < row.GetCellCount()) {
                Check(i == 0 || i + 1 == row.GetCellCount());
            }
            (void)row.GetLeadingNumber(i);
            float f = row.GetLeadingDecimal(i);
            Check(f == f);  // never NaN
            int whole = 0;
            float decimal = 0.f;
            (void)row.GetWholeNumber(i, whole, "fuzz");
            if (row.GetDecimalNumber(i, decimal, "fuzz")) Check(decimal == decimal);
            for (int id : row.GetIdList(i)) Check(id != -1);
        }
    }
    // Reaching the end must be lasting: one more call may not yield a row.
    Check(!file.NextRow(row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    Walk(text, CellRule::kCollapseRuns);
    Walk(text, CellRule::kKeepEmpty);
    return 0;
}
