/*
 * Builds the almanac page of one tile and carries out what the player does on it: buying the tile,
 * researching it, speeding the research up or making it active. FillWithPuzzle is the hub: it
 * throws the children away and rebuilds them from the profile, the config and the village, and the
 * callbacks change that state and then mostly fill again. Pointers to children on the page are
 * plain and good until the next fill, while the bubbles and the touch listener are retained and
 * have to be released. A purchase does not unlock the tile itself: it queues the discovery popup,
 * and the event of that popup's closing refills the page.
 */
#include "almanac/PuzzlepediaDescriptionTab.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "almanac/AlmanacEvents.h"
#include "almanac/PuzzleDiscoveryPopup.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "profile/ResearchEvents.h"
#include "ui/EntityBubble.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/ResourceCounter.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr const char* kTag = "PuzzlepediaDescriptionTab";
const engine::Color3B kTextColor(99, 63, 39);
const engine::Color3B kBubbleTextColor(97, 62, 34);
const engine::Color3B kRuleColor(164, 144, 127);
const engine::Color3B kSilhouetteColor(195, 171, 140);
const engine::Color3B kLineSilhouetteColor(196, 171, 140);
const engine::Color3B kFillColor(163, 136, 109);
const engine::Color3B kPercentColor(248, 239, 230);
constexpr float kBubbleSeconds = 3.f;
constexpr float kFingerRotation = -40.f;
// Both z values count inside the sprite that CreatePercentageFill covers, so the percent text
// stays readable above the fill.
constexpr int kFillZ = 1;
constexpr int kPercentZ = 2;
constexpr int kPriceCounterZ = 10;
constexpr int kUnlockKindBoardUnlock = 1;
constexpr int kUnlockKindChallenge = 3;
constexpr int kUnlockKindVillage = 4;
constexpr int kUnlockKindEntity = 6;
constexpr int kUnlockKindBuyable = 7;
constexpr int kUnlockEntity = 124;
constexpr int kVillageStateFinished = 3;
constexpr int kVillageStateEndless = 4;
constexpr SoundName kResearchSound = SoundName(90);
constexpr SoundName kToggleSound = SoundName(1);
// Fixed places, 74 apart, that do not depend on the number of prices: three dividers are drawn
// even for a tile with a single price.
const float kPriceDividersX[] = {79.f, 153.f, 227.f};

Profile* profile() { return Profile::GetInstance(); }

// A null tile or a missing profile counts as locked, so the page falls back to the silhouette and
// the callers need no checks of their own.
bool IsUnlocked(const PuzzleDefinition* tile) {
    return tile && profile() && profile()->IsPuzzleUnlocked(tile->GetPuzzleID());
}

int StatusOf(const PuzzleDefinition* tile) {
    return tile && profile() ? profile()->GetPuzzleResearchStatus(tile->GetPuzzleID()) : kResearchStatusNotStarted;
}

PuzzleDefinition* TileOf(PUZZLE_ID id) {
    const Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
}

void PlaySound(SoundName sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(sound);
}

void UpdateTopBar(int parts) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (scene && scene->GetTopBar()) scene->GetTopBar()->UpdateParts(parts, true);
}

// Falls back to an empty label when CreateText gives none, so the layout code can measure and
// place the result without a null check. Several callers create a label just to read its size and
// never add it to a node.
engine::Label* Text(const std::string& text, FontConfigType font, engine::TextHAlignment alignment, int width = 0,
                    const engine::Color3B& color = kTextColor) {
    engine::Label* label = popupframe::CreateText(text, font, alignment, color, width);
    return label ? label : engine::Label::create();
}

// The tint is applied even when the shape shader cannot be had; the node then keeps its own shader
// and is merely coloured.
void MakeSilhouette(engine::Node* node, const engine::Color3B& color) {
    if (!node) return;
    if (engine::GLProgramState* state =
            engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER))
        node->setGLProgramState(state);
    node->setColor(color);
}

// Lifts a bubble above the touched point, so that the finger does not cover it. Without a config
// the lift is 38.
float FingerOffset() {
    const Config* config = Config::GetInstance();
    return config ? config->GetFingerYOffset() : 38.f;
}

/// Whether a world point lies on the node's unrotated content.
bool Contains(const engine::Node* node, const engine::Vec2& world) {
    if (!node) return false;
    // The conversion undoes the node's scale, so the point can be compared with the unscaled
    // content size. A sprite 100 wide at scale 1.2 spans 120 on screen; a touch 110 from its left
    // edge becomes about 91.7 and is inside. The edges themselves count as inside.
    const engine::Vec2 local = node->convertToNodeSpace(world);
    const engine::Size& size = node->getContentSize();
    return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

/// Next-level tiles on fields: always without a village, never with a village that has no ruleset.
bool NextSpawnAllowed(const VillageDefinition* village) {
    if (!village) return true;
    const GameRuleset* ruleset = village->GetGameRuleset();
    return ruleset && ruleset->IsNextSpawnUnlockedForMode(kBoardModeField);
}

// Differs from NextSpawnAllowed for a null village: here the answer is no, there it is yes. A page
// without a village therefore offers neither the research button nor the toggle, but can still
// offer a next-level tile for sale.
bool VillagePlays(const VillageDefinition* village) {
    const GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
    return ruleset && ruleset->mbVillageResources;
}

// The menu is put at 0, 0 so that the position of its item reads in the coordinates of the node
// the menu is added to. A null item gives an empty menu instead of a failure.
engine::Menu* MenuWith(engine::MenuItem* item) {
    engine::Menu* menu = item ? engine::Menu::createWithItem(item) : engine::Menu::create();
    menu->setPosition(0.f, 0.f);
    return menu;
}

// The target's bounding box is in the coordinates of the target's parent, so the parent passed
// here has to be that same node, as the menus of the button and the toggle are. The finger goes
// away with the menu at the next fill.
void AddFinger(engine::Node* parent, const engine::Node* target) {
    FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!finger || !parent || !target) return;
    const engine::Rect box = target->getBoundingBox();
    finger->setPosition(box.getMidX(), box.getMidY());
    parent->addChild(finger, 20);
}
}  // namespace

// ---- lines ---------------------------------------------------------------------------------------------

std::string PuzzlepediaDescriptionTab::GetStringFromProperty(SpecialProperty property) {
    // Takes one bit, not a mask: 3, for instance, matches no case and ends in the default. The
    // keys run in step with the bits only up to 16, so the key cannot be computed from the bit and
    // a new property needs its own case.
    switch (static_cast<int>(property)) {
        case 1:
            return "pf_1";
        case 2:
            return "pf_2";
        case 4:
            return "pf_3";
        case 8:
            return "pf_4";
        case 16:
            return "pf_5";
        case 32:
            return "pf_57";
        case 64:
            return "pf_67";
        case 128:
            return "pf_65";
        default:
            return "";
    }
}

// The meaning of the text depends on the kind: a string key for a text line, a sprite frame for
// the two lines with a tile picture, a ready number for experience, and nothing for workers. The
// flag also varies: for workers it picks one of two sentences, for the unlocked-by line it shows
// the tile in colour, and otherwise it says whether the player may read the line yet.
engine::Node* PuzzlepediaDescriptionTab::CreateDescriptionLine(DescriptionLines kind, float width, std::string text,
                                                               bool flag) {
    engine::Node* line = engine::Node::create();
    engine::Sprite* bullet = engine::Sprite::createWithSpriteFrameName("gui_text_dot.png");
    if (!bullet) bullet = engine::Sprite::create();
    const float bulletWidth = bullet->getContentSize().width;
    // The height of one row of text, needed below to put the bullet beside the first row when the
    // text wraps over several.
    const float lineHeight = Text("W", kFontConfigRegular20, engine::TextHAlignment::LEFT)->getContentSize().height;
    const int textWidth = std::max(0, static_cast<int>(width - bulletWidth - 20.f));
    auto label = [textWidth](const std::string& s) {
        engine::Label* l = Text(s, kFontConfigRegular20, engine::TextHAlignment::LEFT, textWidth);
        l->setAnchorPoint(0.f, 0.f);
        return l;
    };
    // The picture is drawn at 0.3 of its size, but getContentSize still reports the unscaled size,
    // so the layout below has to multiply by getScale.
    auto picture = [](const std::string& frame, bool silhouette) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) sprite = engine::Sprite::create();
        sprite->setScale(0.3f);
        sprite->setAnchorPoint(0.f, 0.f);
        if (silhouette) MakeSilhouette(sprite, kLineSilhouetteColor);
        return sprite;
    };

    engine::Node* content = engine::Node::create();
    content->setAnchorPoint(0.f, 1.f);
    engine::Size size;
    // Unlock and experience lines turn into plain text while their facts are unknown. They then
    // show the same sentence as a hidden description, so neither the next tile nor the reward is
    // given away.
    const bool textual = kind == kDescriptionLineWorkers || kind == kDescriptionLineText ||
                         (!flag && (kind == kDescriptionLineUnlocks || kind == kDescriptionLineExperience));
    if (textual) {
        std::string shown;
        if (kind == kDescriptionLineWorkers)
            shown = popupframe::Text(flag ? "puzzle_info_allworkers" : "puzzle_info_noworkers");
        else if (flag)
            shown = popupframe::Text(text);
        else
            shown = popupframe::Text("puzzle_info_unknown");
        engine::Label* only = label(shown);
        content->addChild(only);
        size = only->getContentSize();
    } else if (kind == kDescriptionLineUnlocks) {
        engine::Label* first = label(popupframe::Text("puzzle_info_unlock"));
        engine::Sprite* tile = picture(text, true);
        engine::Label* second = label(popupframe::Text("puzzle_info_unlock2"));
        const engine::Size a = first->getContentSize();
        const float tileWidth = tile->getContentSize().width * tile->getScale();
        // Two rows: the first sentence with the tile behind it, and the second sentence below.
        // Positions count from the bottom, so with rows 24 high the size is 48, the first row
        // stands at 24 and the second at 0. The row heights come from the labels, not from the
        // picture.
        size = engine::Size(std::max(a.width + tileWidth + 1.f, second->getContentSize().width),
                            a.height + second->getContentSize().height);
        first->setPosition(0.f, size.height - a.height);
        tile->setPosition(a.width + 1.f, size.height - a.height);
        second->setPosition(0.f, 0.f);
        content->addChild(first);
        content->addChild(tile);
        content->addChild(second);
    } else if (kind == kDescriptionLineExperience) {
        // Made without the wrapping width that the label helper passes on, because the number, the
        // star and the word stand behind one another in a single row.
        engine::Label* amount = Text(text, kFontConfigRegular20, engine::TextHAlignment::LEFT);
        amount->setAnchorPoint(0.f, 0.f);
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("gui_exp_star_01.png");
        if (!star) star = engine::Sprite::create();
        star->setScale(0.65f);
        star->setAnchorPoint(0.f, 0.f);
        engine::Label* collect =
            Text(popupframe::Text("puzzle_info_collect"), kFontConfigRegular20, engine::TextHAlignment::LEFT);
        collect->setAnchorPoint(0.f, 0.f);
        const float starWidth = star->getContentSize().width * star->getScale();
        star->setPosition(amount->getContentSize().width + 1.f, 0.f);
        collect->setPosition(star->getPositionX() + starWidth + 1.f, 0.f);
        size = engine::Size(amount->getContentSize().width + starWidth + collect->getContentSize().width,
                            amount->getContentSize().height);
        content->addChild(amount);
        content->addChild(star);
        content->addChild(collect);
    } else if (kind == kDescriptionLineUnlockedBy) {
        engine::Label* first = label(popupframe::Text("puzzle_unlocked_2"));
        engine::Sprite* tile = picture(text, !flag);
        tile->setPosition(first->getContentSize().width + 1.f, 0.f);
        size = engine::Size(first->getContentSize().width + tile->getContentSize().width * tile->getScale(),
                            first->getContentSize().height);
        content->addChild(first);
        content->addChild(tile);
    }
    // A kind that matches none of the branches leaves the size as constructed, and the line is
    // then a bullet without content.
    content->setContentSize(size);

    bullet->setAnchorPoint(0.f, 0.5f);
    // Centres the bullet on the top row and not on the whole block: with a row height of 24 and a
    // text 72 high it sits at 60. The content hangs from its top left corner at the full height,
    // so both start from the same edge.
    bullet->setPosition(0.f, size.height - lineHeight * 0.5f);
    content->setPosition(bulletWidth + 8.f, size.height);
    line->addChild(bullet);
    line->addChild(content);
    line->setContentSize(engine::Size(size.width + bulletWidth + 2.f, size.height));
    line->setAnchorPoint(0.5f, 0.5f);
    return line;
}

// Finds the tile through which the given one can be reached: the first in its unlocked-by list
// that the player has unlocked and finished researching. The list order decides between several.
// Null means that none is ready yet, which callers read as not on offer by this way.
PuzzleDefinition* PuzzlepediaDescriptionTab::GetSource(const PuzzleDefinition* tile) {
    if (!tile || !profile()) return nullptr;
    for (PUZZLE_ID id : tile->GetUnlockedBy()) {
        PuzzleDefinition* source = TileOf(id);
        if (!source || !IsUnlocked(source)) continue;
        // A tile that cannot be researched has no research to finish, so being unlocked is enough
        // for it.
        if (StatusOf(source) == kResearchStatusResearched || !source->CanBeResearched()) return source;
    }
    return nullptr;
}

// Holds whenever IsBuyableNow holds, so a tile on offer shows its real texts before it is bought.
// The reverse is not true: this check does not ask whether the village allows next-level tiles on
// its fields.
bool PuzzlepediaDescriptionTab::AreTextsKnown(const PuzzleDefinition* tile) {
    if (!tile) return false;
    if (IsUnlocked(tile) || tile->GetUnlockMethod() == kUnlockKindBuyable) return true;
    return tile->GetUnlockValue() > 0 && GetSource(tile) != nullptr;
}

// The price falls in a straight line with progress, is cut to a whole number and does not go below
// 1. With a price of 20 and a threshold of 9, a progress of 5 is 5 / 10 done and costs 10. The
// added 1 keeps the divisor above zero for a threshold of 0 and leaves a share to pay even at full
// progress.
int PuzzlepediaDescriptionTab::GetSpeedUpCost(const PuzzleDefinition* tile, int progress) {
    if (!tile) return 1;
    const float price = static_cast<float>(tile->GetSpeedUpPrice());
    const float done = static_cast<float>(progress) / static_cast<float>(tile->GetResearchThreshold() + 1);
    const int cost = static_cast<int>(price - done * price);
    return cost <= 1 ? 1 : cost;
}

PuzzlepediaDescriptionTab::PuzzlepediaDescriptionTextField*
PuzzlepediaDescriptionTab::PuzzlepediaDescriptionTextField::create(PuzzleDefinition* tile, const engine::Size& size) {
    auto* field = new PuzzlepediaDescriptionTextField();
    // Set before init runs, because createContent reads it; with a null tile the content stays
    // empty.
    field->mpTile = tile;
    if (!field->init(size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

engine::Node* PuzzlepediaDescriptionTab::PuzzlepediaDescriptionTextField::createContent() {
    engine::Node* content = engine::Node::create();
    const float width = mViewSize.width;
    float y = 5.f;
    if (mpTile) {
        // Worked out once and shared by the lines of this field, so they become readable together.
        const bool flag = AreTextsKnown(mpTile);
        auto stack = [&](DescriptionLines kind, const std::string& text) {
            engine::Node* line = CreateDescriptionLine(kind, width, text, flag);
            line->setAnchorPoint(0.f, 0.f);
            line->setPosition(0.f, y);
            content->addChild(line);
            y += line->getContentSize().height + 5.f;
        };
        const std::vector<std::string>& keys = mpTile->GetDescriptions();
        // Goes backwards so that the first description is the upper one on the page. An entry of
        // "-1" stands for no text and gets no line, not even a bullet.
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            if (*key != "-1") stack(kDescriptionLineText, *key);
        // Highest bit first, so that read from the top the lowest comes first.
        const std::vector<int> bits = mpTile->GetSpecialPropertiesAsVector();
        for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit)
            stack(kDescriptionLineText, GetStringFromProperty(static_cast<SpecialProperty>(*bit)));
        // The hint at the next tile is dropped once that tile is unlocked. Until then it appears
        // as a silhouette, which CreateDescriptionLine draws for this kind.
        if (mpTile->GetUnlocksPuzzle() != 0) {
            const PuzzleDefinition* next = TileOf(mpTile->GetUnlocksPuzzle());
            if (next && !IsUnlocked(next)) stack(kDescriptionLineUnlocks, next->GetPngNameForDefaultGraphic());
        }
        if (mpTile->GetExp() > 0) stack(kDescriptionLineExperience, std::to_string(mpTile->GetExp()));
    }
    content->setContentSize(engine::Size(width, y));
    return content;
}

// Without a village the answer is false for any pair, so the entries count as equal and the stable
// sort leaves them in their order. It has to stay a consistent less-than test, because
// std::stable_sort relies on that.
bool PuzzlepediaDescriptionTab::VectorResearchSort::operator()(const PriceEntry& a, const PriceEntry& b) const {
    if (!mpVillage) return false;
    const Config* config = Config::GetInstance();
    const Profile* player = profile();
    auto lookUp = [&](int id) -> ResourceDefinition* {
        if (!config) return nullptr;
        // GetSortedPriceEntries has already put the placeholder in the place of hidden ids, and
        // the placeholder skips the visibility check here so that it can still be looked up and
        // sorted.
        if (id != kResourcePlaceholder && !(player && player->IsResourceVisibleInPrice(id))) return nullptr;
        return config->GetResourceDefinition(id);
    };
    return ResourceDefinition::CompareResources(lookUp(a.first), lookUp(b.first));
}

// ---- the page ------------------------------------------------------------------------------------------

PuzzlepediaDescriptionTab* PuzzlepediaDescriptionTab::create(VillageDefinition* village, float width, float height) {
    // The page comes back autoreleased: the caller has to add it to a node or retain it to keep
    // it.
    auto* page = new PuzzlepediaDescriptionTab();
    if (!page->init(village, width, height)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool PuzzlepediaDescriptionTab::init(VillageDefinition* village, float width, float height) {
    if (!engine::Node::init()) return false;
    if (!village) {
        // Without a village from the caller, the page takes the one being played, but just on the
        // three board scenes. Elsewhere the village stays null, and the page then shows no
        // research prices and no toggle.
        SRScene* scene = SRScene::GetRunningSRScene();
        const SceneType type = scene ? scene->GetSceneType() : kSceneTypeNone;
        if (type == kSceneTypeFieldBoard || type == kSceneTypeMineBoard || type == kSceneTypeSeaBoard)
            village = scene->GetCurrentVillageDefinition();
    }
    mpVillage = village;
    setAnchorPoint(0.5f, 0.5f);
    setContentSize(engine::Size(width, height));
    InitListener();
    return true;
}

PuzzlepediaDescriptionTab::~PuzzlepediaDescriptionTab() {
    // The book fades them out first (PrepareForDestruction); a page going with its scene must not
    // start actions on nodes that go with it.
    for (EntityBubble** bubble : {&mpResearchBubble, &mpUnlockBubble}) {
        if (!*bubble) continue;
        (*bubble)->removeFromParentAndCleanup(true);
        (*bubble)->release();
        *bubble = nullptr;
    }
    CloseResourceBubble();
    if (mpTouchListener) {
        // The listener's callbacks capture this page, so it has to leave the dispatcher before the
        // page is gone.
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
}

void PuzzlepediaDescriptionTab::RegisterEvents() {
    registerListener(this, kVRNEventPuzzlepediaSelect);
    registerListener(this, kVRNEventPuzzleDiscoveryPopupClosed);
}

bool PuzzlepediaDescriptionTab::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    // A selection with a payload of another type is ignored, and a null tile inside the right
    // payload is turned away by FillWithPuzzle, so the page keeps what it shows.
    if (event->GetType() == kVRNEventPuzzlepediaSelect) {
        const auto* data = dynamic_cast<const VRNEventData<PuzzleDefinition*>*>(event->GetData());
        if (data) FillWithPuzzle(data->value);
    } else if (event->GetType() == kVRNEventPuzzleDiscoveryPopupClosed) {
        // The popup's tap is what unlocks a bought tile, so this refill is where the page changes
        // from the offer to the discovered view. The save comes last and also stores the price,
        // which UnlockPuzzleCallback leaves unsaved.
        FillWithPuzzle(mpPuzzle);
        sendEvent(new VRNEventRefreshPuzzlepedia());
        if (profile()) profile()->SaveProfile();
    }
    return false;
}

// May be called repeatedly with the same value: a second enabling keeps the existing listener, a
// second disabling finds none. The value is also remembered, because a fill creates a new button
// menu that has to take over the current state.
void PuzzlepediaDescriptionTab::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    // Enabling input must not wake a button that is locked for lack of resources, so both
    // conditions have to hold.
    if (mpButtonMenu) mpButtonMenu->setEnabled(enabled && mbButtonsUsable);
    if (enabled) {
        if (mpTouchListener) return;
        mpTouchListener = engine::EventListenerTouchOneByOne::create();
        // The extra reference keeps the pointer good until it is used again to take the listener
        // out of the dispatcher.
        mpTouchListener->retain();
        mpTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        mpTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            onTouchEnded(touch, event);
        };
        mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
        return;
    }
    if (!mpTouchListener) return;
    mEventDispatcher->removeEventListener(mpTouchListener);
    mpTouchListener->release();
    mpTouchListener = nullptr;
}

void PuzzlepediaDescriptionTab::PrepareForDestruction() {
    CloseResearchBubble();
    CloseUnlockBubble();
}

void PuzzlepediaDescriptionTab::CloseResearchBubble() {
    if (!mpResearchBubble) return;
    // The bubble lives in the running scene and not on this page, and its own timer may have
    // removed it already. Without a parent there is nothing left to fade, and only the page's
    // reference has to be given back. While it does fade, the scene keeps it alive.
    if (mpResearchBubble->getParent()) mpResearchBubble->fadeOutAndCleanup(true);
    mpResearchBubble->release();
    mpResearchBubble = nullptr;
}

void PuzzlepediaDescriptionTab::CloseUnlockBubble() {
    if (!mpUnlockBubble) return;
    if (mpUnlockBubble->getParent()) mpUnlockBubble->fadeOutAndCleanup(true);
    mpUnlockBubble->release();
    mpUnlockBubble = nullptr;
}

// Taken away at once without a fade. It has no timer either: it stays while the finger is down and
// goes at the end of the touch, at the next price tapped or with the page.
void PuzzlepediaDescriptionTab::CloseResourceBubble() {
    if (!mpResourceBubble) return;
    mpResourceBubble->removeFromParentAndCleanup(true);
    mpResourceBubble->release();
    mpResourceBubble = nullptr;
}

// Remembers the tile and fills again so that the pointing finger can appear. It shows up only
// while the page presents that very tile and has the button for it; -1 means no suggestion.
void PuzzlepediaDescriptionTab::SuggestResearchingPuzzleId(int tile) {
    miSuggestedResearchingPuzzleId = tile;
    FillWithPuzzle(mpPuzzle);
}

void PuzzlepediaDescriptionTab::SuggestActivatingPuzzleId(int tile) {
    miSuggestedActivatingPuzzleId = tile;
    FillWithPuzzle(mpPuzzle);
}

void PuzzlepediaDescriptionTab::StopSuggesting() {
    // Leaves early when nothing was suggested, because a refill is not free of effects: it closes
    // open bubbles and rebuilds the buttons.
    if (miSuggestedResearchingPuzzleId == -1 && miSuggestedActivatingPuzzleId == -1) return;
    miSuggestedResearchingPuzzleId = miSuggestedActivatingPuzzleId = -1;
    FillWithPuzzle(mpPuzzle);
}

// A buyable tile needs no source, though it may turn out to have no price. Any other tile needs a
// price and a source that is ready, and one unlocked on boards also needs a village that allows
// next-level tiles on its fields.
bool PuzzlepediaDescriptionTab::IsBuyableNow(const PuzzleDefinition* tile) const {
    if (!tile || IsUnlocked(tile)) return false;
    if (tile->GetUnlockMethod() == kUnlockKindBuyable) return true;
    if (tile->GetUnlockValue() <= 0 || !GetSource(tile)) return false;
    return tile->GetUnlockMethod() != kUnlockKindBoardUnlock || NextSpawnAllowed(mpVillage);
}

// Hidden resources appear under the placeholder's id but keep their own amounts. With prices of 10
// for resource 5 and 3 for a hidden resource 9, the result holds (5, 10) and (placeholder, 3). It
// is a vector and not a map because several hidden resources would share one key. The real ids are
// lost here, so ResearchCallback charges from the definition instead.
std::vector<PuzzlepediaDescriptionTab::PriceEntry> PuzzlepediaDescriptionTab::GetSortedPriceEntries() const {
    std::vector<PriceEntry> entries;
    if (!mpPuzzle) return entries;
    for (const auto& [id, amount] : mpPuzzle->GetResearchPrices())
        entries.emplace_back(profile() && profile()->IsResourceVisibleInPrice(id) ? id : kResourcePlaceholder, amount);
    std::stable_sort(entries.begin(), entries.end(), VectorResearchSort{mpVillage});
    return entries;
}

// Tells whether a purchase of this tile still waits for its show, either queued or already on
// screen. Tiles are compared by id and not by pointer, since the request may carry the config's
// definition instead of the page's object. A popup that is already closing no longer counts.
bool PuzzlepediaDescriptionTab::IsDiscoveryPending(const PuzzleDefinition* tile) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene || !tile) return false;
    for (const auto& [type, payload] : scene->GetPopupQueue()) {
        const auto* data = dynamic_cast<const PuzzleDiscoveryPopupData*>(payload);
        if (type == kSRPopupTypePuzzleDiscovery && data && data->mpPuzzle &&
            data->mpPuzzle->GetPuzzleID() == tile->GetPuzzleID())
            return true;
    }
    for (SRPopup* popup : scene->GetPopupStack()) {
        const auto* discovery = dynamic_cast<const PuzzleDiscoveryPopup*>(popup);
        if (discovery && discovery->GetPuzzle() && discovery->GetPuzzle()->GetPuzzleID() == tile->GetPuzzleID() &&
            discovery->GetState() != PuzzleDiscoveryPopup::kStateClosing)
            return true;
    }
    return false;
}

// ---- filling -------------------------------------------------------------------------------------------

void PuzzlepediaDescriptionTab::FillWithPuzzle(PuzzleDefinition* tile) {
    // A null tile leaves the page untouched. That lets the suggestion methods and the popup event
    // pass mpPuzzle on before a first tile has been chosen.
    if (!tile) return;
    CloseResearchBubble();
    CloseUnlockBubble();
    // These pointers lead to children that the removal below may destroy. Touches and
    // SetInputEnabled read them, so they have to be emptied in the same step.
    mvPriceCounters.clear();
    mpPuzzleSprite = nullptr;
    mpResearchIcon = nullptr;
    mpButtonMenu = nullptr;
    mpActiveToggle = nullptr;
    // Starts from usable at each fill; CreateResearchNode lowers it again when a price cannot be
    // paid.
    mbButtonsUsable = true;
    removeAllChildrenWithCleanup(true);
    mpPuzzle = tile;

    // Showing a tile is what takes away its new mark, so the bottom bar is told right afterwards
    // to count again.
    if (profile()) profile()->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeEncyclopedia, tile->GetPuzzleID(), true, -1);
    sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));

    const float w = getContentSize().width;
    const float h = getContentSize().height;
    AddHeader(w, h);

    // Created ahead of the rest because the icon, the toggle, the text field and the offer place
    // themselves by its position, size and scale.
    mpPuzzleSprite = engine::Sprite::createWithSpriteFrameName(tile->GetPngNameForDefaultGraphic());
    if (!mpPuzzleSprite) mpPuzzleSprite = engine::Sprite::create();
    mpPuzzleSprite->setScale(1.2f);
    mpPuzzleSprite->setPosition(0.5f * w, 0.75f * h);

    const bool discovered = IsUnlocked(tile);
    const int status = StatusOf(tile);
    // True once research has begun or when the tile needs none. A discovered tile that is not yet
    // researched shows just the price and the button; during research it gains the icon, the
    // toggle and the progress panel; when finished, the panel makes way for a taller text.
    const bool settled = status != kResearchStatusNotStarted || !tile->CanBeResearched();
    if (discovered && settled) AddResearchIcon(status);
    if (discovered && settled) AddActiveToggle();

    if (discovered) {
        const bool research = tile->CanBeResearched() && status != kResearchStatusResearched;
        if (research) {
            engine::Node* node = CreateResearchNode();
            node->setAnchorPoint(0.5f, 0.f);
            node->setPosition(0.5f * w, 0.f);
            addChild(node);
        }
        // The field hangs below the sprite. The smaller height leaves the bottom of the page to
        // the research node, which is 160 high.
        AddTextField(research ? 153.f : 297.f);
    } else {
        MakeSilhouette(mpPuzzleSprite, kSilhouetteColor);
        if (IsBuyableNow(tile)) {
            // The offer and the hint exclude each other: the hint explains how to reach a tile
            // that cannot be bought yet. If its way of unlocking has no hint, the silhouette
            // stands alone.
            AddOffer(w);
        } else if (engine::Node* unlock = CreateUnlockDescription()) {
            unlock->setAnchorPoint(0.5f, 1.f);
            const float half = 0.5f * mpPuzzleSprite->getContentSize().height * mpPuzzleSprite->getScale();
            unlock->setPosition(mpPuzzleSprite->getPositionX(), mpPuzzleSprite->getPositionY() - half - 26.f);
            addChild(unlock);
        }
    }

    if (tile->GetRare() > 0) {
        if (engine::Sprite* rare = engine::Sprite::createWithSpriteFrameName("gui_rare_sign.png")) {
            const engine::Size& size = mpPuzzleSprite->getContentSize();
            rare->setAnchorPoint(0.5f, 0.f);
            rare->setPosition(0.5f * size.width, -0.1f * size.height);
            // The sign is a child of the sprite and would be enlarged with it. Dividing by the
            // sprite's scale of 1.2 brings it back to its natural size.
            rare->setScale(1.f / mpPuzzleSprite->getScale());
            mpPuzzleSprite->addChild(rare, 2);
        }
    }
    // Added last, so the tile is drawn over siblings with the same z, although the others were
    // placed by it.
    addChild(mpPuzzleSprite);
    if (mpButtonMenu) mpButtonMenu->setEnabled(mbInputEnabled && mbButtonsUsable);
}

void PuzzlepediaDescriptionTab::AddHeader(float w, float h) {
    const bool discovered = IsUnlocked(mpPuzzle);
    engine::Sprite* icon =
        engine::Sprite::createWithSpriteFrameName("puzzle_group_" + std::to_string(mpPuzzle->GetGroup()) + ".png");
    if (!icon) icon = engine::Sprite::create();
    icon->setScale(0.81f);
    const engine::Size iconSize(icon->getContentSize().width * 0.81f, icon->getContentSize().height * 0.81f);
    icon->setPosition(0.7f * iconSize.width, 0.94f * h);
    addChild(icon);

    const std::string name = popupframe::Text(discovered ? mpPuzzle->GetName() : "puzzle_unknown");
    // What is left for the name to the right of the group icon. On a page 400 wide with an icon
    // drawn 80 wide, the icon's centre is at 56 and the limit is 400 - 56 - 80 - 30 = 234.
    const float limit = w - icon->getPositionX() - iconSize.width - 30.f;
    engine::Label* title = nullptr;
    // Tries the fonts from large to small and stops at the first that fits. If none does, the name
    // keeps the smallest one.
    for (FontConfigType font : {kFontConfigRegular40, kFontConfigRegular30, kFontConfigRegular24}) {
        title = Text(name, font, engine::TextHAlignment::CENTER);
        if (title->getContentSize().width < limit) break;
    }
    title->setAnchorPoint(0.5f, 0.5f);
    title->setPosition(0.5f * w, icon->getPositionY());
    addChild(title);

    const float dotWidth = Text(".", kFontConfigRegular20, engine::TextHAlignment::LEFT)->getContentSize().width;
    // Fills the width with a row of dots, less three: 400 wide with dots of 5 gives 80 - 3 = 77. A
    // dot without width would divide by zero, and a negative count would become a huge length in
    // the cast to size_t.
    const int dots = dotWidth > 0.f ? std::max(0, static_cast<int>(w / dotWidth) - 3) : 0;
    engine::Label* rule = Text(std::string(static_cast<size_t>(dots), '.'), kFontConfigRegular20,
                               engine::TextHAlignment::LEFT, 0, kRuleColor);
    rule->setAnchorPoint(0.f, 0.5f);
    rule->setPosition(icon->getPositionX() - 0.5f * iconSize.width,
                      icon->getPositionY() - 0.5f * iconSize.height - 5.f);
    addChild(rule);

    if (mpPuzzle->GetRare() > 0) {
        engine::Label* rare =
            Text(popupframe::Text("puzzle_type_rare"), kFontConfigRegular20, engine::TextHAlignment::LEFT);
        rare->setAnchorPoint(0.f, 0.5f);
        rare->setPosition(rule->getPositionX(), rule->getPositionY() - 1.3f * rare->getContentSize().height);
        addChild(rare);
    }
}

// Lays a tinted copy of the frame and a percent text over a sprite. Both are its children, so they
// follow its place and scale. If the frame cannot be found, the text appears without the fill.
engine::Node* PuzzlepediaDescriptionTab::CreatePercentageFill(engine::Sprite* over, const std::string& frame,
                                                              float percentage) {
    const engine::Size& size = over->getContentSize();
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrameName(frame);
    if (copy) {
        if (engine::GLProgramState* state =
                engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER_MVP))
            copy->setGLProgramState(state);
        copy->setColor(kFillColor);
        engine::ProgressTimer* bar = engine::ProgressTimer::create(copy);
        bar->setType(engine::ProgressTimer::Type::BAR);
        // A midpoint at the bottom and a change rate in y alone make the bar rise from the lower
        // edge over the full width: at 40 percent the lower 40 percent is covered.
        bar->setMidpoint(engine::Vec2(0.5f, 0.f));
        bar->setBarChangeRate(engine::Vec2(0.f, 1.f));
        bar->setPercentage(percentage);
        bar->setAnchorPoint(0.5f, 0.5f);
        bar->setPosition(0.5f * size.width, 0.5f * size.height);
        over->addChild(bar, kFillZ);
    }
    char text[16];
    // The buffer holds any int: 11 characters with the sign, the percent sign and the closing zero
    // make 13 of 16. The cast cuts the fraction off, so 99.9 reads as 99%.
    std::snprintf(text, sizeof text, "%i%%", static_cast<int>(percentage));
    engine::Label* label = Text(text, kFontConfigRegular20, engine::TextHAlignment::CENTER, 0, kPercentColor);
    label->setAnchorPoint(0.5f, 0.5f);
    label->setPosition(0.5f * size.width, 0.5f * size.height - 5.f);
    over->addChild(label, kPercentZ);
    return label;
}

void PuzzlepediaDescriptionTab::AddResearchIcon(int status) {
    const char* frame = "menu_ico_workers_02.png";
    mpResearchIcon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!mpResearchIcon) return;
    const float x = mpPuzzleSprite->getPositionX() - 0.5f * mpPuzzleSprite->getContentSize().width -
                    0.5f * mpResearchIcon->getContentSize().width - 15.f;
    mpResearchIcon->setPosition(x, mpPuzzleSprite->getPositionY());
    addChild(mpResearchIcon);
    // A finished tile, or one that needs no research, keeps the icon in full colour. During
    // research it becomes a silhouette that fills up, and onTouchBegan lets a tap on it open an
    // explanation.
    if (status != kResearchStatusResearching) return;
    MakeSilhouette(mpResearchIcon, kSilhouetteColor);
    const int threshold = mpPuzzle->GetResearchThreshold();
    const int progress = profile() ? profile()->GetPuzzleResearchProgress(mpPuzzle->GetPuzzleID()) : 0;
    // Cut to whole percent so that the fill and the text agree: 7 of 30 is 23.33 and both show 23.
    // A threshold of 0 gives 0 instead of a division by zero.
    const float percentage =
        threshold > 0 ? static_cast<float>(static_cast<int>(static_cast<float>(progress) / threshold * 100.f)) : 0.f;
    CreatePercentageFill(mpResearchIcon, frame, percentage);
}

void PuzzlepediaDescriptionTab::AddActiveToggle() {
    SRScene* scene = SRScene::GetRunningSRScene();
    // The active tile is stored with a village, so it can be chosen only in the village scene and
    // in a village that plays with resources.
    if (!scene || scene->GetSceneType() != kSceneTypeVillage || !VillagePlays(mpVillage)) return;
    engine::Sprite* off = engine::Sprite::createWithSpriteFrameName("options_uncheck_icon.png");
    engine::Sprite* on = engine::Sprite::createWithSpriteFrameName("options_check_icon.png");
    if (!off || !on) return;
    mpActiveToggle = VRNToggle::create(off, on, [this](engine::Ref*) { OnPuzzleActive(); });
    if (!mpActiveToggle) return;
    const Config* config = Config::GetInstance();
    const PuzzleGroup* group = config ? config->GetPuzzleGroupForPuzzle(mpPuzzle->GetPuzzleID()) : nullptr;
    // The tile that is already active cannot be switched off here. Another tile of the group has
    // to be made active instead, so this page does not leave the group without one.
    if (group && group->GetActivePuzzle() == mpPuzzle->GetPuzzleID()) {
        mpActiveToggle->setOn(true);
        mpActiveToggle->setEnabled(false);
    }
    engine::Menu* menu = MenuWith(mpActiveToggle);
    mpActiveToggle->setAnchorPoint(0.f, 0.5f);
    const float scaledWidth = mpPuzzleSprite->getContentSize().width * mpPuzzleSprite->getScale();
    mpActiveToggle->setPosition(mpPuzzleSprite->getPositionX() + 0.65f * scaledWidth,
                                mpPuzzleSprite->getPositionY() - 10.f);
    addChild(menu);
    // The box is in the menu's coordinates, and since MenuWith puts the menu at 0, 0 they are the
    // page's too. The caption below can use it directly.
    const engine::Rect box = mpActiveToggle->getBoundingBox();
    if (miSuggestedActivatingPuzzleId != -1 && miSuggestedActivatingPuzzleId == mpPuzzle->GetPuzzleID())
        AddFinger(menu, mpActiveToggle);
    engine::Label* set = Text(popupframe::Text("puzzle_set"), kFontConfigRegular20, engine::TextHAlignment::CENTER);
    set->setAnchorPoint(0.5f, 0.5f);
    set->setPosition(box.getMidX(), box.getMidY() + 0.5f * box.size.height + 0.5f * set->getContentSize().height);
    addChild(set);
}

void PuzzlepediaDescriptionTab::AddTextField(float height) {
    PuzzlepediaDescriptionTextField* field =
        PuzzlepediaDescriptionTextField::create(mpPuzzle, engine::Size(300.f, height));
    if (!field) return;
    field->setAnchorPoint(0.5f, 1.f);
    const float half = 0.5f * mpPuzzleSprite->getContentSize().height * mpPuzzleSprite->getScale();
    field->setPosition(0.5f * getContentSize().width + 5.f, mpPuzzleSprite->getPositionY() - half - 10.f);
    addChild(field);
}

void PuzzlepediaDescriptionTab::AddOffer(float w) {
    float price = static_cast<float>(mpPuzzle->GetUnlockValue());
    const engine::Vec2 place(0.5f * w + 5.f, 76.f);
    PuzzleDefinition* source = GetSource(mpPuzzle);
    engine::Node* offer = nullptr;
    // A tile reached through its source gets cheaper with the long chains already made from that
    // source. With another way of unlocking, or where the village does not allow next-level tiles,
    // the full price stays.
    if (source && NextSpawnAllowed(mpVillage)) {
        const int needed = source->GetLongChainsToUnlock();
        const int counted = profile() ? profile()->GetLongChainCountForPuzzle(source->GetPuzzleID()) : 0;
        // Chains beyond the needed number count as complete, and a source that needs none is
        // complete from the start. With a price of 50 and 3 of 4 chains made, r is 0.75, the tile
        // is filled to 75 percent and the price falls to 12.5, charged as 12. At r = 1 it would be
        // 0 and is held at 1.
        const float r = needed > 0 ? std::min(1.f, static_cast<float>(counted) / static_cast<float>(needed)) : 1.f;
        CreatePercentageFill(mpPuzzleSprite, mpPuzzle->GetPngNameForDefaultGraphic(),
                             static_cast<float>(static_cast<int>(r * 100.f)));
        price = std::max(price * (1.f - r), 1.f);
        engine::Sprite* icon = source->CreateThisPuzzleSprite(false, false, false);
        // Multiplies the scale the sprite came with instead of replacing it.
        if (icon) icon->setScale(icon->getScale() * 0.3f);
        offer = GUINodes::CreateBrokenLabelWithIcon(popupframe::Text("puzzle_unlocked_2"), kFontConfigRegular20, 1,
                                                    kTextColor, icon, static_cast<int>(w));
    } else {
        offer = Text(popupframe::Text(mpPuzzle->GetUnlockMethod() == kUnlockKindBuyable ? "puzzle_unlocked_7"
                                                                                        : "puzzle_unlocked_5"),
                     kFontConfigRegular20, engine::TextHAlignment::CENTER, static_cast<int>(w));
    }
    if (offer) {
        offer->setAnchorPoint(0.5f, 0.f);
        offer->setPosition(place);
        addChild(offer);
    }
    AddTextField(190.f);
    // Without a price there is nothing to charge, so the page keeps the hint and the texts but
    // gets no button.
    if (mpPuzzle->GetUnlockValue() <= 0) return;

    // The rounded price is captured by value in the button's callback, so the tap charges exactly
    // the number on the button, even if the chain count has changed since the page was filled.
    const int charged = static_cast<int>(std::floor(price));
    const auto currency = static_cast<CurrencyType>(mpPuzzle->GetUnlockCurrencyType());
    const std::string icon = SRButton::GetIconForCurrency(currency);
    SRButton* button = SRButton::create(
        SRButton::GetButtonColorForCurrency(currency), icon.c_str(), std::to_string(charged).c_str(),
        [this, charged](engine::Ref*) { UnlockPuzzleCallback(charged); }, 0.f);
    if (!button) return;
    button->setAnchorPoint(0.5f, 0.5f);
    // The menu's origin is the button's centre.
    mpButtonMenu = MenuWith(button);
    mpButtonMenu->setAnchorPoint(1.f, 0.5f);
    mpButtonMenu->setPosition(0.72f * w, 40.f);
    addChild(mpButtonMenu);
    engine::Label* now =
        Text(popupframe::Text("puzzle_unlock_now"), kFontConfigRegular24, engine::TextHAlignment::RIGHT);
    now->setAnchorPoint(1.f, 0.5f);
    now->setPosition(mpButtonMenu->getPositionX() - 0.5f * button->getContentSize().width, 40.f);
    addChild(now);
}

engine::Node* PuzzlepediaDescriptionTab::CreateUnlockDescription() {
    if (!mpPuzzle) return nullptr;
    int kind = mpPuzzle->GetUnlockMethod();
    // If the village's rules do not let next-level tiles appear, the chain hint could not be
    // followed, so the village hint is shown instead. A village without a ruleset keeps the chain
    // hint, which is why the ruleset is tested here as well as inside NextSpawnAllowed.
    if (kind == kUnlockKindBoardUnlock && mpVillage && mpVillage->GetGameRuleset() && !NextSpawnAllowed(mpVillage))
        kind = kUnlockKindVillage;
    engine::Sprite* icon = nullptr;
    std::string key;
    switch (kind) {
        case kUnlockKindBoardUnlock: {
            key = "puzzle_unlocked_1";
            const std::vector<PUZZLE_ID>& by = mpPuzzle->GetUnlockedBy();
            // Shows the first tile of the list, even if a later one would unlock this tile too,
            // and as a silhouette while the player has not found it.
            PuzzleDefinition* first = by.empty() ? nullptr : TileOf(by.front());
            if (first) icon = engine::Sprite::createWithSpriteFrameName(first->GetPngNameForDefaultGraphic());
            if (icon) {
                icon->setScale(0.45f);
                if (!IsUnlocked(first)) MakeSilhouette(icon, kSilhouetteColor);
            }
            break;
        }
        case kUnlockKindChallenge:
            key = "puzzle_unlocked_3";
            icon = engine::Sprite::createWithSpriteFrameName("almanac_challenge_ico.png");
            break;
        case kUnlockKindVillage:
            key = "puzzle_unlocked_4";
            icon = engine::Sprite::createWithSpriteFrameName("almanac_village_ico.png");
            break;
        case kUnlockKindEntity: {
            key = "puzzle_unlocked_6";
            const Config* config = Config::GetInstance();
            const EntityDefinition* entity = config ? config->GetEntityDefinition(kUnlockEntity) : nullptr;
            if (entity) icon = engine::Sprite::createWithSpriteFrameName(entity->msGraphicName + ".png");
            if (icon) icon->setScale(0.6f);
            break;
        }
        default:
            // A kind without a hint, which FillWithPuzzle answers by adding nothing below the
            // sprite.
            return nullptr;
    }
    if (!icon) icon = engine::Sprite::create();
    engine::Label* label = Text(popupframe::Text(key), kFontConfigRegular20, engine::TextHAlignment::CENTER, 300);
    const engine::Size iconSize(icon->getContentSize().width * icon->getScale(),
                                icon->getContentSize().height * icon->getScale());
    const engine::Size labelSize = label->getContentSize();
    engine::Node* node = engine::Node::create();
    node->setContentSize(
        engine::Size(std::max(iconSize.width, labelSize.width), labelSize.height + iconSize.height + 5.f));
    icon->setAnchorPoint(0.5f, 0.f);
    icon->setPosition(0.5f * node->getContentSize().width, 0.f);
    label->setAnchorPoint(0.5f, 0.f);
    label->setPosition(0.5f * node->getContentSize().width, iconSize.height + 5.f);
    node->addChild(icon);
    node->addChild(label);
    return node;
}

// Has three outcomes: prices with a research button, a progress panel with a speed-up button, or a
// note or nothing where research cannot be started. Besides returning the node it sets
// mpButtonMenu, mvPriceCounters and mbButtonsUsable, so it has to run after FillWithPuzzle has
// reset them.
engine::Node* PuzzlepediaDescriptionTab::CreateResearchNode() {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(320.f, 160.f));
    const float w = getContentSize().width;
    const int status = StatusOf(mpPuzzle);
    if (mpVillage && status != kResearchStatusResearching && VillagePlays(mpVillage)) {
        SRButton* button = SRButton::create(
            kButtonBGColor2, "", popupframe::Text("puzzle_button_research").c_str(),
            [this](engine::Ref* sender) { ResearchCallback(sender); }, 0.f);
        if (!button) return node;
        const engine::Size buttonSize = button->getContentSize();
        button->setAnchorPoint(0.5f, 0.5f);
        button->setPosition(0.5f * w, 0.5f * buttonSize.height);
        mpButtonMenu = MenuWith(button);
        node->addChild(mpButtonMenu);
        if (miSuggestedResearchingPuzzleId != -1 && miSuggestedResearchingPuzzleId == mpPuzzle->GetPuzzleID())
            AddFinger(mpButtonMenu, button);

        engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("gui_almanac_price_cloud.png");
        if (!cloud) cloud = engine::Sprite::create();
        cloud->setAnchorPoint(0.5f, 0.f);
        cloud->setPosition(button->getPositionX(), button->getPositionY() + 0.5f * buttonSize.height + 5.f);
        node->addChild(cloud);
        const float cloudY = cloud->getPositionY() + 0.5f * cloud->getContentSize().height;
        for (float x : kPriceDividersX) {
            if (engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("gui_almanac_divide.png")) {
                divider->setPosition(x, cloudY + 4.f);
                node->addChild(divider);
            }
        }
        const Config* config = Config::GetInstance();
        bool short_ = false;
        int k = 0;
        for (const PriceEntry& entry : GetSortedPriceEntries()) {
            ResourceDefinition* resource = config ? config->GetResourceDefinition(entry.first) : nullptr;
            const int have = mpVillage->GetResourceQuantity(entry.first);
            const bool lacking = have < entry.second;
            // Noted before the counter is created, so a price that cannot be displayed still locks
            // the button when it is lacking. One missing resource is enough to lock it.
            short_ = short_ || lacking;
            ResourceCounter* counter =
                resource ? ResourceCounter::create(resource, have, entry.second, lacking) : nullptr;
            if (!counter) continue;
            counter->setAnchorPoint(0.5f, 0.5f);
            counter->setPosition(kPriceFirstX + kPriceStepX * static_cast<float>(k), cloudY);
            // onTouchBegan reads this pointer back to learn which resource was tapped.
            counter->setUserData(resource);
            node->addChild(counter, kPriceCounterZ);
            mvPriceCounters.push_back(counter);
            // Counts the counters shown and not the prices, so a price without a counter leaves no
            // gap in the row.
            ++k;
        }
        if (short_) {
            // Disabling the menu alone would not last: SetInputEnabled and the end of the fill set
            // it again, and they consult this flag.
            mbButtonsUsable = false;
            mpButtonMenu->setEnabled(false);
            if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("gui_locked.png")) {
                lock->setPosition(0.5f * cloud->getContentSize().width, 0.f);
                cloud->addChild(lock, 2);
            }
        }
        return node;
    }
    if (status != kResearchStatusResearching) {
        const VillageState state = mpVillage ? mpVillage->GetVillageState() : 0;
        // Explains why there is no button when the page has no village or the village is finished
        // or endless. In other states the node stays empty.
        if (!mpVillage || state == kVillageStateFinished || state == kVillageStateEndless) {
            engine::Label* none = Text(popupframe::Text("puzzle_no_research"), kFontConfigRegular20,
                                       engine::TextHAlignment::CENTER, static_cast<int>(0.9f * w));
            none->setAnchorPoint(0.5f, 0.5f);
            none->setPosition(0.5f * w, 100.f);
            node->addChild(none);
        }
        return node;
    }
    engine::Label* speedUp =
        Text(popupframe::Text("puzzle_speedup"), kFontConfigRegular20, engine::TextHAlignment::LEFT);
    speedUp->setAnchorPoint(0.f, 0.5f);
    // Two separate nodes for the button's normal and pressed look, since a node can have only one
    // parent. Unlike starting research, this branch needs no village.
    SRButton* button = SRButton::create(
        kButtonBGColor1, CreateSpeedUpButtonNode(), CreateSpeedUpButtonNode(),
        [this](engine::Ref* sender) { SpeedUpResearchCallback(sender); }, 0.f);
    if (!button) return node;
    const engine::Size buttonSize = button->getContentSize();
    button->setAnchorPoint(0.5f, 0.5f);
    button->setPosition(0.5f * w + 0.5f * speedUp->getContentSize().width, 0.5f * buttonSize.height);
    mpButtonMenu = MenuWith(button);
    node->addChild(mpButtonMenu);
    speedUp->setPosition(0.f, button->getPositionY());
    node->addChild(speedUp);
    engine::Node* progress = CreateResearchProgressNode();
    progress->setAnchorPoint(0.5f, 0.f);
    progress->setPosition(0.5f * w, button->getPositionY() + 0.5f * buttonSize.height + 10.f);
    node->addChild(progress);
    return node;
}

engine::Node* PuzzlepediaDescriptionTab::CreateSpeedUpButtonNode() {
    engine::Node* node = engine::Node::create();
    engine::Sprite* rune = engine::Sprite::createWithSpriteFrameName("gui_rune_02.png");
    if (!rune) rune = engine::Sprite::create();
    rune->setAnchorPoint(0.f, 0.f);
    node->addChild(rune);
    const int progress = profile() && mpPuzzle ? profile()->GetPuzzleResearchProgress(mpPuzzle->GetPuzzleID()) : 0;
    engine::Label* cost = Text(std::to_string(GetSpeedUpCost(mpPuzzle, progress)), kFontConfigBold30,
                               engine::TextHAlignment::LEFT, 0, engine::Color3B::WHITE);
    cost->setAnchorPoint(0.f, 0.5f);
    const engine::Size& runeSize = rune->getContentSize();
    cost->setPosition(runeSize.width + 5.f, 0.5f * runeSize.height);
    node->addChild(cost);
    node->setContentSize(engine::Size(cost->getPositionX() + cost->getContentSize().width + 5.f,
                                      std::max(runeSize.height, cost->getContentSize().height)));
    node->setAnchorPoint(0.5f, 0.5f);
    return node;
}

engine::Node* PuzzlepediaDescriptionTab::CreateResearchProgressNode() {
    const engine::Size size(324.f, 68.f);
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(0.5f, 0.5f);
    if (SRScale9Node* panel = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", size)) {
        panel->setAnchorPoint(0.f, 0.f);
        panel->setPosition(0.f, 0.f);
        node->addChild(panel);
    }
    engine::Sprite* tile = mpPuzzle ? mpPuzzle->CreateThisPuzzleSprite(false, false, false) : nullptr;
    // Despite its name it holds the left edge of the tile, 16.2 from the border of the 324 wide
    // panel. The label's position adds the tile's width to it, which stays 0 when there is no
    // tile.
    float tileRight = 0.05f * size.width;
    float tileWidth = 0.f;
    if (tile) {
        const float height = tile->getContentSize().height;
        // Shrinks a tall tile to a height of 64 but does not enlarge a small one: 128 gives 0.5,
        // 40 gives 1. A height of zero would divide by zero and takes 1.
        tile->setScale(height > 0.f ? std::min(64.f / height, 1.f) : 1.f);
        tile->setAnchorPoint(0.f, 0.5f);
        tile->setPosition(0.05f * size.width, 0.5f * size.height);
        node->addChild(tile, 1);
        tileWidth = tile->getContentSize().width * tile->getScale();
        tileRight = tile->getPositionX();
    }
    const int threshold = mpPuzzle ? mpPuzzle->GetResearchThreshold() : 0;
    const int progress = profile() && mpPuzzle ? profile()->GetPuzzleResearchProgress(mpPuzzle->GetPuzzleID()) : 0;
    // Names the whole amount and the rest: with a threshold of 30 and a progress of 7 the numbers
    // are 30 and 23.
    const std::string text = popupframe::Text("ch_collect") + " " + std::to_string(threshold) + " " +
                             popupframe::Text("ch_left_1") + std::to_string(threshold - progress) + " " +
                             popupframe::Text("ch_left_2");
    engine::Label* label = Text(text, kFontConfigRegular18, engine::TextHAlignment::LEFT,
                                static_cast<int>(0.9f * size.width - tileWidth), kBubbleTextColor);
    label->setAnchorPoint(0.f, 1.f);
    label->setPosition(tileRight + tileWidth + 4.f, 0.8f * size.height);
    node->addChild(label, 1);
    return node;
}

// ---- actions -------------------------------------------------------------------------------------------

void PuzzlepediaDescriptionTab::RefreshAfterResearchChange(bool refreshAlmanac) {
    // Callers pass whether the rest of the almanac is affected at all; if not, none of the three
    // events is sent.
    if (!refreshAlmanac) return;
    sendEvent(new VRNEventRefreshPuzzlepedia());
    sendEvent(new VRNEvent("AlmanacTabStateChanged", kVRNEventAlmanacTabStateChanged,
                           new ActionIntIntData(kAlmanacModeEncyclopedia, kAlmanacFlagToCollect)));
    sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
}

void PuzzlepediaDescriptionTab::ResearchCallback(engine::Ref*) {
    PuzzleDefinition* tile = mpPuzzle;
    if (!tile || !mpVillage || !profile()) return;
    mvPriceCounters.clear();
    // The tile's own resource ids: a hidden resource shows as the placeholder only on the page.
    const std::map<int, int>& prices = tile->GetResearchPrices();
    // Checks each price before the first one is charged, so a missing resource cannot leave the
    // player with part of the price paid. The charging loop further down must stay separate for
    // that reason.
    for (const auto& [id, amount] : prices) {
        if (!mpVillage->GetAvailableResourceDefinition(id)) {
            engine::log(kTag, engine::LogLevel::Warning, "tile %d: its research price names resource %d, unknown here",
                        tile->GetPuzzleID(), id);
            return;
        }
        if (mpVillage->GetResourceQuantity(id) < amount) {
            // The amounts have changed since the page was built, so it is filled again to show the
            // true numbers and the locked button.
            FillWithPuzzle(tile);
            return;
        }
    }
    PlaySound(kResearchSound);
    for (const auto& [id, amount] : prices) mpVillage->ChangeResourceQuantity(id, -amount, true);
    UpdateTopBar(kTopBarPartWorkers);
    profile()->SetPuzzleResearchStatus(tile->GetPuzzleID(), kResearchStatusResearching);
    profile()->SetPuzzleResearchProgress(tile->GetPuzzleID(), 0);
    sendEvent(new VRNEventResearchStatusChanged(tile));
    // Counted after the status has changed, so the tile just started is no longer among those
    // waiting. The almanac's flag follows this count, and the wider refresh is sent only when it
    // reaches zero.
    const int left = mpVillage->GetNumberOfPuzzlesThatCanBeResearched(nullptr);
    profile()->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagToCollect, left > 0, true);
    profile()->SaveProfile();
    RefreshAfterResearchChange(left == 0);
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleResearchStarted(tile->GetName(), profile()->Level));
    FillWithPuzzle(tile);
}

void PuzzlepediaDescriptionTab::SpeedUpResearchCallback(engine::Ref*) {
    PuzzleDefinition* tile = mpPuzzle;
    Profile* player = profile();
    if (!tile || !player) return;
    // Worked out again from the progress at the moment of the tap, by the same formula as the text
    // on the button, which was made when the page was filled.
    const int cost = GetSpeedUpCost(tile, player->GetPuzzleResearchProgress(tile->GetPuzzleID()));
    // Too few runes lead to the shop popup and change nothing else: the charge, the status and the
    // save all come after this point.
    if (player->GetCurrencyValue(kCurrencyRunes) < cost) {
        if (SRScene* scene = SRScene::GetRunningSRScene())
            scene->ShowPopupForMoreCurrency(kCurrencyRunes, "puzzle research speed up");
        return;
    }
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleResearchedName(tile->GetName(), player->Level, cost));
    player->IncreaseRunesBy(-cost, "puzzle research speed up");
    player->SetPuzzleResearchStatus(tile->GetPuzzleID(), kResearchStatusResearched);
    sendEvent(new VRNEventResearchStatusChanged(tile));
    sendEvent(new VRNEventResearchComplete(tile->GetPuzzleID(), true));
    UpdateTopBar(kTopBarPartRunes);
    player->SaveProfile();
    FillWithPuzzle(tile);
    sendEvent(new VRNEventRefreshPuzzlepedia());
}

void PuzzlepediaDescriptionTab::UnlockPuzzleCallback(int price) {
    PuzzleDefinition* tile = mpPuzzle;
    Profile* player = profile();
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!tile || !player) return;
    // The tile unlocks only at the popup's tap: until then a second tap must not charge again.
    if (IsUnlocked(tile) || IsDiscoveryPending(tile)) {
        engine::log(kTag, engine::LogLevel::Info, "tile %d is bought already, its discovery waits",
                    tile->GetPuzzleID());
        return;
    }
    const auto currency = static_cast<CurrencyType>(tile->GetUnlockCurrencyType());
    // Coins and runes are the two currencies this method can charge. Any other takes the same way
    // as a lack of money and ends in the popup.
    const bool payable = currency == kCurrencyCoins || currency == kCurrencyRunes;
    if (!payable || player->GetCurrencyValue(currency) < price) {
        if (scene) scene->ShowPopupForMoreCurrency(currency, "puzzle unlock");
        return;
    }
    if (currency == kCurrencyCoins) {
        player->IncreaseGoldBy(-price, "puzzle unlock");
        UpdateTopBar(kTopBarPartCoins);
    } else {
        player->IncreaseRunesBy(-price, "puzzle unlock");
        UpdateTopBar(kTopBarPartRunes);
    }
    // Prefers the config's definition of the same id, so the request may hold another object than
    // mpPuzzle. IsDiscoveryPending compares ids for that reason.
    PuzzleDefinition* kept = TileOf(tile->GetPuzzleID());
    auto* request = new PuzzleDiscoveryPopupData(kept ? kept : tile, kPuzzleDiscoveryPopupModeGiven, price, "Package");
    if (scene) {
        scene->TryToAddPopup(kSRPopupTypePuzzleDiscovery, request, true);
    } else {
        // The price has been paid but no scene can show the popup, so the tile is unlocked at
        // once. Nothing has taken over the request here, so it is read first and then deleted.
        PuzzleDiscoveryPopup::UnlockUnshownTile(request->mpPuzzle, request->meMode, "no scene showed its popup");
        delete request;
    }
    // If the village can already pay for the new tile's research, the almanac is flagged to draw
    // the player there.
    if (mpVillage && mpVillage->CheckIfHaveEnoughResourcesFor(&tile->GetResearchPrices())) {
        player->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagToCollect, true, true);
        // Not saved here: the price alone on disk, the tile still waiting for its popup's tap, would
        // be lost with a kill. The tap saves the price with the unlocked tile.
        RefreshAfterResearchChange(true);
    }
}

void PuzzlepediaDescriptionTab::OnPuzzleActive() {
    if (!mpActiveToggle || !mpPuzzle) return;
    PlaySound(kToggleSound);
    const Config* config = Config::GetInstance();
    if (PuzzleGroup* group = config ? config->GetPuzzleGroupForPuzzle(mpPuzzle->GetPuzzleID()) : nullptr)
        group->SetActivePuzzle(mpPuzzle->GetPuzzleID());
    // This method does not refill the page, so it brings the toggle to the state a fill would give
    // the active tile: on, and no longer tappable.
    mpActiveToggle->setOn(true);
    mpActiveToggle->setEnabled(false);
    // Stored after the group has taken the new tile and before the events go out, so that
    // listeners find the change complete.
    if (mpVillage) mpVillage->StoreActivePuzzlesInVillage();
    sendEvent(new VRNEventRefreshPuzzlepedia());
    sendEvent(new VRNEventActivePuzzleChanged());
}

// ---- touches -------------------------------------------------------------------------------------------

EntityBubble* PuzzlepediaDescriptionTab::ShowTimedBubble(EntityBubble* bubble, engine::Vec2 point) {
    // The bubble goes into the running scene above the other nodes, not onto the page, so it
    // survives a refill unless it is closed. It comes back with an extra reference that the caller
    // has to release through the matching close method. Null means there was no bubble or no
    // scene, and nothing is held.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!bubble || !running) return nullptr;
    bubble->retain();
    bubble->setPosition(point.x, point.y + FingerOffset());
    running->addChild(bubble, INT_MAX);
    bubble->fadeIn();
    // The timer runs on the bubble itself, so it ends with the bubble and its plain pointer is not
    // used after that. It does not clear the page's member, which is why the close methods look at
    // the parent first.
    bubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds),
                                 engine::CallFunc::create([bubble] { bubble->fadeOutAndCleanup(true); })));
    return bubble;
}

void PuzzlepediaDescriptionTab::SpawnPuzzleDiscoveryBubble(PuzzleDefinition* source, engine::Vec2 position) {
    CloseUnlockBubble();
    if (!source) return;
    const int counted = profile() ? profile()->GetLongChainCountForPuzzle(source->GetPuzzleID()) : 0;
    // Chains made beyond the need would give a negative rest, so it stops at 0. With 10 needed and
    // 4 made the text says 6.
    const int left = std::max(0, source->GetLongChainsToUnlock() - counted);
    const std::string text = popupframe::Text("puzzle_unlocked_2_t1") + " " + std::to_string(left) + " " +
                             popupframe::Text("puzzle_unlocked_2_t2");
    engine::Sprite* icon = source->CreateThisPuzzleSprite(false, false, false);
    if (icon) icon->setScale(icon->getScale() * 0.3f);
    engine::Node* content =
        GUINodes::CreateBrokenLabelWithIcon(text, kFontConfigRegular20, 1, kBubbleTextColor, icon, 300);
    mpUnlockBubble =
        ShowTimedBubble(EntityBubble::create(popupframe::Text("puzzle_unlocked_2_h"), content, true), position);
}

bool PuzzlepediaDescriptionTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returns true only when a resource bubble has opened. Claiming the touch is what brings
    // onTouchEnded, which closes that bubble; the timed bubbles do without it, and unclaimed
    // touches stay free for other listeners.
    if (!touch || !mpPuzzle) return false;
    const engine::Vec2 point = touch->getLocation();
    bool closing = false;
    if (mpUnlockBubble) {
        CloseUnlockBubble();
        // Remembers that this touch closed the unlock bubble, so that tapping the tile again does
        // not open it anew straight away.
        closing = true;
    }
    const bool discovered = IsUnlocked(mpPuzzle);
    const bool researching = StatusOf(mpPuzzle) == kResearchStatusResearching;
    if (mpResearchIcon && researching && mpPuzzle->CanBeResearched() && discovered && Contains(mpResearchIcon, point)) {
        CloseResearchBubble();
        mpResearchBubble = ShowTimedBubble(
            EntityBubble::create(popupframe::Text("not_researched_h"), popupframe::Text("not_researched_t"), true),
            point);
    } else if (!closing && mpPuzzleSprite && !discovered && mpPuzzle->GetUnlockValue() > 0) {
        PuzzleDefinition* source = GetSource(mpPuzzle);
        if (source && Contains(mpPuzzleSprite, point)) SpawnPuzzleDiscoveryBubble(source, point);
    }

    for (engine::Node* counter : mvPriceCounters) {
        if (!Contains(counter, point)) continue;
        CloseResearchBubble();
        auto* resource = static_cast<ResourceDefinition*>(counter->getUserData());
        // Workers and influence get no bubble naming a tile they come from, and the touch is left
        // unclaimed.
        if (!resource || resource->miResourceID == VillageDefinition::kResourceFreeWorkers ||
            resource->miResourceID == VillageDefinition::kResourceInfluence)
            return false;
        CloseResourceBubble();
        // A resource without a tile that yields it, or whose tile the config does not know, gets
        // the general unknown text and a quantity of 0.
        PuzzleDefinition* producer = TileOf(resource->GetMyPuzzleID());
        mpResourceBubble = producer ? PuzzleToResourceBubble::create(producer)
                                    : PuzzleToResourceBubble::create("unknown_resource_h", "unknown_resource_t");
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!mpResourceBubble || !running) {
            // Not retained yet at this point, so the pointer is simply dropped and must not be
            // released.
            mpResourceBubble = nullptr;
            return false;
        }
        mpResourceBubble->retain();
        mpResourceBubble->setAnchorPoint(0.5f, 0.f);
        mpResourceBubble->Refresh(mpVillage && producer ? mpVillage->GetCollectibleQuantity(producer->GetPuzzleID())
                                                        : 0);
        const float window = engine::Director::getInstance()->getWinSize().width;
        const float half = 0.5f * mpResourceBubble->getContentSize().width;
        float x = point.x;
        // Keeps the bubble inside the right border while its arrow still points at the finger. In
        // a window 640 wide, a bubble of 200 touched at 600 would reach 700, so it moves to 540
        // and the arrow shifts by 60.
        if (x + half > window) {
            x = window - half;
            mpResourceBubble->MoveArrowIndicatorInX(point.x - x);
        }
        mpResourceBubble->setPosition(x, point.y + FingerOffset());
        running->addChild(mpResourceBubble, INT_MAX);
        return true;
    }
    return false;
}

// Runs for the touches that onTouchBegan has claimed, so the resource bubble lasts as long as the
// finger stays down.
void PuzzlepediaDescriptionTab::onTouchEnded(engine::Touch*, engine::Event*) { CloseResourceBubble(); }
