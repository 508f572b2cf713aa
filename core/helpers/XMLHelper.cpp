/*
 * Places a node from an XML element's attributes, reading each number through one helper that
 * supplies the fallback.
 */
#include "core/helpers/XMLHelper.h"

#include <tinyxml2.h>

#include "engine/scene/Node.h"

namespace {

float attribute(const tinyxml2::XMLElement* element, const char* name, float fallback) {
    // tinyxml2 gives the fallback for a value that is no number as well as for an absent one.
    return element->FloatAttribute(name, fallback);
}

}  // namespace

void XMLHelper::setupNodeTransformation(engine::Node* node, const tinyxml2::XMLElement* element) {
    if (!node || !element) return;
    node->setAnchorPoint(attribute(element, "anchorX", 0.5f), attribute(element, "anchorY", 0.f));
    node->setPosition(attribute(element, "x", 0.f), attribute(element, "y", 0.f));
    node->setScaleX(attribute(element, "scaleX", 0.f));
    node->setScaleY(attribute(element, "scaleY", 0.f));
    // A present "rotation", even "0", wins, and the skew attributes are then not read.
    if (element->Attribute("rotation")) {
        node->setRotation(attribute(element, "rotation", 0.f));
    } else {
        node->setRotationSkewX(attribute(element, "skewX", 0.f));
        node->setRotationSkewY(attribute(element, "skewY", 0.f));
    }
}
