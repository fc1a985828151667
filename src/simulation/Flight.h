#pragma once

namespace game {

// Closed-form ballistic flight under the world's gravity (metres, seconds): how long a prop
// rises, falls or stays up, and how fast it must leave the hand. Callers reach these through
// `Util`, by the names the rest of the game knows them by.
class Flight {
  public:
    static float getTimeToHeight(float velocity);
    static float getTimeToImpact(float height);
    static float getTimeToImpact(float currentHeight, float endHeight, float velocity);
    static float getVelocityAtTime(float t);
    static float getHeight(float time);
    static float getAirTime(float startY, float endY, float height);
    // Spins for an apex height above the character's base height: 1 to 4.
    static int getRotations(float h);
};

}  // namespace game
