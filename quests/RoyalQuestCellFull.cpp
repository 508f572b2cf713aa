/*
 * Builds one row of the quest list. SetNewData empties the row and lays out either a line of
 * dashes, for a null record, or a panel with the owner, the goal bubble, the participants and a
 * bottom part chosen by the quest's state. The order matters: slots and bottom part are placed by
 * the goal bubble, and both the reward choice and the badges read the participant entries made
 * with the slots. The record is borrowed and those entries point into it, so it has to stay alive
 * and in place while it is shown.
 */
#include "quests/RoyalQuestCellFull.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "challenges/ChallengeCell.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "platform/ads/FuseboxxHelper.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"
#include "quests/RoyalQuestsTab.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"

using engine::Vec2;

const engine::Color3B RoyalQuestCellFull::kTextColor(97, 62, 34);
const engine::Color3B RoyalQuestCellFull::kRewardCaptionColor(150, 165, 21);
const engine::Color3B RoyalQuestCellFull::kFailureCaptionColor(198, 32, 12);
const engine::Color3B RoyalQuestCellFull::kEmptySlotColor(195, 171, 140);

namespace {

constexpr float kPanelWidth = 721.f;
constexpr float kPanelHeight = 148.f;
constexpr float kDashGap = 3.f;
constexpr float kBubbleX = 103.f;
constexpr float kBubbleTopGap = 6.f;
constexpr float kBubbleHeight = 70.f;
constexpr float kBubbleTextMargin = 12.f;
constexpr float kCoatInset = 60.f;
constexpr float kSlotGap = 40.f;
// Distance between the centres of neighbouring slots, not the space between their edges.
constexpr float kSlotStep = 70.f;
constexpr float kSlotTopGap = 38.f;
constexpr float kCaptionBaseline = 28.f;
constexpr float kButtonLift = 7.f;
// Far above the bubble and the buttons, which are added to the same panel at 1 and 2.
constexpr int kSlotZOrder = 100;
/// Right of the owner's coat and name, which the reward caption must leave free.
constexpr float kCaptionLeftLimit = 112.f;
// A caption that would have to shrink below this is left out: one 100 wide needs at least 50 of
// room.
constexpr float kMinimumCaptionScale = 0.5f;
/// The row's rim on its right end, which a state caption must leave free.
constexpr float kPanelRightRim = 22.f;

std::string Text(const std::string& key) { return popupframe::Text(key); }

engine::Label* Caption(const std::string& text, FontConfigType font, const engine::Color3B& color, int width = 0) {
    return popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, color, width);
}

// A state caption centred right of the goal bubble shrinks to the room between the bubble and the
// row's rim rather than running over the rim (long texts, larger fonts in some languages).
void FitBetween(engine::Label* label, float left, float right) {
    // The label stays centred, so the nearer side limits it. With left 400, right 699 and the
    // centre at 560.5 the sides are 160.5 and 138.5, the room is 277, and a label 300 wide gets a
    // scale of about 0.92.
    const float centre = label->getPositionX();
    const float room = 2.f * std::min(centre - left, right - centre);
    const float width = label->getContentSize().width;
    if (width > room && room > 0.f) label->setScale(room / width);
}

// The content size leaves out the node's own scale, so it is applied here. The scale of a parent
// is not counted.
engine::Size Scaled(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

}  // namespace

RoyalQuestCellFull* RoyalQuestCellFull::create(unsigned index) {
    auto* cell = new RoyalQuestCellFull();
    // A cell whose init failed is deleted by hand, as it has not reached the autorelease pool.
    if (!cell->init(index)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool RoyalQuestCellFull::init(unsigned index) {
    if (!engine::Node::init()) return false;
    RegisterEvents();
    setIdx(static_cast<int>(index));
    return true;
}

RoyalQuestCellFull::~RoyalQuestCellFull() { mvParticipants.clear(); }

// The countdown depends on the server's time, so its refresh is the one event registered here.
void RoyalQuestCellFull::RegisterEvents() { registerListener(this, kVRNEventServerTimeRefreshed); }

bool RoyalQuestCellFull::HandleEvent(const VRNEvent* event) {
    if (event && event->GetType() == kVRNEventServerTimeRefreshed) RefreshTimer();
    // The result is false whether or not the event was used.
    return false;
}

// Each call rebuilds the row from nothing, so a reused cell keeps no element of its former record.
// Removing the children first leaves the member pointers without their nodes; they are cleared
// before new content is built, because the code below takes null to mean that the row has no such
// element.
void RoyalQuestCellFull::SetNewData(const ServerQuestData* quest) {
    removeAllChildrenWithCleanup(true);
    mpOwnerCoatOfArms = nullptr;
    mpPanel = nullptr;
    mpStartButton = mpJoinButton = mpAbandonButton = mpBuyMoreQuestsButton = nullptr;
    mpCollectRewardButton = nullptr;
    // FillContentForQuest makes the text bubble only while this is null, so an old pointer here
    // would suppress it.
    mpGoalBubble = nullptr;
    mpTimer = nullptr;
    mpTutorialPointer = nullptr;
    mvParticipants.clear();
    // Only the pointer is kept. The entries in mvParticipants refer to participants inside this
    // same record.
    mpQuest = quest;
    if (quest) {
        // Kind 1 is a quest and 0 a separator; the button tests answer for kind 1 only.
        miContentKind = 1;
        FillContentForQuest();
    } else {
        miContentKind = 0;
        FillContentForSeparator();
    }
}

void RoyalQuestCellFull::FillContentForSeparator() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gui_dash.png");
    // Without the picture the size is zero, which makes the count zero and leaves an empty row of
    // the separator's size.
    const engine::Size dash = frame ? frame->getOriginalSize() : engine::Size(0.f, 0.f);
    engine::Node* dashes = engine::Node::create();
    // A line of n dashes has n - 1 gaps, hence the one gap added to the panel's width. With dashes
    // 27 wide, 724 / 30 gives 24 dashes, which take 24 * 27 + 23 * 3 = 717 of the 721.
    const int count =
        dash.width > 0.f ? static_cast<int>(std::floor((kPanelWidth + kDashGap) / (dash.width + kDashGap))) : 0;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("gui_dash.png");
        if (!sprite) break;
        sprite->setPosition(i * (dash.width + kDashGap) + dash.width / 2.f, dash.height / 2.f);
        dashes->addChild(sprite);
    }
    // Set by hand, because a plain node does not grow with its children and the centred anchor
    // works from this size.
    dashes->setContentSize(engine::Size(count > 0 ? count * dash.width + (count - 1) * kDashGap : 0.f, dash.height));
    dashes->setAnchorPoint(0.5f, 0.5f);
    const engine::Size size = getSeparatorCellSize();
    setContentSize(size);
    dashes->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(dashes);
}

// Null without a configuration or a quest, for an unknown id, and for a goal that cannot be
// counted. The callers then show the text bubble in place of the goal and leave out what the
// definition would supply: the join button, the reward strip and the collect button.
RoyalQuestDefinition* RoyalQuestCellFull::KnownDefinition() const {
    const Config* config = Config::GetInstance();
    RoyalQuestDefinition* definition =
        config && mpQuest ? config->GetRoyalQuestDefinitionByID(mpQuest->QuestDefinitionID) : nullptr;
    // A goal without a count would divide the shares by nothing; such a quest shows as unknown.
    if (!definition || !definition->mpGoalChallenge || definition->mpGoalChallenge->miObjectiveCount <= 0)
        return nullptr;
    return definition;
}

CoatOfArms* RoyalQuestCellFull::CreateCoatOfArms(const ServerKingdomData& kingdom) {
    CoatOfArms* coat = CoatOfArms::create();
    if (!coat) return nullptr;
    const Config* config = Config::GetInstance();
    // The kingdom is applied only when the configuration knows its level; otherwise the coat stays
    // as it was created.
    if (config && config->GetKingdomLevelDefinitionForKingdomLevel(kingdom.KingdomLevel)) coat->setData(kingdom, true);
    return coat;
}

CoatOfArms* RoyalQuestCellFull::CreateParticipantSlotNode(const ServerQuestParticipantData& participant) {
    return CreateCoatOfArms(participant.KingdomData);
}

// Stands for a free spot: a coat shape in one flat colour with a question mark over it.
engine::Node* RoyalQuestCellFull::CreateEmptySlotNode() {
    engine::Node* holder = engine::Node::create();
    engine::Sprite* solid = engine::Sprite::createWithSpriteFrameName("coat_of_arms_solid.png");
    if (solid) {
        if (engine::GLProgramState* state =
                engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER))
            solid->setGLProgramState(state);
        solid->setColor(kEmptySlotColor);
        const engine::Size size = solid->getContentSize();
        // The holder takes the shape's size, so that scaling the holder scales shape and mark
        // together and the mark finds its centre. Without the shape the size stays zero and the
        // mark sits at the holder's origin.
        holder->setContentSize(size);
        solid->setPosition(size.width / 2.f, size.height / 2.f);
        holder->addChild(solid);
    }
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("question_mark_icon_02.png")) {
        const engine::Size size = holder->getContentSize();
        mark->setPosition(size.width / 2.f, size.height / 2.f);
        holder->addChild(mark, 2);
    }
    holder->setAnchorPoint(0.5f, 0.5f);
    return holder;
}

// Two ids are settled before anything is drawn: the owner's and the player's. When they are equal
// the row is the player's own, which decides the border, the abandon button and the start
// controls.
void RoyalQuestCellFull::FillContentForQuest() {
    setContentSize(getQuestCellSize());
    // The cast gives the record's queries non-const access; no field of the record is assigned
    // here.
    auto* quest = const_cast<ServerQuestData*>(mpQuest);
    ChallengeManager* hub = ChallengeManager::GetInstance();
    ServerDataManager* server = ServerDataManager::GetInstance();
    const std::string questUser = hub ? hub->GetUserIDForRoyalQuests() : std::string();

    // The owner; the empty own record has none and stands for the player.
    const ServerQuestParticipantData* owner = quest->GetOwnerData();
    std::string ownerId = owner ? owner->UserID : questUser;
    std::string ownerName = owner ? owner->KingdomData.Name : (server ? server->getUserName() : std::string());

    ServerKingdomData kingdom;
    // The player's kingdom is asked from the server data manager, another owner's is read from the
    // quest record. If neither can supply one, the default-made kingdom is used.
    if (ownerId == questUser) {
        if (server)
            if (std::unique_ptr<ServerKingdomData> own = server->createKingdomDataForCurrentUser()) kingdom = *own;
    } else if (const ServerQuestParticipantData* record = quest->GetParticipantData(ownerId)) {
        kingdom = record->KingdomData;
    }

    // Without an id from the hub, the one kept with the progress of this owner's quest is tried.
    // If there is no hub and the record has no owner, both ids are empty and therefore equal, so
    // the row still counts as the player's own.
    std::string userId = questUser;
    if (userId.empty() && hub)
        if (RoyalQuestProgressData* progress = hub->GetRoyalQuestProgressDataByOwnerID(ownerId))
            userId = progress->UserID;

    mpOwnerCoatOfArms = CreateCoatOfArms(kingdom);

    const bool own = ownerId == userId;
    const bool success = quest->IsQuestFinishedWithSuccess();
    // Being the player's own comes before success: a won quest of the player keeps the own border.
    if (own)
        mpPanel = SRScale9Node::create("tile_border_25.png", "tile_border_26.png", "tile_border_27.png",
                                       getCellBackgroundSize());
    else if (success)
        mpPanel = SRScale9Node::create("tile_border_07.png", "tile_border_08.png", "tile_border_09.png",
                                       getCellBackgroundSize());
    else
        mpPanel = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", getCellBackgroundSize());
    // Everything else hangs on the panel, so without it the row stays bare.
    if (!mpPanel) return;
    addChild(mpPanel, -1);
    mpPanel->setPosition(0.f, 3.f);

    const auto podium = quest->GetParticipatsSortedByProgress();
    if (mpOwnerCoatOfArms) {
        mpOwnerCoatOfArms->setPosition(kCoatInset, kPanelHeight - kCoatInset);
        mpPanel->addChild(mpOwnerCoatOfArms);
        // Only an owner found in the record gets an entry. The empty own record shows a coat too,
        // but has no participant behind it to click or to rank.
        if (owner) mvParticipants.push_back({mpOwnerCoatOfArms, owner, GetPlaceOnPodiumOfParticipant(podium, owner)});
    }

    if (engine::Label* name = Caption(ownerName, kFontConfigBold20, kTextColor)) {
        const engine::Size size = name->getContentSize();
        // The position is the label's centre. Adding half the width puts the left edge at 7, and
        // 148 - 60 - 55 puts the top edge at 33 above the panel's bottom, whatever the text's
        // size.
        name->setPosition(size.width / 2.f + 7.f, kPanelHeight - kCoatInset - 55.f - size.height / 2.f);
        mpPanel->addChild(name);
    }

    // The goal, or the text the player needs instead of it.
    RoyalQuestDefinition* definition = KnownDefinition();
    if (definition) {
        // The node gets the progress of the quest as a whole, not one participant's share.
        if (ChallengeRepresentationNode* goal = ChallengeRepresentationNode::create(
                definition->mpGoalChallenge, kBubbleWidth, quest->CalculateTotalProgress(), true)) {
            GUINodes::AddTailToNode(goal);
            mpGoalBubble = goal;
        }
    }
    // An unknown definition and a goal node that could not be made both end in the text bubble.
    // Without that as well the row stops at panel, coat and name, since the remaining elements are
    // placed by the bubble.
    if (!mpGoalBubble) mpGoalBubble = CreateSpeechBubbleContent();
    if (!mpGoalBubble) return;
    // Held by its top left corner at y 142, so a taller bubble grows downwards and its top stays
    // in line across rows.
    mpGoalBubble->setAnchorPoint(0.f, 1.f);
    mpGoalBubble->setPosition(kBubbleX, kPanelHeight - kBubbleTopGap);
    mpPanel->addChild(mpGoalBubble, 1);

    // The other participants, then the spots still free while the quest runs.
    std::vector<const ServerQuestParticipantData*> others;
    // The owner is skipped because the large coat already shows them. The pointers lead into the
    // record's own list, not to copies.
    for (const ServerQuestParticipantData& participant : quest->Participants)
        if (participant.UserID != ownerId) others.push_back(&participant);
    const bool running = quest->QuestState == kServerQuestStateRunning;
    // While the quest runs, each spot besides the owner's is shown, taken or free; afterwards only
    // those who took part. If the limit were 5 with two others present, a running quest would get
    // four slots, the last two with question marks, and a finished one two.
    const size_t slots = running ? ServerQuestData::MAX_USERS_PER_QUEST - 1 : others.size();
    // Read after the bubble has its position: the box is in panel coordinates and its right edge
    // is where the slots start.
    const engine::Rect bubble = mpGoalBubble->getBoundingBox();
    for (size_t k = 0; k < slots; ++k) {
        engine::Node* slot = nullptr;
        if (k < others.size()) {
            CoatOfArms* coat = CreateParticipantSlotNode(*others[k]);
            // A coat that cannot be made leaves a blank spot and no entry. The later slots keep
            // their places, as these follow from k.
            if (!coat) continue;
            coat->setScale(kSlotScale);
            slot = coat;
            if (!others[k]->ProgressUpdated) {
                // Not played yet: a faded picture of the coat.
                const engine::Rect real = coat->GetRealBoundingBox();
                // The holder carries the scaled size itself and stays at scale 1. The entry refers
                // to the holder, not the coat, so a touch anywhere in its box counts, while a coat
                // shown directly is also tested by its coloured element.
                engine::Node* holder = engine::Node::create();
                holder->setContentSize(engine::Size(real.size.width * kSlotScale, real.size.height * kSlotScale));
                holder->setAnchorPoint(0.5f, 0.5f);
                // The coat only serves as the model for this picture and is not added to the
                // panel. If the picture fails, the empty holder still keeps the spot and can be
                // clicked.
                if (engine::Sprite* ghost = GUINodes::CreateGhostScaled(coat)) {
                    ghost->setOpacity(kGhostOpacity);
                    ghost->setAnchorPoint(0.5f, 0.5f);
                    ghost->setPosition(holder->getContentSize().width / 2.f, holder->getContentSize().height / 2.f);
                    holder->addChild(ghost);
                }
                slot = holder;
            }
            mvParticipants.push_back({slot, others[k], GetPlaceOnPodiumOfParticipant(podium, others[k])});
        } else {
            // A free spot gets no entry, so it is neither clickable nor given a badge.
            slot = CreateEmptySlotNode();
            slot->setScale(kSlotScale);
        }
        // With the bubble ending at 400 the slots stand at 440, 510, 580 and so on, all at y 110.
        slot->setPosition(bubble.getMaxX() + kSlotGap + kSlotStep * static_cast<float>(k), kPanelHeight - kSlotTopGap);
        mpPanel->addChild(slot, kSlotZOrder);
    }

    // Called after the slot loop, because the choice of the reward looks up the player's entry in
    // mvParticipants.
    FillBottomPart(ownerId, userId);

    // Places are shown while the quest runs and after a success, not after a failure.
    if (running || success) AddPodiumBadges();
}

// Picks one of three texts, tested in this order: an invitation when a quest can be joined today,
// a countdown to the next quests when the server's time is known, and otherwise a notice that the
// internet is needed. A time of 0 counts as not known.
engine::Node* RoyalQuestCellFull::CreateSpeechBubbleContent() {
    SRScale9Node* bubble = GUINodes::CreateSpeechBubble(kBubbleWidth, true, kBubbleHeight);
    if (!bubble) return nullptr;
    const engine::Size size = bubble->getContentSize();
    ChallengeManager* hub = ChallengeManager::GetInstance();
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (hub && hub->CanJoinQuestToday()) {
        engine::Label* label =
            Caption(Text("sq_start_quest"), kFontConfigRegular18, kTextColor, static_cast<int>(kBubbleTextWidth));
        if (label) {
            const float lineHeight = std::floor(label->getLineHeight());
            // Long texts are centred in height, short ones hang from the top margin. At a line
            // height of 22 the limit is 44: two lines of 44 in all stay at the top, three lines of
            // 66 are centred.
            if (label->getContentSize().height > 2.f * lineHeight) {
                label->setAnchorPoint(0.f, 0.5f);
                label->setPosition(kBubbleTextMargin, size.height / 2.f);
            } else {
                label->setAnchorPoint(0.f, 1.f);
                label->setPosition(kBubbleTextMargin, size.height - kBubbleTextMargin);
            }
            bubble->addChild(label, 1);
        }
    } else if (server && server->getServerTime(false) != 0) {
        AddCountdown(bubble);
    } else if (engine::Label* label = Caption(Text("rq_no_join_without_internet"), kFontConfigBold24, kTextColor)) {
        label->setPosition(size.width / 2.f, SRButton::STANDARD_SRBUTTON_HEIGHT / 2.f + kButtonLift);
        bubble->addChild(label, 1);
    }
    return bubble;
}

// The text is broken into lines by hand because the timer has to follow its last word, and a label
// that wraps by itself would not tell where its last line ends. The first label takes the words
// that fit, a second one takes the rest, and the timer comes behind or below the last of them.
void RoyalQuestCellFull::AddCountdown(engine::Node* bubble) {
    const engine::Size size = bubble->getContentSize();
    std::vector<std::string> words;
    {
        const std::string text = Text("sq_next_quests");
        size_t start = 0;
        // Splits at single spaces. An empty text still gives one empty word, and a trailing space
        // gives a last empty one, so the list has at least one element.
        while (start <= text.size()) {
            const size_t end = text.find(' ', start);
            words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    // Used for measuring only and not added to the bubble.
    engine::Label* measure = Caption("", kFontConfigRegular18, kTextColor);
    if (!measure) return;
    // The words that fit in the bubble's text width form the first line.
    std::string first;
    size_t fitted = 0;
    while (fitted < words.size()) {
        const std::string candidate = first.empty() ? words[fitted] : first + " " + words[fitted];
        measure->setString(candidate);
        // The first word is taken even when it is too wide by itself; otherwise the first line
        // would stay empty.
        if (fitted > 0 && measure->getContentSize().width > kBubbleTextWidth) break;
        first = candidate;
        ++fitted;
    }
    measure->setString(fitted < words.size() ? first + " " : first);
    // Holds for a text of one line. A second line replaces it further down, since the timer
    // follows whichever line is last.
    float lineWidth = measure->getContentSize().width;

    engine::Label* last = Caption(first, kFontConfigRegular18, kTextColor);
    if (!last) return;
    last->setAnchorPoint(0.f, 1.f);
    last->setPosition(kBubbleTextMargin, size.height - kBubbleTextMargin);
    bubble->addChild(last, 3);
    if (fitted < words.size()) {
        std::string rest;
        for (size_t i = fitted; i < words.size(); ++i) rest += words[i] + " ";
        if (engine::Label* second = Caption(rest, kFontConfigRegular18, kTextColor)) {
            second->setAnchorPoint(0.f, 1.f);
            // The second line starts where the first one ends: both are held by their top edges,
            // so the first label's height is the step down.
            second->setPosition(kBubbleTextMargin, last->getPositionY() - last->getContentSize().height);
            bubble->addChild(second, 4);
            last = second;
            lineWidth = second->getContentSize().width;
        }
    }

    mpTimer = TimerLabel::create(kFontConfigRegular18, SecondsToRefresh(), kTimerLabelModeClock, 1);
    if (!mpTimer) return;
    // The same top left anchor as the text labels, so taking over the y of the last line puts
    // timer and text on one line.
    mpTimer->setAnchorPoint(0.f, 1.f);
    mpTimer->setColor(kTextColor);
    float x = kBubbleTextMargin + lineWidth + 3.f;
    float y = last->getPositionY();
    // A timer without enough room behind the last line moves to a line of its own at the left
    // margin.
    if (kBubbleTextMargin + x + mpTimer->getContentSize().width > kBubbleTextWidth) {
        x = kBubbleTextMargin;
        y = last->getPositionY() - last->getContentSize().height;
    }
    mpTimer->setPosition(x, y);
    bubble->addChild(mpTimer, 1);
}

// Subtracts as 64-bit integers and converts only the difference, because a float near 1.7 billion
// moves in steps of 128 and would lose the seconds. With next at 5000 and now at 1400 the result
// is 3600; a refresh time already passed gives 0, not a negative number.
float RoyalQuestCellFull::SecondsToRefresh() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    ServerDataManager* server = ServerDataManager::GetInstance();
    const int64_t next = hub ? static_cast<int64_t>(hub->GetNextRefreshTime()) : 0;
    const int64_t now = server ? server->getServerTime(false) : 0;
    return next > now ? static_cast<float>(next - now) : 0.f;
}

// Only a row with the countdown bubble has a timer. The text and the buttons stay as they are
// until the next SetNewData, even when the countdown reaches 0.
void RoyalQuestCellFull::RefreshTimer() {
    if (mpTimer) mpTimer->setSeconds(SecondsToRefresh());
}

// Fills the strip below the bubble and the area to its right according to the quest's state. A
// state without a case of its own leaves both empty.
void RoyalQuestCellFull::FillBottomPart(const std::string& ownerId, const std::string& userId) {
    if (!mpPanel || !mpGoalBubble) return;
    ChallengeManager* hub = ChallengeManager::GetInstance();
    const engine::Rect bubble = mpGoalBubble->getBoundingBox();
    // Two guides serve all states. Rewards end at `right`, just inside the bubble's right edge,
    // and captions and large buttons centre on `middle`, halfway between the bubble and the
    // panel's end. A bubble ending at 400 gives 396 and 560.5.
    const float right = bubble.getMaxX() - 4.f;
    const float middle = (bubble.getMaxX() + kPanelWidth) / 2.f;
    const float stripY = SRButton::STANDARD_SRBUTTON_HEIGHT / 2.f + kButtonLift;
    RoyalQuestDefinition* definition = KnownDefinition();
    const bool own = ownerId == userId;
    const bool canJoin = hub && hub->CanJoinQuestToday();

    // The label is in the panel as soon as it is made; the caller only places it, or has to remove
    // it again if it is not wanted.
    auto caption = [&](const std::string& key, FontConfigType font, const engine::Color3B& color) {
        engine::Label* label = Caption(Text(key), font, color);
        if (label) mpPanel->addChild(label, 1);
        return label;
    };

    switch (mpQuest->QuestState) {
        case kServerQuestStateRunning: {
            if (own) {
                mpAbandonButton = SRButton::create(kButtonBGColor4, "x_icon.png", "", nullptr, 0.f);
                if (mpAbandonButton) {
                    mpAbandonButton->setScale(0.52f);
                    // Measured after scaling, so that the small button's outer edges lie 2 beyond
                    // the bubble's top right corner.
                    const engine::Size size = Scaled(mpAbandonButton);
                    mpAbandonButton->setPosition(bubble.getMaxX() - size.width / 2.f + 2.f,
                                                 bubble.getMaxY() - size.height / 2.f + 2.f);
                    mpPanel->addChild(mpAbandonButton, 2);
                }
            }
            // Having played comes first: the player then sees the waiting caption, in their own
            // quest as in a friend's. A friend's quest that is not yet played but cannot be joined
            // today, or has no known definition, shows neither caption nor button.
            if (mpQuest->HasUserPlayedThisQuest(userId)) {
                if (engine::Label* waiting = caption("sq_waiting", kFontConfigBold24, kTextColor)) {
                    waiting->setAnchorPoint(0.5f, 0.f);
                    waiting->setPosition(middle, kCaptionBaseline);
                    // Comes after the position, because the room is measured from the label's
                    // centre. The anchor at the bottom centre keeps the baseline in place when the
                    // label shrinks.
                    FitBetween(waiting, bubble.getMaxX(), kPanelWidth - kPanelRightRim);
                }
            } else if (!own && canJoin && definition) {
                // The owner's unplayed quest is entered through the tab's force-enter confirmation:
                // a join of one's own quest is refused by the server.
                char price[16];
                std::snprintf(price, sizeof price, "%i", definition->miPrice);
                mpJoinButton = SRButton::create(SRButton::GetButtonColorForCurrency(definition->meCurrencyType),
                                                SRButton::GetIconForCurrency(definition->meCurrencyType).c_str(), price,
                                                nullptr, 0.f);
                engine::Label* join = caption("sq_join", kFontConfigBold24, kTextColor);
                if (mpJoinButton) {
                    const engine::Size button = mpJoinButton->getContentSize();
                    const float captionWidth = join ? join->getContentSize().width : 0.f;
                    // Caption, a gap of 10 and button are centred as one group. With a button 120
                    // wide, a caption of 70 and the middle at 560, half is 100: the caption covers
                    // 460 to 530 and the button 540 to 660.
                    const float half = (button.width + captionWidth + 10.f) / 2.f;
                    mpJoinButton->setPosition(middle + half - button.width / 2.f, button.height / 2.f + kButtonLift);
                    mpPanel->addChild(mpJoinButton, 1);
                    if (join) join->setPosition(middle - half + captionWidth / 2.f, mpJoinButton->getPositionY());
                } else if (join) {
                    // The helper has already added the caption, and without its button it would
                    // make no sense.
                    join->removeFromParent();
                }
            }
            if (definition) {
                engine::Node* strip = ChallengeCell::GetRewardNode(definition->mpGoalChallenge, true, 1.f);
                if (strip) {
                    const float width = strip->getContentSize().width;
                    strip->setAnchorPoint(0.5f, 0.5f);
                    // The strip's right end is fixed and its left end depends on its width, so the
                    // caption is placed from the left end.
                    strip->setPosition(right - width / 2.f, stripY);
                    mpPanel->addChild(strip, 1);
                    RewardCaption(strip->getPositionX() - width / 2.f - 8.f, stripY);
                }
            }
            break;
        }
        case kServerQuestStateNotSet: {
            // A friend's quest that has not been started offers the player nothing here. In the
            // own row the start button comes first, then the button to buy more quests, and with
            // neither possible only the daily text remains.
            if (!own || !hub) break;
            const bool canBuy = hub->CanBuyMoreQuestsPerDay();
            if (canJoin) {
                mpStartButton = SRButton::create(kButtonBGColor2, "", Text("sq_start_button").c_str(), nullptr, 0.f);
                if (mpStartButton) {
                    mpStartButton->setPosition(middle, mpStartButton->getContentSize().height / 2.f + kButtonLift);
                    mpPanel->addChild(mpStartButton, 1);
                }
            } else if (canBuy) {
                const int price = hub->GetPriceForMoreQuestsPerDay();
                // The content is made twice because a node can have only one parent.
                mpBuyMoreQuestsButton =
                    SRButton::create(SRButton::GetButtonColorForCurrency(kCurrencyRunes),
                                     GUINodes::CreateBigPrizeContent(price, kCurrencyRunes),
                                     GUINodes::CreateBigPrizeContent(price, kCurrencyRunes), nullptr, 0.f);
                if (mpBuyMoreQuestsButton) {
                    mpBuyMoreQuestsButton->setPosition(
                        middle, mpBuyMoreQuestsButton->getContentSize().height / 2.f + kButtonLift);
                    mpPanel->addChild(mpBuyMoreQuestsButton, 1);
                }
            }
            const int maximum = hub->GetMaximumQuestsPerDayCount();
            const int left = maximum - hub->GetQuestsJoinedDailyCount();
            // With a maximum of 3 and one quest joined, the first pair of texts is used and the
            // part names the 2 left. With all 3 joined and more for sale, the second pair is used
            // without a part. With none left, none for sale and no joining, the first pair stays
            // and a second line carries the closing text.
            std::string keyA = "sq_max_1_a";
            std::string keyB = "sq_max_1_b";
            std::string part;
            if (left > 0) {
                part = Text("ch_left_1") + std::to_string(left) + Text("ch_left_2");
            } else if (canBuy) {
                keyA = "sq_max_2_a";
                keyB = "sq_max_2_b";
            }
            const std::string keyC = !canJoin && !canBuy ? Text("sq_max_3") : std::string();
            const std::string a = Text(keyA);
            const std::string b = Text(keyB);
            // The 32 spare bytes cover what the format adds: three spaces, a line break, up to 11
            // characters for the number and the closing zero, 16 in all.
            std::vector<char> buffer(a.size() + b.size() + part.size() + keyC.size() + 32);
            std::snprintf(buffer.data(), buffer.size(), "%s %i %s %s\n%s", a.c_str(), maximum, b.c_str(), part.c_str(),
                          keyC.c_str());
            // Leaves 25 free on each side of the centred text: a bubble ending at 400 gives a
            // wrapping width of 271.
            const int width = static_cast<int>(kPanelWidth - bubble.getMaxX() - 50.f);
            if (engine::Label* daily = Caption(buffer.data(), kFontConfigRegular18, kTextColor, width)) {
                daily->setPosition(middle, bubble.getMaxY() - bubble.size.height / 2.f);
                mpPanel->addChild(daily, 1);
            }
            break;
        }
        case kServerQuestStateFinished:
        case kServerQuestStateAbandoned: {
            const bool success = mpQuest->IsQuestFinishedWithSuccess();
            if (definition) {
                ChallengeDefinition* goal = definition->mpGoalChallenge;
                // An unsuccessful quest offers its reward too, by the manager's multiplier for
                // failures in place of 1.
                const float multiplier = success ? 1.f : RoyalQuestsManager::FAILED_ROYAL_QUEST_REWARD_MULTIPLIER;
                // Finds only participants whose slot was made. One without an entry gets the
                // goal's reward without the prize for the first place.
                const ParticipantCellData* player = GetParticipantCellData(userId);
                if (success && player && player->miPlace == 0) {
                    std::vector<RewardData*> rewards;
                    // Remembers the goal's first entry in runes so that the prize can be added to
                    // it. A goal of 20 runes with a prize of 50 becomes one reward of 70; a goal
                    // without runes gets an additional entry of 50.
                    RewardData* runes = nullptr;
                    for (const auto& [kind, amount] : goal->mvRewards) {
                        // New objects, because adding the prize to the goal's own list would
                        // change the definition for later readers too.
                        auto* reward = new RewardData{kind, -1, amount, false};
                        if (kind == kRewardDataRunes && !runes) runes = reward;
                        rewards.push_back(reward);
                    }
                    // The button holds one reward of a kind: the prize joins the goal's runes.
                    if (runes)
                        runes->miAmount += definition->miFirstPlaceReward;
                    else
                        rewards.push_back(new RewardData{kRewardDataRunes, -1, definition->miFirstPlaceReward, false});
                    mpCollectRewardButton = SRRewardButton::create(
                        kButtonBGColor2, rewards, nullptr, FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_ROYAL_QUEST, 0.f,
                        multiplier, false, false);
                } else {
                    // With no prize to add, the button takes its rewards from the goal itself.
                    mpCollectRewardButton = SRRewardButton::create(
                        kButtonBGColor2, goal, nullptr, FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_ROYAL_QUEST, 0.f,
                        multiplier, false);
                }
                if (mpCollectRewardButton) {
                    const engine::Size size = mpCollectRewardButton->getContentSize();
                    mpCollectRewardButton->setPosition(right - size.width / 2.f, size.height / 2.f + kButtonLift);
                    mpPanel->addChild(mpCollectRewardButton, 1);
                    RewardCaption(mpCollectRewardButton->getPositionX() - size.width / 2.f - 10.f,
                                  mpCollectRewardButton->getPositionY());
                }
            }
            if (!success) {
                // An abandoned quest and one that ended without success differ here only in the
                // caption.
                const char* key =
                    mpQuest->QuestState == kServerQuestStateAbandoned ? "sq_quest_abandoned" : "sq_quest_failed";
                if (engine::Label* failed = caption(key, kFontConfigBold30, kFailureCaptionColor)) {
                    failed->setAnchorPoint(0.5f, 0.f);
                    failed->setPosition(middle, kCaptionBaseline);
                    FitBetween(failed, bubble.getMaxX(), kPanelWidth - kPanelRightRim);
                }
            }
            break;
        }
        default:
            break;
    }
}

void RoyalQuestCellFull::RewardCaption(float rightEdge, float y) {
    engine::Label* label = Caption(Text("ch_reward"), kFontConfigBold24, kRewardCaptionColor);
    if (!label) return;
    popupframe::OutlineBrightAmount(label);
    // A wide reward would push the caption onto the owner's coat and name: it shrinks to the room
    // right of them, and gives way where even a small one would not fit.
    const float room = rightEdge - kCaptionLeftLimit;
    const float width = label->getContentSize().width;
    // With the right edge at 212 the room is 100. A caption of 160 is scaled to 0.625 and covers
    // exactly 112 to 212; one of 220 would need less than half its size and is left out.
    if (width > room) {
        // The label is not in the panel yet, so nothing has to be undone.
        if (room < kMinimumCaptionScale * width) return;
        label->setScale(room / width);
    }
    label->setPosition(rightEdge - width * label->getScaleX() / 2.f, y);
    mpPanel->addChild(label, 1);
}

// The badges become siblings of the slots, not children, so the scale of a slot does not shrink
// them.
void RoyalQuestCellFull::AddPodiumBadges() {
    for (const ParticipantCellData& entry : mvParticipants) {
        engine::Node* slot = entry.mpNode;
        engine::Node* parent = slot->getParent();
        if (!parent) continue;
        engine::Size size = Scaled(slot);
        // A coat is measured by its real bounding box with its own scale applied. The holder of a
        // faded picture already has that size, so the general measure is right for it.
        if (auto* coat = dynamic_cast<CoatOfArms*>(slot)) {
            const engine::Rect real = coat->GetRealBoundingBox();
            size = engine::Size(real.size.width * coat->getScaleX(), real.size.height * coat->getScaleY());
        }
        engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("royal_quest_place_bg.png");
        if (!badge) continue;
        const engine::Size badgeSize = badge->getContentSize();
        // Places count from 0 in the entry and from 1 on the badge.
        if (engine::Label* place = Caption(std::to_string(entry.miPlace + 1), kFontConfigBold24, kTextColor)) {
            place->setPosition(badgeSize.width / 2.f, badgeSize.height / 2.f - 2.f);
            badge->addChild(place);
        }
        const int z = slot->getLocalZOrder() + 1;
        // The badge's lower edge ends 9% of the slot's height below the slot. For a slot 60 high
        // at y 110 and a badge 20 high, the centre is 84.6 and the lower edge 74.6, against 80 for
        // the slot.
        badge->setPosition(slot->getPositionX(),
                           slot->getPositionY() - 0.5f * size.height + 0.5f * badgeSize.height - 0.09f * size.height);
        parent->addChild(badge, z);
        // The rest is for the first place only. Participants tied there all have place 0, so each
        // of them gets the icon.
        if (entry.miPlace != 0) continue;
        engine::Sprite* prize = engine::Sprite::createWithSpriteFrameName(
            SRButton::GetIconForCurrency(RoyalQuestsTab::FIRST_PLACE_IN_ROYAL_QUEST_CURRENCY_TYPE));
        if (!prize) continue;
        const float height = prize->getContentSize().height;
        // Brings the icon to a fixed height whatever its picture's size; a height of zero would
        // divide by nothing.
        if (height > 0.f) prize->setScale(RoyalQuestsTab::FIRST_PLACE_IN_ROYAL_QUEST_ICON_SIZE / height);
        prize->setPosition(badge->getPositionX() + 20.f, badge->getPositionY() - 8.f);
        // The tag is how TryToBoingFirstPlacePrize finds the icon again. Added after the badge
        // with the same order, it is drawn over it.
        parent->addChild(prize, z, kFirstPlacePrizeTag);
    }
}

// The result points into mvParticipants and holds only until SetNewData clears that list. Null
// when the user has no entry.
const RoyalQuestCellFull::ParticipantCellData* RoyalQuestCellFull::GetParticipantCellData(
    const std::string& userId) const {
    for (const ParticipantCellData& entry : mvParticipants)
        if (entry.mpParticipant && entry.mpParticipant->UserID == userId) return &entry;
    return nullptr;
}

// Each inner list is one place, shared by those in it: in {{A, B}, {C}} both A and B have place 0
// and C has 1. Addresses are compared, not ids, so the participant has to come from the same
// record as the podium. One that is not listed gets -1.
int RoyalQuestCellFull::GetPlaceOnPodiumOfParticipant(
    const std::vector<std::vector<ServerQuestParticipantData*>>& podium,
    const ServerQuestParticipantData* participant) {
    for (size_t place = 0; place < podium.size(); ++place)
        for (const ServerQuestParticipantData* entry : podium[place])
            if (entry == participant) return static_cast<int>(place);
    return -1;
}

// The point is in the cell's coordinates, the button's box in those of the panel that holds it, so
// the point goes through world space first. A null button counts as not clicked, which lets the
// callers pass their pointers without a test.
bool RoyalQuestCellFull::WasButtonClicked(const engine::Node* button, const Vec2& point) const {
    if (miContentKind != 1 || !button || !mpPanel) return false;
    const Vec2 inPanel = mpPanel->convertToNodeSpace(convertToWorldSpace(point));
    return button->getBoundingBox().containsPoint(inPanel);
}

bool RoyalQuestCellFull::wasStartNewQuestClicked(const Vec2& point) const {
    return WasButtonClicked(mpStartButton, point);
}
bool RoyalQuestCellFull::wasJoinFriendsQuestClicked(const Vec2& point) const {
    return WasButtonClicked(mpJoinButton, point);
}
bool RoyalQuestCellFull::wasCollectRewardClicked(const Vec2& point) const {
    return WasButtonClicked(mpCollectRewardButton, point);
}
bool RoyalQuestCellFull::wasAbandonQuestClicked(const Vec2& point) const {
    return WasButtonClicked(mpAbandonButton, point);
}
bool RoyalQuestCellFull::wasBuyMoreQuestsClicked(const Vec2& point) const {
    return WasButtonClicked(mpBuyMoreQuestsButton, point);
}

// Goes through the entries in the order they were made, the owner first. The position is written
// only when a participant is found and keeps the caller's value otherwise.
const ServerQuestParticipantData* RoyalQuestCellFull::GetClickedParticipant(const Vec2& point,
                                                                            Vec2& worldPosition) const {
    if (!mpPanel) return nullptr;
    const Vec2 world = convertToWorldSpace(point);
    const Vec2 inPanel = mpPanel->convertToNodeSpace(world);
    for (const ParticipantCellData& entry : mvParticipants) {
        engine::Node* slot = entry.mpNode;
        if (!slot->getBoundingBox().containsPoint(inPanel)) continue;
        // The box of a coat includes corners outside its shape, so a touch there does not count
        // for this coat and the search goes on.
        if (auto* coat = dynamic_cast<CoatOfArms*>(slot))
            if (!coat->isTouchInsideColoredElement(coat->convertToNodeSpace(world))) continue;
        // The slot's position is relative to its parent, so it is the parent that converts it.
        if (engine::Node* parent = slot->getParent()) worldPosition = parent->convertToWorldSpace(slot->getPosition());
        return entry.mpParticipant;
    }
    return nullptr;
}

// At most one button is switched on, the first in the array that contains the point. No action is
// started here.
void RoyalQuestCellFull::onTouchBegan(const Vec2& point) {
    SRButton* buttons[] = {mpStartButton, mpJoinButton, mpCollectRewardButton, mpAbandonButton, mpBuyMoreQuestsButton};
    for (SRButton* button : buttons)
        if (WasButtonClicked(button, point)) {
            button->SetIsSwitchedOn(true);
            return;
        }
}

// The point is ignored, because the finger may have left the button it switched on; therefore each
// existing button is switched off.
void RoyalQuestCellFull::onTouchEnded(const Vec2&) {
    SRButton* buttons[] = {mpStartButton, mpJoinButton, mpCollectRewardButton, mpAbandonButton, mpBuyMoreQuestsButton};
    for (SRButton* button : buttons)
        if (button) button->SetIsSwitchedOn(false);
}

// Does nothing in a row without a collect button.
void RoyalQuestCellFull::CollectReward() {
    if (mpCollectRewardButton) mpCollectRewardButton->CollectReward();
}

// Has an effect only in a row that offers the start button.
void RoyalQuestCellFull::TutorialSuggestStartingRoyalQuest() {
    if (!mpStartButton) return;
    // A repeated call replaces the pointer, so there are never two fingers on the row.
    if (mpTutorialPointer) mpTutorialPointer->removeFromParent();
    mpTutorialPointer = FingerPointer::create(50.f, FingerPointer::kAnimationTap);
    if (!mpTutorialPointer) return;
    mpTutorialPointer->SetFlipX(true);
    mpTutorialPointer->setPosition(mpStartButton->getPosition());
    addChild(mpTutorialPointer, INT_MAX);
    // Starts out invisible, as the fade would otherwise begin with the finger already in full
    // view.
    mpTutorialPointer->setOpacity(0);
    mpTutorialPointer->fadeIn();
}

// The origin stands for a row without a join button.
Vec2 RoyalQuestCellFull::GetJoinButtonWorldPosition() const {
    if (!mpJoinButton || !mpJoinButton->getParent()) return Vec2(0.f, 0.f);
    return mpJoinButton->getParent()->convertToWorldSpace(mpJoinButton->getPosition());
}

// The slots share the panel as their parent, so the search by tag finds one prize there and the
// method stops at it. Of several tied first places only one icon moves.
void RoyalQuestCellFull::TryToBoingFirstPlacePrize() {
    for (const ParticipantCellData& entry : mvParticipants) {
        engine::Node* parent = entry.mpNode->getParent();
        engine::Node* prize = parent ? parent->getChildByTag(kFirstPlacePrizeTag) : nullptr;
        if (!prize) continue;
        // Hands over the icon's present scale, which AddPodiumBadges derived from the picture's
        // height and which is usually not 1.
        prize->runAction(GUINodes::CreateGenericBoingAction(0.f, prize->getScale(), 1.f));
        return;
    }
}
