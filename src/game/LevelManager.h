#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/LevelButton.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

class Level;

// The level list's states and stars, and the rule by which levels open: the first
// UNLOCKED_LEVELS levels not yet done are playable.
class LevelManager : public engine::Component {
  public:
    int UNLOCKED_LEVELS = 3;
    engine::Ref<engine::Node> levelParent;  // where the buttons lie
    std::vector<engine::Ref<LevelButton>> levelButtons;
    std::vector<engine::Ref<Level>> levels;

    void init(const std::vector<Level*>& allLevels);
    // The 1-based number of the first level not done; buttons + 1 when all are.
    int getLevel() const;
    bool isDone(int index) const;
    bool isAvailable(int index) const;
    void setDone(int index);
    template <std::size_t N>
    void setDone(const std::array<bool, N>& done) {
        for (std::size_t i = 0; i < N; ++i)
            if (done[i]) markDone(static_cast<int>(i));
        unlock();
    }
    void unlock();
    void setStars(int stars, int index);
    template <std::size_t N>
    void setStars(const std::array<int, N>& stars) {
        for (std::size_t i = 0; i < N; ++i) setStars(stars[i], static_cast<int>(i));
    }
    void clearStars(int index);
    void setState(LevelButton::State state, int index);
    LevelButton::State getState(int index) const;
    int starsOf(int index) const;
    engine::RectTransform* getNextLevel() const;
    engine::RectTransform* getNextLevel(int index) const;
    int count() const { return static_cast<int>(levelButtons.size()); }

  private:
    LevelButton* at(int index) const;
    void markDone(int index);
};

}  // namespace game
