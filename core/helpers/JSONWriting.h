#pragma once
// Named members written straight to a pretty writer, for the save documents that are written from
// their owner's members with no tree in between.

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <string>

namespace jsonwrite {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

inline void key(Writer& w, const char* name) {
    w.Key(name, static_cast<rapidjson::SizeType>(std::char_traits<char>::length(name)));
}

inline void writeBool(Writer& w, const char* name, bool v) {
    key(w, name);
    w.Bool(v);
}

inline void writeInt(Writer& w, const char* name, int32_t v) {
    key(w, name);
    w.Int(v);
}

/// An array of the container's integers.
template <typename Container>
void writeInts(Writer& w, const char* name, const Container& values) {
    key(w, name);
    w.StartArray();
    for (int32_t v : values) w.Int(v);
    w.EndArray();
}

}  // namespace jsonwrite
