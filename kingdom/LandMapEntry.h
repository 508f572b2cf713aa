#pragma once
// Readers shared by the map objects of a land layout (one entry of its JSON arrays).

#include <rapidjson/document.h>

#include <string>

namespace engine {
class Node;
}

namespace landentry {

/// The integer member, or `fallback` when it is missing or of another type.
int Int(const rapidjson::Value& entry, const char* name, int fallback = -1);
/// The text member, or "" when it is missing or of another type.
std::string Text(const rapidjson::Value& entry, const char* name);
/// The number member, or 0.
float Number(const rapidjson::Value& entry, const char* name);
/// The object member, or null.
const rapidjson::Value* Object(const rapidjson::Value& entry, const char* name);
/// Applies the entry's "transformation" (when it has one) to the node.
void ApplyTransformation(engine::Node* node, const rapidjson::Value& entry);
/// An image name that names an animation file: at least four characters and containing ".sam".
bool IsAnimationName(const std::string& imageName);
/// The animation "Animations/<name>" looping its section "01", or a sprite of that frame name
/// (null when no atlas lists it).
engine::Node* CreateImage(const std::string& imageName);

}  // namespace landentry
