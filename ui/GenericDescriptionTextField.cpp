/*
 * Keeps the two strings and hands the size to the base class, whose content hook then turns them
 * into the titled text.
 */
#include "ui/GenericDescriptionTextField.h"

#include "ui/popups/PopupFrame.h"

GenericDescriptionTextField* GenericDescriptionTextField::create(const std::string& title, const std::string& text,
                                                                 const engine::Size& size) {
    auto* field = new GenericDescriptionTextField();
    if (!field->init(title, text, size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool GenericDescriptionTextField::init(const std::string& title, const std::string& text, const engine::Size& size) {
    // Both strings are stored before the base init runs, so createContent finds them filled even
    // if called from there.
    msTitle = title;
    msText = text;
    return ScrollableTextField::init(size);
}

engine::Node* GenericDescriptionTextField::createContent() { return CreateTitledContent(msTitle, msText, false); }
