/*
 * Runs a slider inside a live scene and checks the values it reports, where it places its sprites
 * and which touches it accepts. SetUp registers a handler on an owner node that appends the
 * slider's value at each change event, so the tests compare that list with the expected sequence.
 * Values arrive through setValue, through range changes or through simulated touches, and each
 * route ends in the same handler. The last test builds sliders from image files and listens with a
 * function instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::Control;
using engine::ControlSlider;
using engine::Ref;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Uses a placeholder texture of the given size, so the slider's geometry is known without any
// image file.
Sprite* boxSprite(const std::string& name, float w, float h) {
    return Sprite::createWithTexture(engine::Texture2D::createPlaceholder(name, w, h));
}

/// A game-style node whose member function is the handler.
class SliderOwner : public engine::Node {
public:
    // The node is autoreleased, so the caller has to hand it to a parent; SetUp adds it to the
    // scene at once.
    static SliderOwner* create() {
        auto* owner = new SliderOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    // The cast holds because the fixture registers this handler on a slider only. Reading the
    // value here also shows that the slider stores it before sending the event.
    void onChanged(Ref* sender, Control::EventType event) {
        EXPECT_EQ(event, Control::EventType::VALUE_CHANGED);
        values.push_back(static_cast<ControlSlider*>(sender)->getValue());
    }
    std::vector<float> values;
};

// Track 200 x 20 centred at (300, 300): x 200..400, y 290..310. The thumb is 30 x 40.
class ControlSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Discards log output while a test runs; TearDown removes this sink again.
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
        owner = SliderOwner::create();
        scene->addChild(owner);
        slider = ControlSlider::create(boxSprite("track", 200.f, 20.f), boxSprite("progress", 200.f, 20.f),
                                       boxSprite("thumb", 30.f, 40.f), boxSprite("thumb_pressed", 30.f, 40.f));
        ASSERT_NE(slider, nullptr);
        // Set before the handler is attached, so this change never reaches the recorded values.
        // With a 200 wide track, one unit of value is two units of travel.
        slider->setMaximumValue(100.f);
        slider->setPosition(300.f, 300.f);
        slider->addTargetWithActionForControlEvents(owner, &SliderOwner::onChanged, Control::EventType::VALUE_CHANGED);
        scene->addChild(slider);
        harness.step();
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    SliderOwner* owner = nullptr;
    ControlSlider* slider = nullptr;
};

TEST_F(ControlSliderTest, ValueIsClampedAndOnlyChangesAreReported) {
    struct Step {
        float set;
        float value;
        bool reported;
    };
    // The order matters, as each step starts from the value the last one left. 150 is clamped to
    // 100 and reported; 120 is clamped to 100 as well, but the value is already there, so nothing
    // is sent.
    const Step steps[] = {
        {50.f, 50.f, true}, {50.f, 50.f, false}, {150.f, 100.f, true}, {120.f, 100.f, false},
        {-5.f, 0.f, true},  {-10.f, 0.f, false}, {0.5f, 0.5f, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        const size_t before = owner->values.size();
        slider->setValue(s.set);
        EXPECT_EQ(slider->getValue(), s.value);
        EXPECT_EQ(owner->values.size(), before + (s.reported ? 1u : 0u));
    }

    // Narrowing the range clamps the value (and reports it); a minimum past the maximum moves it.
    owner->values.clear();
    slider->setValue(80.f);
    slider->setMaximumValue(60.f);
    EXPECT_EQ(slider->getValue(), 60.f);
    // The minimum passes the maximum of 60, so the maximum moves to 70 + 1 = 71, and the value is
    // raised from 60 to 70 and reported.
    slider->setMinimumValue(70.f);
    EXPECT_EQ(slider->getMaximumValue(), 71.f);
    EXPECT_EQ(slider->getValue(), 70.f);
    EXPECT_EQ(owner->values, (std::vector<float>{80.f, 60.f, 70.f}));

    // Removed handlers hear nothing more.
    slider->removeTargetForControlEvents(owner, Control::EventType::VALUE_CHANGED);
    // 71 is within the new range and differs from 70, so the silence comes from the removed
    // handler and not from an unchanged value.
    slider->setValue(71.f);
    EXPECT_EQ(owner->values.size(), 3u);
}

TEST_F(ControlSliderTest, ThumbAndProgressFollowTheValue) {
    struct Case {
        float value;
        float x;
    };
    for (const Case& c : {Case{0.f, 0.f}, Case{25.f, 50.f}, Case{100.f, 200.f}}) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        // Positions are in the slider's own space: x is value / 100 * 200, so 25 gives 50, and y
        // is half the track's height.
        EXPECT_EQ(slider->getThumbSprite()->getPosition(), Vec2(c.x, 10.f));
        EXPECT_EQ(slider->getProgressSprite()->getContentSize(), Size(c.x, 20.f));
        // The texture rect shrinks along with the content size, so the progress picture is cropped
        // and not squeezed. Its left edge stays at 0.
        EXPECT_EQ(slider->getProgressSprite()->getTextureRect().size.width, c.x);
        EXPECT_EQ(slider->getProgressSprite()->getBoundingBox().getMinX(), 0.f);
    }
}

TEST_F(ControlSliderTest, DraggingTheThumbSetsTheValue) {
    testsupport::touchDown(Vec2(250.f, 300.f));
    EXPECT_TRUE(slider->isSelected());
    EXPECT_TRUE(slider->getSelectedThumbSprite()->isVisible());
    EXPECT_FALSE(slider->getThumbSprite()->isVisible());
    testsupport::touchMove(Vec2(350.f, 330.f));  // off the track vertically: still dragging
    testsupport::touchMove(Vec2(500.f, 300.f));  // past the end
    testsupport::touchUp(Vec2(500.f, 300.f));
    // Each value is (x - 200) / 200 * 100: 250 gives 25, 350 gives 75, and 500 is clamped to 100.
    // Lifting the finger at the same spot adds no fourth entry.
    EXPECT_EQ(owner->values, (std::vector<float>{25.f, 75.f, 100.f}));
    EXPECT_FALSE(slider->isSelected());
    EXPECT_TRUE(slider->getThumbSprite()->isVisible());

    // The thumb's overhang beyond the track's ends and above it takes touches; farther off not.
    owner->values.clear();
    // The thumb reaches 15 past each end and 20 above and below the centre, so touches count
    // within x 185 to 415 and y 280 to 320. This tap is just inside and clamps to 0, although the
    // drag left the thumb at the far end. The taps at y 325 and x 420 fall outside.
    testsupport::tap(Vec2(186.f, 318.f));
    EXPECT_EQ(owner->values, (std::vector<float>{0.f}));
    testsupport::tap(Vec2(300.f, 325.f));
    testsupport::tap(Vec2(420.f, 300.f));
    slider->setEnabled(false);
    testsupport::tap(Vec2(300.f, 300.f));
    EXPECT_EQ(owner->values, (std::vector<float>{0.f}));
}

TEST_F(ControlSliderTest, FunctionHandlersAndImageFiles) {
    const std::string dir = harness.writablePath();
    ASSERT_TRUE(spritetest::writeFile(
        dir + "track.png", spritetest::encodePng(120, 10, spritetest::solidPixels(120, 10, {0, 0, 255, 255}))));
    ASSERT_TRUE(spritetest::writeFile(
        dir + "thumb.png", spritetest::encodePng(16, 16, spritetest::solidPixels(16, 16, {255, 0, 0, 255}))));
    ControlSlider* fromFiles = ControlSlider::create(dir + "track.png", dir + "track.png", dir + "thumb.png");
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_EQ(fromFiles->getContentSize(), Size(120.f, 10.f));
    // The progress image was never written to disk, and one unloadable image is enough to make
    // create return null.
    EXPECT_EQ(ControlSlider::create(dir + "track.png", dir + "missing.png", dir + "thumb.png"), nullptr);

    std::vector<std::string> heard;
    // Registered for two event types combined in one mask, with no owner. The value change and the
    // touch down each add an entry; the cancel is not in the mask and adds none.
    fromFiles->addHandlerForControlEvents(
        nullptr, [&heard](Ref*, Control::EventType) { heard.push_back("changed"); },
        Control::EventType::VALUE_CHANGED | Control::EventType::TOUCH_DOWN);
    fromFiles->setValue(0.25f);
    fromFiles->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    fromFiles->sendActionsForControlEvents(Control::EventType::TOUCH_CANCEL);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed", "changed"}));
}

}  // namespace
