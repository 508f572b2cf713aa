/*
 * Edits one line of text in a box drawn from background nodes and two labels, one for the text and
 * one for the placeholder. A tap released on the box calls beginEditing, which makes it the single
 * editing box in gEditingBox; typed text then arrives through typeIntoEditingBox and insertText,
 * while Enter and Backspace come from the key listener. mText holds the real UTF-8 text, and
 * refreshDisplay must follow each change to it to bring the labels up to date. The delegate is
 * called after the state has changed, and since it may release the box, the editing methods hold a
 * reference to it first.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {
constexpr const char* kTag = "EditBox";
constexpr const char* kBullet = "\xE2\x80\xA2";

// Not retained. The destructor, onExit and endEditing each clear it when it points to their box,
// so it does not outlive the box.
EditBox* gEditingBox = nullptr;

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Line breaks pass only in ANY mode, and a tab is refused in all modes. The modes without a case
// of their own take everything else.
bool acceptedBy(EditBox::InputMode mode, char32_t c) {
    const bool lineBreak = c == U'\n' || c == U'\r';
    if (c < 0x20 && !lineBreak) return false;  // other control characters never go in
    switch (mode) {
        case EditBox::InputMode::ANY:
            return true;
        case EditBox::InputMode::NUMERIC:
            return isDigit(c);
        case EditBox::InputMode::DECIMAL:
            return isDigit(c) || c == U'.' || c == U'-';
        case EditBox::InputMode::PHONE_NUMBER:
            // strchr narrows its argument to a char, so without the test for c < 0x80 a character
            // such as U+012B would be cut to 0x2B and pass as '+'. A zero, which would match the
            // string's terminator, has already been refused above.
            return isDigit(c) || (c < 0x80 && std::strchr("+*#()- ", static_cast<int>(c)) != nullptr);
        default:
            return !lineBreak;
    }
}

/// Characters in valid UTF-8: every byte that does not continue a sequence starts one.
int countCharacters(const std::string& utf8) {
    int count = 0;
    // The two bytes C3 A9 count as one character: C3 starts it, and A9 has the top bits 10 and is
    // skipped.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
}  // namespace

EditBox* EditBox::getEditingBox() { return gEditingBox; }

EditBox* EditBox::create(const Size& size, Node* normalBackground, Node* pressedBackground, Node* disabledBackground) {
    auto* box = new EditBox();
    if (box->initWithSizeAndBackground(size, normalBackground, pressedBackground, disabledBackground)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox::~EditBox() {
    if (gEditingBox == this) gEditingBox = nullptr;
    // Both listeners hold callbacks that capture this, so they are taken out of the dispatcher
    // before the box goes.
    if (mTouchListener) {
        mEventDispatcher->removeEventListener(mTouchListener);
        safeRelease(mTouchListener);
    }
    if (mKeyListener) {
        mEventDispatcher->removeEventListener(mKeyListener);
        safeRelease(mKeyListener);
    }
}

// Only the normal background is required. Without a pressed or disabled one, the normal background
// is shown in those states.
bool EditBox::initWithSizeAndBackground(const Size& size, Node* normalBackground, Node* pressedBackground,
                                        Node* disabledBackground) {
    if (!Node::init()) return false;
    if (!normalBackground) {
        ENGINE_ERROR(kTag, "an edit box needs a background node");
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mBackground = normalBackground;
    mPressedBackground = pressedBackground;
    mDisabledBackground = disabledBackground;
    // The backgrounds start at the box's lower left corner and take its size; their order of -1
    // puts them below the labels, which are added at 1.
    for (Node* background : {mBackground, mPressedBackground, mDisabledBackground}) {
        if (!background) continue;
        background->setAnchorPoint(Vec2::ZERO);
        background->setIgnoreAnchorPointForPosition(false);
        background->setPosition(Vec2::ZERO);
        addChild(background, -1);
    }
    mTextLabel = Label::createWithSystemFont("", mFontName, mFontSize);
    mPlaceholderLabel = Label::createWithSystemFont("", mPlaceholderFontName, mPlaceholderFontSize);
    if (!mTextLabel || !mPlaceholderLabel) return false;
    for (Label* label : {mTextLabel, mPlaceholderLabel}) {
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        addChild(label, 1);
    }
    mTextLabel->setTextColor(mFontColor);
    mPlaceholderLabel->setTextColor(mPlaceholderColor);
    // Comes after the children are made, because it also sizes the backgrounds and places the
    // labels.
    setContentSize(size);
    showBackground(mBackground);
    refreshDisplay();
    registerTouchListener();
    return mTouchListener != nullptr;
}

// Builds the touch and key listeners once and registers whichever is not registered at the moment,
// so it can be called from init and from every onEnter.
void EditBox::registerTouchListener() {
    if (!mTouchListener) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            if (!mEnabled || !isTouchOnBox(touch)) return false;
            mPressed = true;
            showBackground(mPressedBackground ? mPressedBackground : mBackground);
            return true;
        };
        listener->onTouchEnded = [this](Touch* touch, Event*) {
            // beginEditing calls delegates, which may drop the last reference to the box.
            RefPtr<EditBox> self(this);
            mPressed = false;
            showBackground(mEnabled || !mDisabledBackground ? mBackground : mDisabledBackground);
            // A finger that slides off before lifting restores the background but does not start
            // editing.
            if (mEnabled && isTouchOnBox(touch)) beginEditing();
        };
        listener->onTouchCancelled = [this](Touch*, Event*) {
            mPressed = false;
            showBackground(mEnabled || !mDisabledBackground ? mBackground : mDisabledBackground);
        };
        listener->retain();
        mTouchListener = listener;
    }
    // Cleaning up the node drops its listeners; entering again brings the tap back.
    if (!mTouchListener->isRegistered()) mEventDispatcher->addEventListenerWithSceneGraphPriority(mTouchListener, this);

    if (!mKeyListener) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) {
            // The key listener stays registered while the box is idle, so it has to ignore keys
            // unless this box is the one editing. Only Enter and Backspace are stopped here; other
            // keys travel on to further listeners.
            if (!mEditing || gEditingBox != this) return;
            RefPtr<EditBox> self(this);
            if (code == EventKeyboard::KeyCode::KEY_ENTER) {
                event->stopPropagation();
                pressReturn();
            } else if (code == EventKeyboard::KeyCode::KEY_BACKSPACE) {
                event->stopPropagation();
                deleteBackward();
            }
        };
        keys->retain();
        mKeyListener = keys;
    }
    // Before the scene graph: the keys belong to the box while it edits.
    if (!mKeyListener->isRegistered()) mEventDispatcher->addEventListenerWithFixedPriority(mKeyListener, -1);
}

// Answers false when no box is editing or when nothing of the text was accepted, so the caller can
// tell whether the input was used.
bool EditBox::typeIntoEditingBox(const std::string& utf8) {
    EditBox* box = getEditingBox();
    if (!box) return false;
    RefPtr<EditBox> self(box);
    return box->insertText(utf8);
}

bool EditBox::isTouchOnBox(Touch* touch) const {
    const Vec2 p = convertTouchToNodeSpace(touch);
    return Rect(0.f, 0.f, mContentSize.width, mContentSize.height).containsPoint(p);
}

// May run before the backgrounds or labels exist, hence the null checks here and in
// layoutChildren.
void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    for (Node* background : {mBackground, mPressedBackground, mDisabledBackground})
        if (background) background->setContentSize(size);
    layoutChildren();
}

void EditBox::layoutChildren() {
    const Vec2 textOrigin(TEXT_PADDING, mContentSize.height * 0.5f);
    if (mTextLabel) mTextLabel->setPosition(textOrigin);
    if (mPlaceholderLabel) mPlaceholderLabel->setPosition(textOrigin);
}

void EditBox::showBackground(Node* shown) {
    for (Node* background : {mBackground, mPressedBackground, mDisabledBackground})
        if (background) background->setVisible(background == shown);
}

void EditBox::onEnter() {
    Node::onEnter();
    registerTouchListener();
}

void EditBox::onExit() {
    // The keyboard goes with the box. The delegate is not told: it may be going away too.
    if (mEditing) {
        mEditing = false;
        if (gEditingBox == this) gEditingBox = nullptr;
    }
    mPressed = false;
    Node::onExit();
}

// --- text and look -----------------------------------------------------------------------------

int EditBox::getTextLength() const { return countCharacters(mText); }

// Cuts the text to mMaxLength characters, where 0 or less means no limit: "héllo" with a limit of
// 2 becomes "hé", three bytes long. The input mode is not applied and the delegate is not told,
// unlike with typed text.
void EditBox::setText(const std::string& text) {
    const std::u32string codepoints = decodeUtf8(text);
    mText.clear();
    int count = 0;
    for (char32_t c : codepoints) {
        if (mMaxLength > 0 && count >= mMaxLength) break;
        appendUtf8(mText, c);
        ++count;
    }
    refreshDisplay();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

// The font and colour setters store the value and pass it to the label at once. They use the label
// without a check, so they need a box whose init has succeeded.
void EditBox::setFontName(const std::string& fontName) {
    mFontName = fontName;
    mTextLabel->setSystemFontName(fontName);
}

void EditBox::setFontSize(float fontSize) {
    mFontSize = fontSize;
    mTextLabel->setSystemFontSize(fontSize);
}

void EditBox::setFontColor(const Color4B& color) {
    mFontColor = color;
    mTextLabel->setTextColor(color);
}

void EditBox::setPlaceHolder(const std::string& text) {
    mPlaceholder = text;
    refreshDisplay();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void EditBox::setPlaceholderFontName(const std::string& fontName) {
    mPlaceholderFontName = fontName;
    mPlaceholderLabel->setSystemFontName(fontName);
}

void EditBox::setPlaceholderFontSize(float fontSize) {
    mPlaceholderFontSize = fontSize;
    mPlaceholderLabel->setSystemFontSize(fontSize);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    mPlaceholderColor = color;
    mPlaceholderLabel->setTextColor(color);
}

void EditBox::setInputFlag(InputFlag flag) {
    mInputFlag = flag;
    refreshDisplay();
}

// In PASSWORD mode the label gets one bullet for each character, not for each byte, while mText
// keeps the real text. The placeholder shows only while the text is empty.
void EditBox::refreshDisplay() {
    if (!mTextLabel || !mPlaceholderLabel) return;
    if (mInputFlag == InputFlag::PASSWORD) {
        std::string bullets;
        for (int i = countCharacters(mText); i > 0; --i) bullets += kBullet;
        mTextLabel->setString(bullets);
    } else {
        mTextLabel->setString(mText);
    }
    mPlaceholderLabel->setString(mPlaceholder);
    const bool empty = mText.empty();
    mTextLabel->setVisible(!empty);
    mPlaceholderLabel->setVisible(empty);
}

void EditBox::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    if (!enabled) {
        // mEnabled is already false here, so a delegate that calls beginEditing when told of the
        // end is refused.
        RefPtr<EditBox> self(this);
        endEditing();
    }
    // A disabled box shows its disabled background if it has one. Otherwise a finger still down
    // keeps the pressed look.
    showBackground(enabled || !mDisabledBackground ? (mPressed && mPressedBackground ? mPressedBackground : mBackground)
                                                   : mDisabledBackground);
}

// --- typing ------------------------------------------------------------------------------------

bool EditBox::beginEditing() {
    // Succeeds without telling the delegate again when the box is already editing.
    if (!mEnabled) return false;
    if (mEditing) return true;
    RefPtr<EditBox> self(this);
    // The other box ends first, so its delegate hears of the end before this one hears of its
    // beginning.
    if (gEditingBox && gEditingBox != this) gEditingBox->endEditing();
    mEditing = true;
    gEditingBox = this;
    if (mDelegate) mDelegate->editBoxEditingDidBegin(this);
    return true;
}

// Takes what the input mode and the limit allow and drops the rest. With a limit of 5, the text
// "abc" and NUMERIC mode, room is 2 and "1a2b3" adds "12": refused characters use up no room. A
// room of -1 means no limit and is never counted down.
bool EditBox::insertText(const std::string& utf8) {
    if (!mEditing || !mEnabled) return false;
    // A text set longer than the limit leaves no room, not an unlimited one.
    int room = mMaxLength > 0 ? std::max(0, mMaxLength - getTextLength()) : -1;
    std::string accepted;
    for (char32_t c : decodeUtf8(utf8)) {
        if (room == 0) break;
        if (!acceptedBy(mInputMode, c)) continue;
        appendUtf8(accepted, c);
        if (room > 0) --room;
    }
    // When nothing was accepted the delegate hears nothing.
    if (accepted.empty()) return false;
    RefPtr<EditBox> self(this);
    mText += accepted;
    refreshDisplay();
    if (mDelegate) mDelegate->editBoxTextChanged(this, mText);
    return true;
}

bool EditBox::deleteBackward() {
    if (!mEditing || !mEnabled || mText.empty()) return false;
    RefPtr<EditBox> self(this);
    // Steps back over continuation bytes to the start of the last character. In "aé" (61 C3 A9)
    // end goes from 2 to 1, and erasing from there leaves "a". One code point goes at a time, so a
    // combining accent is removed before its letter.
    size_t end = mText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(mText[end]) & 0xC0) == 0x80) --end;
    mText.erase(end);
    refreshDisplay();
    if (mDelegate) mDelegate->editBoxTextChanged(this, mText);
    return true;
}

// The delegate hears of the return first and of the end after it. If it ends the editing itself
// during the first call, the endEditing below does nothing, so the end is reported once.
void EditBox::pressReturn() {
    if (!mEditing) return;
    RefPtr<EditBox> self(this);
    if (mDelegate) mDelegate->editBoxReturn(this);
    endEditing();
}

void EditBox::endEditing() {
    if (!mEditing) return;
    RefPtr<EditBox> self(this);
    // The state is cleared before the delegate is called, so the delegate may start editing this
    // box or another one without being undone here.
    mEditing = false;
    if (gEditingBox == this) gEditingBox = nullptr;
    if (mDelegate) mDelegate->editBoxEditingDidEnd(this);
}

}  // namespace engine
