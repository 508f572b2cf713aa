#pragma once
// Event 65: a scripted dialog to play, from a line index (-1: the whole dialog), with two optional
// callbacks. The tutorial manager plays it.

#include <cstdint>
#include <functional>

#include "core/events/VRNEvent.h"

class DialogDefinition;

class DisplayDialogData : public IVRNEventData {
public:
    DisplayDialogData(DialogDefinition* dialog, int32_t line, std::function<void()> first, std::function<void()> second)
        : mpDialog(dialog), miLine(line), mFirstCallback(std::move(first)), mSecondCallback(std::move(second)) {}

    /// Not owned.
    DialogDefinition* mpDialog;
    int32_t miLine;
    std::function<void()> mFirstCallback;
    std::function<void()> mSecondCallback;
};

class VRNEventDisplayDialog : public VRNEvent {
public:
    VRNEventDisplayDialog(DialogDefinition* dialog, int32_t line, std::function<void()> first,
                          std::function<void()> second)
        : VRNEvent("Displaying dialog notification", kVRNEventDisplayingDialogNotification,
                   new DisplayDialogData(dialog, line, std::move(first), std::move(second))) {}
};
