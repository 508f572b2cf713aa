#pragma once
// The reading and writing the caravan and endless managers share for their own ".vrn" documents:
// one JSON document, written with the four-space pretty printer, read back member by member so
// that a damaged entry is skipped rather than trusted.

#include <rapidjson/document.h>

#include <map>
#include <string>

class ChallengeDocument {
public:
    /// Hands the document to the save store under `name`; a refusal is logged under `tag`.
    static void Write(const char* name, const rapidjson::Document& document, const char* tag);
    /// 0 read, 1 no document, 3 a text that does not parse (logged under `tag` and set aside, so
    /// that the next save cannot write over the progress in it).
    static int Read(const char* name, rapidjson::Document& document, const char* tag);
    /// Sets aside a document that parses but is not of the shape written (one line: the member and
    /// what it should be); always 3, as for one that does not parse.
    static int SetAsideShape(const char* name, const char* member, const char* expected, const char* tag);
    /// What a load left out or held in range, one line per kind for the whole document: a damaged
    /// or repeated list logs its count, not a line per entry.
    class Notes {
    public:
        Notes(const char* name, const char* tag) : msName(name), msTag(tag) {}
        ~Notes();
        Notes(const Notes&) = delete;
        Notes& operator=(const Notes&) = delete;
        /// `place` is where the first such entry was ("CaravanChallenges[3]").
        void Add(const std::string& what, const std::string& place);

    private:
        struct Kind {
            size_t count = 0;
            std::string first;
        };
        const char* msName;
        const char* msTag;
        std::map<std::string, Kind> mmKinds;
    };
    static bool IntMember(const rapidjson::Value& object, const char* name, int& out);
    static const rapidjson::Value* ObjectMember(const rapidjson::Value& object, const char* name);
    static const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* name);
};
