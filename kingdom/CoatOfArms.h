#pragma once
// A player's coat of arms: the layers of the kingdom level's coat (bottom first), a backdrop in two
// colours ("background_01.png" tinted with the left colour, "background_02.png" with the right), a
// shadow ("background_shadow.png"), decorations, and an icon drawn just under the shadow.
//
// The full version draws every decoration; the small one (lists, bubbles, the editor's header)
// only the decoration right after the shadow. Either way the coat's touch area and reported bounds
// are the central SMALL_VERSION_SIZE, an invisible colour layer, not the decorations around it.
// A coat made with createUsingProfileData follows the profile's colours and icon at each refresh
// but keeps the layers of the kingdom level it was built for.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class ServerKingdomData;

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class CoatOfArms : public engine::Node {
public:
    static const engine::Size SMALL_VERSION_SIZE;
    static constexpr const char* kLeftBackdrop = "background_01.png";
    static constexpr const char* kRightBackdrop = "background_02.png";
    static constexpr const char* kShadow = "background_shadow.png";
    static constexpr const char* kDefaultIcon = "coat_srlogo.png";
    static constexpr float kBackdropScale = 1.03f;
    static constexpr float kLeftBackdropShift = 2.f;
    static constexpr float kIconScale = 0.5f;
    static constexpr int kColoredElementZ = -5;

    /// Empty, centre-anchored; fill it with setData.
    static CoatOfArms* create();
    /// Follows the local profile; the layers of the profile's kingdom level.
    static CoatOfArms* createUsingProfileData(bool small);
    ~CoatOfArms() override;

    void setData(const std::vector<std::string>& layers, const std::string& icon, const engine::Color3B& left,
                 const engine::Color3B& right, bool small);
    /// From another player's record. A crest description of fewer than three texts, a colour that does
    /// not read as three numbers or an icon without a frame draws the default icon and coat colour,
    /// with one log line.
    void setData(const ServerKingdomData& record, bool small);
    void refresh();
    void setCustomIcon(const std::string& name);

    /// `point` in the coat's coordinates.
    bool isTouchInsideColoredElement(const engine::Vec2& point) const;
    engine::Rect GetRealBoundingBox() const;

    bool UsesProfileData() const { return mbUsesProfileData; }
    const std::string& GetIconName() const { return msIconName; }
    engine::Color3B GetLeftColor() const { return mLeftColor; }
    engine::Color3B GetRightColor() const { return mRightColor; }
    const std::vector<engine::Sprite*>& GetLayerSprites() const { return mvLayerSprites; }
    engine::Sprite* GetIconSprite() const { return mpIconSprite; }
    engine::Sprite* GetLeftBackdrop() const { return mpLeftBackdrop; }
    engine::Sprite* GetRightBackdrop() const { return mpRightBackdrop; }
    engine::Sprite* GetShadow() const { return mpShadow; }
    engine::LayerColor* GetColoredElement() const { return mpColoredElement; }

    /// The default coat colour of the static data; white without one.
    static engine::Color3B DefaultCoatColor();
    /// The layer list of the coat for a kingdom level; empty without kingdom-level rows.
    static std::vector<std::string> LayersForKingdomLevel(int kingdomLevel);

protected:
    CoatOfArms() = default;

private:
    bool mbUsesProfileData = false;
    std::string msIconName;
    engine::Color3B mLeftColor = engine::Color3B::WHITE;
    engine::Color3B mRightColor = engine::Color3B::WHITE;
    std::vector<engine::Sprite*> mvLayerSprites;
    engine::Sprite* mpIconSprite = nullptr;
    engine::Sprite* mpLeftBackdrop = nullptr;
    engine::Sprite* mpRightBackdrop = nullptr;
    engine::Sprite* mpShadow = nullptr;
    engine::LayerColor* mpColoredElement = nullptr;
    /// The depth the icon is drawn at: one below the shadow, else above every layer.
    int miIconDepth = 0;
};
