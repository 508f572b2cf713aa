/*
 * Turns text into a picture that can be bent: the labels are drawn into an offscreen texture, and
 * two quads show its halves. The setters change labels, corners or colours and set mbDirty; draw
 * then renews the texture if needed and submits both quads. The labels are children so that the
 * ribbon keeps them and their actions, but visit skips children, so they reach the screen through
 * the texture. setText rewrites the current label in place, while setTextWithFade moves it to
 * mpOldLabel and makes a new one, so no more than two labels exist at a time.
 */
#include "ui/RibbonLabel.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// Corner order of a quad command: bottom-left, top-left, top-right, bottom-right.
enum Corner { kBottomLeft = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3 };

// The arguments name both left corners and then bottom right before top right, while the quad
// stores top right before bottom right. The named indices do the reordering, so pass the corners
// by name, not by storage order.
void setCorners(engine::QuadCommand& quad, Vec2 bottomLeft, Vec2 topLeft, Vec2 bottomRight, Vec2 topRight) {
    quad.corners[kBottomLeft].position = bottomLeft;
    quad.corners[kTopLeft].position = topLeft;
    quad.corners[kTopRight].position = topRight;
    quad.corners[kBottomRight].position = bottomRight;
}

void setTextureCoords(engine::QuadCommand& quad, float left, float right) {
    // The render texture keeps its rows bottom-up: v = 1 is the picture's top.
    quad.corners[kTopLeft].u = left;
    quad.corners[kTopLeft].v = 1.f;
    quad.corners[kBottomLeft].u = left;
    quad.corners[kBottomLeft].v = 0.f;
    quad.corners[kTopRight].u = right;
    quad.corners[kTopRight].v = 1.f;
    quad.corners[kBottomRight].u = right;
    quad.corners[kBottomRight].v = 0.f;
}

}  // namespace

RibbonLabel* RibbonLabel::create(float width, float height) {
    auto* ribbon = new RibbonLabel();
    if (ribbon->init(width, height)) {
        ribbon->autorelease();
        return ribbon;
    }
    delete ribbon;
    return nullptr;
}

RibbonLabel::~RibbonLabel() = default;

bool RibbonLabel::init(float width, float height) {
    if (!Node::init()) return false;
    setContentSize(engine::Size(width, height));
    setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    resetRenderTexture(width, height);
    // resetRenderTexture has no return value; a null pointer is its sign of failure.
    if (!mpRenderTexture) return false;
    resetQuadsCoords();
    // The texture coordinates are fractions, so they are set once and stay right when the texture
    // is replaced by a larger one. Both quads meet at u = 0.5, which keeps the text unbroken
    // across the joint.
    setTextureCoords(mLeftCommand, 0.f, 0.5f);
    setTextureCoords(mRightCommand, 0.5f, 1.f);
    for (engine::QuadCommand* quad : {&mLeftCommand, &mRightCommand})
        for (engine::Vertex& corner : quad->corners) corner.color = engine::Color4B(255, 255, 255, 255);
    return true;
}

// Swaps the texture without touching the quads, so corners bent by a caller survive. The new
// texture starts without the text, hence the dirty flag at the end.
void RibbonLabel::resetRenderTexture(float width, float height) {
    if (mpRenderTexture) {
        removeChild(mpRenderTexture, true);
        mpRenderTexture = nullptr;
    }
    mfTextureWidth = width;
    mfTextureHeight = height;
    mpRenderTexture = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (mpRenderTexture) {
        mpRenderTexture->setPosition(Vec2::ZERO);
        mpRenderTexture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        mpRenderTexture->getTexture()->setAntiAliasTexParameters();
        addChild(mpRenderTexture);
    }
    mbDirty = true;
}

void RibbonLabel::resetQuadsCoords() {
    const float W = mfTextureWidth;
    const float H = mfTextureHeight;
    // Restores the flat shape: a texture of 300 x 60 gives a left quad from x 0 to 150 and a right
    // one from 150 to 300.
    setCorners(mLeftCommand, Vec2(0, 0), Vec2(0, H), Vec2(W / 2.f, 0), Vec2(W / 2.f, H));
    setCorners(mRightCommand, Vec2(W / 2.f, 0), Vec2(W / 2.f, H), Vec2(W, 0), Vec2(W, H));
    mbDirty = true;
}

void RibbonLabel::setQuadLeft(Vec2 bottomLeft, Vec2 topLeft, Vec2 bottomRight, Vec2 topRight) {
    setCorners(mLeftCommand, bottomLeft, topLeft, bottomRight, topRight);
    mbDirty = true;
}

void RibbonLabel::setQuadRight(Vec2 bottomLeft, Vec2 topLeft, Vec2 bottomRight, Vec2 topRight) {
    setCorners(mRightCommand, bottomLeft, topLeft, bottomRight, topRight);
    mbDirty = true;
}

// --- text ------------------------------------------------------------------------------------------

engine::Label* RibbonLabel::MakeLabel(const std::string& text, FontConfigType font) {
    // Without a localisation manager a plain label is used and the font is ignored; the text is
    // then left for the caller to see only through the label itself.
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label =
        texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0) : engine::Label::create();
    label->setColor(mTextColor);
    if (mbShadowEnabled) label->enableShadow(mShadowColor, engine::Size(2.f, -2.f), 0);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(label);
    return label;
}

// Ends a running cross-fade by removing the old label at once. The current label is reused, so a
// fade-in already running on it goes on with the new string.
void RibbonLabel::setText(std::string text, FontConfigType font) {
    mbDirty = true;
    if (mpOldLabel) {
        removeChild(mpOldLabel, true);
        mpOldLabel = nullptr;
    }
    if (mpLabel) {
        if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetLabelFontConfig(mpLabel, font);
        mpLabel->setString(text);
    } else {
        mpLabel = MakeLabel(text, font);
    }
    const float width = mpLabel->getContentSize().width;
    // A label 500 wide is scaled by 394 / 500 = 0.788, and an empty one keeps scale 1 instead of
    // dividing by zero. If the ribbon's texture is 300 wide, the next step then grows it to 394.
    mpLabel->setScale(width > 0.f ? std::min(1.f, kMaxLabelWidth / width) : 1.f);
    const float scaled = mpLabel->getScaledContentSize().width;
    if (scaled > mfTextureWidth) resetRenderTexture(scaled, mfTextureHeight);
}

void RibbonLabel::setTextWithFade(std::string text, FontConfigType font) {
    mbDirty = true;
    // A call during a fade drops the oldest label at once, and the one that was current becomes
    // the fading one.
    if (mpOldLabel) {
        removeChild(mpOldLabel, true);
        mpOldLabel = nullptr;
    }
    mpOldLabel = mpLabel;
    if (mpOldLabel) {
        engine::Label* fading = mpOldLabel;
        // Stops a fade-in that may still run on this label, which would otherwise work against the
        // fade-out.
        fading->stopAllActions();
        fading->runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeOut::create(kFadeSeconds)),
                                                   engine::CallFunc::create([this, fading] {
                                                       // The member is cleared before the label is removed,
                                                       // because removal may free it. The comparison leaves
                                                       // the member alone if it has come to hold another
                                                       // label.
                                                       if (mpOldLabel == fading) mpOldLabel = nullptr;
                                                       fading->removeFromParentAndCleanup(true);
                                                   })));
    }
    mpLabel = MakeLabel(text, font);
    mpLabel->setOpacity(0);
    // The delay equals the fade-out time, so the texts follow one another: the old one fades from
    // 0 to 0.5 s, the new one appears from 0.5 to 1 s.
    mpLabel->runAction(engine::Sequence::create(engine::DelayTime::create(kFadeSeconds),
                                                engine::EaseSineInOut::create(engine::FadeIn::create(kFadeSeconds))));
    // A line wider than the ribbon less its ends is shrunk to fit, not squeezed into the quads: its
    // letters keep their shape and stay off the ribbon's ends.
    const float width = mpLabel->getContentSize().width;
    // On a texture 300 wide the room is 300 * 0.9 = 270, so a label 360 wide is scaled by 0.75.
    // Unlike setText, this keeps the texture's size.
    const float room = mfTextureWidth * (1.f - 2.f * kEndMargin);
    if (width > room && room > 0.f) mpLabel->setScale(room / width);
}

float RibbonLabel::getLabelWidth() const { return mpLabel ? mpLabel->getScaledContentSize().width : 0.f; }

void RibbonLabel::setColor(engine::Color3B color) {
    // Kept for labels made later as well; a label that is fading out keeps the colour it had.
    mTextColor = color;
    if (mpLabel) mpLabel->setColor(color);
    mbDirty = true;
}

void RibbonLabel::enableShadow(engine::Color4B color) {
    mbShadowEnabled = true;
    mShadowColor = color;
    if (mpLabel) mpLabel->enableShadow(color, engine::Size(2.f, -2.f), 0);
    mbDirty = true;
}

void RibbonLabel::disableShadow() {
    mbShadowEnabled = false;
    if (mpLabel) mpLabel->disableEffect();
    mbDirty = true;
}

// What reaches the screen is the two quads, so the opacity has to go into the alpha of their
// corners. Their colour stays white, which leaves the texture's own colours unchanged.
void RibbonLabel::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (engine::QuadCommand* quad : {&mLeftCommand, &mRightCommand})
        for (engine::Vertex& corner : quad->corners) corner.color.a = opacity;
    mbDirty = true;
}

// --- drawing ---------------------------------------------------------------------------------------

void RibbonLabel::DrawTextIntoTexture() {
    // Clearing to transparent removes the previous text and lets the banner show between the
    // letters.
    mpRenderTexture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The labels have a middle anchor and are not moved from the origin, so this shift centres
    // them: (150, 30) for a texture of 300 x 60. The old label is drawn first and lies beneath the
    // new one.
    const engine::AffineTransform centre =
        engine::AffineTransform::translation(mfTextureWidth / 2.f, mfTextureHeight / 2.f);
    engine::Renderer* target = mpRenderTexture->getRenderer();
    if (mpOldLabel) mpOldLabel->visit(target, centre, true);
    if (mpLabel) mpLabel->visit(target, centre, true);
    mpRenderTexture->end();
    ++miTextureRenders;
}

void RibbonLabel::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    // Headless frames draw nothing; the change waits for the next drawn frame.
    if (idleWithoutRenderer(renderer) || !mpRenderTexture) return;
    if (mbDirty) {
        DrawTextIntoTexture();
        // Running actions, the delay included, keep the flag set so that a fade is redrawn frame
        // by frame. The frame after the last action still redraws, because the one before left the
        // flag set, and so the final state gets into the texture.
        mbDirty = (mpOldLabel && mpOldLabel->getNumberOfRunningActions() > 0) ||
                  (mpLabel && mpLabel->getNumberOfRunningActions() > 0);
    }
    for (engine::QuadCommand* quad : {&mLeftCommand, &mRightCommand}) {
        // Set anew for every drawn frame, since resetRenderTexture may have replaced the texture
        // and the node may have moved.
        quad->texture = mpRenderTexture->getTexture();
        quad->blend = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
        quad->globalZOrder = getGlobalZOrder();
        quad->programState = getGLProgramState();
        quad->transform = transform;
        quad->text = mpLabel ? &mpLabel->getString() : nullptr;  // the text a check of the frame reads
        renderer->drawQuad(*quad);
    }
}

// Skipping the children keeps the labels and the texture node from being drawn a second time,
// flat, over the quads.
void RibbonLabel::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) {
    visitWithoutChildren(renderer, parentTransform, parentDirty);
}
