#pragma once
// The name plate of a village spot on the kingdom map: a plate ("land_village_label_01/02.png")
// whose width follows the name, and the name on a ribbon that sags 3 points at its middle. The
// ribbon is rendered at twice the plate's size and drawn at half of it, so the text stays sharp.
// Opacity applies to plate and name together.

#include <string>

#include "engine/scene/Node.h"

class RibbonLabel;
class SRScaleBar;

class LandSpotLabel : public engine::Node {
public:
    static constexpr const char* kPlateEnd = "land_village_label_01.png";
    static constexpr const char* kPlateMiddle = "land_village_label_02.png";
    static constexpr float kInitialWidth = 138.f;
    /// Added to half the rendered name's width.
    static constexpr float kPlatePadding = 60.f;
    static constexpr float kSag = 3.f;

    static LandSpotLabel* create(int spotId);
    virtual bool init(int spotId);

    void setText(const std::string& text);
    void setOpacity(uint8_t opacity) override;

    int GetSpotID() const { return miSpotID; }
    SRScaleBar* GetPlate() const { return mpPlate; }
    RibbonLabel* GetRibbonLabel() const { return mpRibbonLabel; }

protected:
    LandSpotLabel() = default;

private:
    int miSpotID = -1;
    SRScaleBar* mpPlate = nullptr;
    RibbonLabel* mpRibbonLabel = nullptr;
    float mfTextScale = 2.f;
};
