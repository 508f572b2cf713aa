// A castle building's description on the kingdom map: a building that takes time off the castle's
// bonus shows the hours left below its description; elsewhere, or with a bonus of its own, the
// description stands alone.

#include <cstdlib>
#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "data/CastleEntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "village/buildings/EntityDescriptionTextField.h"

namespace kingdomtest {
namespace {

// The three colours must stay far enough apart for counting with a tolerance of 40, so that no
// pixel matches two of them. Red differs by 130 between kHours and kText and by 133 between kText
// and kPaper; kHours and kPaper differ by 108 in green.
const engine::Color4B kHours(229, 112, 15, 255);
const engine::Color4B kText(99, 63, 39, 255);
const engine::Color4B kPaper(232, 220, 200, 255);

// Keeps the order of the children, which the test relies on: description first, then caption, then
// hours.
std::vector<engine::Label*> Labels(engine::Node* content) {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : content->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    return labels;
}

// Compares each channel on its own and ignores alpha. With a tolerance of 40, a red of 200 still
// matches 229, which lets smoothed glyph edges count.
bool Near(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Counts matching pixels with x1 and y1 excluded, so neighbouring areas share no pixel and an area
// of no width gives 0. Row 0 is the bottom of the picture.
int CountNear(const engine::SoftwareRenderer& picture, const engine::Color4B& colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(picture.readPixel(x, y), colour, 40);
    return n;
}

// The tests change the bonus time of the building's definition, so the fixture remembers the
// original value and writes it back before the base fixture is torn down.
class CastleHours : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        mpTower = mpConfig->GetCastleDefinitionByID(2);
        ASSERT_NE(mpTower, nullptr);
        mSavedBonus = mpTower->miBonusTime;
    }
    void TearDown() override {
        // mpTower is null if SetUp failed to find the definition; there is then nothing to
        // restore.
        if (mpTower) mpTower->miBonusTime = mSavedBonus;
        // The scene exists only if the test got as far as creating it, and only then does the
        // director need to be ended and given a last frame.
        if (mpScene) {
            engine::Director::getInstance()->end();
            harness.step(0.f);
        }
        KingdomTest::TearDown();
    }
    // Builds a new text field on each call, so the content reflects the bonus time and the running
    // scene of that moment.
    engine::Node* Content() {
        return EntityDescriptionTextField::create(mpTower, engine::Size(300.f, 90.f), false)->createContent();
    }
    CastleEntityDefinition* mpTower = nullptr;
    int mSavedBonus = 0;
    KingdomScene* mpScene = nullptr;
};

TEST_F(CastleHours, OnTheKingdomATimeTakingBuildingShowsTheHoursLeft) {
    mpTower->miBonusTime = -3600;
    // The same bonus time of -3600 is used before and after the scene starts, so the running
    // kingdom is what makes the difference.
    EXPECT_EQ(Labels(Content()).size(), 1u) << "off the kingdom: the description alone";

    mpScene = KingdomScene::create();
    ASSERT_NE(mpScene, nullptr);
    harness.runScene(mpScene);
    harness.runFor(1.f);
    ASSERT_NE(mpScene->GetLandLayer(), nullptr);
    // Ten hours from the decorations, one taken off by the building; whole hours, cut down.
    mpScene->GetLandLayer()->miBonusTimeFromDecorations = 36000 + 1799;
    engine::Node* content = Content();
    const std::vector<engine::Label*> labels = Labels(content);
    ASSERT_EQ(labels.size(), 3u);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* description = labels[0];
    engine::Label* caption = labels[1];
    engine::Label* hours = labels[2];
    EXPECT_EQ(description->getString(), texts->GetValue("castle_name_2_DESC"));
    EXPECT_NE(description->getString(), "castle_name_2_desc");
    EXPECT_EQ(caption->getString(), texts->GetValue("new_castle_time"));
    // 37799 s from the decorations less the building's 3600 s leaves 34199 s, which is 9.49 hours.
    // Cut down to whole hours and padded to two digits, that gives "09".
    EXPECT_EQ(hours->getString(), "09 " + texts->GetValue("new_castle_hours"));
    // The caption starts at x = 0 and the hours follow it on the same line after a gap of 5.
    EXPECT_FLOAT_EQ(hours->getPositionX(), caption->getContentSize().width + 5.f);
    EXPECT_FLOAT_EQ(description->getPositionY(), hours->getContentSize().height + 20.f);
    EXPECT_FLOAT_EQ(content->getContentSize().height,
                    description->getContentSize().height + hours->getContentSize().height + 20.f);

    // Four rows more than the content needs, so rounding the height down cuts nothing off.
    const int height = static_cast<int>(content->getContentSize().height) + 4;
    auto picture = testsupport::screenshotNode(content, 300, height, "kingdom_castle_hours", kPaper);
    const int line = static_cast<int>(hours->getContentSize().height);
    const int captionEnd = static_cast<int>(caption->getContentSize().width);
    const int hoursEnd = captionEnd + 5 + static_cast<int>(hours->getContentSize().width);
    // More than 20 pixels proves that text is there without depending on the exact shape of the
    // glyphs.
    EXPECT_GT(CountNear(*picture, kHours, captionEnd + 5, 0, hoursEnd, line), 20) << "the hours, in orange";
    EXPECT_EQ(CountNear(*picture, kHours, 0, 0, captionEnd, height), 0) << "the caption is not orange";
    EXPECT_GT(CountNear(*picture, kText, 0, 0, captionEnd, line), 20) << "the caption on the bottom line";
    EXPECT_GT(CountNear(*picture, kText, 0, line + 20, 300, height), 20) << "the description above it";
    // The gap is 20 high, but 2 rows at either end are left out, as glyph edges and rounded
    // heights may reach into them.
    EXPECT_EQ(CountNear(*picture, kText, 0, line + 2, 300, line + 18), 0) << "the gap between them";

    // A building that adds time to the bonus, or none, shows its description alone here too.
    mpTower->miBonusTime = 0;
    // No time taken off means no hours line, even with the kingdom running and the decorations'
    // bonus still set.
    EXPECT_EQ(Labels(Content()).size(), 1u);
    mpTower->miBonusTime = 3600;
    EXPECT_EQ(Labels(Content()).size(), 1u);
}

}  // namespace
}  // namespace kingdomtest
