// The text check of the software renderer on a small scene: a covered label and a faint one give
// one finding each; a readable label, a label with a shadow made of a second label, and labels
// under a shade over the whole frame or under a node that marks its cover (a popup's) give none.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextCheck.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/OverlayNode.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"

using engine::Color4B;
using engine::Label;
using engine::LayerColor;
using engine::TextCheck;

namespace {

Label* text(engine::Node* parent, const char* s, float x, float y, const engine::Color3B& color, int z = 0) {
    Label* label = Label::createWithSystemFont(s, "bold", 24.f);
    label->setColor(color);
    label->setPosition(x, y);
    parent->addChild(label, z);
    return label;
}

// Covers what is drawn before it on purpose, as a popup does.
class CoverNode : public engine::Node {
public:
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parent, bool dirty) override {
        if (renderer) renderer->markCover(getGlobalZOrder());
        engine::Node::visit(renderer, parent, dirty);
    }
    using Node::visit;
};

}  // namespace

TEST(TextCheck, ACoveredAndAFaintLabelGiveOneLineEach) {
    testsupport::EngineHarness harness;
    engine::Node* root = engine::Node::create();
    root->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 320.f, 160.f), -10);
    text(root, "readable", 70.f, 130.f, engine::Color3B(255, 255, 255));
    text(root, "faint", 220.f, 130.f, engine::Color3B(50, 60, 110));
    text(root, "covered", 70.f, 80.f, engine::Color3B(255, 240, 120));
    auto* card = LayerColor::create(Color4B(200, 120, 60, 255), 60.f, 40.f);
    card->setPosition(40.f, 60.f);
    root->addChild(card, 5);
    // A shadow made of a second label of the same text, drawn over the first.
    text(root, "shadowed", 220.f, 80.f, engine::Color3B(0, 0, 0));
    text(root, "shadowed", 218.f, 82.f, engine::Color3B(255, 255, 255), 1);

    engine::SoftwareRenderer renderer(320, 160);
    TextCheck check;
    renderer.setTextCheck(&check);
    rendertest::drawFrame(renderer, root);
    testsupport::savePng(renderer, "text_check_fixture");

    std::string lines;
    for (const TextCheck::Finding& f : check.getFindings()) lines += TextCheck::describe(f) + "\n";
    ASSERT_EQ(check.getFindings().size(), 2u) << lines;
    int covered = 0, faint = 0;
    for (const TextCheck::Finding& f : check.getFindings()) {
        SCOPED_TRACE(TextCheck::describe(f));
        if (f.covered) {
            ++covered;
            EXPECT_EQ(f.text, "covered");
            EXPECT_GE(f.share, TextCheck::kCoveredShare);
            EXPECT_NE(TextCheck::describe(f).find("label \"covered\" at "), std::string::npos);
            EXPECT_NE(TextCheck::describe(f).find("is covered by a node drawn after it"), std::string::npos);
        } else {
            ++faint;
            EXPECT_EQ(f.text, "faint");
            EXPECT_LT(f.contrast, 3.f);
            EXPECT_GT(f.contrast, 1.f);
            EXPECT_NE(TextCheck::describe(f).find("with what is behind it (under 3:1)"), std::string::npos);
        }
    }
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(faint, 1);

    // Under a shade across the whole frame (a popup's), the covered label is behind it on purpose.
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 320.f, 160.f), 20);
    rendertest::drawFrame(renderer, root);
    ASSERT_EQ(check.getFindings().size(), 1u);
    EXPECT_EQ(check.getFindings()[0].text, "faint");

    // Without the check nothing is looked at.
    renderer.setTextCheck(nullptr);
    rendertest::drawFrame(renderer, root);
    EXPECT_EQ(check.getFindings().size(), 1u);
}

TEST(TextCheck, APopupCoversTheLabelsBeforeItOnPurposeButNotItsOwn) {
    testsupport::EngineHarness harness;
    engine::Node* root = engine::Node::create();
    root->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 320.f, 160.f), -10);
    text(root, "behind", 70.f, 80.f, engine::Color3B(255, 240, 120));
    text(root, "dim", 70.f, 130.f, engine::Color3B(50, 60, 110));
    auto* popup = new CoverNode();
    popup->autorelease();
    root->addChild(popup, 10);
    auto* panel = LayerColor::create(Color4B(200, 120, 60, 255), 180.f, 100.f);
    panel->setPosition(20.f, 30.f);
    popup->addChild(panel, 0);
    text(popup, "inside", 220.f, 80.f, engine::Color3B(255, 255, 255), 1);
    auto* badge = LayerColor::create(Color4B(20, 160, 60, 255), 60.f, 40.f);
    badge->setPosition(190.f, 60.f);
    popup->addChild(badge, 2);

    engine::SoftwareRenderer renderer(320, 160);
    TextCheck check;
    renderer.setTextCheck(&check);
    rendertest::drawFrame(renderer, root);
    std::string lines;
    for (const TextCheck::Finding& f : check.getFindings()) lines += TextCheck::describe(f) + "\n";
    ASSERT_EQ(check.getFindings().size(), 1u) << lines;
    EXPECT_EQ(check.getFindings()[0].text, "inside");
    EXPECT_TRUE(check.getFindings()[0].covered);
    // The mark draws nothing: the panel is where it was put, the label behind it hidden.
    const Color4B at = renderer.readPixel(70, 80);
    EXPECT_EQ(at.r, 200);
    EXPECT_EQ(at.g, 120);
}

TEST(TextCheck, ABarOverTheMapCoversItOnPurposeButNotItsOwnLabels) {
    testsupport::EngineHarness harness;
    engine::Node* root = engine::Node::create();
    root->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 320.f, 160.f), -10);
    text(root, "map", 70.f, 140.f, engine::Color3B(255, 240, 120));
    engine::OverlayNode* bar = engine::OverlayNode::create();
    root->addChild(bar, 10);
    auto* strip = LayerColor::create(Color4B(200, 120, 60, 255), 320.f, 30.f);
    strip->setPosition(0.f, 125.f);
    bar->addChild(strip, 0);
    text(bar, "count", 220.f, 60.f, engine::Color3B(255, 255, 255), 1);
    auto* icon = LayerColor::create(Color4B(20, 160, 60, 255), 60.f, 40.f);
    icon->setPosition(190.f, 40.f);
    bar->addChild(icon, 2);
    // Drawn after the bar: it covers the map's label as any node does.
    text(root, "later", 70.f, 60.f, engine::Color3B(255, 255, 255), 11);
    auto* card = LayerColor::create(Color4B(200, 120, 60, 255), 60.f, 40.f);
    card->setPosition(40.f, 40.f);
    root->addChild(card, 12);

    engine::SoftwareRenderer renderer(320, 160);
    TextCheck check;
    renderer.setTextCheck(&check);
    rendertest::drawFrame(renderer, root);
    std::vector<std::string> covered;
    for (const TextCheck::Finding& f : check.getFindings())
        if (f.covered) covered.push_back(f.text);
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(covered, (std::vector<std::string>{"count", "later"}));
}

TEST(TextCheck, LabelsWithoutLettersOrFadedOutAreNotJudged) {
    testsupport::EngineHarness harness;
    engine::Node* root = engine::Node::create();
    root->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 320.f, 160.f), -10);
    text(root, ". . . . . .", 80.f, 40.f, engine::Color3B(50, 60, 110));
    text(root, "...", 220.f, 40.f, engine::Color3B(50, 60, 110));
    text(root, "gone", 80.f, 120.f, engine::Color3B(255, 255, 255))->setOpacity(0);
    text(root, "12", 220.f, 120.f, engine::Color3B(50, 60, 110));

    engine::SoftwareRenderer renderer(320, 160);
    TextCheck check;
    renderer.setTextCheck(&check);
    rendertest::drawFrame(renderer, root);
    ASSERT_EQ(check.getFindings().size(), 1u);
    EXPECT_EQ(check.getFindings()[0].text, "12");
}

TEST(TextCheck, ContrastIsTheWcagRatio) {
    EXPECT_NEAR(
        TextCheck::contrastRatio(TextCheck::relativeLuminance(255, 255, 255), TextCheck::relativeLuminance(0, 0, 0)),
        21.f, 0.01f);
    // #767676 on white is the classic 4.54:1.
    EXPECT_NEAR(TextCheck::contrastRatio(TextCheck::relativeLuminance(0x76, 0x76, 0x76),
                                         TextCheck::relativeLuminance(255, 255, 255)),
                4.54f, 0.02f);
}

namespace {

// A coloured box that marks itself as a frame or a figure, as the game's panels and figures do.
class MarkedBox : public engine::Node {
public:
    static MarkedBox* create(engine::BoxMark kind, float x, float y, float w, float h, const Color4B& color) {
        auto* node = new MarkedBox();
        node->autorelease();
        node->mKind = kind;
        node->setContentSize(engine::Size(w, h));
        node->setPosition(x, y);
        node->addChild(LayerColor::create(color, w, h));
        return node;
    }
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override {
        engine::Node::draw(renderer, transform);
        if (renderer) renderer->markBox(mKind, getGlobalZOrder(), transform, getContentSize());
    }

private:
    engine::BoxMark mKind = engine::BoxMark::FRAME;
};

std::vector<TextCheck::Finding> Judge(engine::Node* root, const std::string& picture) {
    engine::SoftwareRenderer renderer(320, 160);
    TextCheck check;
    renderer.setTextCheck(&check);
    rendertest::drawFrame(renderer, root);
    if (!picture.empty()) testsupport::savePng(renderer, picture);
    return check.getFindings();
}

std::string Lines(const std::vector<TextCheck::Finding>& findings) {
    std::string lines;
    for (const TextCheck::Finding& f : findings) lines += TextCheck::describe(f) + "\n";
    return lines;
}

}  // namespace

TEST(TextCheck, WhereThingsStandEachRuleGivesOneFinding) {
    testsupport::EngineHarness harness;
    using engine::BoxMark;
    using Kind = TextCheck::Kind;
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> add;  // onto a frame-filling background
        Kind kind;
        const char* what;  // the finding's text
    };
    const Case cases[] = {
        {"text past its panel",
         [](engine::Node* root) {
             root->addChild(MarkedBox::create(BoxMark::FRAME, 40.f, 40.f, 80.f, 60.f, Color4B(200, 120, 60, 255)));
             text(root, "overflowing", 80.f, 70.f, engine::Color3B(255, 255, 255), 1);
         },
         Kind::PAST_FRAME, "overflowing"},
        {"text past the screen",
         [](engine::Node* root) { text(root, "offscreen", 10.f, 80.f, engine::Color3B(255, 255, 255)); },
         Kind::PAST_SCREEN, "offscreen"},
        {"a figure cut by the screen",
         [](engine::Node* root) {
             root->addChild(MarkedBox::create(BoxMark::FIGURE, 280.f, 40.f, 80.f, 80.f, Color4B(20, 160, 60, 255)));
         },
         Kind::FIGURE_CUT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* root = engine::Node::create();
        root->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 320.f, 160.f), -10);
        c.add(root);
        const std::vector<TextCheck::Finding> findings = Judge(root, "");
        ASSERT_EQ(findings.size(), 1u) << Lines(findings);
        EXPECT_EQ(findings[0].kind, c.kind);
        if (c.kind != Kind::FIGURE_CUT) {
            EXPECT_EQ(findings[0].text, c.what);
        }
    }

    // A hole: the background leaves a band at the right undrawn.
    engine::Node* holed = engine::Node::create();
    holed->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 300.f, 160.f), -10);
    const std::vector<TextCheck::Finding> holes = Judge(holed, "");
    ASSERT_EQ(holes.size(), 1u) << Lines(holes);
    EXPECT_EQ(holes[0].kind, Kind::HOLE);
    EXPECT_GE(holes[0].x, 300 - 2);
    EXPECT_EQ(holes[0].x + holes[0].width, 320);
    EXPECT_EQ(holes[0].height, 160);
    EXPECT_NE(TextCheck::describe(holes[0]).find("pixels no draw covered"), std::string::npos);

    // Black drawn on purpose is a draw; a figure that slides in may stand past the edge, and so may
    // the text on it; text
    // inside its panel, and a panel's label that is clipped, are fine.
    engine::Node* fixed = engine::Node::create();
    fixed->addChild(LayerColor::create(Color4B(0, 0, 0, 255), 320.f, 160.f), -10);
    fixed->addChild(MarkedBox::create(BoxMark::FRAME, 20.f, 30.f, 200.f, 90.f, Color4B(200, 120, 60, 255)));
    text(fixed, "inside", 120.f, 75.f, engine::Color3B(255, 255, 255), 1);
    fixed->addChild(MarkedBox::create(BoxMark::SLIDING_FIGURE, 280.f, 40.f, 80.f, 80.f, Color4B(20, 160, 60, 255)));
    text(fixed, "sliding", 310.f, 80.f, engine::Color3B(255, 255, 255), 1);  // on it, past the edge with it
    const std::vector<TextCheck::Finding> none = Judge(fixed, "text_check_where_things_stand");
    EXPECT_TRUE(none.empty()) << Lines(none);
}
