#pragma once
// The almanac's right-hand page that describes a kingdom: the player's own (badge total, coat of
// arms with the button that opens the coat editor, kingdom name, rank and statistics) or a
// friend's from the server's record (title and name, level, coat, kingdom name and statistics).
//
// The own page follows badge rewards (172) and the coat editor's closing (105) and lets a touch on
// the coat open the editor without claiming the touch; a friend's page reacts to nothing. The
// friend's record is not owned: the almanac keeps it while the book is open.

#include <string>

#include "almanac/AlmanacRightTab.h"
#include "core/events/VRNEventListener.h"

class CoatOfArms;
class FingerPointer;
class ServerKingdomData;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class ScrollView;
class Touch;
}  // namespace engine

class KingdomDescriptionTab : public AlmanacRightTab, public VRNEventListener {
public:
    static constexpr float kPageWidth = 328.f;
    static constexpr float kPageHeight = 527.f;
    static constexpr int kCoatButtonTag = 9033;
    static constexpr int kNewsMarkTag = 9034;
    static constexpr int kStatisticsCount = 11;

    static KingdomDescriptionTab* create();
    static KingdomDescriptionTab* create(const ServerKingdomData* record);
    ~KingdomDescriptionTab() override;

    bool init() override;
    virtual bool init(const ServerKingdomData* record);
    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void refresh();
    void SuggestClickingOnCoatOfArmsButton();
    void StopSuggesting();
    void onCoatButtonClicked();

    /// The statistics text as the page shows it.
    std::string BuildStatisticsText() const;

    bool IsFriendPage() const { return mpFriendRecord != nullptr; }
    engine::Node* GetPlayerNameNode() const { return mpPlayerNameNode; }
    engine::Node* GetLevelNode() const { return mpLevelNode; }
    engine::Node* GetTotalNode() const { return mpTotalNode; }
    engine::Label* GetTotalCountLabel() const { return mpTotalCountLabel; }
    engine::Label* GetTotalMaximumLabel() const { return mpTotalMaximumLabel; }
    engine::Label* GetLevelLabel() const { return mpLevelLabel; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    CoatOfArms* GetCoat() const { return mpCoat; }
    engine::Label* GetOwnerCaptionLabel() const { return mpOwnerCaptionLabel; }
    engine::Label* GetKingdomNameLabel() const { return mpKingdomNameLabel; }
    engine::Label* GetKingdomRankLabel() const { return mpKingdomRankLabel; }
    engine::Label* GetStatisticsLabel() const { return mpStatisticsLabel; }
    engine::ScrollView* GetScrollView() const { return mpScrollView; }
    engine::Menu* GetCoatButtonMenu() const { return mpCoatButtonMenu; }
    engine::EventListenerTouchOneByOne* GetTouchListener() const { return mpTouchListener; }
    FingerPointer* GetFingerPointer() const { return mpFingerPointer; }

protected:
    KingdomDescriptionTab() = default;

private:
    void addTotalProgressNode();
    void addPlayerNameNode();
    void addLevelNode();
    void addCoatOfArms();
    void addDescription();
    void RefreshNewsMark();
    int KingdomLevel() const;

    const ServerKingdomData* mpFriendRecord = nullptr;
    engine::Node* mpPlayerNameNode = nullptr;
    engine::Node* mpLevelNode = nullptr;
    engine::Node* mpTotalNode = nullptr;
    engine::Label* mpTotalTitleLabel = nullptr;
    engine::Label* mpTotalCountLabel = nullptr;
    engine::Label* mpTotalMaximumLabel = nullptr;
    CoatOfArms* mpCoat = nullptr;
    engine::Label* mpOwnerCaptionLabel = nullptr;
    engine::Label* mpKingdomNameLabel = nullptr;
    engine::Label* mpKingdomRankLabel = nullptr;
    engine::Label* mpStatisticsLabel = nullptr;
    engine::ScrollView* mpScrollView = nullptr;
    engine::Menu* mpCoatButtonMenu = nullptr;
    /// Retained while set.
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    FingerPointer* mpFingerPointer = nullptr;
    // Parts of the friend's name and level nodes, for the tests and the layout.
    engine::Label* mpTitleLabel = nullptr;
    engine::Label* mpLevelLabel = nullptr;
};
