#pragma once
// One line of text printed on a ribbon or banner that need not be flat: the text is drawn into an
// offscreen texture, shown through two free four-cornered quads, the left one showing the texture's
// left half and the right one its right half. Callers bend the eight corners to follow the banner.
//
// Rules a caller must know:
// - The texture is drawn again only when something changed (text, colour, shadow, opacity, quads) or
//   while a label fades; every other frame costs two quads. A frame without a renderer draws nothing
//   and keeps the change for the next drawn frame.
// - setText never shows a label wider than 394; the texture only grows, to the label's width, and a
//   wider texture is squeezed into the same quads.
// - The ribbon's children (texture, labels) are never drawn as such, only through the quads.

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class RenderTexture;
}  // namespace engine

class RibbonLabel : public engine::Node {
public:
    static constexpr float kMaxLabelWidth = 394.f;
    static constexpr float kFadeSeconds = 0.5f;
    /// The share of the texture's width kept clear at each end by a cross-faded text.
    static constexpr float kEndMargin = 0.05f;

    static RibbonLabel* create(float width, float height);
    ~RibbonLabel() override;

    virtual bool init(float width, float height);

    void setText(std::string text, FontConfigType font);
    void setTextWithFade(std::string text, FontConfigType font);
    void setColor(engine::Color3B color);
    void enableShadow(engine::Color4B color);
    void disableShadow();
    /// Corners in the ribbon's own space.
    void setQuadLeft(engine::Vec2 bottomLeft, engine::Vec2 topLeft, engine::Vec2 bottomRight, engine::Vec2 topRight);
    void setQuadRight(engine::Vec2 bottomLeft, engine::Vec2 topLeft, engine::Vec2 bottomRight, engine::Vec2 topRight);

    /// The current label's scaled width; 0 before a text is set.
    float getLabelWidth() const;
    float getTextureWidth() const { return mfTextureWidth; }
    float getTextureHeight() const { return mfTextureHeight; }

    void resetRenderTexture(float width, float height);
    void resetQuadsCoords();

    void setOpacity(uint8_t opacity) override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;

    engine::RenderTexture* getRenderTexture() const { return mpRenderTexture; }
    engine::Label* getLabel() const { return mpLabel; }
    engine::Label* getOldLabel() const { return mpOldLabel; }
    bool isDirty() const { return mbDirty; }
    /// How often the text was drawn into the texture.
    int getTextureRenderCount() const { return miTextureRenders; }
    const engine::QuadCommand& getLeftCommand() const { return mLeftCommand; }
    const engine::QuadCommand& getRightCommand() const { return mRightCommand; }

protected:
    RibbonLabel() = default;

private:
    /// A new current label of the text, colour and shadow, added to the ribbon.
    engine::Label* MakeLabel(const std::string& text, FontConfigType font);
    void DrawTextIntoTexture();

    bool mbDirty = true;
    bool mbShadowEnabled = false;
    float mfTextureWidth = 0.f;
    float mfTextureHeight = 0.f;
    engine::Color3B mTextColor = engine::Color3B::WHITE;
    engine::Color4B mShadowColor{0, 0, 0, 255};
    engine::RenderTexture* mpRenderTexture = nullptr;
    engine::Label* mpLabel = nullptr;
    engine::Label* mpOldLabel = nullptr;
    engine::QuadCommand mLeftCommand;
    engine::QuadCommand mRightCommand;
    int miTextureRenders = 0;
};
