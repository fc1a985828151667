#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// One choice in a character's look (a garment, a colour, a part switched on or off),
// held as a single whole number so the save record can store it per character and
// option. The customisation screen steps it with two arrows.
class CharacterOption : public engine::Component {
  public:
    // Told when an option switches one of its objects on or off.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void onStateChanged(int state, bool enable) = 0;
    };

    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void setValue(int value) = 0;
    virtual int getValue() const = 0;
    // How many values a random choice picks among.
    virtual int getCount() const = 0;

    // The arrow buttons: left steps back, right steps forward.
    void select(bool left);
    void randomize();

    // Listeners are not owned; they are called in the order they were added.
    void addListener(Listener& listener);
    void removeListener(Listener& listener);

    // One generator for every option, so a seeded run dresses its characters the same.
    static std::mt19937& rand();

  protected:
    void onStateChanged(int state, bool enable);

  private:
    std::vector<Listener*> listeners_;
};

// v brought into 0..count-1 whatever its sign; 0 when there is nothing to choose from.
int wrapIndex(int v, int count);

}  // namespace game
