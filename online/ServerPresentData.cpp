/*
 * Maps a present to and from a JSON object with the same four keys in both directions, so a key
 * changed in one method has to change in the other.
 */
#include "online/ServerPresentData.h"

#include "online/ServerJson.h"

using namespace serverjson;

ServerPresentData ServerPresentData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerPresentData>(value);
}

void ServerPresentData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "PresentID", PresentID);
    readString(value, "SenderUserID", SenderUserID);
    readString(value, "TargetUserID", TargetUserID);
    readBool(value, "AmbassadorReply", AmbassadorReply);
}

void ServerPresentData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    // The caller makes the value an object first; any other kind is left untouched.
    if (!object.IsObject()) return;
    addString(object, "PresentID", PresentID, allocator);
    addString(object, "SenderUserID", SenderUserID, allocator);
    addString(object, "TargetUserID", TargetUserID, allocator);
    addBool(object, "AmbassadorReply", AmbassadorReply, allocator);
}
