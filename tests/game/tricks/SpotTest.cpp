#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Text3D.h"
#include "localization/Localization.h"
#include "tricks/Spot.h"
#include "tricks/TrickHandler.h"
#include "tricks/TrickText.h"

namespace game {
namespace {

using TrickType = TrickHandler::TrickType;

// Lives at namespace scope because the sink is a plain function that gets no object to write to;
// SetUp empties it, so no test sees another's errors.
std::vector<std::string> g_errors;
void collectErrors(engine::LogLevel level, std::string_view message, void*) {
    if (level == engine::LogLevel::Error) g_errors.emplace_back(message);
}

// A stage with one text per listed trick, a number text and the display, built inactive
// and switched on the way the scene builder does it.
class SpotStage : public ::testing::Test {
  protected:
    void SetUp() override {
        g_errors.clear();
        // The sink goes in before the stage is built, so errors logged while it starts up are
        // recorded too.
        engine::log::setSink(&collectErrors, nullptr);
        build({TrickType::Cascade, TrickType::Shower});
    }
    void TearDown() override { engine::log::setSink(nullptr, nullptr); }

    // The Text3D sits on a child node, not beside the TrickText, which is why build() looks for it
    // among the children.
    TrickText& addText(engine::Node& parent, const std::string& name, TrickType type) {
        engine::Node& node = scene.createNode(name, &parent);
        auto& text = node.addComponent<TrickText>();
        text.type = type;
        engine::Node& label = scene.createNode("Label", &node);
        label.addComponent<engine::Text3D>().text = name;
        return text;
    }

    void build(const std::vector<TrickType>& types) {
        root = &scene.createNode("Stage");
        root->setActive(false);
        for (TrickType type : types)
            texts.push_back(&addText(*root, std::string(TrickHandler::trickTypeName(type)), type));
        engine::Node& spotNode = scene.createNode("Spot", root);
        // The number text is not added to texts, so the indices there follow the types passed in:
        // from SetUp, 0 is Cascade and 1 is Shower.
        numberText = &addText(spotNode, "Number", TrickType::Undefined);
        spot = &spotNode.addComponent<Spot>();
        spot->timeToLive = 1.0f;
        spot->number = numberText;
        spot->numberText = numberText->node().getComponentInChildren<engine::Text3D>(true);
        root->setActive(true);
        frame();  // texts start and hide themselves
    }

    void frame(double seconds = 0.1) { scene.frame(seconds); }

    engine::Scene scene;
    engine::Node* root = nullptr;
    std::vector<TrickText*> texts;
    TrickText* numberText = nullptr;
    Spot* spot = nullptr;
};

TEST_F(SpotStage, TextsStartHiddenAndOneShowsAtATime) {
    for (TrickText* text : texts) EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(spot->tricks.size(), 3u);  // two tricks and the number text
    spot->show(TrickType::Cascade);
    EXPECT_TRUE(texts[0]->isEnabled());
    spot->show(TrickType::Shower);
    EXPECT_FALSE(texts[0]->isEnabled());
    EXPECT_TRUE(texts[1]->isEnabled());
    EXPECT_EQ(spot->currentTrick, texts[1]);
    // A trick without a text changes nothing.
    spot->show(TrickType::Snake);
    EXPECT_TRUE(texts[1]->isEnabled());
    spot->clear();
    EXPECT_FALSE(texts[1]->isEnabled());
}

TEST_F(SpotStage, NumberGoesIntoTheNumberText) {
    spot->show(TrickType::Cascade);
    spot->showNumber(25);
    EXPECT_FALSE(texts[0]->isEnabled());
    EXPECT_TRUE(numberText->isEnabled());
    EXPECT_EQ(spot->numberText->text, "25");
}

// Beside the catch counter a bare "100" at the 100th throw reads as a miscount of 99
// catches: a streak is worded as throws; a count of catches stays a bare number.
TEST_F(SpotStage, AStreakIsWordedAsThrowsAndACatchCountStaysANumber) {
    Localization::SetLanguage(SystemLanguage::English);
    spot->throwsKey = "X_THROWS";
    spot->showThrows(100);
    EXPECT_TRUE(numberText->isEnabled());
    EXPECT_EQ(spot->numberText->text, "100 throws");
    spot->showNumber(25);
    EXPECT_EQ(spot->numberText->text, "25");
}

TEST_F(SpotStage, TextHidesAfterItsTimeOfGameTime) {
    // At half speed a 0.1 s frame adds 0.05 s of game time, so the 1.0 s lifetime takes about 20
    // frames. The text is checked after 19 and again after 21 (1.05 s), which keeps rounding at
    // the exact limit out of the result.
    scene.time().setTimeScale(0.5f);
    spot->show(TrickType::Cascade);
    for (int i = 0; i < 19; ++i) frame();  // 1.9 s real, 0.95 s of game time
    EXPECT_TRUE(texts[0]->isEnabled());
    frame();
    frame();
    EXPECT_FALSE(texts[0]->isEnabled());
    EXPECT_EQ(spot->currentTrick, texts[0]);  // stays current while hidden
    // Showing again starts the clock afresh.
    spot->show(TrickType::Cascade);
    frame();
    EXPECT_TRUE(texts[0]->isEnabled());
}

TEST_F(SpotStage, SecondTextOfATypeIsReportedAndIgnored) {
    engine::Scene other;
    engine::Node& stage = other.createNode("Stage");
    stage.setActive(false);
    for (int i = 0; i < 2; ++i) {
        engine::Node& node = other.createNode("Cascade" + std::to_string(i), &stage);
        node.addComponent<TrickText>().type = TrickType::Cascade;
    }
    auto& second = *stage.find("Cascade1")->getComponent<TrickText>();
    auto& display = other.createNode("Spot", &stage).addComponent<Spot>();
    stage.setActive(true);
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("Cascade"), std::string::npos);
    EXPECT_EQ(display.types.size(), 2u);
    EXPECT_NE(display.tricks.at(TrickType::Cascade), &second);
}

// The recognizer drives the spot on its own object and switches that object off when it
// starts; its calls work all the same.
TEST_F(SpotStage, RecognizerShowsThroughTheSpotOnItsObject) {
    auto& handler = spot->node().addComponent<TrickHandler>();
    EXPECT_EQ(handler.spot, spot);
    // The handler starts during this frame and switches the node off, so everything below runs
    // against an inactive display.
    frame();
    EXPECT_FALSE(spot->node().activeSelf());

    double now = 0.0;
    handler.setRealTimeSource([&now] { return now; });
    handler.init(3);
    handler.clear();
    // Four alternating crosses are the fewest that show a name: the third completes the Cascade
    // pattern, the fourth displays it.
    for (int i = 0; i < 4; ++i) {
        handler.addThrow(TrickHandler::ThrowType::CROSS, i % 2 == 1);
        handler.countTrick(
            handler.evaluateTrick(3, i % 2 == 1, TrickHandler::ThrowType::CROSS, false), 25);
        now += 0.4;
    }
    EXPECT_TRUE(texts[0]->isEnabled());
    handler.clearSpot();
    EXPECT_FALSE(texts[0]->isEnabled());
}

}  // namespace
}  // namespace game
