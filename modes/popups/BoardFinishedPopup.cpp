/*
 * Builds the popup that closes a board, lists the collected tiles and may sell a special option
 * for runes. init first settles whether there is an offer and its price, since the buttons and the
 * layout depend on both. It then stacks the content from the bottom up, with d as the running
 * height, and makes the panels last, when the total is known. ShowPopup adds the ribbon, the title
 * and the highscore effects on top of the finished frame. The button callbacks use the price and
 * mode stored by init, set the result flags and then close the popup.
 */
#include "modes/popups/BoardFinishedPopup.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr float kMiddle = BoardFinishedPopup::kContentWidth / 2.f;
constexpr float kButtonMargin = 27.f;
constexpr float kButtonBottom = 21.f;
const engine::Color3B kQuestionColor(99, 63, 39);
const engine::Color3B kScoreColor(234, 151, 31);
const engine::Color3B kTitleColor(250, 241, 229);
constexpr int kShowSound = 49;

// Without a localisation manager the key itself is returned, so buttons and titles still get some
// text.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Returns null without a localisation manager, so the layout code tests each label and does
// without it.
engine::Label* Label(const std::string& text, FontConfigType font, engine::TextHAlignment alignment, int width = 0) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, alignment, width) : nullptr;
}

/// The mode's key of a texts-table row: sea, mine, field; empty in any other mode.
std::string ModeKey(BoardMode mode, const char* sea, const char* mine, const char* field) {
    switch (mode) {
        case kBoardModeSea:
            return sea;
        case kBoardModeMine:
            return mine;
        case kBoardModeField:
            return field;
        default:
            return "";
    }
}
}  // namespace

// A popup whose init fails is deleted here and the caller gets null. On success it is
// autoreleased, so it must be put into a scene or retained to stay alive.
BoardFinishedPopup* BoardFinishedPopup::create(BoardScene* scene, GameRuleset* ruleset, int moveExtensions,
                                               bool newHighscore) {
    auto* popup = new BoardFinishedPopup(scene);
    if (!popup->init(ruleset, moveExtensions, newHighscore)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives null both when mpScene is null and when it is some other kind of scene; init refuses to go
// on in that case.
BoardScene* BoardFinishedPopup::Scene() const { return dynamic_cast<BoardScene*>(mpScene); }

// Reads meMode, mpRuleset and miMoveExtensions, so those must be set first. The sea offer needs a
// count of 0 move extensions, while the mine offer can come back after each extension at a higher
// price. Modes without a case, or a missing ruleset, give no offer.
bool BoardFinishedPopup::CheckIfFullfilledConditions() {
    mbOfferShown = false;
    if (mpRuleset) {
        switch (meMode) {
            case kBoardModeSea:
                mbOfferShown = mpRuleset->mpSeaData && mpRuleset->mpSeaData->mbSpecialOption && miMoveExtensions == 0;
                break;
            case kBoardModeMine:
                mbOfferShown = mpRuleset->mpMineData && mpRuleset->mpMineData->mbSpecialOption;
                break;
            case kBoardModeField:
                mbOfferShown = mpRuleset->mpFarmData && mpRuleset->mpFarmData->mbSpecialOption;
                break;
            default:
                break;
        }
    }
    return mbOfferShown;
}

// Relies on mbOfferShown, so CheckIfFullfilledConditions has to run before it. Without an offer it
// returns 0 and leaves miPrice untouched.
int BoardFinishedPopup::CalculateSpecialOptionPrice() {
    if (!mbOfferShown || !mpRuleset) return 0;
    switch (meMode) {
        case kBoardModeSea:
            miPrice = mpRuleset->GetSaveSeaPrice();
            break;
        case kBoardModeMine:
            // The price grows with each extension already made: at a base price of 5 the first
            // offer costs 5, and after two extensions it costs 15.
            miPrice = (miMoveExtensions + 1) * mpRuleset->GetBuyMoreMovesInMinePrice();
            break;
        case kBoardModeField:
            miPrice = mpRuleset->GetSavePuzzlesFromFarmPrice();
            break;
        default:
            miPrice = 0;
    }
    return miPrice;
}

// Returns a text key, not the text; ShowPopup looks it up. A new highscore takes precedence over
// the mode's own header.
std::string BoardFinishedPopup::GetHeaderString() const {
    if (mbNewHighscore) return "BOARD_FINISHED_HIGHSCORE";
    return ModeKey(meMode, "SEA_FINISHED_H", "MINE_FINISHED_H", "FARM_FINISHED_H");
}

std::string BoardFinishedPopup::GetQuestionString() const {
    return ModeKey(meMode, "sea_finished_question", "mine_finished_question", "farm_finished_question");
}

// The long or short key follows mbOfferShown, so the answer is meaningful once
// CheckIfFullfilledConditions has run.
std::string BoardFinishedPopup::GetSummaryString() const {
    if (mbOfferShown)
        return ModeKey(meMode, "SEA_FINISHED_SUMMARY_LONG", "MINE_FINISHED_SUMMARY_LONG", "FARM_FINISHED_SUMMARY_LONG");
    return ModeKey(meMode, "SEA_FINISHED_SUMMARY_SHORT", "MINE_FINISHED_SUMMARY_SHORT", "FARM_FINISHED_SUMMARY_SHORT");
}

// Wraps the tile in a node with the scaled size, because a sprite's content size ignores its
// scale: a 100 pixel tile becomes an 80 pixel icon. Callers can then lay icons out by
// getContentSize. Returns null when the kind has no definition or no sprite.
engine::Node* BoardFinishedPopup::PreparePuzzleIcon(PUZZLE_ID kind, int count) const {
    Config* config = Config::GetInstance();
    PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
    if (!definition) return nullptr;
    engine::Sprite* sprite = definition->CreateThisPuzzleSprite(false, false, false);
    if (!sprite) return nullptr;
    sprite->setScale(0.8f);
    const engine::Size size = sprite->getContentSize() * 0.8f;
    engine::Node* icon = engine::Node::create();
    icon->setContentSize(size);
    sprite->setAnchorPoint(0.5f, 0.5f);
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    icon->addChild(sprite);
    if (SRCounter* badge = SRCounter::create(count, SRCounter::kCounterBackgroundPlain)) {
        badge->setAnchorPoint(0.f, 0.f);
        // Puts the badge flush with the icon's lower right corner; a wider count grows to the left
        // over the tile.
        badge->setPosition(size.width - badge->getContentSize().width, 0.f);
        icon->addChild(badge, 1);
    }
    return icon;
}

// Returns false when the scene is not a BoardScene or when a button or panel cannot be made.
// Missing labels and sprites are tolerated, and the layout carries on without them.
bool BoardFinishedPopup::init(GameRuleset* ruleset, int moveExtensions, bool newHighscore) {
    if (!SRPopup::init()) return false;
    BoardScene* scene = Scene();
    if (!scene) return false;
    mbNewHighscore = newHighscore;
    mpRuleset = ruleset;
    miMoveExtensions = moveExtensions;
    scene->SetCanShowNotifications(false);
    // Without a board the map stays empty, so no icon rows are made further down.
    if (Board* board = scene->GetBoard()) mmBoardPuzzles = board->GetAllPuzzles();
    meMode = scene->GetBoardMode();
    // The order matters: the mode is read first, the check needs it, the price needs the check,
    // and the layout below needs both results.
    CheckIfFullfilledConditions();
    CalculateSpecialOptionPrice();

    // Nodes wait in this list, already placed in the content panel's coordinates, because the
    // panel's height is not known until everything has been stacked.
    std::vector<engine::Node*> content;
    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    content.push_back(mpMenu);
    const auto skip = [this](engine::Ref* sender) { DoNothingAndCloseCallback(sender); };
    float d = 0.f;
    if (mbOfferShown) {
        SRButton* skipButton = SRButton::create(kButtonBGColor2, "", Text("_SKIP").c_str(), skip, 0.f);
        SRButton* priceButton = SRButton::create(
            kButtonBGColor1, GUINodes::CreateBigPrizeContent(miPrice, kCurrencyRunes),
            GUINodes::CreateBigPrizeContent(miPrice, kCurrencyRunes),
            [this](engine::Ref* sender) { TryToBuySpecialOptionCallback(sender); }, 0.f);
        if (!skipButton || !priceButton) return false;
        skipButton->SetMargin(kButtonMargin);
        priceButton->SetMargin(kButtonMargin);
        mpMenu->addChild(skipButton);
        mpMenu->addChild(priceButton);
        const engine::Size skipSize = skipButton->getContentSize();
        const engine::Size priceSize = priceButton->getContentSize();
        // h is half the width of both buttons and the gap. With widths 100 and 140 and a gap of
        // 20, h is 130: skip spans -130 to -30 around the middle and price -10 to 130, which
        // leaves the gap between them.
        const float h = (skipSize.width + priceSize.width + kButtonGap) / 2.f;
        skipButton->setPosition(kMiddle - h + skipSize.width / 2.f, skipSize.height / 2.f + kButtonBottom);
        priceButton->setPosition(kMiddle + h - priceSize.width / 2.f, priceSize.height / 2.f + kButtonBottom);
        engine::Label* question = Label(Text(GetQuestionString()), kFontConfigRegular20, engine::TextHAlignment::CENTER,
                                        static_cast<int>(kContentWidth * 0.8f));
        float questionHeight = 0.f;
        if (question) {
            question->setAnchorPoint(0.5f, 0.5f);
            question->setColor(kQuestionColor);
            questionHeight = question->getContentSize().height;
            // The 39 is kButtonBottom plus 18, so the question starts 18 above the top of the skip
            // button.
            question->setPosition(kMiddle, skipSize.height + 39.f + questionHeight / 2.f);
            content.push_back(question);
        }
        // d is now 18 above the question's top, where the icon rows begin. Without a question
        // label its height counts as 0.
        d = skipSize.height + 39.f + questionHeight + 18.f;
    } else {
        SRButton* continueButton = SRButton::create(kButtonBGColor2, "", Text("_CONTINUE").c_str(), skip, 0.f);
        if (!continueButton) return false;
        continueButton->SetMargin(kButtonMargin);
        mpMenu->addChild(continueButton, 2);
        const engine::Size size = continueButton->getContentSize();
        continueButton->setPosition(kMiddle, size.height / 2.f + kButtonBottom);
        // The same rule without a question: the rows begin 18 above the button's top edge.
        d = size.height + 39.f;
    }

    // The kinds of the highest levels; among equal levels the lower id first.
    Config* config = Config::GetInstance();
    // A kind without a definition gets -1 and so sorts behind kinds of level 0 or more.
    const auto level = [config](PUZZLE_ID kind) {
        PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
        return definition ? definition->GetLevel() : -1;
    };
    for (const auto& [kind, count] : mmBoardPuzzles) mvListedKinds.push_back(kind);
    // The sort must be stable: kinds of equal level keep the order in which the map listed them,
    // and that order is what decides ties.
    std::stable_sort(mvListedKinds.begin(), mvListedKinds.end(),
                     [&level](PUZZLE_ID a, PUZZLE_ID b) { return level(a) > level(b); });
    // Cut after sorting, so the kinds dropped are those of the lowest levels.
    if (mvListedKinds.size() > static_cast<size_t>(kMaxKinds)) mvListedKinds.resize(kMaxKinds);

    float iconHeight = 0.f;
    // This icon is made to be measured and is not added to the popup. Its count of 0 has no effect
    // on the height, since PreparePuzzleIcon sizes the node by the tile alone.
    engine::Node* measure = PreparePuzzleIcon(meMode == kBoardModeSea ? 31 : 1, 0);
    // Content without that kind: a tile the popup shows gives the rows their height.
    for (size_t i = 0; !measure && i < mvListedKinds.size(); ++i) measure = PreparePuzzleIcon(mvListedKinds[i], 0);
    if (measure) iconHeight = measure->getContentSize().height;
    if (SRScaleBar* band = SRScaleBar::create("info_bg_07.png", "info_bg_08.png", "info_bg_09.png", kContentWidth)) {
        band->setPosition(0.f, d - 10.f);
        const float bandHeight = band->getContentSize().height;
        // Stretches the band to one row plus 20: with icons 80 high and a band of 50 the scale is
        // 2. The test prevents a division by zero. The band enters the list before the rows, so at
        // equal z order they are drawn over it.
        if (bandHeight > 0.f) band->setScaleY((iconHeight + 20.f) / bandHeight);
        content.push_back(band);
    }
    // Rows are stacked upwards, so the highest levels fill the bottom one. With 7 kinds and 5 per
    // row, 5 icons stand at the bottom and 2 above them.
    for (size_t first = 0; first < mvListedKinds.size(); first += kIconsPerRow) {
        engine::Node* row = engine::Node::create();
        float x = 0.f;
        for (size_t i = first; i < std::min(mvListedKinds.size(), first + kIconsPerRow); ++i) {
            engine::Node* icon = PreparePuzzleIcon(mvListedKinds[i], mmBoardPuzzles[mvListedKinds[i]]);
            if (!icon) continue;
            // The gap goes in front of an icon once the row has some width, so a skipped icon
            // leaves neither a hole nor a margin at the edge.
            if (x > 0.f) x += 8.f;
            icon->setPosition(x, 0.f);
            row->addChild(icon);
            x += icon->getContentSize().width;
        }
        // The width is known only after the loop. It has to be set for the centred anchor to put
        // the row in the middle of the panel.
        row->setContentSize(engine::Size(x, iconHeight));
        row->setAnchorPoint(0.5f, 0.5f);
        row->setPosition(kMiddle, d + iconHeight / 2.f);
        content.push_back(row);
        d += iconHeight + 18.f;
    }

    // The score line: tiles collected, and the experience where the ruleset grants it.
    const float line = d + 10.f;
    char text[32];
    std::snprintf(text, sizeof(text), "%i", scene->GetPuzzlesCollected());
    mpCollectedLabel = Label(text, kFontConfigBold30, engine::TextHAlignment::LEFT);
    float collectedHeight = 0.f;
    if (mpCollectedLabel) {
        mpCollectedLabel->setAnchorPoint(0.5f, 0.5f);
        mpCollectedLabel->setColor(kScoreColor);
        popupframe::OutlineBrightAmount(mpCollectedLabel);
        const engine::Size size = mpCollectedLabel->getContentSize();
        collectedHeight = size.height;
        // With experience the line has two ends, experience on the left and collected tiles on the
        // right, each 30 from the edge. Without it the collected count stands alone around the
        // middle.
        if (mpRuleset && mpRuleset->mbGrantsExperience) {
            std::snprintf(text, sizeof(text), "+%i", scene->GetExpGained());
            mpExperienceLabel = Label(text, kFontConfigBold30, engine::TextHAlignment::LEFT);
            if (mpExperienceLabel) {
                mpExperienceLabel->setAnchorPoint(0.5f, 0.5f);
                mpExperienceLabel->setColor(kScoreColor);
                popupframe::OutlineBrightAmount(mpExperienceLabel);
                const engine::Size experience = mpExperienceLabel->getContentSize();
                mpExperienceLabel->setPosition(experience.width / 2.f + 30.f, line + experience.height / 2.f);
                content.push_back(mpExperienceLabel);
                if (engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("gui_exp_star_01.png")) {
                    star->setPosition(mpExperienceLabel->getPositionX() + experience.width / 2.f + 2.f +
                                          star->getContentSize().width / 2.f,
                                      mpExperienceLabel->getPositionY());
                    content.push_back(star);
                }
            }
            mpCollectedLabel->setPosition(kContentWidth - 30.f - size.width / 2.f, line + size.height / 2.f);
        } else {
            // The label's left edge falls on the middle and the tile sits 8 to the left of it, so
            // the pair straddles the centre line.
            mpCollectedLabel->setPosition(kMiddle + size.width / 2.f, line + size.height / 2.f);
        }
        content.push_back(mpCollectedLabel);
        if (engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName("puzzle_group_0.png")) {
            tile->setAnchorPoint(0.5f, 0.5f);
            // Derived from the label's final position, so it fits both layouts above; the label
            // has to be placed first.
            tile->setPosition(
                mpCollectedLabel->getPositionX() - size.width / 2.f - 8.f - tile->getContentSize().width / 2.f,
                mpCollectedLabel->getPositionY());
            content.push_back(tile);
        }
    }

    // With d at 200 and a label 40 high this gives 200 + 85 + 40 + 18 + 54 = 397. The popup's
    // extra 42 is twice the 21 by which the content panel is inset in the frame.
    const float contentHeight = d + 85.f + collectedHeight + 18.f + 54.f;
    const engine::Size popupSize(kPopupWidth, contentHeight + 42.f);
    mpFramePanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", popupSize);
    mpContentPanel = SRGUIBackground::create(engine::Size(kContentWidth, contentHeight), true);
    if (!mpFramePanel || !mpContentPanel) return false;
    addChild(mpFramePanel, -5);
    setContentSize(mpFramePanel->getContentSize());
    mpFramePanel->addChild(mpContentPanel, 1);
    mpContentPanel->setAnchorPoint(0.f, 0.f);
    mpContentPanel->setPosition(21.f, 21.f);
    if (mbNewHighscore) {
        if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png")) {
            // The badge hangs near the top row's lower edge; a panel without a top row counts as
            // height 0.
            const float topBar =
                mpContentPanel->GetTopRow() ? mpContentPanel->GetTopRow()->getContentSize().height : 0.f;
            badge->setPosition(kMiddle, contentHeight - topBar + 14.f);
            if (engine::Sprite* influence = engine::Sprite::createWithSpriteFrameName("gui_influence.png")) {
                const engine::Size size = badge->getContentSize();
                influence->setPosition(size.width / 2.f, size.height / 2.f + 24.f);
                badge->addChild(influence);
            }
            mpContentPanel->addChild(badge, 2);
        }
    }
    // The collected nodes get their parent here, which is why each one was placed relative to the
    // content panel and not the frame.
    for (engine::Node* node : content) mpContentPanel->addChild(node, 2);
    return true;
}

// Expects a successful init, since the ribbon is placed by the frame's size. Each call adds
// another ribbon and, for a highscore, another particle loop, so it is meant to run once per
// popup.
void BoardFinishedPopup::ShowPopup(float time) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kShowSound));
    SRPopup::ShowPopup(time);
    if (!mpFramePanel) return;
    const engine::Size frame = mpFramePanel->getContentSize();
    engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png");
    if (ribbon) {
        ribbon->setPosition(frame.width / 2.f, frame.height - 70.f - ribbon->getContentSize().height / 2.f);
        mpFramePanel->addChild(ribbon, 5);
    }
    if (mbNewHighscore) {
        // Spawns one particle at once and then one every half second. The action runs on the popup
        // itself, so it ends with the popup and the captured this stays valid.
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([this] { SpawnNextParticle(); }), engine::DelayTime::create(0.5f), nullptr)));
        const std::string file = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ribbon_01.sam");
        mpRibbonRight = engine::AnimationNode::create(file);
        mpRibbonLeft = engine::AnimationNode::create(file);
        if (mpRibbonRight && mpRibbonLeft) {
            const float a = mpRibbonRight->getContentSize().width;
            // The two x values mirror each other about the frame's middle: with a width of 60 the
            // right end is placed at frame.width + 23 and the left one at -23. The left one is
            // also flipped, as both come from the same file.
            mpRibbonRight->setPosition(frame.width + a / 2.f - 7.f, frame.height - 114.f - a / 2.f);
            mpRibbonLeft->setPosition(-a / 2.f + 7.f, frame.height - 114.f - a / 2.f);
            mpRibbonLeft->setScaleX(-1.f);
            for (engine::AnimationNode* end : {mpRibbonLeft, mpRibbonRight}) {
                // Both ends start hidden, and PlaySmallRibbonAnimations reveals each one when its
                // turn comes.
                end->setVisible(false);
                mpFramePanel->addChild(end, 1);
            }
            PlaySmallRibbonAnimations(nullptr);
        } else {
            // If just one of the two was created, both pointers are cleared, so
            // PlaySmallRibbonAnimations does nothing instead of using an end that has no parent.
            mpRibbonRight = mpRibbonLeft = nullptr;
        }
    }
    // The title is a child of the ribbon and is placed in its coordinates, so without a ribbon
    // there is no title either.
    if (ribbon) {
        mpTitleLabel = Label(Text(GetHeaderString()), kFontConfigBold40, engine::TextHAlignment::LEFT);
        if (mpTitleLabel) {
            mpTitleLabel->setAnchorPoint(0.5f, 0.5f);
            mpTitleLabel->setColor(kTitleColor);
            const engine::Size size = ribbon->getContentSize();
            mpTitleLabel->setPosition(size.width / 2.f, size.height / 2.f + 4.f);
            ribbon->addChild(mpTitleLabel, 2);
        }
    }
}

// Plays the ends one after the other: the right one appears and starts from the callback passed to
// the left one's playSection.
void BoardFinishedPopup::PlaySmallRibbonAnimations(engine::Node*) {
    if (!mpRibbonLeft || !mpRibbonRight) return;
    mpRibbonLeft->setVisible(true);
    engine::AnimationNode* right = mpRibbonRight;
    mpRibbonLeft->playSection("01", false, [right] {
        right->setVisible(true);
        right->playSection("01", false);
    });
}

// Scatters a particle around the frame's centre. u and v lie between -1 and 1, so in a window 1000
// wide it lands up to 400 to either side.
void BoardFinishedPopup::SpawnNextParticle() {
    if (!mpScene || !mpFramePanel) return;
    VRNParticle* particle =
        VRNParticleGenerator::GetInstance()->GetParticleWithFile("Particles/challenge_01_particle.plist");
    if (!particle) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size frame = mpFramePanel->getContentSize();
    const engine::Vec2 centre = mpFramePanel->convertToWorldSpace(engine::Vec2(frame.width / 2.f, frame.height / 2.f));
    const float u = static_cast<float>(2.0 * drand48() - 1.0);
    const float v = static_cast<float>(2.0 * drand48() - 1.0);
    particle->setPosition(centre + engine::Vec2(u * 0.4f * window.width, v * 0.4f * window.height));
    // Finished particles remove themselves; otherwise the half second loop would pile them up in
    // the scene.
    particle->setAutoRemoveOnFinish(true);
    // Added to the scene one z step below the popup, so the effect shows behind it. The position
    // was computed in world coordinates, which fits as long as the scene itself is not shifted or
    // scaled.
    mpScene->addChild(particle, getLocalZOrder() - 1);
}

void BoardFinishedPopup::SetInputEnabled(bool on) {
    if (mpMenu) mpMenu->setEnabled(on);
}

// Serves both the skip and the continue button. In the sea mode with an extension already made,
// closing also keeps the board. The flag is set before SelfDestroy so that it is in place while
// the popup closes.
void BoardFinishedPopup::DoNothingAndCloseCallback(engine::Ref*) {
    if (!mpScene) return;
    if (meMode == kBoardModeSea && miMoveExtensions >= 1) mbKeepBoard = true;
    SelfDestroy();
}

void BoardFinishedPopup::TryToBuySpecialOptionCallback(engine::Ref*) {
    BoardScene* scene = Scene();
    Profile* profile = Profile::GetInstance();
    if (!scene || !profile) return;
    // The prices are remote values: a price of 0 or less neither takes runes nor gives any.
    const int price = std::max(miPrice, 0);
    // With too few runes nothing is taken or granted: the scene opens its popup for more currency,
    // told what the runes were wanted for, and the offer's state stays as it was.
    if (profile->GetCurrencyValue(kCurrencyRunes) < price) {
        std::string wanted = ModeKey(meMode, "sea save", "mine extra moves", "farm save");
        scene->ShowPopupForMoreCurrency(kCurrencyRunes, wanted.empty() ? "unknown board" : wanted);
        return;
    }
    std::string source;
    // Each mode records its outcome in the flags before the popup is closed. Sea and field keep
    // the board; the mine marks moves as bought and adds the number held in miCaravanReservedValue
    // at once.
    switch (meMode) {
        case kBoardModeSea:
            source = "save sea";
            mbKeepBoard = true;
            mbMovesBought = false;
            break;
        case kBoardModeMine: {
            source = "mine extra moves";
            mbMovesBought = true;
            Config* config = Config::GetInstance();
            scene->AddMoves(config ? config->miCaravanReservedValue : 0, price);
            break;
        }
        case kBoardModeField:
            source = "save fields";
            mbKeepBoard = true;
            break;
        default:
            break;
    }
    // A purchase is booked as a negative increase together with its source text; a price of 0
    // books nothing.
    if (price > 0) profile->IncreaseRunesBy(-price, source);
    // Refreshed after the runes were taken, so the top bar shows the new balance.
    if (TopBar* bar = scene->GetTopBar()) bar->UpdateParts(kTopBarPartRunes, true);
    scene->TryToDestroyPopup(kSRPopupTypeBoardFinished);
}
