/*
 * Plays the game's server from lists held in memory. Each request enters handle, which under
 * mMutex picks the fault for its path and lets route read or change the lists, then releases the
 * lock and bends the finished answer as the fault says. The public setup and query methods take
 * the same mutex, so a test may call them while requests run. The find and JSON helpers and route
 * itself take no lock and rely on the caller holding it; locking again inside them would deadlock.
 */
#include "harness/LoopbackGameServer.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <ctime>
#include <thread>

namespace testsupport {

namespace {
using rapidjson::Document;
using rapidjson::Value;

// A missing member, one that is not a string and an empty string all come back empty, so callers
// need just one check for "not given".
std::string text(const Value& object, const char* key) {
    if (!object.IsObject()) return {};
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

// Leaves `out` untouched on failure. IsInt turns away "12", 12.5 and numbers beyond 32 bits.
bool integer(const Value& object, const char* key, int32_t& out) {
    if (!object.IsObject()) return false;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return false;
    out = it->value.GetInt();
    return true;
}

// The pointer leads into `object` and is good only as long as that document lives unchanged.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string written(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Copies the characters into the document's allocator, so the value may outlive `s`, which is
// often a temporary.
Value string(const std::string& s, Document::AllocatorType& allocator) {
    return Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), allocator);
}

/// {"code": N} as a document to add members to.
Document reply(int code) {
    Document document(rapidjson::kObjectType);
    document.AddMember("code", code, document.GetAllocator());
    return document;
}

// The HTTP status and the body's code are the same number here. It also serves for a plain 200
// that carries no data.
std::pair<int, std::string> error(int code) { return {code, written(reply(code))}; }

int fromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int hi = 0, lo = 0;
        // Both digits must be there and be hexadecimal: "p%31" becomes "p1" (3 * 16 + 1 = 49, the
        // character 1), while "p%3" and "p%zz" stay as they are. A plus sign is not turned into a
        // space.
        if (s[i] == '%' && i + 2 < s.size() && (hi = fromHex(s[i + 1])) >= 0 && (lo = fromHex(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

/// The ids of {"Friends": [{"UserID": ...}, ...]}, in order.
std::vector<std::string> idList(const Value& body) {
    std::vector<std::string> ids;
    const Value* friends = member(body, "Friends");
    if (!friends || !friends->IsArray()) return ids;
    // An entry without a UserID adds an empty id instead of being skipped.
    for (const Value& entry : friends->GetArray()) ids.push_back(text(entry, "UserID"));
    return ids;
}

// One exact path and the single method it accepts. Paths that carry a present's id cannot be
// listed this way and are matched by kPresentPrefix.
struct Route {
    const char* path;
    const char* method;
};
constexpr Route kRoutes[] = {
    {"/v1/user", "POST"},
    {"/v1/kingdom", "POST"},
    {"/v1/users/friends/getkingdomdata", "POST"},
    {"/v1/user/sendpresent", "POST"},
    {"/v1/user/getpresents", "POST"},
    {"/v1/user/getfrienddata", "POST"},
    {"/v1/quest/started-by-player", "POST"},
    {"/v1/quest/started-by-friends", "POST"},
    {"/v1/quest/start", "POST"},
    {"/v1/quest/update-progress", "POST"},
    {"/v1/quest/join", "POST"},
    {"/v1/quest/abandon", "POST"},
    {"/v1/quest/finish", "POST"},
    {"/v1/quest/collect-reward", "POST"},
    {"/v1/ping", "GET"},
};
constexpr const char* kPresentPrefix = "/v1/user/present/";
// Counts the owner too, so four others can join.
constexpr size_t kMaxQuestUsers = 5;
}  // namespace

LoopbackGameServer::LoopbackGameServer() : mHttp([this](const HttpExchange& request) { return handle(request); }) {}

// One fault is kept per path, and setting it again replaces the earlier one. It stays until
// clearFaults, however many requests it hits.
void LoopbackGameServer::setFault(const std::string& path, GameServerFault fault) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults[path] = fault;
}

void LoopbackGameServer::clearFaults() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults.clear();
}

void LoopbackGameServer::setTimestamp(int64_t seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTimestamp = seconds;
}

void LoopbackGameServer::setExchangeObserver(std::function<void(const HttpExchange&, int)> observer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mObserver = std::move(observer);
}

std::string LoopbackGameServer::addUser(const std::string& facebookId, const std::string& gameCenterId,
                                        const std::string& googleGamesId, const std::string& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    User user{"u" + std::to_string(mNextUser++), facebookId, gameCenterId, googleGamesId, name};
    mUsers.push_back(user);
    return user.id;
}

size_t LoopbackGameServer::presentCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPresents.size();
}

size_t LoopbackGameServer::questCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mQuests.size();
}

// A key matches its exact path, or, if it ends in a slash, every path below it:
// "/v1/user/present/" covers "/v1/user/present/p3", but "/v1/user" covers only itself. The first
// match in the container's order wins. The pointer leads into mFaults, so handle copies the fault
// before it unlocks.
const GameServerFault* LoopbackGameServer::faultFor(const std::string& path) const {
    for (const auto& [key, fault] : mFaults) {
        if (key == path || (!key.empty() && key.back() == '/' && path.rfind(key, 0) == 0)) return &fault;
    }
    return nullptr;
}

HttpReply LoopbackGameServer::handle(const HttpExchange& request) {
    // The query is cut off before matching; without a question mark find gives npos and the whole
    // target stays.
    const std::string path = request.target.substr(0, request.target.find('?'));
    GameServerFault fault;
    std::pair<int, std::string> answer;
    // A copy, so that the observer runs after the lock is released and may itself call the methods
    // that take it.
    std::function<void(const HttpExchange&, int)> observer;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (const GameServerFault* f = faultFor(path)) fault = *f;
        observer = mObserver;
        // Checked ahead of the route, so a request without both headers gets 400 and changes
        // nothing, even on an unknown path.
        if (!request.hasHeader("sr2version") || !request.hasHeader("sr2platform"))
            answer = error(400);
        else
            answer = route(request.method, path, request.body);
    }
    // Sleeping after the unlock keeps a slow answer from holding up other requests or the test's
    // own calls.
    if (fault.delay.count() > 0) std::this_thread::sleep_for(fault.delay);
    HttpReply out;
    // The route has already run, so a fault spoils only the answer: a present sent under a 500
    // fault is still stored. A status of 0 keeps the real one. Replacing the status leaves the
    // code inside the body as it was.
    out.status = fault.status ? fault.status : answer.first;
    out.body = fault.bodyText.empty() ? answer.second : fault.bodyText;
    // Applied after bodyText, so the code variants rewrite a replacement body too, while NotJson,
    // EmptyObject and Empty override it.
    switch (fault.body) {
        case GameServerFault::Body::Normal:
            break;
        case GameServerFault::Body::NotJson:
            out.body = "<html>Service temporarily unavailable</html>";
            break;
        case GameServerFault::Body::CodeAsString:
        case GameServerFault::Body::CodeFraction:
        case GameServerFault::Body::NoCode: {
            Document document;
            document.Parse(out.body.c_str());
            // A body that is not a JSON object has no code to change and goes out as it is.
            if (document.IsObject()) {
                document.RemoveMember("code");
                if (fault.body == GameServerFault::Body::CodeAsString)
                    document.AddMember("code", "200", document.GetAllocator());
                else if (fault.body == GameServerFault::Body::CodeFraction)
                    document.AddMember("code", 200.0, document.GetAllocator());
                out.body = written(document);
            }
            break;
        }
        case GameServerFault::Body::EmptyObject:
            out.body = "{}";
            break;
        case GameServerFault::Body::Empty:
            out.body.clear();
            break;
    }
    // The type depends only on there being a body, so the HTML text of NotJson is announced as
    // JSON as well.
    if (!out.body.empty()) out.headers.emplace_back("Content-Type", "application/json");
    out.stall = fault.stall;
    // {"code":200} has 12 bytes and is cut after 6.
    if (fault.cut) out.cutAfter = static_cast<long>(out.body.size() / 2);
    // Told before the reply is handed back to the HTTP server. A stalled request is reported with
    // 0 in place of a status.
    if (observer) observer(request, out.stall ? 0 : out.status);
    return out;
}

std::pair<int, std::string> LoopbackGameServer::route(const std::string& method, const std::string& path,
                                                      const std::string& bodyText) {
    const bool presentPath = path.rfind(kPresentPrefix, 0) == 0;
    const Route* known = nullptr;
    for (const Route& r : kRoutes)
        if (path == r.path) known = &r;
    if (!known && !presentPath) return error(404);
    // An unknown path has already given 404, so a wrong method on a known one is told apart by
    // 400. Present paths accept DELETE alone.
    if (method != (known ? known->method : "DELETE")) return error(400);

    if (presentPath) {
        // The id comes from the URL and may be percent-encoded. Deleting the same present twice
        // gives 200, then 404.
        const std::string id = percentDecoded(path.substr(std::char_traits<char>::length(kPresentPrefix)));
        auto it = std::find_if(mPresents.begin(), mPresents.end(), [&](const Present& p) { return p.id == id; });
        if (it == mPresents.end()) return error(404);
        mPresents.erase(it);
        return error(200);
    }
    // Answered before the body is parsed, because a GET brings none and would fail the check
    // below.
    if (path == "/v1/ping") {
        Document document = reply(200);
        // A timestamp of zero or more freezes the clock for tests; a negative one means the real
        // time.
        const int64_t now = mTimestamp >= 0 ? mTimestamp : static_cast<int64_t>(std::time(nullptr));
        document.AddMember("timestamp", now, document.GetAllocator());
        return {200, written(document)};
    }

    Document body;
    body.Parse(bodyText.c_str(), bodyText.size());
    // An empty body is a parse error too, so every route from here on needs at least {}.
    if (body.HasParseError() || !body.IsObject()) return error(400);
    // The success answer the branches below fill in; those that fail return their own error
    // instead.
    Document document = reply(200);
    auto& allocator = document.GetAllocator();

    if (path == "/v1/user") {
        const Value* data = member(body, "UserData");
        if (!data || !data->IsObject()) return error(400);
        const std::string userId = text(*data, "UserID");
        const std::string facebookId = text(*data, "FacebookID");
        const std::string gameCenterId = text(*data, "GameCenterID");
        const std::string googleGamesId = text(*data, "GoogleGamesID");
        User* user = nullptr;
        // A given UserID must exist and is never created. Without one, any social id finds the
        // user or makes a new one: FacebookID "fb-1" on an empty server creates u1, and sending
        // "fb-1" again finds u1.
        if (!userId.empty()) {
            user = findUser(userId);
            if (!user) return error(404);
        } else {
            if (facebookId.empty() && gameCenterId.empty() && googleGamesId.empty()) return error(400);
            user = findUserBySocialId(facebookId, gameCenterId, googleGamesId);
            if (!user) {
                mUsers.push_back(User{"u" + std::to_string(mNextUser++), {}, {}, {}, {}});
                // Taken after the push, so it points at the stored user and the updates below
                // reach the list.
                user = &mUsers.back();
            }
        }
        // Only values that were sent are merged in; an empty one never erases what is stored. This
        // is how a second social id gets linked to an existing user.
        if (!facebookId.empty()) user->facebookId = facebookId;
        if (!gameCenterId.empty()) user->gameCenterId = gameCenterId;
        if (!googleGamesId.empty()) user->googleGamesId = googleGamesId;
        const std::string name = text(*data, "Name");
        if (!name.empty()) user->name = name;
        Value out(rapidjson::kObjectType);
        out.AddMember("UserID", string(user->id, allocator), allocator);
        if (!user->facebookId.empty()) out.AddMember("FacebookID", string(user->facebookId, allocator), allocator);
        if (!user->gameCenterId.empty())
            out.AddMember("GameCenterID", string(user->gameCenterId, allocator), allocator);
        if (!user->googleGamesId.empty())
            out.AddMember("GoogleGamesID", string(user->googleGamesId, allocator), allocator);
        if (!user->name.empty()) out.AddMember("Name", string(user->name, allocator), allocator);
        document.AddMember("UserData", out, allocator);
        return {200, written(document)};
    }
    if (path == "/v1/kingdom") {
        const Value* kingdom = member(body, "KingdomData");
        const std::string userId = kingdom ? text(*kingdom, "UserID") : std::string();
        if (userId.empty()) return error(400);
        // Kept as text, UserID included, replacing the player's earlier kingdom. The id is not
        // looked up among the users.
        mKingdoms[userId] = written(*kingdom);
        return {200, written(document)};
    }
    if (path == "/v1/users/friends/getkingdomdata") {
        Value list(rapidjson::kArrayType);
        for (const std::string& id : idList(body)) {
            const std::string kingdom = kingdomJson(id);
            // Players without a kingdom are left out, so the list can be shorter than the
            // request's and must be matched by UserID, not by position.
            if (kingdom.empty()) continue;
            // The stored text is parsed back so that it nests as an object and not as a quoted
            // string. Using the reply's allocator keeps its memory alive until the reply is
            // written.
            Document parsed(&allocator);
            parsed.Parse(kingdom.c_str());
            list.PushBack(Value(parsed, allocator), allocator);
        }
        document.AddMember("LeaderboardData", list, allocator);
        return {200, written(document)};
    }
    if (path == "/v1/user/sendpresent") {
        const Value* present = member(body, "Present");
        Present p;
        p.sender = present ? text(*present, "SenderUserID") : std::string();
        p.target = present ? text(*present, "TargetUserID") : std::string();
        // Both ends must be named, but neither has to be a known user.
        if (p.sender.empty() || p.target.empty()) return error(400);
        if (const Value* reply = member(*present, "AmbassadorReply"); reply && reply->IsBool())
            p.ambassadorReply = reply->GetBool();
        p.id = "p" + std::to_string(mNextPresent++);
        mPresents.push_back(p);
        return {200, written(document)};
    }
    if (path == "/v1/user/getpresents") {
        const Value* user = member(body, "UserData");
        const std::string userId = user ? text(*user, "UserID") : std::string();
        Value list(rapidjson::kArrayType);
        for (const Present& p : mPresents) {
            // Reading does not use presents up: they are listed again until their DELETE arrives.
            if (p.target != userId) continue;
            Value entry(rapidjson::kObjectType);
            entry.AddMember("PresentID", string(p.id, allocator), allocator);
            entry.AddMember("SenderUserID", string(p.sender, allocator), allocator);
            entry.AddMember("TargetUserID", string(p.target, allocator), allocator);
            entry.AddMember("AmbassadorReply", p.ambassadorReply, allocator);
            list.PushBack(entry, allocator);
        }
        document.AddMember("Presents", list, allocator);
        return {200, written(document)};
    }
    if (path == "/v1/user/getfrienddata") {
        Value list(rapidjson::kArrayType);
        std::vector<std::string> found;
        const Value* friends = member(body, "Friends");
        if (friends && friends->IsArray()) {
            for (const Value& entry : friends->GetArray()) {
                const User* user = findUserBySocialId(text(entry, "FacebookID"), text(entry, "GameCenterID"),
                                                      text(entry, "GoogleGamesID"));
                // Two entries can name the same player, one by Facebook and one by Google; the
                // player is listed once, at the first match.
                if (!user || std::find(found.begin(), found.end(), user->id) != found.end()) continue;
                found.push_back(user->id);
                Value out(rapidjson::kObjectType);
                out.AddMember("UserID", string(user->id, allocator), allocator);
                if (!user->name.empty()) out.AddMember("Name", string(user->name, allocator), allocator);
                list.PushBack(out, allocator);
            }
        }
        // Finding nobody is told by code 201 in the body while the HTTP status stays 200, and
        // there is no Friends member.
        if (found.empty()) return {200, written(reply(201))};
        document.AddMember("Friends", list, allocator);
        return {200, written(document)};
    }
    if (path == "/v1/quest/started-by-player" || path == "/v1/quest/started-by-friends") {
        const bool one = path == "/v1/quest/started-by-player";
        const std::vector<std::string> owners = one ? std::vector<std::string>{text(body, "UserID")} : idList(body);
        Value list(rapidjson::kArrayType);
        for (const std::string& owner : owners) {
            // The latest quest each player started.
            for (auto it = mQuests.rbegin(); it != mQuests.rend(); ++it) {
                // The starter is expected at the front of the participants, so quests a player
                // merely joined are passed over. The state is not checked: a latest quest that was
                // abandoned or finished is still the one returned.
                if (it->participants.empty() || !it->participants.front().owner ||
                    it->participants.front().userId != owner)
                    continue;
                Document parsed(&allocator);
                parsed.Parse(questJson(*it).c_str());
                list.PushBack(Value(parsed, allocator), allocator);
                break;
            }
        }
        // The single form carries an object, or no QuestData at all if nothing was started; the
        // friends form carries an array, which may be empty.
        if (one) {
            if (!list.Empty()) document.AddMember("QuestData", Value(list[0], allocator), allocator);
        } else {
            document.AddMember("QuestsData", list, allocator);
        }
        return {200, written(document)};
    }
    if (path == "/v1/quest/start") {
        const std::string userId = text(body, "UserID");
        int32_t definition = -1;
        if (userId.empty() || !integer(body, "QuestDefinitionID", definition)) return error(400);
        Quest quest;
        quest.id = "q" + std::to_string(mNextQuest++);
        quest.definitionId = definition;
        // The starter goes in first, as the lookup of started quests relies on it, with no
        // progress and nothing collected.
        quest.participants.push_back(Participant{userId, true, 0, false, false});
        mQuests.push_back(quest);
        document.AddMember("QuestID", string(quest.id, allocator), allocator);
        return {200, written(document)};
    }
    // The quest's own operations.
    const std::string userId = text(body, "UserID");
    // The remaining routes all name a quest and a user. The pointer stays good because nothing
    // below adds to or removes from mQuests.
    Quest* quest = findQuest(text(body, "QuestID"));
    if (userId.empty() || !quest) return error(404);
    auto participant = std::find_if(quest->participants.begin(), quest->participants.end(),
                                    [&](const Participant& p) { return p.userId == userId; });
    // Handled ahead of the membership check, since a joiner must not be in the quest yet, whereas
    // the other operations demand it.
    if (path == "/v1/quest/join") {
        // Already taking part, five participants, or a state other than 1 each give 409.
        if (participant != quest->participants.end() || quest->participants.size() >= kMaxQuestUsers ||
            quest->state != 1)
            return error(409);
        quest->participants.push_back(Participant{userId, false, 0, false, false});
        return {200, written(document)};
    }
    if (participant == quest->participants.end()) return error(404);
    if (path == "/v1/quest/update-progress") {
        int32_t progress = 0;
        if (!integer(body, "QuestProgress", progress)) return error(400);
        // Replaces the value and does not add to it: 12 followed by 7 leaves 7.
        participant->progress = progress;
        participant->progressUpdated = true;
    } else if (path == "/v1/quest/abandon") {
        // The state belongs to the whole quest, so one participant's request changes it for all of
        // them.
        quest->state = 3;
    } else if (path == "/v1/quest/finish") {
        quest->state = 2;
    } else {
        // Only collect-reward gets this far, because kRoutes admits no other path. A new quest
        // route needs its own branch above, or it would mark rewards as collected.
        participant->rewardCollected = true;
    }
    return {200, written(document)};
}

// An id set by the caller is overwritten. The owner has to be the first participant, or the
// started-by routes will not find the quest.
std::string LoopbackGameServer::addQuest(Quest quest) {
    std::lock_guard<std::mutex> lock(mMutex);
    quest.id = "q" + std::to_string(mNextQuest++);
    mQuests.push_back(quest);
    return quest.id;
}

// The text is stored unparsed and as given, so it has to be valid JSON and already hold any UserID
// the game expects.
void LoopbackGameServer::setKingdom(const std::string& userId, const std::string& kingdomJson) {
    std::lock_guard<std::mutex> lock(mMutex);
    mKingdoms[userId] = kingdomJson;
}

std::string LoopbackGameServer::addPresent(const std::string& sender, const std::string& target) {
    std::lock_guard<std::mutex> lock(mMutex);
    Present present{"p" + std::to_string(mNextPresent++), sender, target, false};
    mPresents.push_back(present);
    return present.id;
}

// Returns a copy, so later requests do not change what the test holds; an unknown id gives a
// default Quest.
LoopbackGameServer::Quest LoopbackGameServer::quest(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Quest& quest : mQuests)
        if (quest.id == id) return quest;
    return {};
}

// Empty ids are skipped, because otherwise a request without a FacebookID would match the first
// user who has none. One matching id is enough, and the earliest user wins: if u1 has the Google
// id and u2 the Facebook id of a request, u1 is returned.
LoopbackGameServer::User* LoopbackGameServer::findUserBySocialId(const std::string& facebookId,
                                                                 const std::string& gameCenterId,
                                                                 const std::string& googleGamesId) {
    for (User& user : mUsers) {
        if ((!facebookId.empty() && user.facebookId == facebookId) ||
            (!gameCenterId.empty() && user.gameCenterId == gameCenterId) ||
            (!googleGamesId.empty() && user.googleGamesId == googleGamesId))
            return &user;
    }
    return nullptr;
}

LoopbackGameServer::User* LoopbackGameServer::findUser(const std::string& id) {
    for (User& user : mUsers)
        if (user.id == id) return &user;
    return nullptr;
}

LoopbackGameServer::Quest* LoopbackGameServer::findQuest(const std::string& id) {
    for (Quest& quest : mQuests)
        if (quest.id == id) return &quest;
    return nullptr;
}

std::string LoopbackGameServer::kingdomJson(const std::string& userId) const {
    auto it = mKingdoms.find(userId);
    return it == mKingdoms.end() ? std::string() : it->second;
}

// Kingdoms are looked up as the quest is written, so participants show their latest upload and not
// the one from when they joined. A participant without one has no KingdomData member.
std::string LoopbackGameServer::questJson(const Quest& quest) const {
    Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("QuestID", string(quest.id, allocator), allocator);
    document.AddMember("QuestDefinitionID", quest.definitionId, allocator);
    document.AddMember("QuestState", quest.state, allocator);
    Value participants(rapidjson::kArrayType);
    for (const Participant& p : quest.participants) {
        Value entry(rapidjson::kObjectType);
        entry.AddMember("UserID", string(p.userId, allocator), allocator);
        entry.AddMember("IsOwner", p.owner, allocator);
        entry.AddMember("QuestProgress", p.progress, allocator);
        entry.AddMember("ProgressUpdated", p.progressUpdated, allocator);
        entry.AddMember("RewardCollected", p.rewardCollected, allocator);
        const std::string kingdom = kingdomJson(p.userId);
        if (!kingdom.empty()) {
            Document parsed(&allocator);
            parsed.Parse(kingdom.c_str());
            entry.AddMember("KingdomData", Value(parsed, allocator), allocator);
        }
        participants.PushBack(entry, allocator);
    }
    document.AddMember("Participants", participants, allocator);
    return written(document);
}

}  // namespace testsupport
