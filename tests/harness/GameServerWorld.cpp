/*
 * Turns a JSON text of users, presents and quests into calls on a LoopbackGameServer. The text is
 * parsed twice, once into a document and once for the offsets of its objects, so that a complaint
 * can be written as "path:line: message". Everything is then checked and gathered into local
 * lists, and only after that does the server get its users, presents and quests, in that order. A
 * refused world therefore leaves the server as it was.
 */
#include "harness/GameServerWorld.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "harness/LoopbackGameServer.h"

namespace testsupport {

namespace {

using rapidjson::Value;

/// Where each object of the text starts, in the order the text opens them.
class ObjectStarts : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ObjectStarts> {
public:
    // Holds the very stream the reader advances; a copy would stay at the start and report the
    // same offset for every object.
    explicit ObjectStarts(const rapidjson::StringStream& stream) : mStream(stream) {}
    bool StartObject() {
        // The reader has already consumed the brace here, so the offset is one past it; Fail takes
        // the one off again.
        mOffsets.push_back(mStream.Tell());
        return true;
    }
    std::vector<size_t> mOffsets;

private:
    const rapidjson::StringStream& mStream;
};

// A list the world leaves out arrives as null and becomes an empty array, so callers loop zero
// times without a test. The array is static because the returned view only points into it.
const Value::ConstArray Items(const Value* list) {
    static const Value kNone(rapidjson::kArrayType);
    return (list ? *list : kNone).GetArray();
}

/// Reads the parsed world, every complaint naming the line of the object it is about.
class WorldReader {
public:
    // Text and path are kept by reference and must outlive the reader, as they do in LoadText.
    WorldReader(const std::string& text, const std::string& path) : mText(text), mPath(path) {}

    bool Parse(std::string& error) {
        mDocument.Parse(mText.c_str(), mText.size());
        if (mDocument.HasParseError()) {
            error = At(mDocument.GetErrorOffset()) + rapidjson::GetParseError_En(mDocument.GetParseError());
            return false;
        }
        // The parsed document keeps no source positions, so a second, event-based pass over the
        // same text collects them.
        rapidjson::StringStream stream(mText.c_str());
        ObjectStarts starts(stream);
        rapidjson::Reader reader;
        reader.Parse(stream, starts);
        size_t next = 0;
        // Pairs the two passes: the nth object met in the document gets the nth offset.
        Number(mDocument, starts.mOffsets, next);
        return true;
    }

    /// The world as the server's calls, checked whole before any is made.
    bool Apply(LoopbackGameServer& server, std::string& error) {
        if (!mDocument.IsObject()) return Fail(mDocument, "the world is not a JSON object", error);
        for (auto it = mDocument.MemberBegin(); it != mDocument.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            // Only top-level names are checked this way; an unknown member inside a user, present
            // or quest is ignored.
            if (key != "users" && key != "presents" && key != "quests")
                return Fail(mDocument, "unknown member \"" + key + "\"", error);
        }
        struct UserEntry {
            std::string name, facebook, gameCenter, googleGames, kingdom;
        };
        std::vector<UserEntry> users;
        std::vector<std::pair<std::string, std::string>> presents;
        std::vector<LoopbackGameServer::Quest> quests;
        // Runs parallel to quests: questUsers[i][j] is the name of participant j of quest i, kept
        // until the server has given out ids.
        std::vector<std::vector<std::string>> questUsers;
        const Value* list = nullptr;
        if (!Array(mDocument, "users", list, error)) return false;
        for (const Value& user : Items(list)) {
            if (!user.IsObject()) return Fail(*list, "a user that is not an object", error);
            UserEntry entry;
            // The checks stop at the first failure, so error holds the first complaint and is not
            // overwritten by a later one.
            if (!Text(user, "name", entry.name, true, error) || !Text(user, "facebook", entry.facebook, false, error) ||
                !Text(user, "gamecenter", entry.gameCenter, false, error) ||
                !Text(user, "googlegames", entry.googleGames, false, error))
                return false;
            // An id given as "" counts the same as one left out.
            if (entry.facebook.empty() && entry.gameCenter.empty() && entry.googleGames.empty())
                return Fail(user, "user \"" + entry.name + "\" has no social id", error);
            // Presents and quests refer to users by name, and ids is keyed by it, so a second user
            // of the same name would take over the first one's references.
            for (const UserEntry& other : users)
                if (other.name == entry.name) return Fail(user, "user \"" + entry.name + "\" listed twice", error);
            if (auto kingdom = user.FindMember("kingdom"); kingdom != user.MemberEnd()) {
                if (!kingdom->value.IsObject()) return Fail(user, "the kingdom is not an object", error);
                // Kept as text so that the kingdom can later be parsed into a document of its own
                // and changed without touching mDocument, whose value addresses are the keys of
                // mStarts.
                entry.kingdom = Written(kingdom->value);
            }
            users.push_back(entry);
        }
        // Usable only once the users loop is done. Since lists are fetched by key, the text may
        // still put "presents" or "quests" before "users".
        auto known = [&users](const std::string& name) {
            return std::any_of(users.begin(), users.end(), [&](const UserEntry& u) { return u.name == name; });
        };
        if (!Array(mDocument, "presents", list, error)) return false;
        for (const Value& present : Items(list)) {
            if (!present.IsObject()) return Fail(*list, "a present that is not an object", error);
            std::string from, to;
            if (!Text(present, "from", from, true, error) || !Text(present, "to", to, true, error)) return false;
            if (!known(from)) return Fail(present, "no user \"" + from + "\"", error);
            if (!known(to)) return Fail(present, "no user \"" + to + "\"", error);
            presents.emplace_back(from, to);
        }
        if (!Array(mDocument, "quests", list, error)) return false;
        for (const Value& questValue : Items(list)) {
            if (!questValue.IsObject()) return Fail(*list, "a quest that is not an object", error);
            LoopbackGameServer::Quest quest;
            // Int leaves its output alone when an optional key is missing, so 1 stands unless the
            // world says otherwise.
            quest.state = 1;
            if (!Int(questValue, "definition", quest.definitionId, true, error) ||
                !Int(questValue, "state", quest.state, false, error))
                return false;
            const Value* participants = nullptr;
            if (!Array(questValue, "participants", participants, error)) return false;
            // A missing list and an empty one are refused alike, which guarantees that front()
            // below has an element.
            if (!participants || participants->Empty()) return Fail(questValue, "a quest without participants", error);
            std::vector<std::string> names;
            for (const Value& p : participants->GetArray()) {
                if (!p.IsObject()) return Fail(questValue, "a participant that is not an object", error);
                LoopbackGameServer::Participant participant;
                std::string name;
                if (!Text(p, "user", name, true, error) || !Bool(p, "owner", participant.owner, error) ||
                    !Int(p, "progress", participant.progress, false, error) ||
                    !Bool(p, "updated", participant.progressUpdated, error) ||
                    !Bool(p, "collected", participant.rewardCollected, error))
                    return false;
                if (!known(name)) return Fail(p, "no user \"" + name + "\"", error);
                names.push_back(name);
                quest.participants.push_back(participant);
            }
            // Only the first participant's flag is tested; owner on a later one is passed on as
            // written.
            if (!quest.participants.front().owner)
                return Fail(questValue, "the first participant owns the quest", error);
            quests.push_back(quest);
            questUsers.push_back(names);
        }

        // From here nothing is refused. Users go first because addUser returns the ids that
        // presents and quests need.
        std::map<std::string, std::string> ids;
        for (const UserEntry& user : users) {
            const std::string id = server.addUser(user.facebook, user.gameCenter, user.googleGames, user.name);
            ids[user.name] = id;
            if (user.kingdom.empty()) continue;
            rapidjson::Document kingdom;
            kingdom.Parse(user.kingdom.c_str());
            // AddMember does not replace a member of the same name, so the old one goes first. For
            // example {"UserID":"7","Gold":5} becomes {"Gold":5,"UserID":id}, with the id the
            // server has just given.
            kingdom.RemoveMember("UserID");
            kingdom.AddMember("UserID", Value(id.c_str(), kingdom.GetAllocator()), kingdom.GetAllocator());
            server.setKingdom(id, Written(kingdom));
        }
        // Both names passed known() above, so these lookups find an entry and never insert an
        // empty one.
        for (const auto& [from, to] : presents) server.addPresent(ids[from], ids[to]);
        for (size_t i = 0; i < quests.size(); ++i) {
            for (size_t j = 0; j < quests[i].participants.size(); ++j)
                quests[i].participants[j].userId = ids[questUsers[i][j]];
            server.addQuest(quests[i]);
        }
        return true;
    }

private:
    // Visits an object before its members and members in text order, the order in which the reader
    // opens them. In {"users":[{"kingdom":{}}],"quests":[{}]} the root is 0, the user 1, the
    // kingdom 2 and the quest 3. Arrays and plain values take no number.
    void Number(const Value& value, const std::vector<size_t>& offsets, size_t& next) {
        if (value.IsObject()) {
            // An object without a recorded offset gets no entry, but next still advances; Fail
            // then falls back to the start of the text.
            if (next < offsets.size()) mStarts[&value] = offsets[next];
            ++next;
            for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) Number(it->value, offsets, next);
        } else if (value.IsArray()) {
            for (const Value& item : value.GetArray()) Number(item, offsets, next);
        }
    }
    // The line is one more than the newlines before the offset: with two of them it is 3. The
    // offset is capped at the text's size so the count stays within it.
    std::string At(size_t offset) const {
        const size_t end = std::min(offset, mText.size());
        const long line = 1 + std::count(mText.begin(), mText.begin() + static_cast<long>(end), '\n');
        return mPath + ":" + std::to_string(line) + ": ";
    }
    bool Fail(const Value& near, const std::string& what, std::string& error) const {
        auto it = mStarts.find(&near);
        error = At(it == mStarts.end() ? 0 : (it->second > 0 ? it->second - 1 : 0)) + what;
        return false;
    }
    // Absence is not an error: the result is true with out null. False means the key is there but
    // holds something other than a list.
    bool Array(const Value& object, const char* key, const Value*& out, std::string& error) const {
        out = nullptr;
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return true;
        if (!it->value.IsArray()) return Fail(object, std::string("\"") + key + "\" is not a list", error);
        out = &it->value;
        return true;
    }
    // A missing optional key leaves out unchanged. An optional text may be empty, a required one
    // may not, and a value of another type is refused in both cases.
    bool Text(const Value& object, const char* key, std::string& out, bool required, std::string& error) const {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd() && !required) return true;
        if (it == object.MemberEnd() || !it->value.IsString() || (required && it->value.GetStringLength() == 0))
            return Fail(object, std::string("\"") + key + "\" must be a text" + (required ? ", not empty" : ""), error);
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }
    bool Int(const Value& object, const char* key, int32_t& out, bool required, std::string& error) const {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd() && !required) return true;
        // IsInt accepts only integers that fit 32 bits, so 1.0 and 3000000000 are both refused.
        if (it == object.MemberEnd() || !it->value.IsInt())
            return Fail(object, std::string("\"") + key + "\" must be a whole number", error);
        out = it->value.GetInt();
        return true;
    }
    bool Bool(const Value& object, const char* key, bool& out, std::string& error) const {
        auto it = object.FindMember(key);
        // A missing flag keeps the value the caller's struct already has.
        if (it == object.MemberEnd()) return true;
        if (!it->value.IsBool()) return Fail(object, std::string("\"") + key + "\" must be true or false", error);
        out = it->value.GetBool();
        return true;
    }
    static std::string Written(const Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    const std::string& mText;
    const std::string& mPath;
    rapidjson::Document mDocument;
    // Keyed by the address of values inside mDocument, so the document must not be changed once
    // Parse has filled this.
    std::map<const Value*, size_t> mStarts;
};

}  // namespace

bool GameServerWorld::Load(const std::string& path, LoopbackGameServer& server, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    if (file.is_open()) text << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        // Lines count from 1, so 0 marks a complaint about the file itself. An empty file does get
        // past this test and is refused by the parser instead.
        error = path + ":0: cannot be read";
        return false;
    }
    return LoadText(text.str(), path, server, error);
}

// The path is used only to prefix complaints; nothing is opened here.
bool GameServerWorld::LoadText(const std::string& text, const std::string& path, LoopbackGameServer& server,
                               std::string& error) {
    WorldReader reader(text, path);
    // Apply relies on the document and offsets that Parse fills, so it runs only when Parse
    // succeeds.
    return reader.Parse(error) && reader.Apply(server, error);
}

}  // namespace testsupport
