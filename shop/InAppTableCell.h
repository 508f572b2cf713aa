#pragma once
// A store row: one in-app entry with its frame and badges, its reward pictures and amounts, its
// description and a price button whose content follows the store's state. The store tabs, the
// special offer and (in the confirmation state) the purchase confirmation show these rows. A touch
// on a reward picture opens a bubble about that reward; a new bubble or event 264 closes the old.

#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/localisation/LocalisationManager.h"
#include "shop/InAppStoreState.h"
#include "ui/ButtonBGColor.h"
#include "ui/TableCell.h"

class EntityBubble;
class InAppDefinition;
class SRScaleBar;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InAppTableCell : public TableCell, public VRNEventListener {
public:
    static constexpr engine::Size BUTTON_SIZE{182.f, 62.f};
    static constexpr float BUTTON_MARGIN = 8.f;
    static constexpr float REWARD_MARGIN = 17.f;
    static constexpr float TEXT_ICON_GAP = 6.f;
    static constexpr int REWARD_BACKGROUND_TAG = 1111;
    static constexpr int BUTTON_CONTENT_TAG = 1112;
    /// The first reward; the k-th is REWARD_TAG + k.
    static constexpr int REWARD_TAG = 1113;
    static const engine::Color3B DESCRIPTION_TEXT_COLOR;
    /// How long a reward bubble stays open.
    static constexpr float BUBBLE_SECONDS = 3.f;
    static constexpr const char* LOADING_ANIMATION = "Animations/loading_01.sam";

    /// Null when the entry lacks the bonus or picture the row needs.
    static InAppTableCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                  float scale, FontConfigType font, ITableCellDestructionListener* listener);
    /// Hides the open bubble, which leaves the scene on the next frame.
    ~InAppTableCell() override;

    void SetSelected(bool) override {}
    /// A row leaving the scene closes its bubble.
    void onExit() override;
    void RegisterEvents() override;
    /// 264 closes the open bubble; never claims the event.
    bool HandleEvent(const VRNEvent* event) override;

    /// State 4 builds the confirmation layout, any other the normal one.
    bool init(InAppDefinition* definition, const engine::Size& size, InAppStoreState state, float scale,
              FontConfigType font);
    /// Rebuilds the price button's content; states 0 and 3 bring a held-back price drop in.
    void ChangeCellState(InAppStoreState state);
    /// The point in the row's parent's space lies on the price button; false without one.
    bool IsButtonClicked(const engine::Vec2& point) const;
    /// The points in the row's parent's space. A press on the button of an entry that can be bought
    /// shrinks it and answers true.
    bool onTouchBegan(const engine::Vec2& point);
    /// Opens the bubble of a touched reward; true when the button of an entry that can be bought was
    /// touched (the caller then buys).
    virtual bool onTouchEnded(const engine::Vec2& point);

    /// The price button's content for a state: the loading animation, "sh_buy", the price, or none.
    engine::Node* PrepareButtonContent(InAppStoreState state, bool bought, bool localise, const std::string& icon);
    /// The label and, when `icon` names a frame, the icon to its right, centred on the button height.
    virtual engine::Node* PrepareTextIconNode(const std::string& text, FontConfigType font, float scale,
                                              const engine::Color3B& color, const std::string& icon, float iconScale);
    /// The picture centred on the reward background.
    virtual engine::Node* PrepareRewardNode(const std::string& frame);
    engine::Node* PrepareLoadingNode(const std::string& animation);

    InAppDefinition* GetDefinition() const { return mpDefinition; }
    bool IsConfirmationLayout() const { return mbConfirmationLayout; }
    /// The description font the fitting step reached.
    FontConfigType GetDescriptionFont() const { return meDescriptionFont; }
    /// A non-consumable the player owns already: it cannot be bought again.
    bool IsBoughtNonConsumable() const;
    ButtonBGColor GetButtonColor() const { return meButtonColor; }
    SRScaleBar* GetButton() const { return mpButton; }
    engine::Node* GetButtonContent() const;
    engine::Node* GetBadge() const { return mpBadge; }
    engine::Node* GetPriceDrop() const { return mpPriceDrop; }
    bool IsPriceDropShown() const { return mpPriceDrop && mpPriceDrop->getParent() == this; }
    engine::Node* GetBestNode() const { return mpBestNode; }
    engine::Sprite* GetGlow() const { return mpGlow; }
    engine::Label* GetAmountLabel() const { return mpAmountLabel; }
    engine::Label* GetDescriptionLabel() const { return mpDescriptionLabel; }
    engine::Node* GetRewardsContainer() const { return mpRewardsContainer; }
    EntityBubble* GetBubble() const { return mpBubble; }

protected:
    explicit InAppTableCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    template <typename Cell>
    static Cell* make(InAppDefinition* definition, const engine::Size& size, InAppStoreState state, float scale,
                      FontConfigType font, ITableCellDestructionListener* listener);

    /// The variant's rewards; false when the entry lacks what the variant needs.
    virtual bool PrepareRewards();
    bool PrepareInAppCell(const engine::Size& size, InAppStoreState state);
    bool PreparePurchaseConfirmation(const engine::Size& size);
    /// The glow, the amount and description labels (the description wrapped to the button's
    /// width when asked) and the empty rewards container.
    bool PrepareTexts(bool wrapped);
    /// The frame, glow, amount, description and rewards container, in drawing order.
    void AddBaseChildren(engine::Node* frame);
    void PlaceConfirmationTexts();
    engine::Node* PreparePriceDrop();
    engine::Node* PrepareBadge();
    void FitDescription();
    /// Sets the amount over the description over the button by their ink, stepping the description's font down
    /// until the amount keeps inside the row's top (in the smallest font the amount shrinks instead).
    void StackAmountOverDescription();
    /// Empty unless the entry is coins bought with runes.
    std::string ButtonIcon() const;
    bool LocalisesPrice() const;
    /// The reward node with a counter of the bonus's amount on its lower right corner.
    engine::Node* PrepareCountedRewardNode(const std::string& frame, int bonus);
    void OpenBubble(int bonus, const engine::Vec2& world);
    void CloseBubble();
    /// From the row's parent's space to the node's own.
    engine::Vec2 ToNode(const engine::Node* node, const engine::Vec2& point) const;
    engine::Vec2 ToWorld(const engine::Vec2& point) const;

    bool mbConfirmationLayout = false;
    float mfPriceScale = 1.f;
    FontConfigType meDescriptionFont = kFontConfigRegular30;
    InAppDefinition* mpDefinition = nullptr;
    ButtonBGColor meButtonColor = kButtonBGColor2;
    engine::Sprite* mpGlow = nullptr;
    engine::Label* mpAmountLabel = nullptr;
    engine::Label* mpDescriptionLabel = nullptr;
    SRScaleBar* mpButton = nullptr;
    engine::Node* mpRewardsContainer = nullptr;
    engine::Node* mpBadge = nullptr;
    engine::Node* mpBestNode = nullptr;
    /// Retained while the row lives, shown or not.
    engine::Node* mpPriceDrop = nullptr;
    /// Retained while open.
    EntityBubble* mpBubble = nullptr;
};

/// Bundles (kind 4): every picture with the amount of the bonus of its index.
class InAppTableBundleCell : public InAppTableCell {
public:
    static constexpr float DESCRIPTION_WIDTH = 305.f;
    static InAppTableBundleCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                        float scale, FontConfigType font, ITableCellDestructionListener* listener);

protected:
    bool PrepareRewards() override;

private:
    friend class InAppTableCell;
    explicit InAppTableBundleCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
};

/// Offers shown by a picture without an amount (kinds 3, 7, 8 and 9).
class InAppTableNonRewardCell : public InAppTableCell {
public:
    static InAppTableNonRewardCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                           float scale, FontConfigType font, ITableCellDestructionListener* listener);

protected:
    bool PrepareRewards() override;

private:
    friend class InAppTableCell;
    explicit InAppTableNonRewardCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
};

/// The one-time offer (kind 10): its rewards over a band of free tools, in a size of its own.
class InAppTablePrivateOfferCell : public InAppTableCell {
public:
    /// The size the entry's pictures ask for: narrow for at most one picture and two bonus pictures.
    static engine::Size SizeFor(const InAppDefinition* definition);
    static InAppTablePrivateOfferCell* create(InAppDefinition* definition, InAppStoreState state, float scale,
                                              FontConfigType font, ITableCellDestructionListener* listener);

protected:
    bool PrepareRewards() override;

private:
    friend class InAppTableCell;
    explicit InAppTablePrivateOfferCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
    /// Lays the nodes out side by side, spread evenly over [left, right], their bottoms at y.
    static void Spread(const std::vector<engine::Node*>& nodes, float left, float right, float y);
};
