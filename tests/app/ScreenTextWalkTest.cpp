/*
 * Opens the screens of the game in a wide and an upright window, once per shipped language, and
 * measures the labels on show against their boxes. The fixture points the data folder at a
 * temporary one and sets the language, then open() builds a scene for one screen and shape.
 * TextWalk goes through that scene's labels and gathers problems across all scenes, so one run
 * lists them together at the end. The consent dialog has to be walked and accepted first, because
 * it stands before the menu until the answer is saved.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/storage/TempFolder.h"
#include "app/BotSession.h"
#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "app/render/FontAtlas.h"
#include "app/render/TextLayout.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/SettingsScreen.h"
#include "localization/Localization.h"
#include "localization/SystemLanguage.h"

namespace {

using game::Localization;
using game::SystemLanguage;

// walkConsent relies on the order: it accepts the dialog in the second shape, which has to stay
// the last one.
constexpr glm::vec2 SHAPES[] = {{1280.0f, 720.0f}, {720.0f, 1280.0f}};

// Every screen and dialog a player can reach, as the command line opens them.
const char* const SCREENS[] = {"menu",     "settings",     "calibration", "levels", "practice",
                               "patterns", "customise",    "description", "win",    "levelup",
                               "lose",     "leaderboards", "achievements"};

// Measures every label on show with the renderer's own font and layout.
class TextWalk {
  public:
    explicit TextWalk(app::FontAtlas& font) : font_(font) {}

    // One line per problem: the screen, the label's path, its text and what is wrong.
    void check(const engine::Scene& scene, const std::string& where, glm::vec2 screen) {
        for (const engine::Text* t : scene.findComponents<engine::Text>()) {
            // Labels that draw nothing are passed over and don't count as checked: inactive ones,
            // empty ones and those with zero alpha.
            if (!t->isActiveAndEnabled() || t->text.empty() || t->color.w <= 0.0f) continue;
            const auto* rt = t->node().getComponent<engine::RectTransform>();
            if (!rt) continue;
            const std::string label = where + " " + t->node().path() + " \"" + t->text + "\": ";
            if (t->text.find(" missing in ") != std::string::npos ||
                t->text.find(" is not supported") != std::string::npos)
                problems.push_back(label + "a marker instead of a text");
            const engine::Rect box = rt->screenRect(screen);
            const float scale = rt->scaleFactor(screen);
            app::TextLayout::Options o;
            // Adding 0.5 before the cast rounds to the nearest pixel: size 21 at scale 0.5 gives
            // 10.5, then 11. The lower bound keeps tiny labels at one pixel.
            o.pixelSize = std::max(1, static_cast<int>(t->fontSize * scale + 0.5f));
            // A width of 0 means no wrapping, so a wrapping label in a collapsed box gets 1
            // instead; with 0 it would be laid out as one long line.
            o.maxWidth = t->wordWrap ? std::max(box.size.x, 1.0f) : 0.0f;
            // Laid out as the renderer lays it out: smaller before a word is cut.
            const app::TextLayout layout = app::TextLayout::fitted(font_, t->text, o);
            if (layout.cutWord())
                problems.push_back(label + "a word broken mid-word, with no hyphen");
            // Bold is drawn twice a pixel or two apart.
            const float slack =
                2.0f + (t->bold ? std::max(1.0f, static_cast<float>(o.pixelSize) / 28.0f) : 0.0f);
            // A bold label of 56 px has a slack of 2 + 56 / 28 = 4 px, so a 200 px box takes a
            // layout of 204 px but not of 205.
            if (layout.size().x > box.size.x + slack)
                problems.push_back(label + "wider than its box (" +
                                   std::to_string(static_cast<int>(layout.size().x)) + " > " +
                                   std::to_string(static_cast<int>(box.size.x)) + " px)");
            if (layout.size().y > box.size.y + slack)
                problems.push_back(label + "taller than its box (" +
                                   std::to_string(static_cast<int>(layout.size().y)) + " > " +
                                   std::to_string(static_cast<int>(box.size.y)) + " px)");
            ++checked;
        }
    }

    std::vector<std::string> problems;
    int checked = 0;

  private:
    // Held by reference, so the atlas must outlive the walk; the test passes the fixture's own.
    app::FontAtlas& font_;
};

class ScreenTextWalkTest : public ::testing::TestWithParam<SystemLanguage> {
  protected:
    void SetUp() override {
        // Without a font a layout has no quads, and the measurements would prove nothing.
        ASSERT_TRUE(font_.loaded());
        Localization::Init();
        // The five below are the languages the table ships.
        ASSERT_EQ(Localization::languageList().size(), 5u);
        engine::DataFolder::setPath(folder_.path());
        Localization::SetLanguage(GetParam());
    }
    void TearDown() override {
        game::GameManager::resetStatics();
        Localization::SetLanguage(previousLanguage_);
        engine::DataFolder::setPath(previousFolder_);
    }

    // The window's scene opened on `name`, laid out for `shape`.
    std::unique_ptr<engine::Scene> open(const std::string& name, glm::vec2 shape) {
        auto scene = std::make_unique<engine::Scene>();
        // The size is set before the screen is built and the frames run, so that the layout works
        // with this shape from the start.
        scene->input().setScreenSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
        app::Options options;
        // Calibration is part of the settings screen: that one is opened under its own name and
        // then switched over by calibrate().
        options.screen = name == "calibration" ? "settings" : name;
        // Kept in the fixture because the caller goes on using the scene after open() returns; the
        // next open() replaces it.
        bot_ = app::buildWindowScene(*scene, options);
        if (name == "calibration")
            if (auto* settings = scene->findComponent<game::SettingsScreen>(true))
                settings->calibrate();
        for (int i = 0; i < 3; ++i) scene->frame(1.0 / 60.0);
        return scene;
    }

    // The first start asks for the consent; answered once, later starts go to the menu.
    void walkConsent(TextWalk& walk) {
        // The first shape is only measured and left unanswered, so the dialog still comes up for
        // the second.
        for (glm::vec2 shape : SHAPES) {
            auto scene = open("menu", shape);
            walk.check(*scene, "consent", shape);
            if (shape == SHAPES[1]) {
                // ASSERT_TRUE returns from the function on failure, so this helper has to stay
                // void.
                ASSERT_TRUE(engine::EventSystem::current()->click("Consent/Dialog/Panel/Accept"));
                scene->frame(1.0 / 60.0);
                // The next open() builds a new scene, so the answer has to be on disk in the data
                // folder to carry over.
                game::GameManager::getInstance()->save();
            }
        }
    }

    game::testing::TempFolder folder_;
    // The data folder and language before this test, put back after it.
    const std::string previousFolder_ = engine::DataFolder::path();
    // These initialisers run when the fixture is constructed, before SetUp changes the folder and
    // the language, so they hold the earlier values.
    const SystemLanguage previousLanguage_ = Localization::GetLanguage();
    app::FontAtlas font_{JS_FONT_PATH, 1024};
    std::unique_ptr<app::BotSession> bot_;
};

TEST_P(ScreenTextWalkTest, EveryScreenShowsItsTextsWithinTheirBoxes) {
    TextWalk walk(font_);
    walkConsent(walk);
    for (const char* name : SCREENS)
        for (glm::vec2 shape : SHAPES) {
            auto scene = open(name, shape);
            walk.check(*scene, std::string(name) + (shape.x > shape.y ? " wide" : " upright"),
                       shape);
        }
    // Guards against a walk that passes because it found nothing to measure: 13 screens in 2
    // shapes and 2 consent scenes make 28 scenes, so the floor is about eleven labels each.
    EXPECT_GT(walk.checked, 300);
    for (const std::string& p : walk.problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, ScreenTextWalkTest,
                         ::testing::Values(SystemLanguage::English, SystemLanguage::German,
                                           SystemLanguage::French, SystemLanguage::Spanish,
                                           SystemLanguage::Hungarian),
                         [](const ::testing::TestParamInfo<SystemLanguage>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique.
                             return game::languageName(param.param);
                         });

}  // namespace
