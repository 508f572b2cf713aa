#pragma once
// The reading and writing the caravan and endless managers share for their own ".vrn" documents:
// one JSON document, written with the four-space pretty printer, read back member by member so
// that a damaged entry is skipped rather than trusted.

#include <rapidjson/document.h>

class ChallengeDocument {
public:
    /// Hands the document to the save store under `name`; a refusal is logged under `tag`.
    static void Write(const char* name, const rapidjson::Document& document, const char* tag);
    /// 0 read, 1 no document, 3 a text that does not parse (logged under `tag`).
    static int Read(const char* name, rapidjson::Document& document, const char* tag);
    static bool IntMember(const rapidjson::Value& object, const char* name, int& out);
    static const rapidjson::Value* ObjectMember(const rapidjson::Value& object, const char* name);
    static const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* name);
};
