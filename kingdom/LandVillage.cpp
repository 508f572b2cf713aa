/*
 * Shows a village on the map as a picture that switches between an active and a completed image,
 * with an optional arrow and one exclamation or question mark. Arrow and marks are children of the
 * marks layer, not of the village, and are placed with the village's own position, so that layer
 * must share the coordinate space of the village's parent. Marks are found again by a tag made of
 * a base and the village id, so ids must be unique on one layer.
 */
#include "kingdom/LandVillage.h"

#include "engine/anim/AnimationNode.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandMapEntry.h"
#include "menus/TopBar.h"
#include "ui/FingerPointer.h"

LandVillage* LandVillage::createWithJsonObject(const rapidjson::Value& entry, engine::Node* marksLayer) {
    auto* village = new LandVillage();
    return engine::autoreleasedOrNull(village, village->initWithJsonObject(entry, marksLayer));
}

bool LandVillage::initWithJsonObject(const rapidjson::Value& entry, engine::Node* marksLayer) {
    if (!Node::init()) return false;
    mpMarksLayer = marksLayer;
    loadFromJson(entry);
    return true;
}

void LandVillage::loadFromJson(const rapidjson::Value& entry) {
    id = landentry::Int(entry, "id");
    msCompletedImageName = landentry::Text(entry, "imageName");
    msActiveImageName = ActiveImageName(msCompletedImageName);
    landentry::ApplyTransformation(this, entry);
    setAnchorPoint(0.5f, 0.5f);
    setCascadeOpacityEnabled(true);
    // The sprite starts without a frame; one of the two setVillageImage methods has to choose it.
    // Arrow and mark heights are taken from this image, so the frame should be set before they are
    // added.
    mpImage = engine::Sprite::create();
    mpImage->setAnchorPoint(0.f, 0.f);
    mpImage->setPosition(0.f, 0.f);
    addChild(mpImage);
}

// The suffix goes before the last dot: "hut.png" becomes "hut_active.png", and "hut" becomes
// "hut_active".
std::string LandVillage::ActiveImageName(const std::string& completedImageName) {
    const size_t dot = completedImageName.rfind('.');
    if (dot == std::string::npos) return completedImageName + "_active";
    return completedImageName.substr(0, dot) + "_active" + completedImageName.substr(dot);
}

void LandVillage::setVillageImageCurrent() {
    mpImage->setSpriteFrame(msActiveImageName);
    isCurrent = true;
}

void LandVillage::setVillageImageCompleted() {
    mpImage->setSpriteFrame(msCompletedImageName);
    // A completed village loses its arrow, but a mark stays until RemoveMarks or the next spawn.
    removeArrowFromVillage();
    isCurrent = false;
}

void LandVillage::addArrowToVillage() {
    if (mpArrow || !mpMarksLayer) return;
    TutorialArrow* arrow = TutorialArrow::create();
    if (!arrow) return;
    mpArrow = arrow;
    arrow->setAnchorPoint(0.f, 0.f);
    arrow->setPosition(getPositionX(), getPositionY() + mpImage->getContentSize().height * 0.4f);
    mpMarksLayer->addChild(arrow);
    if (TopBar* bar = TopBar::spInstance) {
        // Counter and arrow are compared in world space because they belong to different nodes.
        // Despite its name, `lowest` is the highest world y allowed: if it is 650, an arrow at 690
        // drops to 650 and one at 600 stays.
        const engine::Vec2 world = mpMarksLayer->convertToWorldSpace(arrow->getPosition());
        const float lowest = bar->GetMoneyWorldPosition().y - kArrowGapBelowCounter;
        if (world.y - lowest > 0.f) arrow->setPosition(mpMarksLayer->convertToNodeSpace(engine::Vec2(world.x, lowest)));
    }
}

void LandVillage::removeArrowFromVillage() {
    if (!mpArrow) return;
    mpArrow->removeFromParent();
    // Clearing the pointer lets addArrowToVillage create a new arrow later.
    mpArrow = nullptr;
}

void LandVillage::SpawnExclamationMark() { SpawnMark("Animations/exclamation.sam", EXCLAMATION_MARK_TAG); }

void LandVillage::SpawnQuestionMark() {
    // An exclamation mark takes precedence, even while hidden, whereas spawning one replaces a
    // question mark.
    if (MarkWithTag(EXCLAMATION_MARK_TAG)) return;
    SpawnMark("Animations/question_mark.sam", QUESTION_MARK_TAG);
}

void LandVillage::SpawnMark(const char* file, int base) {
    // The old mark goes first, so a village never holds two and the tag lookup stays unambiguous.
    RemoveMarks();
    engine::AnimationNode* mark = engine::AnimationNode::create(file);
    mpMark = mark;
    SetupMarkAnimation(mark, base + id);
}

void LandVillage::SetupMarkAnimation(engine::AnimationNode* animation, int tag) {
    if (!animation) return;
    animation->setAnchorPoint(0.5f, 0.5f);
    // Placed a fifth of the image height above the village's position: y 300 and height 200 give
    // 340.
    animation->setPosition(getPositionX(), getPositionY() + mpImage->getContentSize().height * 0.2f);
    animation->playSection("01", true);
    if (mpMarksLayer) mpMarksLayer->addChild(animation, 1, tag);
}

void LandVillage::RemoveMarks() {
    if (!mpMark) return;
    mpMark->removeFromParent();
    mpMark = nullptr;
}

engine::Node* LandVillage::MarkWithTag(int base) const {
    return mpMarksLayer ? mpMarksLayer->getChildByTag(base + id) : nullptr;
}

// Hiding keeps the mark on the layer, so HasExclamationMark stays true while
// HasExclamationMarkVisible turns false. Without a mark nothing happens.
void LandVillage::SetMarkVisible(bool visible) {
    engine::Node* mark = MarkWithTag(EXCLAMATION_MARK_TAG);
    if (!mark) mark = MarkWithTag(QUESTION_MARK_TAG);
    if (mark) mark->setVisible(visible);
}

void LandVillage::ShowMark() { SetMarkVisible(true); }

void LandVillage::HideMark() { SetMarkVisible(false); }

bool LandVillage::HasExclamationMark() const { return MarkWithTag(EXCLAMATION_MARK_TAG) != nullptr; }

bool LandVillage::HasExclamationMarkVisible() const {
    const engine::Node* mark = MarkWithTag(EXCLAMATION_MARK_TAG);
    return mark && mark->isVisible();
}

bool LandVillage::HasQuestionMarkVisible() const {
    const engine::Node* mark = MarkWithTag(QUESTION_MARK_TAG);
    return mark && mark->isVisible();
}
