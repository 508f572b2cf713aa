#pragma once
// The header and text that stand where challenge rows would be when there are none.

#include "ui/ScrollableTextField.h"

class NoChallengesTextField : public ScrollableTextField {
public:
    static NoChallengesTextField* create(const engine::Size& size);
    engine::Node* createContent() override;

private:
    NoChallengesTextField() = default;
};
