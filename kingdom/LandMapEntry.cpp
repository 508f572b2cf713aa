/*
 * Reads single members of a map entry and turns image names into nodes. The typed readers go
 * through one lookup that yields null for a missing member or an entry that is not an object, and
 * they check the type before reading, so malformed layout data ends in a default value instead of
 * a failed RapidJSON assertion.
 */
#include "kingdom/LandMapEntry.h"

#include <algorithm>
#include <cfloat>

#include "core/helpers/JSONHelper.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Sprite.h"

namespace landentry {

namespace {

const rapidjson::Value* Find(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return nullptr;
    auto found = entry.FindMember(name);
    return found == entry.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

int Int(const rapidjson::Value& entry, const char* name, int fallback) {
    const rapidjson::Value* value = Find(entry, name);
    // IsInt also refuses 3.0 and integers beyond 32 bits, which give the fallback.
    return value && value->IsInt() ? value->GetInt() : fallback;
}

std::string Text(const rapidjson::Value& entry, const char* name) {
    const rapidjson::Value* value = Find(entry, name);
    // Passing the length keeps text after an embedded null character.
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

float Number(const rapidjson::Value& entry, const char* name) {
    const rapidjson::Value* value = Find(entry, name);
    if (!value || !value->IsNumber()) return 0.f;
    // Clamped before the cast, since converting a double outside the float range is undefined;
    // 1e300 becomes FLT_MAX.
    return static_cast<float>(
        std::clamp(value->GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

const rapidjson::Value* Object(const rapidjson::Value& entry, const char* name) {
    const rapidjson::Value* value = Find(entry, name);
    return value && value->IsObject() ? value : nullptr;
}

void ApplyTransformation(engine::Node* node, const rapidjson::Value& entry) {
    if (const rapidjson::Value* transformation = Object(entry, "transformation"))
        JSONHelper::setupNodeTransformation(node, *transformation);
}

bool IsAnimationName(const std::string& imageName) {
    // The match may be anywhere in the name, not just at its end.
    return imageName.size() >= 4 && imageName.find(".sam") != std::string::npos;
}

engine::Node* CreateImage(const std::string& imageName) {
    if (IsAnimationName(imageName)) {
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename("Animations/" + imageName);
        engine::AnimationNode* animation = engine::AnimationNode::create(path);
        animation->playSection("01", true);
        return animation;
    }
    return engine::Sprite::createWithSpriteFrameName(imageName);
}

}  // namespace landentry
