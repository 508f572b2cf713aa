/*
 * Gives the scrollable field its localised heading and text through createContent; create returns
 * null when init fails, otherwise an autoreleased field.
 */
#include "challenges/NoChallengesTextField.h"

#include "ui/popups/PopupFrame.h"

NoChallengesTextField* NoChallengesTextField::create(const engine::Size& size) {
    auto* field = new NoChallengesTextField();
    if (!field->init(size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

engine::Node* NoChallengesTextField::createContent() {
    return CreateTitledContent(popupframe::Text("info_missions_h"), popupframe::Text("info_missions_t"), true);
}
