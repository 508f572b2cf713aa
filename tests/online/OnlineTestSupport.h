#pragma once
// JSON text in and out of the server records for the online tests.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "core/helpers/JSONHelper.h"

namespace onlinetest {

/// The parsed text; a text that does not parse fails the test.
inline rapidjson::Document Parse(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(JSONHelper::ParseDocument(document, text, "test.json")) << text;
    return document;
}

/// The record's own object as compact text.
template <typename Record>
std::string Written(const Record& record) {
    rapidjson::Document document(rapidjson::kObjectType);
    record.Serialize(document, document.GetAllocator());
    return JSONHelper::stringify(document);
}

/// A record read from text.
template <typename Record>
Record Read(const std::string& text) {
    return Record::createFromJson(Parse(text));
}

}  // namespace onlinetest
