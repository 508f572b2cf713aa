#pragma once
// The village standing on a spot of the kingdom map. Its picture is the finished village's frame
// ("imageName") or, while the village is under way, the same name with "_active" before its last
// "." (village_03.png: village_03_active.png; a name without "." gets "_active" at its end). It
// starts empty until one of the two is set. Its marks (exclamation over question mark) and its
// tutorial arrow live in the land layer's marks layer, tagged by the spot id, not in the village.

#include <rapidjson/document.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class AnimationNode;
class Sprite;
}  // namespace engine
class TutorialArrow;

class LandVillage : public engine::Node {
public:
    static constexpr int EXCLAMATION_MARK_TAG = 111000;
    static constexpr int QUESTION_MARK_TAG = 112000;
    /// The arrow stays at least this far below the top bar's coin counter.
    static constexpr float kArrowGapBelowCounter = 63.f;

    static LandVillage* createWithJsonObject(const rapidjson::Value& entry, engine::Node* marksLayer);
    bool initWithJsonObject(const rapidjson::Value& entry, engine::Node* marksLayer);
    void loadFromJson(const rapidjson::Value& entry);

    /// "name.png" with "_active" before the last ".".
    static std::string ActiveImageName(const std::string& completedImageName);

    void setVillageImageCurrent();
    void setVillageImageCompleted();
    void addArrowToVillage();
    void removeArrowFromVillage();
    void SpawnExclamationMark();
    /// Nothing while an exclamation mark shows for the spot.
    void SpawnQuestionMark();
    void SetupMarkAnimation(engine::AnimationNode* animation, int tag);
    void RemoveMarks();
    void ShowMark();
    void HideMark();
    bool HasExclamationMark() const;
    bool HasExclamationMarkVisible() const;
    bool HasQuestionMarkVisible() const;

    int id = -1;
    std::string msCompletedImageName;
    std::string msActiveImageName;
    engine::Sprite* mpImage = nullptr;
    engine::Node* mpMarksLayer = nullptr;
    engine::RefPtr<TutorialArrow> mpArrow;
    engine::RefPtr<engine::AnimationNode> mpMark;
    bool isCurrent = false;

protected:
    LandVillage() = default;

private:
    engine::Node* MarkWithTag(int base) const;
    void SetMarkVisible(bool visible);
    void SpawnMark(const char* file, int base);
};
