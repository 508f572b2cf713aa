// A server reply of any bytes: it parses or keeps its start values, never crashes; what it writes
// reads back into a reply that writes the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "online/ServerResponseData.h"

namespace {
std::string written(const ServerResponseData& reply) {
    rapidjson::Document document(rapidjson::kObjectType);
    reply.Serialize(document, document.GetAllocator());
    return JSONHelper::stringify(document);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    const ServerResponseData first(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = written(first);
    const ServerResponseData second(text);
    if (written(second) != text) __builtin_trap();
    return 0;
}
