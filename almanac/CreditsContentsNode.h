#pragma once
// The credits that scroll through the credits page's window: titles, names and the workers'
// pictures, laid out downwards from the top. One picture may carry a rune the player can take.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class CreditsContentsNode : public engine::Node {
public:
    static constexpr int kRuneTag = 1337;
    /// The chance in percent that a rune already collected once comes back.
    static constexpr float kRuneChance = 5.f;

    static CreditsContentsNode* create(float width);
    bool init(float width);

    void AddTitle(const std::string& key);
    /// A name and under it its picture: `picture` (a frame name without ".png"), else the one the
    /// credits table gives the key; none when both are empty.
    void AddPerson(const std::string& key, const std::string& picture);
    /// The special thanks, "credits_10_2_n" onwards, up to the first key the texts lack.
    void AddSpecialThanks();
    /// Raises the entries so that the first one's top meets the node's top edge.
    void RecalculatePositions();
    /// Puts the rune on a picture drawn at random: always when forced, else by chance.
    void AddRune(bool forced);
    /// The rune was taken: the profile remembers it, the picture loses it.
    void OnRuneCollected();

    engine::Sprite* GetRuneHolder() const { return mpRuneHolder; }
    const std::vector<engine::Sprite*>& GetPictures() const { return mvPictures; }

private:
    CreditsContentsNode() = default;
    void Grow(float height);

    float mfWidth = 0.f;
    float mfCursor = 0.f;
    std::vector<engine::Sprite*> mvPictures;
    engine::Sprite* mpRuneHolder = nullptr;
};
