#pragma once
// The card of one challenge in the challenge lists and the caravan popup. Until the challenge
// screens are built it is an empty node of the card's size that keeps its challenge.

#include "engine/scene/Node.h"

class ChallengeDefinition;

class StoryChallengeCell : public engine::Node {
public:
    /// The listener hears the card's buttons; none is kept yet.
    static StoryChallengeCell* create(void* listener, const engine::Size& size, ChallengeDefinition* challenge,
                                      bool first, bool second) {
        (void)listener, (void)first, (void)second;
        auto* cell = new StoryChallengeCell();
        if (!cell->init()) {
            delete cell;
            return nullptr;
        }
        cell->mpChallenge = challenge;
        cell->setContentSize(size);
        cell->autorelease();
        return cell;
    }
    ChallengeDefinition* GetChallenge() const { return mpChallenge; }

private:
    StoryChallengeCell() = default;
    ChallengeDefinition* mpChallenge = nullptr;
};
