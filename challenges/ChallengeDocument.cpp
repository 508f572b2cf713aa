/*
 * Moves a manager's JSON document to and from the save store and picks out members by type. Write
 * turns a document into text for CloudSaveManager and Read does the reverse; a text that does not
 * parse, or a shape the caller rejects through SetAsideShape, is set aside and gives 3. The member
 * readers answer a missing or wrongly typed member with false or null, so a loader can skip it,
 * and Notes collects what the loader reports until its destructor logs it.
 */
#include "challenges/ChallengeDocument.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>

#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

void ChallengeDocument::Write(const char* name, const rapidjson::Document& document, const char* tag) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    document.Accept(writer);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store || !store->writeSave(name, buffer.GetString(), -1, false))
        ENGINE_ERROR(tag, "%s was not stored; the stored progress is kept", name);
}

int ChallengeDocument::Read(const char* name, rapidjson::Document& document, const char* tag) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Without a store the text is empty too, so that case also returns 1 and nothing is set aside.
    const std::string text = store ? store->readSave(name) : std::string();
    if (text.empty()) return 1;
    document.Parse(text.c_str());
    if (document.HasParseError()) {
        ENGINE_ERROR(tag, "%s does not parse (offset %zu); the challenges keep their state", name,
                     document.GetErrorOffset());
        if (store) SetAside::SetAsideDocument(*store, name, false, "does not parse");
        return 3;
    }
    return 0;
}

int ChallengeDocument::SetAsideShape(const char* name, const char* member, const char* expected, const char* tag) {
    ENGINE_ERROR(tag, "%s: %s is not %s; the document is set aside and the state kept", name, member, expected);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        SetAside::SetAsideDocument(*store, name, false, "not of the shape written");
    return 3;
}

ChallengeDocument::Notes::~Notes() {
    for (const auto& [what, kind] : mmKinds)
        ENGINE_ERROR(msTag, "%s: %zu %s %s (the first at %s)", msName, kind.count,
                     kind.count == 1 ? "entry" : "entries", what.c_str(), kind.first.c_str());
}

// Calls with the same `what` at [3], [5] and [8] leave count 3 and first "[3]", which the
// destructor logs as one line.
void ChallengeDocument::Notes::Add(const std::string& what, const std::string& place) {
    Kind& kind = mmKinds[what];
    if (kind.count++ == 0) kind.first = place;
}

// FindMember may be called on an object alone, hence the first test. IsInt turns down 2.5 and
// numbers beyond 32 bits; `out` then keeps the caller's value.
bool ChallengeDocument::IntMember(const rapidjson::Value& object, const char* name, int& out) {
    if (!object.IsObject()) return false;
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsInt()) return false;
    out = found->value.GetInt();
    return true;
}

const rapidjson::Value* ChallengeDocument::ObjectMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsObject() ? &found->value : nullptr;
}

const rapidjson::Value* ChallengeDocument::ArrayMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}
