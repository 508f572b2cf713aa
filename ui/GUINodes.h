#pragma once
// The stock of small ready-made widgets and actions that many screens share: resource tiles (plain,
// as a menu item, as a long-press item), prize rows, the conversion row, flat copies and ghosts of
// nodes, a text wrapped on at most two lines with an icon after its last word, a label shrunk to a
// box, the sign-in button, the speech-bubble panel with its tail, and the shared scale and rotation
// actions. Static functions only; each returns a new autoreleased engine object.
//
// A resource whose icon frame no atlas lists shows the cache's placeholder, and its id is logged once.

#include <cstdint>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "data/CurrencyType.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class ActionInterval;
class FiniteTimeAction;
class Label;
class Sprite;
}  // namespace engine

class ResourceDefinition;
class SRLongPressMenuItemSprite;
class SRScale9Node;

class GUINodes {
public:
    /// What stands between the two halves of a conversion row; other values leave it empty.
    enum ConversionNodeIcon : int32_t { kConversionArrow = 0, kConversionEquals = 1, kConversionNone = 2 };

    static constexpr int kResourceCounterTag = 1201;
    static constexpr int kConversionLeftCounterTag = 4455;
    static constexpr int kConversionRightCounterTag = 4456;

    /// The resource's icon sprite; the cache's placeholder (and one log line per id) when the data
    /// names no listed frame.
    static engine::Sprite* CreateResourceIcon(ResourceDefinition* resource);
    /// A tile panel with the resource's icon, an optional border and a count badge (tag 1201).
    static SRScale9Node* CreateResourceNode(ResourceDefinition* resource, int count, const engine::Size& size,
                                            bool border, bool faded, bool locked);
    static engine::MenuItemSprite* CreateResourceMenuItem(ResourceDefinition* resource, int count,
                                                          const engine::MenuItem::Callback& callback,
                                                          const engine::Size& size, bool border, bool faded,
                                                          bool locked, bool keepEnabled);
    static SRLongPressMenuItemSprite* CreateResourceMenuItemLongPress(ResourceDefinition* resource, int count,
                                                                      const engine::MenuItem::Callback& tap,
                                                                      const engine::MenuItem::Callback& longPress,
                                                                      const engine::MenuItem::Callback& pressStart,
                                                                      const engine::Size& size, bool border, bool faded,
                                                                      bool locked);

    /// The amount followed by the currency icon (any currency but coins shows the rune icon).
    static engine::Node* CreateSmallPrizeContent(int amount, CurrencyType currency);
    static engine::Node* CreateBigPrizeContent(int amount, CurrencyType currency);
    static engine::Node* CreateConversionNode(engine::Sprite* left, int leftCount, engine::Sprite* right,
                                              int rightCount, const engine::Size& size, ConversionNodeIcon icon);

    /// A sprite tree copying the node's sprites (first level below sprite children only).
    static engine::Sprite* CreateSpriteCopy(engine::Node* node);
    /// A flat picture of the node, at its content size or at its scaled size.
    static engine::Sprite* CreateGhost(engine::Node* node);
    static engine::Sprite* CreateGhostScaled(engine::Node* node);

    /// One or two lines of text (0 left, 1 centre, 2 right) with the icon after the last word, or on
    /// a line of its own when it does not fit in `maxWidth`.
    static engine::Node* CreateBrokenLabelWithIcon(const std::string& text, FontConfigType font, int alignment,
                                                   engine::Color3B color, engine::Sprite* icon, int maxWidth);
    /// Shrinks the label uniformly to fit `size`; never enlarges it.
    static void AutoscaleLabel(engine::Label* label, const engine::Size& size);

    static engine::MenuItemSprite* CreatePlayGameButton(bool signIn, const engine::MenuItem::Callback& callback);
    static engine::Node* CreatePlayGameButtonNode(const std::string& text);

    static SRScale9Node* CreateSpeechBubble(float width, bool withTail, float height);
    static void AddTailToNode(engine::Node* node);

    static engine::ActionInterval* CreateNotificationPulseAction();
    /// Lasts delay + 0.76 x duration and ends at exactly `baseScale`.
    static engine::FiniteTimeAction* CreateGenericBoingAction(float delay, float baseScale, float duration);
    static engine::ActionInterval* CreatePulsatingAction(float baseScale, float amplitude, float period);
    /// Ends at 0.72 x the base scale.
    static engine::FiniteTimeAction* CreateLongerPulsatingAction(float baseScale);
    static engine::ActionInterval* CreatePaparazzoShakingAction();
    static engine::ActionInterval* CreatePaparazzoScalingAction(float baseScale);

private:
    static engine::Node* CreatePrizeContent(int amount, CurrencyType currency, bool big);
    static engine::Sprite* CreateGhost(engine::Node* node, const engine::Size& size);
};
