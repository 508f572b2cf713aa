/*
 * Reads and writes a friends list as JSON through the shared record helpers; a value that is not
 * an object leaves the list, or the output, as it was.
 */
#include "online/ServerFriendsListData.h"

#include "online/ServerJson.h"

using namespace serverjson;

ServerFriendsListData ServerFriendsListData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerFriendsListData>(value);
}

void ServerFriendsListData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readRecords(value, "Friends", Friends);
}

void ServerFriendsListData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    addRecords(object, "Friends", Friends, allocator);
}
