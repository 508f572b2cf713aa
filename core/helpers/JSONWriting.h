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

/// An array of the items, each written by `each(item)`.
template <typename Container, typename Each>
void writeArray(Writer& w, const char* name, const Container& items, Each each) {
    key(w, name);
    w.StartArray();
    for (const auto& item : items) each(item);
    w.EndArray();
}

/// An array of one object per item, its members written by `members(item)`.
template <typename Container, typename Members>
void writeObjects(Writer& w, const char* name, const Container& items, Members members) {
    writeArray(w, name, items, [&](const auto& item) {
        w.StartObject();
        members(item);
        w.EndObject();
    });
}

/// An array of the container's integers.
template <typename Container>
void writeInts(Writer& w, const char* name, const Container& values) {
    writeArray(w, name, values, [&w](int32_t v) { w.Int(v); });
}

/// An array of the container's flags.
template <typename Container>
void writeBools(Writer& w, const char* name, const Container& values) {
    writeArray(w, name, values, [&w](bool v) { w.Bool(v); });
}

}  // namespace jsonwrite
