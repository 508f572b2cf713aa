/*
 * Creates bubbles and answers questions about them from their type alone. The create overloads all
 * end in Make, which passes on only the kind and the type; scene, chest and morpher are ignored.
 */
#include "modes/NextCollectibleBubble.h"

NextCollectibleBubble* NextCollectibleBubble::Make(PUZZLE_ID kind, NextCollectibleBubbleType type) {
    auto* bubble = new NextCollectibleBubble();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->miKind = kind;
    bubble->meType = type;
    // The bubble is autoreleased, so a caller that wants to keep it must add it to a parent or
    // retain it.
    bubble->autorelease();
    return bubble;
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene*, PUZZLE_ID kind, NextCollectibleBubbleType type) {
    return Make(kind, type);
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene*, ChestDefinition*, PUZZLE_ID kind,
                                                     NextCollectibleBubbleType type) {
    return Make(kind, type);
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene*, MorpherDefinition*, PUZZLE_ID kind,
                                                     NextCollectibleBubbleType type) {
    return Make(kind, type);
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene*, NextCollectibleBubbleType type) {
    return Make(0, type);
}

bool NextCollectibleBubble::IsRequirementsBubble() const {
    return meType == 1 || meType == 3 || meType == 5 || meType == 7 || meType == 8;
}

// Overlaps with the requirements test: types 5, 7 and 8 pass both, 1 and 3 only that one.
bool NextCollectibleBubble::IsCounterBubble() const { return meType != 1 && meType != 3; }

void NextCollectibleBubble::SetNextCollectibleCounter(int counter) {
    // A counter of -2 becomes 0 on types 5 and 6 but stays -2 on the others.
    if ((meType == kBubbleMorpher || meType == kBubbleMorpherReady) && counter < 0) counter = 0;
    miCounter = counter;
}
