/*
 * Pins down the order in which a scene calls component hooks. Recorders append to a journal owned
 * by the test, which drives the scene through frames, activation, enabling and destruction and
 * then compares the whole journal. Awake and enable come straight from adding or activating,
 * whereas start and the update hooks wait for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Scene;

// Writes every hook it receives into a shared journal as "name:hook".
class Recorder : public Component {
  public:
    // The journal is borrowed and must outlive the component. The tests declare it before the
    // scene, so it is destroyed after it.
    Recorder(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void fixedUpdate() override { log("fixed"); }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

  private:
    void log(const char* hook) { journal_->push_back(name_ + ":" + hook); }
    std::vector<std::string>* journal_;
    std::string name_;
};

// Adds a Recorder to its own node during its first update.
class Spawner : public Component {
  public:
    explicit Spawner(std::vector<std::string>* journal) : journal_(journal) {}
    // Adds a component while the scene is in the middle of its update pass. The flag limits this
    // to one addition however many frames run.
    void update() override {
        if (spawned_) return;
        spawned_ = true;
        node().addComponent<Recorder>(journal_, "late-comer");
    }

  private:
    std::vector<std::string>* journal_;
    bool spawned_ = false;
};

constexpr double kFrame = 1.0 / 50.0;  // one physics step per frame keeps journals short

TEST(Lifecycle, HooksRunInEngineOrderAcrossAFrameAndDestruction) {
    std::vector<std::string> j;
    Scene scene;
    Node& n = scene.createNode("n");
    n.addComponent<Recorder>(&j, "a");
    // No frame has run yet, so both hooks fired inside addComponent.
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable"}));

    j.clear();
    scene.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));

    j.clear();
    scene.destroy(n);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    scene.frame(kFrame);
    // The doomed component still gets a whole frame of hooks, and disable and destroy follow late
    // update. Start is missing because it ran in the frame before.
    EXPECT_EQ(
        j, (std::vector<std::string>{"a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, ComponentUnderInactiveParentWaitsUntilActivated) {
    std::vector<std::string> j;
    Scene scene;
    Node& parent = scene.createNode("parent");
    parent.setActive(false);
    Node& child = scene.createNode("child", &parent);
    child.addComponent<Recorder>(&j, "c");
    scene.frame(kFrame);
    EXPECT_TRUE(j.empty()) << "nothing runs on a node whose parent is inactive";

    parent.setActive(true);
    // Activating the parent wakes the child at once, without a frame; only start is left for the
    // next one.
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable"}));
    j.clear();
    scene.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"c:start", "c:fixed", "c:update", "c:late"}));

    j.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:disable", "c:enable"})) << "awake and start run once";
}

TEST(Lifecycle, InactiveChildStaysDisabledWhenParentToggles) {
    std::vector<std::string> j;
    Scene scene;
    Node& parent = scene.createNode("parent");
    Node& child = scene.createNode("child", &parent);
    child.setActive(false);
    child.addComponent<Recorder>(&j, "c");
    // The child's own flag is off, so the parent's toggling never makes it effectively active and
    // even awake stays pending.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    std::vector<std::string> j;
    Scene scene;
    Node& n = scene.createNode("n");
    n.addComponent<Spawner>(&j);
    scene.frame(kFrame);
    // Spawner logs nothing itself, so these lines are all the newcomer's. Late update is absent
    // too, although that pass follows update within the same frame.
    EXPECT_EQ(j, (std::vector<std::string>{"late-comer:awake", "late-comer:enable"}))
        << "a component added during update is not updated in the same pass";
    j.clear();
    scene.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"late-comer:start", "late-comer:fixed",
                                           "late-comer:update", "late-comer:late"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    std::vector<std::string> j;
    Scene scene;
    Node& n = scene.createNode("n");
    auto& r = n.addComponent<Recorder>(&j, "r");
    r.setEnabled(false);
    // Discards what adding and disabling logged, so that only the frames count.
    j.clear();
    scene.frame(kFrame);
    EXPECT_TRUE(j.empty());
    r.setEnabled(true);
    scene.frame(kFrame);
    // Enable comes from setEnabled itself, start from the frame after it. Awake does not return,
    // since it belongs to the adding of the component.
    EXPECT_EQ(j,
              (std::vector<std::string>{"r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

}  // namespace
