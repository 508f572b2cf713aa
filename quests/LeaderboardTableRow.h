#pragma once
// One kingdom of the friends leaderboard, a 750 x 120 row: rank, coat of arms, name, title, level
// and score of a friend or of the player, the way into the friend's almanac and the gift controls:
// send a messenger, take a waiting present, or (the player's own row) the messenger counter.
//
// The record shown lives in the tab's list and is not owned; setData runs at every reuse and sets
// every element for own and friend records alike. A receive button stays (hidden) once made and is
// replaced when the row shows a waiting present again.

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "quests/ITouchableTableRow.h"

class CoatOfArms;
class FingerPointer;
class GiftMessengerCounter;
class SRButton;
class SRRewardButton;
class SRScale9Node;
class SRScaleBar;
class ServerKingdomData;

namespace engine {
class AnimationNode;
class Label;
class Sprite;
}  // namespace engine

class LeaderboardTableRow : public ITouchableTableRow {
public:
    static constexpr float kWidth = 750.f;
    static constexpr float kHeight = 120.f;
    /// The name is cut, the title shrunk, to stay below this width.
    static constexpr float kMaxTextWidth = 325.f;
    static const engine::Color3B kFriendRankColor;
    static const engine::Color3B kOwnRankColor;

    /// Autoreleased; null when init fails.
    static LeaderboardTableRow* create(unsigned int index);
    bool init(unsigned int index);

    /// Shows a record (null shows nothing new).
    void setData(int rank, const ServerKingdomData* record);

    bool wasAlamanacClicked(engine::Vec2 point) const;
    /// Never in colour 9: with no messenger free the button takes no touch.
    bool wasSendGiftButtonClicked(engine::Vec2 point) const;
    bool wasReceiveGiftButtonClicked(engine::Vec2 point) const;
    void onTouchBegan(engine::Vec2 point) override;
    void onTouchEnded(engine::Vec2 point) override;
    /// Grants the receive button's tool (once per button).
    void onReceiveGiftButtonClicked();
    void TutorialSuggestOpeningFriendsAlmanac();
    void StopSuggesting();

    /// The longest prefix of whole UTF-8 characters that, followed by "...", measures below
    /// `maxWidth` in the font; the text itself when it fits.
    static std::string ShortenToWidth(const std::string& text, FontConfigType font, float maxWidth);

    int GetRank() const { return miRank; }
    const ServerKingdomData* GetRecord() const { return mpRecord; }
    bool IsOwnRecord() const { return mbOwnRecord; }
    bool IsSuggesting() const { return mbSuggesting; }
    SRScale9Node* GetFriendBackground() const { return mpFriendBackground; }
    SRScale9Node* GetOwnBackground() const { return mpOwnBackground; }
    SRScaleBar* GetRankBar() const { return mpRankBar; }
    engine::Label* GetRankLabel() const { return mpRankLabel; }
    CoatOfArms* GetCoatOfArms() const { return mpCoatOfArms; }
    engine::Label* GetNameLabel() const { return mpNameLabel; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    engine::Sprite* GetLevelStar() const { return mpLevelStar; }
    engine::Label* GetLevelLabel() const { return mpLevelLabel; }
    engine::Sprite* GetInfluenceIcon() const { return mpInfluenceIcon; }
    engine::Label* GetScoreLabel() const { return mpScoreLabel; }
    engine::Sprite* GetAlmanacIcon() const { return mpAlmanacIcon; }
    GiftMessengerCounter* GetMessengerCounter() const { return mpMessengerCounter; }
    SRButton* GetSendButton() const { return mpSendButton; }
    SRRewardButton* GetReceiveButton() const { return mpReceiveButton; }
    engine::AnimationNode* GetMessengerAnimation() const { return mpMessengerAnimation; }
    engine::Sprite* GetDisabledCourier() const { return mpDisabledCourier; }
    FingerPointer* GetTutorialFinger() const { return mpTutorialFinger; }

protected:
    LeaderboardTableRow() = default;

private:
    void ShowOwnGiftControls();
    void ShowFriendGiftControls(const std::string& friendId);
    void ShowReceiveButton(const std::string& friendId);
    void PlayMessenger(const char* section, bool running);

    int miRank = -1;
    const ServerKingdomData* mpRecord = nullptr;
    SRScale9Node* mpFriendBackground = nullptr;
    SRScale9Node* mpOwnBackground = nullptr;
    SRScaleBar* mpRankBar = nullptr;
    engine::Label* mpRankLabel = nullptr;
    CoatOfArms* mpCoatOfArms = nullptr;
    engine::Label* mpNameLabel = nullptr;
    engine::Label* mpTitleLabel = nullptr;
    engine::Sprite* mpLevelStar = nullptr;
    engine::Label* mpLevelLabel = nullptr;
    engine::Sprite* mpInfluenceIcon = nullptr;
    engine::Label* mpScoreLabel = nullptr;
    engine::Sprite* mpAlmanacIcon = nullptr;
    GiftMessengerCounter* mpMessengerCounter = nullptr;
    SRButton* mpSendButton = nullptr;
    SRRewardButton* mpReceiveButton = nullptr;
    engine::AnimationNode* mpMessengerAnimation = nullptr;
    engine::Sprite* mpDisabledCourier = nullptr;
    bool mbSuggesting = false;
    FingerPointer* mpTutorialFinger = nullptr;
    bool mbOwnRecord = false;
};
