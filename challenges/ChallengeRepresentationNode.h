#pragma once
// One challenge as a speech-bubble row: its task icon (at most 64 high) and its description with
// the objective count and, when asked, what is left to do. Only the text changes after init.

#include <string>

#include "engine/scene/Node.h"

class ChallengeDefinition;
class SRScale9Node;

namespace engine {
class Label;
}

class ChallengeRepresentationNode : public engine::Node {
public:
    /// Null when the challenge is null or its task has no icon. A shown count of -1 takes the
    /// challenge's own progress.
    static ChallengeRepresentationNode* create(const ChallengeDefinition* challenge, float width, int shownCurrentCount,
                                               bool withRemainingCount);
    std::string GetDescriptionString(bool withRemainingCount) const;
    void UpdateCountersValues();
    /// The centre of the task icon in world space.
    engine::Vec2 GetIconWorldPosition() const;
    engine::Node* GetIcon() const { return mpIcon; }
    engine::Label* GetLabel() const { return mpLabel; }
    const ChallengeDefinition* GetChallenge() const { return mpChallenge; }

private:
    ChallengeRepresentationNode() = default;
    bool init(const ChallengeDefinition* challenge, float width, int shownCurrentCount, bool withRemainingCount);
    const ChallengeDefinition* mpChallenge = nullptr;
    int miShownCurrentCount = -1;
    bool mbWithRemainingCount = true;
    SRScale9Node* mpBubble = nullptr;
    engine::Node* mpIcon = nullptr;
    engine::Label* mpLabel = nullptr;
};
