#pragma once
// A single text field over a background node (a scale-9 node stretches to the box). There is
// no native keyboard: the host and tests type through beginEditing, insertText, deleteBackward
// and pressReturn, and a tap on the box begins editing. One box edits at a time.
//
// The keyboard path: a host's keyboard sends characters to the box being edited through
// typeIntoEditingBox, and keys through the event dispatcher, where the editing box takes Enter
// (return) and Backspace (delete) before any other keyboard listener.
//
// Text is UTF-8; the maximum length counts characters (code points), not bytes. Input beyond
// it is refused: of a longer insertion only the characters that fit go in. Invalid UTF-8 is
// dropped. setText does not tell the delegate; typing does.

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class EditBox;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    /// After every change typed into the box, with the whole new text.
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    /// The keyboard's return key; editing ends right after.
    virtual void editBoxReturn(EditBox* editBox) = 0;
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
};

class EditBox : public Node {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    /// What may be typed: ANY takes line breaks; NUMERIC only digits; DECIMAL digits, '.' and
    /// '-'; PHONE_NUMBER digits and "+*#()- "; the others anything on one line.
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    /// PASSWORD shows a bullet per character; the other flags only describe the keyboard.
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };

    /// Space between the box's left edge and the text.
    static constexpr float TEXT_PADDING = 5.f;

    /// `normalBackground` is required; the pressed one shows while a touch is on the box, the
    /// disabled one while the box is disabled (each falls back to the normal one).
    static EditBox* create(const Size& size, Node* normalBackground, Node* pressedBackground = nullptr,
                           Node* disabledBackground = nullptr);
    ~EditBox() override;

    bool initWithSizeAndBackground(const Size& size, Node* normalBackground, Node* pressedBackground = nullptr,
                                   Node* disabledBackground = nullptr);

    // --- text -----------------------------------------------------------------------------
    /// Cut to the maximum length; the delegate is not told.
    void setText(const std::string& text);
    const char* getText() const { return mText.c_str(); }
    /// Characters (code points) in the text.
    int getTextLength() const;

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    const std::string& getFontName() const { return mFontName; }
    float getFontSize() const { return mFontSize; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return mFontColor; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return mPlaceholder; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    const std::string& getPlaceholderFontName() const { return mPlaceholderFontName; }
    float getPlaceholderFontSize() const { return mPlaceholderFontSize; }
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return mPlaceholderColor; }

    /// Characters; 0 or less: no limit. Text already longer stays as it is.
    void setMaxLength(int maxLength) { mMaxLength = maxLength; }
    int getMaxLength() const { return mMaxLength; }
    void setInputMode(InputMode mode) { mInputMode = mode; }
    InputMode getInputMode() const { return mInputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return mInputFlag; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }

    void setDelegate(EditBoxDelegate* delegate) { mDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mDelegate; }

    /// A disabled box takes no taps and no typing; disabling it ends editing.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    // --- typing (host and tests) ---------------------------------------------------------
    /// Opens the keyboard on this box (ending editing on any other box); false when disabled.
    bool beginEditing();
    bool isEditing() const { return mEditing; }
    /// Types `utf8` at the end; false when nothing went in (not editing, refused, full).
    bool insertText(const std::string& utf8);
    /// Removes the last character; false when there was none or the box is not editing.
    bool deleteBackward();
    /// The return key: tells the delegate, then ends editing.
    void pressReturn();
    /// Closes the keyboard without the return key.
    void endEditing();
    /// The box being edited, if any.
    static EditBox* getEditingBox();
    /// Characters from the host's keyboard: typed into the box being edited. False when no box
    /// is editing or nothing went in.
    static bool typeIntoEditingBox(const std::string& utf8);

    // --- display ---------------------------------------------------------------------------
    /// The text as shown (bullets for a password).
    Label* getTextLabel() const { return mTextLabel; }
    /// Visible while the text is empty.
    Label* getPlaceholderLabel() const { return mPlaceholderLabel; }
    Node* getBackground() const { return mBackground; }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

protected:
    EditBox() = default;
    void refreshDisplay();
    void layoutChildren();
    void showBackground(Node* shown);
    /// Whether a touch at `touch` lies on the box.
    bool isTouchOnBox(Touch* touch) const;
    void registerTouchListener();

    std::string mText;
    std::string mPlaceholder;
    std::string mFontName = "regular";
    float mFontSize = 20.f;
    Color4B mFontColor = Color4B::WHITE;
    std::string mPlaceholderFontName = "regular";
    float mPlaceholderFontSize = 20.f;
    Color4B mPlaceholderColor = Color4B(128, 128, 128, 255);
    int mMaxLength = 0;
    InputMode mInputMode = InputMode::SINGLE_LINE;
    InputFlag mInputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType mReturnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* mDelegate = nullptr;
    bool mEnabled = true;
    bool mEditing = false;
    bool mPressed = false;

    Node* mBackground = nullptr;  ///< children of the box
    Node* mPressedBackground = nullptr;
    Node* mDisabledBackground = nullptr;
    Label* mTextLabel = nullptr;
    Label* mPlaceholderLabel = nullptr;
    EventListenerTouchOneByOne* mTouchListener = nullptr;  ///< retained
    EventListenerKeyboard* mKeyListener = nullptr;         ///< retained
};

}  // namespace engine
