#pragma once
// A heading: a text between two ornaments, the right one the left one's frame mirrored. The parts
// sit on one line, centred on the tallest of them, with `spacing` between each ornament and the text.

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SRDecoratedLabel : public engine::Node {
public:
    /// `text` is already localised.
    static SRDecoratedLabel* create(std::string ornamentFrame, std::string text, engine::Color3B color,
                                    FontConfigType font, float spacing);
    ~SRDecoratedLabel() override;

    /// New text; the layout follows.
    void SetText(std::string text);
    /// Another font configuration; the layout is not redone.
    void SetTextFontType(FontConfigType font);
    void RepositionLabel();

    engine::Label* GetLabel() const { return mpLabel; }
    engine::Sprite* GetLeftOrnament() const { return mpLeftOrnament; }
    engine::Sprite* GetRightOrnament() const { return mpRightOrnament; }

protected:
    SRDecoratedLabel() = default;
    bool init(const std::string& ornamentFrame, const std::string& text, engine::Color3B color, FontConfigType font,
              float spacing);

private:
    float mfSpacing = 0.f;
    engine::Label* mpLabel = nullptr;
    engine::Sprite* mpLeftOrnament = nullptr;
    engine::Sprite* mpRightOrnament = nullptr;
};
