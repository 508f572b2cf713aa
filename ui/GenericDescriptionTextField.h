#pragma once
// A scrollable box with a bold title above a wrapped text, both already localised by the caller.
// The title does not wrap: a title wider than the box runs past its right edge.

#include <string>

#include "ui/ScrollableTextField.h"

class GenericDescriptionTextField : public ScrollableTextField {
public:
    static GenericDescriptionTextField* create(const std::string& title, const std::string& text,
                                               const engine::Size& size);
    bool init(const std::string& title, const std::string& text, const engine::Size& size);
    engine::Node* createContent() override;

private:
    GenericDescriptionTextField() = default;
    using ScrollableTextField::init;

    std::string msTitle;
    std::string msText;
};
