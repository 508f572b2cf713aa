// The kingdom's name banner and the spot name plates: their geometry, touches and events, and
// pictures of both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/LandSpotLabel.h"
#include "ui/RibbonLabel.h"
#include "ui/SRScaleBar.h"

namespace {

using engine::Vec2;
using kingdomtest::KingdomTest;

// Corner order of a ribbon quad command: bottom-left, top-left, top-right, bottom-right.
enum { kBL = 0, kTL = 1, kTR = 2, kBR = 3 };

// Checks the kingdom's curved name texts by comparing the ribbon's two quads, corner by corner,
// with numbers worked out by hand, then by reading pixels from rendered pictures. The spot plate
// tests build labels on their own, while the banner tests share a fixture that puts one label into
// a recording scene. In both, the left and right quad meet at the middle of the name, so the left
// quad's right edge must equal the right quad's left edge. The banner tests also drive the label
// with the name event and with touches, and read the outcome from its text and from the popups the
// scene was asked for.
Vec2 corner(const engine::QuadCommand& quad, int index) { return quad.corners[index].position; }

TEST_F(KingdomTest, APlateFollowsItsNameAndSagsAtTheMiddle) {
    engine::RefPtr<LandSpotLabel> label = LandSpotLabel::create(4);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetSpotID(), 4);
    // The height is taken before any text is set; the loop below expects it to stay the same for
    // short and long names, so only the width may follow the text.
    const float height = label->GetPlate()->getContentSize().height;
    EXPECT_EQ(label->getContentSize(), engine::Size(138.f, height));
    for (const std::string& name : {std::string("Ash"), std::string("Brookhollow upon the Silver Marsh")}) {
        label->setText(name);
        RibbonLabel* ribbon = label->GetRibbonLabel();
        // The plate is half the ribbon's label width plus 60: a label width of 100 gives 50 + 60 =
        // 110.
        const float width = ribbon->getLabelWidth() / 2.f + 60.f;
        EXPECT_FLOAT_EQ(label->GetPlate()->getContentSize().width, width) << name;
        EXPECT_FLOAT_EQ(label->GetPlate()->getContentSize().height, height) << name;
        EXPECT_EQ(label->getContentSize(), label->GetPlate()->getContentSize()) << name;
        // Half the texture's width is centred on the plate, and what is left over is split between
        // both sides. With a plate of 110 and a texture width of 120 the inset is (110 - 60) / 2 =
        // 25.
        const float inset = (width - ribbon->getTextureWidth() / 2.f) / 2.f;
        const engine::QuadCommand& left = ribbon->getLeftCommand();
        const engine::QuadCommand& right = ribbon->getRightCommand();
        EXPECT_EQ(corner(left, kBL), Vec2(inset, 0.f)) << name;
        EXPECT_EQ(corner(left, kTL), Vec2(inset, height)) << name;
        // The middle corners sit 3 lower than the outer ones, at the bottom and at the top alike,
        // so the text bends without changing its height.
        EXPECT_EQ(corner(left, kBR), Vec2(width / 2.f, -3.f)) << name;
        EXPECT_EQ(corner(left, kTR), Vec2(width / 2.f, height - 3.f)) << name;
        // Both quads must share these corners exactly; any difference would show as a gap or a
        // step in the middle of the name.
        EXPECT_EQ(corner(right, kBL), corner(left, kBR)) << name;
        EXPECT_EQ(corner(right, kTL), corner(left, kTR)) << name;
        EXPECT_EQ(corner(right, kBR), Vec2(width - inset, 0.f)) << name;
        EXPECT_EQ(corner(right, kTR), Vec2(width - inset, height)) << name;
    }
    label->setText("Ash");
    // 138 is the width from before any text was set, so it is a starting size and not a minimum.
    EXPECT_LT(label->getContentSize().width, 138.f) << "a short name makes the plate narrower";
    label->setOpacity(90);
    EXPECT_EQ(label->getOpacity(), 90);
    EXPECT_EQ(label->GetPlate()->getOpacity(), 90);
    EXPECT_EQ(label->GetPlate()->GetMiddle()->getOpacity(), 90);
    EXPECT_EQ(label->GetRibbonLabel()->getOpacity(), 90);
    // The ribbon draws from its own quad commands, so the opacity has to arrive in the corner
    // colours too, not just in the node's property.
    EXPECT_EQ(label->GetRibbonLabel()->getLeftCommand().corners[0].color.a, 90);
}

TEST_F(KingdomTest, SpotLabelsPicture) {
    engine::RefPtr<engine::Node> sheet = engine::Node::create();
    const std::vector<std::pair<std::string, Vec2>> names = {
        {"Ash", {40.f, 40.f}}, {"Brookhollow upon the Marsh", {40.f, 100.f}}, {"HHHHHHHHHH", {40.f, 155.f}}};
    std::vector<LandSpotLabel*> labels;
    for (const auto& [name, at] : names) {
        LandSpotLabel* label = LandSpotLabel::create(1);
        label->setText(name);
        label->setPosition(at);
        sheet->addChild(label);
        labels.push_back(label);
    }
    auto picture = testsupport::screenshotNode(sheet.get(), 420, 200, "spot_labels", {40, 90, 40, 255});
    for (LandSpotLabel* label : labels) {
        // The labels sit directly on the sheet, so the box in the sheet's coordinates can be used
        // as pixel coordinates in the picture.
        const engine::Rect box = label->getBoundingBox();
        // Dark brown text pixels: the lowest one in each column of the plate.
        std::vector<int> lowest(static_cast<size_t>(box.size.width) + 1, -1);
        int inked = 0;
        // The scan begins 6 below the plate's box because the ribbon's middle hangs 3 under the
        // plate's bottom edge.
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            for (int y = static_cast<int>(box.getMinY()) - 6; y < static_cast<int>(box.getMaxY()); ++y) {
                const engine::Color4B p = picture->readPixel(x, y);
                if (p.b < 20 && p.r > 70 && p.r < 150) {  // placeholder colours keep every channel above 20
                    ++inked;
                    const size_t column = static_cast<size_t>(x - static_cast<int>(box.getMinX()));
                    // Rows are read from the bottom up, so the first inked pixel met in a column
                    // is its lowest; -1 marks a column without ink.
                    if (lowest[column] == -1) lowest[column] = y;
                }
            }
        EXPECT_GT(inked, 30) << box.size.width;
        // The plate's ends frame the text.
        for (int x : {static_cast<int>(box.getMinX()) + 8, static_cast<int>(box.getMaxX()) - 8})
            EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(x, static_cast<int>(box.getMidY())),
                                                "land_village_label_01.png", 2));
        // Its middle hangs lower than its ends.
        int first = -1, last = -1;
        // Finds the outermost inked columns. The gaps between letters stay at -1 and are skipped.
        for (size_t i = 0; i < lowest.size(); ++i)
            if (lowest[i] != -1) {
                if (first == -1) first = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        ASSERT_GE(first, 0);
        // Only the last name, the row of H, is measured: its letters all end on the baseline,
        // whereas descenders in other names would pass for sag.
        if (label == labels.back()) {
            // A row of letters with one baseline shows the sag: 3 points at the middle, none at the ends.
            const int middle =
                lowest[lowest.size() / 2] != -1 ? lowest[lowest.size() / 2] : lowest[lowest.size() / 2 + 3];
            // The middle column may fall into a gap between two letters, in which case the column
            // 3 to its right was taken. The tolerance of 1 leaves room for rounding to whole
            // pixels.
            EXPECT_NEAR(lowest[static_cast<size_t>(first)] - middle, 3, 1);
            EXPECT_NEAR(lowest[static_cast<size_t>(last)] - middle, 3, 1);
        }
        EXPECT_LT(first, static_cast<int>(box.size.width / 2)) << "text starts left of the middle";
        EXPECT_GT(last, static_cast<int>(box.size.width / 2)) << "text ends right of the middle";
    }
}

// Puts one banner at (100, 50) into a running scene that stands in for the kingdom, for the tests
// of its name, events, touches and picture.
class KingdomBanner : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        // Set before the label is created, so that the banner has this name from the start.
        profile()->KingdomName = "Ashen Vale";
        mpScene = Scene::create();
        harness.runScene(mpScene);
        mpLabel = KingdomLabel::create();
        ASSERT_TRUE(mpLabel);
        mpLabel->setPosition(100.f, 50.f);
        mpScene->addChild(mpLabel.get());
        // A step of zero length runs one frame without letting any animation time pass.
        harness.step(0.f);
    }
    void TearDown() override {
        // The fixture's own reference to the label is dropped before the base fixture tears down
        // what the label was built on.
        mpLabel = nullptr;
        KingdomTest::TearDown();
    }
    // A scene that records what popups it is asked for.
    class Scene : public SRScene {
    public:
        static Scene* create() {
            auto* scene = new Scene();
            return engine::autoreleasedOrNull(scene, scene->init());
        }
        // Notes the type and refuses, so no popup opens and one touch case cannot disturb the
        // next.
        bool CanOpenPopup(SRPopupType type) override {
            asked.push_back(type);
            return false;
        }
        VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
        void SetInputEnabled(bool) override {}
        void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}
        std::vector<int> asked;

    protected:
        Scene() : SRScene(kSceneTypeKingdom) {}
    };
    // A plain pointer that holds no reference, unlike mpLabel below; the scene is handed to the
    // harness to run.
    Scene* mpScene = nullptr;
    engine::RefPtr<KingdomLabel> mpLabel;
};

TEST_F(KingdomBanner, TheNameFollowsBothHalvesOfTheBanner) {
    RibbonLabel* ribbon = mpLabel->GetRibbonLabel();
    EXPECT_EQ(mpLabel->getContentSize(), engine::Size(619.f, 103.f));
    EXPECT_EQ(ribbon->getLabel()->getString(), "Ashen Vale");
    engine::AnimationPartPlacement left, right;
    // The left half, then the mirrored right half, as the runtime reports them.
    const Vec2 l[4] = {{0, 0}, {0, 103}, {309, 103}, {309, 0}};
    // The right half is mirrored, so its first two corners are the banner's outer right edge and
    // its last two the inner edge next to the left half.
    const Vec2 r[4] = {{619, 2}, {619, 105}, {310, 101}, {310, 1}};
    for (int i = 0; i < 4; ++i) {
        left.corners[i] = l[i];
        right.corners[i] = r[i];
    }
    // Outer corners are raised by 4 and inner corners are averaged across the two halves. The
    // bottom left goes from (0, 0) to (0, 4) and the bottom right from (619, 2) to (619, 6). At
    // the seam (309, 0) and (310, 1) give (309.5, 0.5), and (309, 103) and (310, 101) give (309.5,
    // 102).
    mpLabel->OnBannerDrawn({left, right});
    EXPECT_TRUE(ribbon->isVisible());
    const engine::QuadCommand& a = ribbon->getLeftCommand();
    const engine::QuadCommand& b = ribbon->getRightCommand();
    EXPECT_EQ(corner(a, kBL), Vec2(0, 4));
    EXPECT_EQ(corner(a, kTL), Vec2(0, 107));
    EXPECT_EQ(corner(a, kBR), Vec2(309.5f, 0.5f));
    EXPECT_EQ(corner(a, kTR), Vec2(309.5f, 102.f));
    EXPECT_EQ(corner(b, kBL), corner(a, kBR));
    EXPECT_EQ(corner(b, kTL), corner(a, kTR));
    EXPECT_EQ(corner(b, kBR), Vec2(619, 6));
    EXPECT_EQ(corner(b, kTR), Vec2(619, 109));
    // None or one placement: nowhere to put the name.
    mpLabel->OnBannerDrawn({left});
    EXPECT_FALSE(ribbon->isVisible());
    // A surplus placement does no harm, and the name comes back after having been hidden.
    mpLabel->OnBannerDrawn({left, right, left});
    EXPECT_TRUE(ribbon->isVisible());
    mpLabel->OnBannerDrawn({});
    EXPECT_FALSE(ribbon->isVisible());
    // The animation itself reports both halves each frame.
    harness.step(1.f / 60.f);
    EXPECT_TRUE(ribbon->isVisible());
}

TEST_F(KingdomBanner, ANewNameShowsAtOnce) {
    profile()->KingdomName = "Frostmere";
    // Changing the profile is followed by the event, and the test steps no frame before it looks
    // at the text.
    sendEvent(new VRNEvent("KingdomNameChanged", kVRNEventKingdomNameChanged));
    EXPECT_EQ(mpLabel->GetRibbonLabel()->getLabel()->getString(), "Frostmere");
}

TEST_F(KingdomBanner, OnlyATouchBegunAndEndedOnTheBannerAsksForTheNameEntry) {
    // The banner spans (100, 50) to (719, 153) in the scene.
    struct Case {
        Vec2 begin, end;
        bool claimed, asks;
    };
    // The first touch starts left of x = 100 and is not claimed although it ends inside. The
    // second starts inside but ends at x = 900, past 719, so it is claimed and asks for nothing.
    // The third stays inside throughout.
    for (const Case& c : {Case{{50, 60}, {300, 100}, false, false}, Case{{300, 100}, {900, 100}, true, false},
                          Case{{300, 100}, {700, 140}, true, true}}) {
        engine::Touch touch;
        // The cases are in scene points, while the touch wants frame coordinates.
        const Vec2 frame = testsupport::toFramePoint(c.begin);
        touch.setTouchInfo(1, frame.x, frame.y);
        EXPECT_EQ(mpLabel->onTouchBegan(&touch, nullptr), c.claimed) << c.begin.x;
        // The same touch through the dispatcher, as the host delivers it.
        mpScene->asked.clear();
        testsupport::touchDown(c.begin);
        testsupport::touchUp(c.end);
        // The whole list is compared, so asking twice for one touch would fail as well.
        EXPECT_EQ(mpScene->asked, c.asks ? std::vector<int>{kSRPopupTypeEnterKingdomName} : std::vector<int>{})
            << c.begin.x << " to " << c.end.x;
    }
}

TEST_F(KingdomBanner, Picture) {
    // One frame of the animation places the name before the picture is taken.
    harness.step(1.f / 60.f);
    auto picture = testsupport::screenshotNode(mpLabel.get(), 820, 220, "kingdom_label", {30, 60, 30, 255});
    const engine::Color4B banner = engine::Texture2D::placeholderFillColor("kingdom_name_309x103.png");
    // The banner covers x 100 to 719, so 180 lies on its left half and 640 on its right.
    EXPECT_EQ(picture->readPixel(180, 100), banner);
    EXPECT_EQ(picture->readPixel(640, 100), banner);
    // The name in white crosses both halves of the banner.
    int whiteLeft = 0, whiteRight = 0;
    for (int y = 60; y < 150; ++y)
        for (int x = 110; x < 710; ++x) {
            const engine::Color4B pixel = picture->readPixel(x, y);
            // The halves meet at 100 + 309.5, hence the split at 410; ink on both sides proves
            // that neither quad is missing.
            if (pixel.r > 240 && pixel.g > 240 && pixel.b > 240) (x < 410 ? whiteLeft : whiteRight)++;
        }
    EXPECT_GT(whiteLeft, 50);
    EXPECT_GT(whiteRight, 50);
}

}  // namespace
