// Pictures of the shared popups with their longest bundled texts, saved in the test-output folder;
// every text lies inside its panel, and the name entry's header sits where its layout puts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"

namespace {

// Every label under `node` lies inside `box`, a rectangle in `root`'s space.
void ExpectLabelsInside(engine::Node* node, engine::Node* root, const engine::Rect& box, const std::string& what) {
    for (engine::Node* child : node->getChildren()) {
        // The recursion below runs for every child, label or not, so a label nested in a button or
        // in another label is measured too.
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            const engine::Size size = label->getContentSize();
            // Two opposite corners go through world space into root's space, which counts the
            // position and scale of each parent in between. Low and high are the true extremes
            // only while no node on the way is rotated or mirrored.
            const engine::Vec2 low = root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(0.f, 0.f)));
            const engine::Vec2 high =
                root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(size.width, size.height)));
            // Half a unit of slack on each side absorbs rounding: in a box 402 wide starting at 0,
            // a text ending at 402.4 passes and one ending at 402.6 fails.
            EXPECT_GE(low.x, box.origin.x - 0.5f) << what << ": " << label->getString();
            EXPECT_GE(low.y, box.origin.y - 0.5f) << what << ": " << label->getString();
            EXPECT_LE(high.x, box.origin.x + box.size.width + 0.5f) << what << ": " << label->getString();
            EXPECT_LE(high.y, box.origin.y + box.size.height + 0.5f) << what << ": " << label->getString();
        }
        ExpectLabelsInside(child, root, box, what);
    }
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white; alpha plays no part.
double Luminance(const engine::Color4B& c) {
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        // Undoes the sRGB curve, which is a straight line near black and a power above it: a
        // channel of 10 is 0.0392 and takes the line, 11 is 0.0431 and takes the power.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The WCAG ratio runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
// The order of the arguments does not matter, and the added 0.05 keeps the divisor above zero.
double Contrast(const engine::Color4B& a, const engine::Color4B& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Dark text (the body texts) stands on a ground it can be read on: the commonest colour in the
// label's box, its ground, has a contrast of at least 4.5 with the text's colour. `origin` is the
// root's bottom-left corner on the canvas.
void ExpectDarkTextLegible(engine::Node* node, engine::Node* root, const engine::SoftwareRenderer& canvas,
                           const engine::Vec2& origin, const std::string& what) {
    for (engine::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label && !label->getString().empty()) {
            // The text's colour tinted by the node's colour, as it is drawn.
            const engine::Color4B t = label->getTextColor();
            const engine::Color3B n = label->getColor();
            // Each channel is multiplied and divided in integers: 200 under a node channel of 128
            // gives 100, and a white node leaves the text's colour as it is.
            const engine::Color4B text(static_cast<uint8_t>(t.r * n.r / 255), static_cast<uint8_t>(t.g * n.g / 255),
                                       static_cast<uint8_t>(t.b * n.b / 255), 255);
            // Light text is passed over. For greys the limit falls between 123, which is checked,
            // and 124, which is not.
            if (Luminance(text) < 0.2) {
                const engine::Size size = label->getContentSize();
                const engine::Vec2 low =
                    origin + root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(0.f, 0.f)));
                const engine::Vec2 high =
                    origin +
                    root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(size.width, size.height)));
                // Counts pixels by colour. The commonest one is the ground only while no single
                // colour of the letters covers more of the box; blended letter edges spread over
                // many keys and seldom matter.
                std::map<uint32_t, int> counts;
                for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
                    for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                        // Root units are read as pixels, so the root has to be drawn unscaled with
                        // its corner at `origin`.
                        const engine::Color4B p = canvas.readPixel(x, y);
                        ++counts[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b];
                    }
                // A fatal failure ends only this call: the remaining children of this node are
                // skipped, while the callers carry on with theirs.
                ASSERT_FALSE(counts.empty()) << what << ": " << label->getString();
                const auto ground = std::max_element(counts.begin(), counts.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
                // The casts keep the low eight bits of each shift: for the key 0x283C28 they give
                // back red 40, green 60 and blue 40.
                const engine::Color4B g(static_cast<uint8_t>(ground->first >> 16),
                                        static_cast<uint8_t>(ground->first >> 8), static_cast<uint8_t>(ground->first),
                                        255);
                EXPECT_GE(Contrast(text, g), 4.5) << what << ": \"" << label->getString() << "\" on " << int(g.r) << ","
                                                  << int(g.g) << "," << int(g.b);
            }
        }
        ExpectDarkTextLegible(child, root, canvas, origin, what);
    }
}

// Checks the geometry first, then draws, then checks the pixels, because legibility can only be
// judged on the finished canvas. A null popup ends this call alone, so the test still goes on to
// the next popup.
void Picture(SRPopup* popup, const std::string& name) {
    ASSERT_NE(popup, nullptr) << name;
    // With the anchor at the bottom-left, the position is the popup's corner and equals the origin
    // handed to the legibility check. Any other anchor would shift every pixel sampled there.
    popup->setAnchorPoint(0.f, 0.f);
    popup->setPosition(20.f, 20.f);
    const engine::Size size = popup->getContentSize();
    ExpectLabelsInside(popup, popup, engine::Rect(0.f, 0.f, size.width, size.height), name);
    // The 40 extra units leave a margin of 20 on each side: a popup of 402 by 260 gets a canvas of
    // 442 by 300.
    auto renderer =
        testsupport::screenshotNode(popup, static_cast<int>(size.width) + 40, static_cast<int>(size.height) + 40, name,
                                    engine::Color4B(40, 60, 40, 255));
    ExpectDarkTextLegible(popup, popup, *renderer, engine::Vec2(20.f, 20.f), name);
    // The frame is drawn: its middle is not the canvas.
    EXPECT_NE(renderer->readPixel(20 + static_cast<int>(size.width / 2.f), 20 + static_cast<int>(size.height / 2.f)),
              engine::Color4B(40, 60, 40, 255))
        << name;
}

}  // namespace

TEST(SharedPopupsPicture, EachPopupWithItsLongestTexts) {
    scenetest::SceneFixture fixture;
    // The sprite frames and the three data managers are in place before the first popup is
    // created, since the popups and the text lookups below draw on them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
    LocalisationManager::Create();
    Config::Create();
    Profile::Create();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    SRScene* scene = fixture.scene();
    auto noop = [] {};

    Picture(LoadingPopup::create(scene, texts->GetValue("gpgs_login_wait"), false), "ui_popup_loading");
    Picture(LoadingPopup::create(scene, texts->GetValue("sq_waiting_for_server"), true), "ui_popup_loading_hourglass");
    Picture(MessagePopup::createAsUpdateGamePopup(scene, noop), "ui_popup_message_update");
    Picture(MessagePopup::createAsCloudTurnedOffPopup(scene, noop), "ui_popup_message_cloud_off");
    Picture(MessagePopup::createAsSavesNotWrittenPopup(scene, noop), "ui_popup_message_saves_not_written");
    Picture(MessagePopup::createAsBarrierPopup(scene, noop), "ui_popup_message_barrier");
    Picture(MessagePopup::createAsFieldTutorial(scene, noop), "ui_popup_message_field_tutorial");
    Picture(ConfirmationPopup::create(scene, texts->GetValue("no_runes_h"), texts->GetValue("no_runes_t"), noop, noop,
                                      texts->GetValue("buy_button"), texts->GetValue("cancel_button")),
            "ui_popup_confirmation_runes");
    Picture(ConfirmationPopup::createPassBarrierConfirmation(scene, "Pass the barrier", "Open the road for runes?", 25,
                                                             noop, noop),
            "ui_popup_confirmation_barrier");
    Picture(ConfirmationPopup::createInvitationConfirmation(scene, false, noop, {}),
            "ui_popup_confirmation_invitation");
    Picture(ConfirmationPopup::createPictureShareConfirmation(scene, noop, noop), "ui_popup_confirmation_share");
    Picture(ConfirmationPopup::createInAppConfirmation(scene, "Thank you!", "Your runes are on their way.", true,
                                                       nullptr, noop, texts->GetValue("ok_button")),
            "ui_popup_confirmation_purchase");

    // The name entry's header may run over its row; its geometry is what the layout says.
    EnterKingdomNamePopup* name = EnterKingdomNamePopup::create(scene);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getContentSize(), engine::Size(402.f, 260.f));
    SRGUIBackground* panel = name->GetPanelBackground();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(21.f, 21.f));
    SRScaleBar* top = panel->GetTopRow();
    // The header is expected at the middle of the top row: the row's position, taken as its
    // bottom-left corner, plus half of its size.
    EXPECT_EQ(name->GetHeaderLabel()->getPosition(),
              top->getPosition() + engine::Vec2(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f));
    EXPECT_EQ(name->GetContinueButton()->getPosition(), engine::Vec2(180.f, 52.f));
    EXPECT_EQ(name->GetEditBox()->getPosition(), engine::Vec2(0.f, 100.f));
    name->setAnchorPoint(0.f, 0.f);
    name->setPosition(20.f, 20.f);
    testsupport::screenshotNode(name, 442, 300, "ui_popup_enter_kingdom_name", engine::Color4B(40, 60, 40, 255));

    // The managers go in the reverse of the order they were created in, after the last popup has
    // been drawn.
    Profile::Cleanup();
    Config::Cleanup();
    LocalisationManager::Cleanup();
}
