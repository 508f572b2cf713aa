#pragma once
// The type-checked readers and the writers every server record uses. A member is read only from an
// object and only with its own type (a text from a string, an integer from a number that fits 32
// bits, a flag from true or false); anything else keeps the field, so a malformed reply or save
// never fails a read. A list follows its array: resized to it, an element of the wrong kind keeping
// its entry; a list whose member is missing or not an array is emptied.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace serverjson {

using Allocator = rapidjson::Document::AllocatorType;

/// The member's value, or null when `object` is not an object or has no such member.
inline const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

inline void readString(const rapidjson::Value& object, const char* key, std::string& field) {
    const rapidjson::Value* v = member(object, key);
    if (v && v->IsString()) field.assign(v->GetString(), v->GetStringLength());
}

inline void readInt(const rapidjson::Value& object, const char* key, int32_t& field) {
    const rapidjson::Value* v = member(object, key);
    if (v && v->IsInt()) field = v->GetInt();
}

inline void readBool(const rapidjson::Value& object, const char* key, bool& field) {
    const rapidjson::Value* v = member(object, key);
    if (v && v->IsBool()) field = v->GetBool();
}

/// A default record that has read `value`: every record's `createFromJson`.
template <typename T>
T fromJson(const rapidjson::Value& value) {
    T record;
    record.Deserialize(value);
    return record;
}

/// `each(element, entry)` reads element i into entry i.
template <typename T, typename Each>
void readList(const rapidjson::Value& object, const char* key, std::vector<T>& list, Each each) {
    const rapidjson::Value* v = member(object, key);
    if (!v || !v->IsArray()) {
        list.clear();
        return;
    }
    list.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) each((*v)[i], list[i]);
}

inline void readInts(const rapidjson::Value& object, const char* key, std::vector<int32_t>& list) {
    readList(object, key, list, [](const rapidjson::Value& e, int32_t& entry) {
        if (e.IsInt()) entry = e.GetInt();
    });
}

inline void readStrings(const rapidjson::Value& object, const char* key, std::vector<std::string>& list) {
    readList(object, key, list, [](const rapidjson::Value& e, std::string& entry) {
        if (e.IsString()) entry.assign(e.GetString(), e.GetStringLength());
    });
}

/// Records with their own `Deserialize`; only object elements are read.
template <typename T>
void readRecords(const rapidjson::Value& object, const char* key, std::vector<T>& list) {
    readList(object, key, list, [](const rapidjson::Value& e, T& entry) {
        if (e.IsObject()) entry.Deserialize(e);
    });
}

/// A new list of records for every element of an array value (object elements read, others left
/// default); a value that is not an array gives an empty list.
template <typename T>
std::vector<T> recordsFromArray(const rapidjson::Value& value) {
    std::vector<T> list;
    if (!value.IsArray()) return list;
    list.resize(value.Size());
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        if (value[i].IsObject()) list[i].Deserialize(value[i]);
    return list;
}

// Keys are the records' own literals, so they are referenced, not copied.
inline void addString(rapidjson::Value& object, const char* key, const std::string& text, Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key),
                     rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator),
                     allocator);
}

inline void addInt(rapidjson::Value& object, const char* key, int32_t value, Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(value), allocator);
}

inline void addBool(rapidjson::Value& object, const char* key, bool value, Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(value), allocator);
}

inline void addValue(rapidjson::Value& object, const char* key, rapidjson::Value& value, Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), value, allocator);
}

/// The record's own object, written by its `Serialize`.
template <typename T>
rapidjson::Value recordObject(const T& record, Allocator& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    record.Serialize(object, allocator);
    return object;
}

template <typename T>
void addRecords(rapidjson::Value& object, const char* key, const std::vector<T>& list, Allocator& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const T& record : list) array.PushBack(recordObject(record, allocator), allocator);
    addValue(object, key, array, allocator);
}

inline void addInts(rapidjson::Value& object, const char* key, const std::vector<int32_t>& list, Allocator& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (int32_t v : list) array.PushBack(v, allocator);
    addValue(object, key, array, allocator);
}

inline void addStrings(rapidjson::Value& object, const char* key, const std::vector<std::string>& list,
                       Allocator& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const std::string& text : list)
        array.PushBack(rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator),
                       allocator);
    addValue(object, key, array, allocator);
}

}  // namespace serverjson
