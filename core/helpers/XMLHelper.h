#pragma once
// Node placement from the attributes of an XML element (the building layouts).

namespace engine {
class Node;
}
namespace tinyxml2 {
class XMLElement;
}

class XMLHelper {
public:
    /// Anchor ("anchorX" 0.5 and "anchorY" 0 when absent), position and scale ("x", "y", "scaleX",
    /// "scaleY", 0 when absent), then "rotation" when present, else the rotation skews ("skewX",
    /// "skewY", 0 when absent).
    static void setupNodeTransformation(engine::Node* node, const tinyxml2::XMLElement* element);
};
