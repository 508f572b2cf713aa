// Fuzzes the text helpers that read outside text: field splitting (every separator shape, quoted
// or not), UTF-8 stepping and the colour text of saved lands and server records.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "core/helpers/StringHelper.h"
#include "engine/base/Log.h"

namespace {

// The trap ends the process in every build, with or without NDEBUG, so a broken rule always
// reaches the fuzzer as a crash.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void Split(const std::string& text, const std::string& separator, bool quoted) {
    StringVector fields = StringHelper::ComponentsSeparatedByString(text, separator, quoted);
    // No field at all is accepted only when non-empty text is split by "\r\n"; even empty text
    // must otherwise give one field.
    Check(fields.Count() >= 1 || (separator == "\r\n" && !text.empty()));
    size_t bytes = 0;
    for (const std::string& field : fields.Values()) bytes += field.size();
    // Splitting may drop separators and quotes but must never add bytes.
    Check(bytes <= text.size());
    if (!quoted && separator != "\r\n")
        for (const std::string& field : fields.Values()) Check(field.find(separator) == std::string::npos);
    fields.PrepareForIteration(0, fields.Count());
    std::string out;
    int read = 0;
    while (fields.GoToNextValue(out)) ++read;
    // Stepping through the fields must yield as many as Count() reports.
    Check(read == fields.Count());
    fields.GeneratetIntVector();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* separator : {"|", ",", "\n", "\r\n", "::"}) {
        Split(text, separator, false);
        Split(text, separator, true);
    }
    int length = static_cast<int>(text.size());
    for (int position = 0; position < length;) {
        int next = StringHelper::CalculateNextCharacterPosition(text, position, length);
        // Each step must advance, or this loop would not end; from position 5 the next may be 6 to
        // 9, capped at length.
        Check(next > position && next <= length && next - position <= 4);
        position = next;
    }
    engine::Color3B colour = stringToColor(text);
    // The round trip starts from the parsed colour because arbitrary text need not be in the form
    // colorToString writes.
    Check(stringToColor(colorToString(colour)) == colour);
    std::string trimmed = text;
    StringHelper::Trim(trimmed);
    Check(trimmed.size() <= text.size());
    return 0;
}
