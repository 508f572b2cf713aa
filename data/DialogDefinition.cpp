/*
 * Appends parts in call order; the braced list fills DialogPart by position, so both orders must
 * match.
 */
#include "data/DialogDefinition.h"

#include <utility>

void DialogDefinition::addDialogPart(int speaker, int position, std::string textKey, std::string picture,
                                     float pictureScale, bool showOnce, bool lightBubble) {
    mvParts.push_back({speaker, position, std::move(textKey), std::move(picture), pictureScale, showOnce, lightBubble});
}
