/*
 * Drives edit boxes in a running scene and checks their text, their editing state and the delegate
 * calls they make. Text arrives by direct calls on a box, or through the static
 * typeIntoEditingBox() and key events sent to the dispatcher, which go to whichever box is
 * editing. One box at most edits at a time, and typing is refused outside an editing session. The
 * boxes share one recording delegate, so its log gives the order of events across them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::EditBox;
using engine::Node;
using engine::Size;
using engine::Vec2;
using Strings = std::vector<std::string>;

namespace {

// Writes one line per callback, without saying which box it came from, so a test can compare a
// whole session at once.
class RecordingEditDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override {
        log.push_back("began");
        if (onBegin) onBegin(box);
    }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed " + text); }
    void editBoxReturn(EditBox* box) override { log.push_back(std::string("return ") + box->getText()); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }

    Strings log;
    std::function<void(EditBox*)> onBegin;
};

// A box of 352 x 50 centred at (300, 300): x 124..476, y 275..325.
const Vec2 kCentre(300.f, 300.f);

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is global, so TearDown() has to take this one out again; otherwise it would
        // stay in force for later tests.
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
        box = makeBox(kCentre);
        // The frame also drains the autorelease pool, which leaves the scene as the box's only
        // owner.
        harness.step();
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    EditBox* makeBox(const Vec2& at) {
        EditBox* made = EditBox::create(Size(352.f, 50.f), Node::create());
        made->setPosition(at);
        made->setDelegate(&delegate);
        scene->addChild(made);
        return made;
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    EditBox* box = nullptr;
    RecordingEditDelegate delegate;
};

TEST_F(EditBoxTest, MaxLengthCountsCharactersAndRefusesWhatDoesNotFit) {
    // accepted is read by the index of typed without a check, so both lists need the same length.
    struct Case {
        const char* name;
        int maxLength;
        Strings typed;
        std::vector<bool> accepted;
        std::string text;
        int length;
    };
    // In the first row "defg" is cut to "de" and still accepted, and "x" finds no room. The second
    // types four characters in seven bytes and keeps three, so the limit does not count bytes. The
    // last mixes a stray byte and a cut-off sequence with good letters, then sends an encoded
    // surrogate and an overlong form, which leave nothing to insert. Its first literal is split
    // because \xFF would take the b as a further hex digit.
    const Case cases[] = {
        {"ascii", 5, {"abc", "defg", "x"}, {true, true, false}, "abcde", 5},
        {"two-byte letters", 3, {"\xC5\xBC\xC3\xB3\xC5\x82w", "a"}, {true, false}, "\xC5\xBC\xC3\xB3\xC5\x82", 3},
        {"three- and four-byte characters",
         4,
         {"\xE7\x8E\x8B\xE5\x9B\xBD", "\xF0\x9F\x8F\xB0\xF0\x9F\x8F\xB0\xF0\x9F\x8F\xB0"},
         {true, true},
         "\xE7\x8E\x8B\xE5\x9B\xBD\xF0\x9F\x8F\xB0\xF0\x9F\x8F\xB0",
         4},
        {"no limit", 0, {"abcdefghijklmnopqrstuvwxyz"}, {true}, "abcdefghijklmnopqrstuvwxyz", 26},
        {"invalid bytes dropped",
         10,
         {"a\xFF"
          "b\xC3",
          "\xED\xA0\x80", "\xC0\xAF"},
         {true, false, false},
         "ab",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        box->setMaxLength(c.maxLength);
        ASSERT_TRUE(box->beginEditing());
        // true means that at least one character went in, not that all of them did.
        for (size_t i = 0; i < c.typed.size(); ++i) EXPECT_EQ(box->insertText(c.typed[i]), c.accepted[i]) << i;
        EXPECT_EQ(std::string(box->getText()), c.text);
        EXPECT_EQ(box->getTextLength(), c.length);
        box->endEditing();
    }

    // setText is cut to the limit too; deleting takes a whole character.
    box->setMaxLength(4);
    // Six characters are cut to four. The deletions then take the one-byte w and the two-byte
    // letter before it, and "ab" fills the box to exactly four again.
    box->setText("\xC5\xBC\xC3\xB3\xC5\x82wie");
    EXPECT_EQ(std::string(box->getText()), "\xC5\xBC\xC3\xB3\xC5\x82w");
    box->beginEditing();
    EXPECT_TRUE(box->deleteBackward());
    EXPECT_TRUE(box->deleteBackward());
    EXPECT_EQ(std::string(box->getText()), "\xC5\xBC\xC3\xB3");
    EXPECT_TRUE(box->insertText("ab"));
    EXPECT_EQ(std::string(box->getText()),
              "\xC5\xBC\xC3\xB3"
              "ab");
}

TEST_F(EditBoxTest, DelegateHearsBeginChangesReturnAndEndInOrder) {
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    EXPECT_FALSE(box->insertText("x")) << "no typing before editing begins";
    // The game puts a suggestion into the field when editing begins.
    delegate.onBegin = [](EditBox* b) { b->setText("Kay"); };
    // (470, 320) lies 6 and 5 units inside the corner, so the whole area of the box has to react,
    // not just its middle.
    testsupport::tap(kCentre + Vec2(170.f, 20.f));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), box);
    // Kay from the hook becomes Kayla, then Kayl. The hook's setText() leaves no line in the log,
    // so "changed" stands for typing alone.
    box->insertText("la");
    box->deleteBackward();
    box->pressReturn();
    EXPECT_EQ(delegate.log, (Strings{"began", "changed Kayla", "changed Kayl", "return Kayl", "ended"}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
    // Return has closed the session: both calls are refused and add nothing to the five lines.
    EXPECT_FALSE(box->insertText("x"));
    EXPECT_FALSE(box->deleteBackward());
    EXPECT_EQ(delegate.log.size(), 5u);
}

// The host's keyboard: characters go to the box being edited, Enter and Backspace go through the
// dispatcher and reach the editing box before the game's keyboard listeners.
TEST_F(EditBoxTest, TheKeyboardPathTypesIntoTheEditingBoxAndReturns) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto press = [dispatcher](engine::EventKeyboard::KeyCode code) {
        dispatcher->handleKeyEvent(code, true);
        dispatcher->handleKeyEvent(code, false);
    };
    Strings gameKeys;
    auto* gameListener = engine::EventListenerKeyboard::create();
    gameListener->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        gameKeys.push_back(std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(gameListener, scene);

    EXPECT_FALSE(EditBox::typeIntoEditingBox("lost")) << "no box is editing";
    press(engine::EventKeyboard::KeyCode::KEY_ENTER);
    // 8 is KEY_ENTER as an integer. It appears once, as the listener records the press and not the
    // release.
    EXPECT_EQ(gameKeys, (Strings{"8"}));  // not editing: the key is the game's

    testsupport::tap(kCentre);
    EXPECT_TRUE(EditBox::typeIntoEditingBox("Ann"));
    EXPECT_TRUE(EditBox::typeIntoEditingBox("a 안"));
    // Takes the three-byte character as one, so the space before it stays.
    press(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_STREQ(box->getText(), "Anna ");
    press(engine::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_EQ(delegate.log,
              (Strings{"began", "changed Ann", "changed Anna 안", "changed Anna ", "return Anna ", "ended"}));
    // Still the one Enter from before editing: the box kept the later Backspace and Enter from the
    // game.
    EXPECT_EQ(gameKeys, (Strings{"8"}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(EditBox::typeIntoEditingBox("x"));
}

TEST_F(EditBoxTest, OnlyTapsOnAnEnabledBoxBeginEditing) {
    testsupport::tap(Vec2(120.f, 300.f));  // just left of the box
    testsupport::tap(Vec2(300.f, 330.f));  // just above it
    EXPECT_FALSE(box->isEditing());
    // The touch starts inside and lifts at y 400, above the top edge at 325, so the release point
    // counts as well as the start.
    testsupport::touchDown(kCentre);
    testsupport::touchUp(Vec2(300.f, 400.f));  // lifted off the box
    EXPECT_FALSE(box->isEditing());
    box->setEnabled(false);
    testsupport::tap(kCentre);
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(box->beginEditing());
    EXPECT_TRUE(delegate.log.empty());

    box->setEnabled(true);
    testsupport::tap(kCentre);
    EXPECT_TRUE(box->isEditing());
    // Beginning on another box ends this one; disabling ends editing too.
    EditBox* other = makeBox(Vec2(300.f, 500.f));
    harness.step();
    testsupport::tap(Vec2(300.f, 500.f));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    other->setEnabled(false);
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
    // The first box ends before the second begins; the last "ended" comes from disabling the
    // second.
    EXPECT_EQ(delegate.log, (Strings{"began", "ended", "began", "ended"}));
}

TEST_F(EditBoxTest, PlaceholderShowsWhileTheTextIsEmpty) {
    box->setPlaceHolder("Your kingdom");
    box->setPlaceholderFontColor(engine::Color3B(188, 168, 134));
    box->setFontColor(engine::Color3B(128, 85, 42));
    box->setFont("bold", 30.f);
    // Replaces the 30 given by setFont() and keeps the font name, so the order of the two calls
    // matters.
    box->setFontSize(5.f);
    engine::Label* text = box->getTextLabel();
    engine::Label* placeholder = box->getPlaceholderLabel();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(placeholder->getString(), "Your kingdom");
    EXPECT_EQ(placeholder->getTextColor(), engine::Color4B(188, 168, 134, 255));
    EXPECT_EQ(text->getTextColor(), engine::Color4B(128, 85, 42, 255));
    EXPECT_EQ(text->getSystemFontName(), "bold");
    EXPECT_EQ(text->getSystemFontSize(), 5.f);

    box->beginEditing();
    box->insertText("A");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getString(), "A");
    box->deleteBackward();
    // Emptiness decides, not focus: the box is still editing here.
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(std::string(box->getPlaceHolder()), "Your kingdom") << "the placeholder is not text";
    EXPECT_EQ(std::string(box->getText()), "");
}

TEST_F(EditBoxTest, InputModesFilterAndPasswordsShowBullets) {
    struct Case {
        EditBox::InputMode mode;
        std::string typed;
        std::string text;
    };
    // Unwanted characters are dropped one by one and the rest is kept: NUMERIC turns 1a2.3 into
    // 123, while DECIMAL keeps the sign and the point. ANY lets through the line break that
    // SINGLE_LINE drops.
    const Case cases[] = {
        {EditBox::InputMode::SINGLE_LINE, "two\nlines\r", "twolines"},
        {EditBox::InputMode::ANY, "two\nlines", "two\nlines"},
        {EditBox::InputMode::NUMERIC, "1a2.3", "123"},
        {EditBox::InputMode::DECIMAL, "-1a2.3", "-12.3"},
        {EditBox::InputMode::PHONE_NUMBER, "+48 (12) 3x", "+48 (12) 3"},
        {EditBox::InputMode::EMAIL_ADDRESS, "a@b.c\t", "a@b.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText("");
        box->setInputMode(c.mode);
        box->beginEditing();
        box->insertText(c.typed);
        EXPECT_EQ(std::string(box->getText()), c.text);
        box->endEditing();
    }
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // Six characters in seven bytes give six bullets, so the mask counts characters, and getText()
    // still returns the real text. The literal is split because \xA9 would take the c as a further
    // hex digit.
    box->setText(
        "s\xC3\xA9"
        "cret");
    EXPECT_EQ(box->getTextLabel()->getString(),
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(std::string(box->getText()),
              "s\xC3\xA9"
              "cret");
}

TEST_F(EditBoxTest, LeavingTheSceneClosesTheKeyboardWithoutCallingTheDelegate) {
    box->beginEditing();
    // Drops the "began" line, so the check below sees the removal alone.
    delegate.log.clear();
    // Without this reference removeFromParent() would destroy the box; it is given back once the
    // scene holds the box again.
    box->retain();
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
    EXPECT_TRUE(delegate.log.empty());
    // Back in the scene after a cleanup, a tap still begins editing.
    scene->addChild(box);
    box->release();
    harness.step();
    testsupport::tap(kCentre);
    EXPECT_TRUE(box->isEditing());
}

}  // namespace
