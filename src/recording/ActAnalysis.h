#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// What happened in an act, found by watching it played again frame by frame: every throw
// with its timing against the act's own beat, and what made the prop that fell fall.
class ActAnalysis {
  public:
    enum class Timing { FIRST, ON_BEAT, EARLY, LATE };
    struct Throw {
        std::uint32_t frame = 0;
        double seconds = 0.0;  // real time into the act
        int prop = 0;
        bool left = false;    // thrown by the left hand
        bool toLeft = false;  // meant for the left hand
        float apex = 0.0f;    // the height it was thrown to (world y of the top of its flight)
        bool low = false;     // a low pass
        Timing timing = Timing::FIRST;
        double offBeat = 0.0;  // seconds after (+) or before (-) its beat
    };

    // Call after every frame of the act, `seconds` of real time into it.
    void afterFrame(std::uint32_t frame, double seconds);
    // The beat, the throws' timings and the cause; call once the act is over.
    void finish();

    const std::vector<Throw>& throws() const { return throws_; }
    double beat() const { return beat_; }
    int droppedProp() const { return dropped_; }
    std::uint32_t dropFrame() const { return dropFrame_; }
    double dropSeconds() const { return dropSeconds_; }
    // The dropped prop's last throw, an index into throws(); -1 when none fell.
    int culprit() const { return culprit_; }
    // One line: which throw, and whether it was early, late, from the wrong hand, too low or
    // knocked in the air. Empty when nothing fell.
    const std::string& cause() const { return cause_; }
    // Where the dropped prop went from its last throw to the floor, one point a frame.
    const std::vector<glm::vec3>& path() const { return path_; }
    // The throws and the cause as one JSON object.
    std::string json() const;

    // The act's beat (the median gap between throws) and each throw's timing against it.
    static double timeThrows(std::vector<Throw>& throws);
    // The line for throw `culprit` of `throws` (timed), knocked in the air or not.
    static std::string describe(const std::vector<Throw>& throws, int culprit, bool collided);

  private:
    struct Prop {
        int holder = -1;  // 0 right hand, 1 left, -1 none
        bool collided = false;
        glm::vec3 lastVelocity{0.0f};
        bool flying = false;
        std::vector<glm::vec3> path;
    };
    void watchProp(int i, std::uint32_t frame, double seconds, double dt);

    std::vector<Prop> props_;
    std::vector<Throw> throws_;
    std::vector<int> lastThrow_;  // per prop
    double lastSeconds_ = 0.0;
    double beat_ = 0.0;
    int dropped_ = -1;
    std::uint32_t dropFrame_ = 0;
    double dropSeconds_ = 0.0;
    int culprit_ = -1;
    bool culpritCollided_ = false;
    std::string cause_;
    std::vector<glm::vec3> path_;
};

}  // namespace game
