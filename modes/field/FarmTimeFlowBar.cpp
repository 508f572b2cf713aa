/*
 * Shows a year of moves as a row of season strips, a worker walking along them and a calendar with
 * the moves left. init makes only the worker and the calendar; Reset must follow to store the year
 * and build the strips, and it ends in MoveIndicator with 0 moves to find the season.
 * MoveIndicator is also the path of each later move: it advances miTime, from which the number and
 * the season are worked out. miClearStrip remembers which strip is without shade, -1 for none.
 */
#include "modes/field/FarmTimeFlowBar.h"

#include <cmath>
#include <string>

#include "board/GameRuleset.h"
#include "core/actions/OverlayShaderOpacityAction.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "data/FarmData.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

const engine::Color3B kCalendarTextColour(95, 84, 56);

engine::Label* CalendarLabel(int value) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(std::to_string(value), kFontConfigRegular20) : nullptr;
    if (!label) return nullptr;
    label->setColor(kCalendarTextColour);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

// The overlay is black, so alpha 0 shows the strip as it is and kShadeAlpha darkens it. A strip
// without a program state is left alone.
void SetOverlayAlpha(engine::Node* strip, float alpha) {
    if (engine::GLProgramState* state = strip->getGLProgramState())
        state->setUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, engine::Vec4{0.f, 0.f, 0.f, alpha});
}

}  // namespace

FarmTimeFlowBar* FarmTimeFlowBar::create(BoardMode, float width) {
    auto* bar = new FarmTimeFlowBar();
    if (!bar->init(width)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool FarmTimeFlowBar::init(float width) {
    if (!engine::Node::init()) return false;
    mfWidth = width;
    setContentSize(engine::Size(width, kHeight));
    mfTrackLength = width;
    mpCalendar = engine::Sprite::createWithSpriteFrameName("farm_calendar_01.png");
    if (mpCalendar) {
        const engine::Size calendar = mpCalendar->getContentSize();
        mpCalendar->setPosition(width - calendar.width / 2.f, kHeight / 2.f);
        addChild(mpCalendar, 13);
        // The track ends where the calendar begins: a bar of 600 with a calendar of 60 leaves 540.
        // Without the picture it runs the full width.
        mfTrackLength = width - calendar.width;
        mpCalendarLabel = CalendarLabel(0);
        if (mpCalendarLabel) {
            mpCalendarLabel->setPosition(calendar.width / 2.f, calendar.height / 2.f - 3.f);
            mpCalendar->addChild(mpCalendarLabel, 1);
        }
        // The board scene's fly-in shows it.
        mpCalendar->setVisible(false);
        // Later scaling then works from the top right corner, and the falling page copies this
        // anchor along with the position.
        MathHelper::reanchorWithoutRepositioning(mpCalendar, engine::Vec2(1.f, 1.f));
    }
    mpWorker = engine::AnimationNode::create(
        engine::FileUtils::getInstance()->fullPathForFilename("Animations/stripe_farm_worker.sam"));
    if (mpWorker) {
        mpWorker->setAnchorPoint(engine::Vec2(0.f, 0.f));
        mpWorker->setPosition(-5.f, -2.f);
        mpWorker->playSection("01");
        mpWorker->pause();
        addChild(mpWorker, 12);
    }
    return true;
}

engine::Node* FarmTimeFlowBar::GetCalendarNode() const { return mpCalendar; }

// Seasons of no length are left out, while the others keep their number from 1 to 4. Lengths 3, 0,
// 2 and 5 with a multiplier of 2 become 6, 4 and 10 for seasons 1, 3 and 4, in a year of 20.
// Without field data the lists stay empty and no strips are built. Passing season -1 leaves the
// choice to MoveIndicator.
void FarmTimeFlowBar::Reset(GameRuleset* ruleset) {
    FarmData* farm = ruleset ? ruleset->mpFarmData : nullptr;
    int multiplier = farm ? farm->miSeasonChoice : 0;
    std::vector<int> lengths;
    std::vector<int> indices;
    int total = 0;
    if (farm)
        for (int season = 1; season <= 4; ++season) {
            int length = farm->miSeasonLength[season - 1];
            if (length <= 0) continue;
            lengths.push_back(multiplier * length);
            indices.push_back(season);
            total += multiplier * length;
        }
    Reset(0, total, 0, 0, 0, multiplier, lengths, indices, -1);
}

void FarmTimeFlowBar::Reset(int time, int maxTime, int, int, int, int multiplier, const std::vector<int>& lengths,
                            const std::vector<int>& indices, int season) {
    for (engine::Sprite* strip : mvStrips) strip->removeFromParentAndCleanup(true);
    mvStrips.clear();
    // Cleared with the old strips; otherwise SetShadedLayerActive could take the new strip of the
    // same index for clear already and leave it shaded.
    miClearStrip = -1;
    miTime = time;
    miMaxTime = maxTime;
    miMovesMultiplier = multiplier;
    mvSeasonLengths = lengths;
    mvSeasonIndices = indices;
    miCurrentSeason = season;
    BuildStrips();
    // Without a year the worker has no track to walk.
    if (mpWorker && miMaxTime > 0)
        mpWorker->setPosition(-5.f + mfTrackLength / static_cast<float>(miMaxTime) * static_cast<float>(miTime), -2.f);
    if (miCurrentSeason != -1)
        for (size_t i = 0; i < mvSeasonIndices.size(); ++i)
            if (mvSeasonIndices[i] == miCurrentSeason) {
                // A season given by the caller is marked here first, so if it fits the time,
                // MoveIndicator finds nothing changed and sends no event.
                SetShadedLayerActive(static_cast<unsigned>(i), true);
                break;
            }
    MoveIndicator(0, 0.f);
}

void FarmTimeFlowBar::BuildStrips() {
    if (mvSeasonLengths.empty() || miMaxTime <= 0) return;
    const size_t count = std::min(mvSeasonLengths.size(), mvSeasonIndices.size());
    int start = 0;
    float exact = 0.f;
    for (size_t i = 0; i < count; ++i) {
        float width = static_cast<float>(mvSeasonLengths[i]) / static_cast<float>(miMaxTime) * mfTrackLength;
        exact += width;
        // Strips take whole units, and the last one also gets what the rounding dropped. A track
        // of 100 in three equal seasons gives 33, 33 and 34, starting at 0, 33 and 66, so no gap
        // is left at the end.
        const int whole = static_cast<int>(width);
        const int rest = i + 1 == count ? static_cast<int>(std::lround(exact - static_cast<float>(start + whole))) : 0;
        const int stripWidth = whole + rest;
        const std::string frame = "farm_timebar_0" + std::to_string(mvSeasonIndices[i]) + ".png";
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
        engine::RenderTexture* texture =
            stripWidth > 0 ? engine::RenderTexture::create(stripWidth, static_cast<int>(kHeight)) : nullptr;
        if (picture && texture) {
            // The season picture spans the track; the clip keeps what lies left of this strip's end.
            auto* stencil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255),
                                                       static_cast<float>(start + stripWidth), kHeight);
            engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
            picture->setPosition(picture->getContentSize().width / 2.f, picture->getContentSize().height / 2.f);
            clip->addChild(picture);
            texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
            // The shift by start brings this strip's part of the picture to the texture's left
            // edge: the second strip of a 33, 33, 34 split shows the picture from 33 to 66.
            clip->visit(texture->getRenderer(), engine::AffineTransform::translation(-static_cast<float>(start), 0.f),
                        true);
            texture->end();
            engine::Sprite* strip = texture->getSprite();
            // Leaving the texture node drops that node's reference, so this one keeps the strip
            // alive until addChild takes it over.
            engine::RefPtr<engine::Sprite> keep(strip);
            strip->removeFromParentAndCleanup(false);
            strip->setAnchorPoint(engine::Vec2(0.f, 0.f));
            strip->setPosition(static_cast<float>(start), 0.f);
            if (engine::GLProgramCache::hasInstance())
                strip->setGLProgramState(
                    engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::OVERLAY_SHADER));
            SetOverlayAlpha(strip, kShadeAlpha);
            strip->setTag(static_cast<int>(i));
            addChild(strip, static_cast<int>(count - i));
            mvStrips.push_back(strip);
        }
        start += whole;
    }
}

void FarmTimeFlowBar::MoveIndicator(int moves, float) {
    if (moves > 0) {
        // Must come before miTime changes: the falling page shows the old number and the calendar
        // beneath it the new one. At time 5 of 20 the page reads 15 and, after one move, the
        // calendar 14.
        DropCalendarPage();
        if (mpWorker) mpWorker->playSection("02");
    }
    miTime += moves;
    // A negative count walks the worker back, without a page or section 02. On a track of 540 in a
    // year of 20, one move is worth 27.
    if (moves != 0 && mpWorker && miMaxTime > 0)
        mpWorker->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(
            0.2f, engine::Vec2(static_cast<float>(moves) * mfTrackLength / static_cast<float>(miMaxTime), 0.f))));
    UpdateMovesLeftLabel();
    if (mvSeasonLengths.empty()) return;
    int sum = 0;
    for (size_t i = 0; i < mvSeasonLengths.size() && i < mvSeasonIndices.size(); ++i) {
        sum += mvSeasonLengths[i];
        // The moment a season ends already belongs to the next. With lengths 6, 4 and 10, time 5
        // is in the first and time 6 in the second. Once the time reaches the total nothing
        // matches, and the season last set stays.
        if (sum <= miTime) continue;
        if (mvSeasonIndices[i] != miCurrentSeason) {
            miCurrentSeason = mvSeasonIndices[i];
            sendEvent(new VRNEventSeasonChanged());
            SetShadedLayerActive(static_cast<unsigned>(i), true);
        }
        return;
    }
}

// Takes the strip's place in the list, not the season's number. Asking for the strip that is
// already clear does nothing, so its fade is not started again.
void FarmTimeFlowBar::SetShadedLayerActive(unsigned index, bool animated) {
    if (static_cast<int>(index) == miClearStrip) return;
    if (!animated) {
        for (size_t i = 0; i < mvStrips.size(); ++i) SetOverlayAlpha(mvStrips[i], i == index ? 0.f : kShadeAlpha);
    } else {
        const float seconds = GetMoveAnimationTime();
        if (index < mvStrips.size())
            mvStrips[index]->runAction(OverlayShaderOpacityAction::create(kShadeAlpha, 0.f, seconds));
        if (miClearStrip >= 0 && static_cast<size_t>(miClearStrip) < mvStrips.size())
            mvStrips[static_cast<size_t>(miClearStrip)]->runAction(
                OverlayShaderOpacityAction::create(0.f, kShadeAlpha, seconds));
    }
    // Set last, since the fade above still needs the old index to shade that strip again.
    miClearStrip = static_cast<int>(index);
}

void FarmTimeFlowBar::DropCalendarPage() {
    if (!mpCalendar) return;
    engine::Sprite* page = engine::Sprite::createWithSpriteFrameName("farm_calendar_02.png");
    if (!page) return;
    page->setAnchorPoint(mpCalendar->getAnchorPoint());
    page->setPosition(mpCalendar->getPosition());
    addChild(page, mpCalendar->getLocalZOrder() + 1);
    if (engine::Label* label = CalendarLabel(miMaxTime - miTime)) {
        label->setPosition(page->getContentSize().width / 2.f, page->getContentSize().height / 2.f);
        page->addChild(label);
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = page->getContentSize();
    // The target lies past the right edge of the window and below the bar's origin. It is worked
    // out in world units and turned back because the page is a child of the bar.
    const engine::Vec2 worldTarget(window.width + size.width + 10.f,
                                   convertToWorldSpace(engine::Vec2::ZERO).y - size.height - 5.f);
    const engine::Vec2 target = convertToNodeSpace(worldTarget);
    const engine::Vec2 from = page->getPosition();
    // The middle knot is 10 to the right of the start and almost at the target's height, so the
    // page first drops and then sweeps right.
    const engine::Vec2 knots[3] = {from, engine::Vec2(from.x + 10.f, target.y + 10.f), target};
    std::vector<engine::Vec2> first;
    std::vector<engine::Vec2> second;
    engine::FiniteTimeAction* path = nullptr;
    // Three knots make two curves, with two control points each. If these cannot be had, a
    // straight move takes the same 0.5 s, which also matches the half turn below.
    if (MathHelper::GetCurveControlPoints(knots, 3, first, second) && first.size() == 2 && second.size() == 2) {
        engine::BezierConfig one{knots[1], first[0], second[0]};
        engine::BezierConfig two{knots[2], first[1], second[1]};
        path = engine::EaseSineIn::create(
            engine::Sequence::create(engine::BezierTo::create(0.25f, one), engine::BezierTo::create(0.25f, two)));
    } else {
        path = engine::MoveTo::create(0.5f, target);
    }
    page->runAction(engine::Sequence::create(path, engine::RemoveSelf::create()));
    page->runAction(engine::EaseSineIn::create(engine::RotateTo::create(0.5f, 180.f)));
}

void FarmTimeFlowBar::UpdateMovesLeftLabel() {
    if (mpCalendarLabel) mpCalendarLabel->setString(std::to_string(miMaxTime - miTime));
}

void FarmTimeFlowBar::BoingMovesValue() {
    if (!mpCalendar) return;
    // Read on entry as the size to return to: at scale 0.5 the calendar grows to 0.8 and settles
    // at 0.5. The number is refreshed at the peak.
    const float scale = mpCalendar->getScale();
    mpCalendar->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, scale * 1.6f),
                                                   engine::CallFunc::create([this]() { UpdateMovesLeftLabel(); }),
                                                   engine::ScaleTo::create(0.2f, scale)));
}

void FarmTimeFlowBar::PlayPuzzlesCollectedAnimation() {
    // Takes the worker off section 02, which MoveIndicator starts with each move forward.
    if (mpWorker) mpWorker->playSection("01");
}
