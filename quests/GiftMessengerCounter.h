#pragma once
// How many gift messengers are at home, out of how many, and how long until the next comes back;
// shown in the player's own leaderboard row. It reads the messenger manager and re-arms itself one
// second after the next messenger is due, listening to no event.

#include <cstdint>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

class TimerLabel;

class GiftMessengerCounter : public engine::Node {
public:
    static constexpr float kWidth = 85.f;

    /// Autoreleased; null when init fails.
    static GiftMessengerCounter* create();
    /// create, then refreshUsingSaveData.
    static GiftMessengerCounter* createUsingSaveData();

    bool init() override;
    /// init, then refreshUsingSaveData.
    bool initUsingSaveData();
    /// Shows the manager's counts and re-arms itself for one second after the next return.
    void refreshUsingSaveData();
    /// All at home: the counts alone, centred. Otherwise the counts over the next-in text and the
    /// countdown from `secondsLeft`.
    void setData(int secondsLeft, int freeMessengers, int totalMessengers);

    engine::Label* GetCountsLabel() const { return mpCountsLabel; }
    engine::Label* GetNextInLabel() const { return mpNextInLabel; }
    TimerLabel* GetTimerLabel() const { return mpTimerLabel; }

protected:
    GiftMessengerCounter() = default;

private:
    engine::Label* mpCountsLabel = nullptr;
    engine::Label* mpNextInLabel = nullptr;
    TimerLabel* mpTimerLabel = nullptr;
};
