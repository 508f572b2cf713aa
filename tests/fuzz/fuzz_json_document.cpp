// The one reader of outside JSON: any bytes parse or are refused with a line, never crash or recurse
// without bound; a document that parses prints and parses back to the same text, numbers exactly
// (texts, not values, are compared: a document may repeat a key).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, reinterpret_cast<const char*>(data), size, "fuzz.vrn")) {
        if (!document.IsObject() || document.MemberCount() != 0) __builtin_trap();
        return 0;
    }
    rapidjson::Document again;
    const std::string printed = JSONHelper::stringify(document, nullptr, true);
    if (!JSONHelper::ParseDocument(again, printed, "printed.vrn")) __builtin_trap();
    if (JSONHelper::stringify(again, nullptr, true) != printed) __builtin_trap();
    return 0;
}
