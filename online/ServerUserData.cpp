/*
 * Carries a player record between its strings and JSON. Reading fills the ids and the name, while
 * writing can also add facts about the running device taken from DebugHelper. A record created
 * from JSON therefore writes neither of those extras until its token or version flag is set
 * separately.
 */
#include "online/ServerUserData.h"

#include "core/helpers/DebugHelper.h"
#include "online/ServerJson.h"

using namespace serverjson;

ServerUserData::ServerUserData(std::string userId, std::string facebookId, std::string gameCenterId,
                               std::string googleGamesId, std::string name, std::string token, bool includeAppVersion)
    : UserID(std::move(userId)),
      FacebookID(std::move(facebookId)),
      GameCenterID(std::move(gameCenterId)),
      GoogleGamesID(std::move(googleGamesId)),
      Name(std::move(name)),
      Token(std::move(token)),
      IncludeAppVersion(includeAppVersion) {}

ServerUserData ServerUserData::createFromJson(const rapidjson::Value& value) { return fromJson<ServerUserData>(value); }

void ServerUserData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "UserID", UserID);
    readString(value, "FacebookID", FacebookID);
    readString(value, "GameCenterID", GameCenterID);
    readString(value, "GoogleGamesID", GoogleGamesID);
    readString(value, "Name", Name);
}

void ServerUserData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    const auto addWhenSet = [&](const char* key, const std::string& text) {
        // An empty text leaves its key out altogether, so clearing a name here does not send an
        // empty one.
        if (!text.empty()) addString(object, key, text, allocator);
    };
    addWhenSet("UserID", UserID);
    addWhenSet("FacebookID", FacebookID);
    addWhenSet("GameCenterID", GameCenterID);
    addWhenSet("GoogleGamesID", GoogleGamesID);
    addWhenSet("Name", Name);
    // Platform and version are joined by one space: "P" and "1.2" would give "P 1.2".
    if (IncludeAppVersion)
        addString(object, "AppVersion", DebugHelper::getPlatformString() + " " + DebugHelper::getVersionString(),
                  allocator);
    if (!Token.empty()) {
        // The nested object is filled before it is added, because RapidJSON moves a value when it
        // becomes a member.
        rapidjson::Value device(rapidjson::kObjectType);
        addString(device, "OS", DebugHelper::getPlatformString(), allocator);
        addString(device, "Token", Token, allocator);
        addValue(object, "Device", device, allocator);
    }
}
