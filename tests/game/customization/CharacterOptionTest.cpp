/*
 * Checks the options that dress a character: each test builds garments under a model, points
 * options at them, steps them with setValue(), next() and previous(), then reads back the value,
 * which nodes are active and which material is worn. Options hang beside the model, under the
 * character whose AnimatorReference names the model as the root for path lookups. Composite
 * options drive other options, so their tests check both levels. Log lines are collected in the
 * fixture for the tests of missing targets. Tests that depend on startup work run one scene frame
 * before they look at its results.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "customization/CharacterSelect.h"
#include "customization/SelectBinary.h"
#include "customization/SelectBinaryMat.h"
#include "customization/SelectDress.h"
#include "customization/SelectForAll.h"
#include "customization/SelectMaterial.h"
#include "customization/SelectMultiBinary.h"
#include "customization/SelectObject.h"
#include "customization/SkinColor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/AnimatorReference.h"
#include "simulation/Util.h"

namespace game {
namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// Every call makes new materials, so comparing pointers tells exactly which choice is worn. An
// alpha of 0 makes the cut-out kind that the skin colour must leave alone.
std::vector<MaterialPtr> makeMaterials(int n, float alpha = 1.0f) {
    std::vector<MaterialPtr> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<engine::Material>(
            glm::vec4(0.1f * float(i), 0.5f, 0.5f, alpha), "m" + std::to_string(i)));
    return out;
}

// A character model with garments to dress, and the log lines the options write.
class CharacterOptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink is a plain function with a user pointer, so the lambda captures nothing and
        // reaches the fixture through self.
        engine::log::setSink(
            [](engine::LogLevel, std::string_view m, void* self) {
                static_cast<CharacterOptionTest*>(self)->logLines.emplace_back(m);
            },
            this);
        // Options with usePath look for their target below this node, so it must be set before the
        // first frame.
        ref.modelRoot = model;
    }
    // The sink holds a raw pointer to this fixture, and a line logged after the test would write
    // into a destroyed object.
    void TearDown() override { engine::log::setSink(nullptr, nullptr); }

    // The renderer starts with one material of its own that belongs to no option, so finding a
    // choice in slot 0 proves that an option put it there.
    engine::Node& garment(const std::string& name) {
        engine::Node& n = scene.createNode(name, &model);
        n.addComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
        return n;
    }
    static engine::Material* worn(engine::Node& n, std::size_t slot = 0) {
        return n.getComponent<engine::MeshRenderer>()->materialAt(slot);
    }
    // steps is the size of a group of choices, which next() and previous() jump over as a whole.
    // includeEmpty adds one value after the last material, at which the garment is hidden.
    SelectMaterial& material(const std::string& name, engine::Node& target, int choices,
                             int steps = 1, bool includeEmpty = false) {
        auto& m = scene.createNode(name, &options).addComponent<SelectMaterial>();
        m.target = target;
        m.choices = makeMaterials(choices);
        m.steps = steps;
        m.includeEmpty = includeEmpty;
        return m;
    }

    // Declaration order matters: the scene comes first, and each node is created under one
    // initialised above it. The scene owns them all, so the references stay valid for the whole
    // test.
    engine::Scene scene;
    engine::Node& character = scene.createNode("Juggler");
    AnimatorReference& ref = character.addComponent<AnimatorReference>();
    engine::Node& model = scene.createNode("Model", &character);
    engine::Node& options = scene.createNode("Options", &character);
    std::vector<std::string> logLines;
};

TEST_F(CharacterOptionTest, MaterialArrowsMoveByGroupAndModuloWithinIt) {
    engine::Node& shirt = garment("Shirt");
    SelectMaterial& m = material("ShirtPattern", shirt, 6, 3);

    struct Step {
        const char* what;
        int from;
        int expect;
    };
    // Six choices in steps of 3 form the groups 0-2 and 3-5. The arrows change group, so 3 goes on
    // to 0, while the modulo moves stay inside one: 5 wraps to 3, and 3 goes back to 5.
    const Step steps[] = {
        {"next", 0, 3},    {"next", 3, 0},    {"previous", 0, 3}, {"modulo+", 4, 5},
        {"modulo+", 5, 3}, {"modulo-", 3, 5}, {"modulo-", 1, 0},
    };
    for (const Step& s : steps) {
        m.setValue(s.from);
        const std::string what = s.what;
        if (what == "next") m.next();
        if (what == "previous") m.previous();
        if (what == "modulo+") m.selectModulo(true);
        if (what == "modulo-") m.selectModulo(false);
        EXPECT_EQ(m.getValue(), s.expect) << s.what << " from " << s.from;
        EXPECT_EQ(worn(shirt), m.choices[std::size_t(s.expect)].get())
            << s.what << " from " << s.from;
    }
}

TEST_F(CharacterOptionTest, EmptyValueHidesTheGarmentAndNextWrapsBackToIt) {
    engine::Node& hat = garment("Hat");
    SelectMaterial& m = material("HatColour", hat, 4, 1, true);
    // Four materials and the empty value make five values, and the empty one is the last, 4.
    ASSERT_EQ(m.getCount(), 5);
    m.setValue(4);
    EXPECT_FALSE(hat.activeSelf());
    // hasNext() only says whether a higher value exists; next() still wraps from the last value to
    // 0 and shows the hat again.
    EXPECT_FALSE(m.hasNext());
    m.next();
    EXPECT_EQ(m.getValue(), 0);
    EXPECT_TRUE(hat.activeSelf());
    EXPECT_EQ(worn(hat), m.choices[0].get());
}

TEST_F(CharacterOptionTest, NegativeAndOversizedValuesStayInRange) {
    engine::Node& shirt = garment("Shirt");
    SelectMaterial& m = material("Shirt", shirt, 4);
    auto& mb = scene.createNode("Sleeves", &options).addComponent<SelectMultiBinary>();
    mb.materials = makeMaterials(3);
    auto& obj = scene.createNode("Hair", &options).addComponent<SelectObject>();
    obj.choices = {scene.createNode("Short", &model), scene.createNode("Long", &model)};
    auto& skin = scene.createNode("Skin", &options).addComponent<SkinColor>();
    auto& top = scene.createNode("Top", &options).addComponent<SelectMulti>();
    top.materials = {material("Tee", garment("Tee"), 3), material("Vest", garment("Vest"), 2)};

    struct Case {
        CharacterOption* option;
        int value;
        int expect;
    };
    // Out-of-range values are handled by kind. Wrapping takes the remainder and keeps it positive:
    // with 4 choices -9 becomes 3 and 13 becomes 1. Clamping stops at the ends, 0 and 1 for two
    // hair nodes, 0 and 99 for the skin.
    const Case cases[] = {
        {&top, -1, 4},  {&top, -5, 0},    {&top, 3, 3},  // counted back over both garments
        {&m, -1, 3},    {&m, -9, 3},      {&m, 13, 1},   // wrapped
        {&mb, -1, 2},   {&mb, -7, 2},     {&mb, 7, 1},   // wrapped
        {&obj, -5, 0},  {&obj, 9, 1},                    // clamped
        {&skin, -3, 0}, {&skin, 250, 99},                // clamped
    };
    for (const Case& c : cases) {
        c.option->setValue(c.value);
        EXPECT_EQ(c.option->getValue(), c.expect) << c.option->node().name() << " " << c.value;
    }
    // The last value given to the shirt was 13, so the wrapped index 1 must have reached the
    // renderer and not just the stored value.
    EXPECT_EQ(worn(shirt), m.choices[1].get());
}

TEST_F(CharacterOptionTest, MultiGarmentValueRunsOverEveryGarmentBothWays) {
    engine::Node& tee = garment("Tee");
    engine::Node& jacket = garment("Jacket");
    SelectMaterial& g0 = material("Tee", tee, 3);
    SelectMaterial& g1 = material("Jacket", jacket, 2);
    auto& multi = scene.createNode("Top", &options).addComponent<SelectMulti>();
    multi.materials = {g0, g1};
    // One running number covers both garments: 0-2 are the tee's values and 3-4 the jacket's.
    // Value 4 is therefore the jacket's own value 4 - 3 = 1, and the garment not chosen is hidden.
    ASSERT_EQ(multi.getCount(), 5);

    multi.setValue(4);
    EXPECT_EQ(multi.getValue(), 4);
    EXPECT_EQ(g1.getValue(), 1);
    EXPECT_FALSE(tee.activeSelf());
    EXPECT_TRUE(jacket.activeSelf());

    multi.setValue(2);
    multi.next();  // off the end of the tee onto the jacket
    EXPECT_EQ(multi.getValue(), 3);
    EXPECT_FALSE(tee.activeSelf());
    EXPECT_TRUE(jacket.activeSelf());
    multi.previous();  // back onto the tee, at its last value
    EXPECT_EQ(multi.getValue(), 2);
    EXPECT_TRUE(tee.activeSelf());
    EXPECT_FALSE(jacket.activeSelf());
    multi.setValue(4);
    multi.next();  // after the last garment comes the first
    EXPECT_EQ(multi.getValue(), 0);
    // debugValue has to follow the running value, also after a wrap.
    EXPECT_EQ(multi.debugValue, 0);
}

TEST_F(CharacterOptionTest, GarmentThatCanBeLeftOffIsEnteredBackwardsAtItsEmptyValue) {
    engine::Node& scarf = garment("Scarf");
    engine::Node& tie = garment("Tie");
    // With its empty value the scarf has four values, 0-3, which moves the tie's first value up to
    // 4.
    SelectMaterial& g0 = material("Scarf", scarf, 3, 1, true);
    SelectMaterial& g1 = material("Tie", tie, 2);
    auto& multi = scene.createNode("Neck", &options).addComponent<SelectMulti>();
    multi.materials = {g0, g1};

    multi.setValue(4);  // the tie's first value
    multi.previous();
    EXPECT_EQ(multi.getValue(), 3);
    EXPECT_EQ(g0.getValue(), 3);
    // Stepping back enters the scarf at its last value, the empty one, so neither garment shows.
    EXPECT_FALSE(scarf.activeSelf());
    EXPECT_FALSE(tie.activeSelf());
}

TEST_F(CharacterOptionTest, DressHidesTheLowerGarmentAndItsArrows) {
    engine::Node& shirt = garment("Shirt");
    engine::Node& dress = garment("Dress");
    engine::Node& trousers = garment("Trousers");
    engine::Node& bottomArrows = scene.createNode("BottomArrows");
    auto& bottom = scene.createNode("Bottom", &options).addComponent<SelectMulti>();
    bottom.materials = {material("Trousers", trousers, 2)};
    // A value other than 0, so that the end of the test can tell a kept choice from a reset one.
    bottom.setValue(1);
    auto& top = scene.createNode("Top", &options).addComponent<SelectDress>();
    top.materials = {material("Shirt", shirt, 2), material("Dress", dress, 2)};
    // This indexes the materials list, not the running value: garment 1 is the dress, which covers
    // the values 2 and 3.
    top.dressIndex = 1;
    top.bottomSelect = bottom;
    top.bottomUI = bottomArrows;

    top.setValue(2);
    EXPECT_TRUE(dress.activeSelf());
    EXPECT_FALSE(trousers.activeSelf());
    EXPECT_FALSE(bottomArrows.activeSelf());
    top.previous();  // back onto the shirt
    EXPECT_TRUE(shirt.activeSelf());
    EXPECT_TRUE(trousers.activeSelf());
    EXPECT_TRUE(bottomArrows.activeSelf());
    // Hiding the trousers must not touch their option: once the dress is off, the earlier choice
    // is back.
    EXPECT_EQ(bottom.getValue(), 1);
}

TEST_F(CharacterOptionTest, BinaryPartsFollowTheBitsAndWrapAround) {
    auto& parts = scene.createNode("Accessories", &options).addComponent<SelectBinary>();
    engine::Node& hat = scene.createNode("Hat", &model);
    engine::Node& glasses = scene.createNode("Glasses", &model);
    engine::Node& bands = scene.createNode("Wristbands", &model);
    engine::Node& colour = scene.createNode("ColourButton");
    parts.choices = {hat, glasses, bands};
    parts.colorButton = colour;
    // The range is computed on waking, so this frame has to come after the choices are set and
    // before any stepping that wraps.
    scene.frame(0.0);  // awake: the range becomes 2^3
    EXPECT_EQ(parts.maxValue(), 8);
    // getCount() gives the number of parts, while maxValue() gives the number of combinations;
    // stepping wraps by the latter.
    EXPECT_EQ(parts.getCount(), 3);

    parts.setValue(0);
    // With no part worn there is nothing to colour, so the button goes away at 0.
    EXPECT_FALSE(colour.activeSelf());
    parts.previous();
    EXPECT_EQ(parts.getValue(), 7);
    EXPECT_TRUE(hat.activeSelf() && glasses.activeSelf() && bands.activeSelf());
    EXPECT_TRUE(colour.activeSelf());
    parts.next();
    EXPECT_EQ(parts.getValue(), 0);
    // 5 is binary 101, and bit 0 belongs to the first choice: hat on, glasses off, wristbands on.
    parts.setValue(5);
    EXPECT_TRUE(hat.activeSelf());
    EXPECT_FALSE(glasses.activeSelf());
    EXPECT_TRUE(bands.activeSelf());
    for (int i = 0; i < 50; ++i) {
        parts.randomize();
        // Random values stay below getCount(), not maxValue(), so they give at most one part: 0
        // none, 1 the hat, 2 the glasses.
        EXPECT_LT(parts.getValue(), 3);
    }
}

TEST_F(CharacterOptionTest, SkinColourFollowsItsCurvesAndSparesCutOutParts) {
    auto& skin = scene.createNode("Skin", &options).addComponent<SkinColor>();
    skin.hue = engine::AnimationCurve::linear(0.0f, 0.05f, 1.0f, 0.10f);
    skin.saturation = engine::AnimationCurve::linear(0.0f, 0.20f, 1.0f, 0.60f);
    skin.value = engine::AnimationCurve::linear(0.0f, 0.95f, 1.0f, 0.35f);
    engine::Node& face = garment("Face");
    engine::Node& cutout = garment("Cutout");
    // This node hangs under the skin option's own node, and nothing else set here ties the two
    // together; moving it elsewhere would cut that tie.
    auto& all = scene.createNode("AllSkin", &skin.node()).addComponent<SelectForAll>();
    SelectMaterial& faceSkin = material("FaceSkin", face, 1);
    SelectMaterial& cutSkin = material("CutSkin", cutout, 1);
    cutSkin.choices = makeMaterials(1, 0.0f);
    all.children = {faceSkin, cutSkin};
    // Puts the choices on both garments first, so the colours read below are those of the options'
    // materials.
    all.setValue(0);

    for (int v : {0, 99}) {
        skin.setValue(v);
        // The 100 skin values map to 0.00-0.99, so the far end of the curves is never quite
        // reached: value 99 gives a hue of 0.05 + 0.05 * 0.99 = 0.0995. The colours are compared
        // exactly, so the option must use the same division.
        const float t = float(v) / 100.0f;
        const glm::vec4 want = hsvToColor(skin.hue(t), skin.saturation(t), skin.value(t));
        EXPECT_EQ(skin.getColor(), want) << v;
        EXPECT_EQ(worn(face)->color, want) << v;
        // The cut-out material started with an alpha of 0, and painting it with the opaque skin
        // colour would make it visible.
        EXPECT_EQ(worn(cutout)->color.w, 0.0f) << v;
    }
    // Guards the checks above: if the conversion ignored its arguments, they would compare equal
    // colours and pass.
    EXPECT_NE(hsvToColor(0.05f, 0.2f, 0.95f), hsvToColor(0.1f, 0.6f, 0.35f));
}

TEST_F(CharacterOptionTest, PathTargetsAreFoundUnderTheModelOrLoggedOnce) {
    garment("Shoes");
    // The option's node has the same name as the garment; that name is what is searched for under
    // the model.
    auto& found = scene.createNode("Shoes", &options).addComponent<SelectMaterial>();
    found.usePath = true;
    found.choices = makeMaterials(2);
    auto& lost = scene.createNode("Cape", &options).addComponent<SelectMaterial>();
    lost.usePath = true;
    lost.choices = makeMaterials(2);
    // The lookup happens during this frame, so the garment and usePath must be in place before it.
    scene.frame(0.0);

    EXPECT_TRUE(found.target);
    EXPECT_FALSE(lost.target);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.front(), "Cape: Could not find Cape under Model");
    lost.setValue(1);  // nothing to dress: no crash, no new line
    lost.next();
    // The value keeps moving without a target: from 1 of 2 choices next() wraps to 0.
    EXPECT_EQ(lost.getValue(), 0);
}

// Whatever is missing, the option writes its one line, then does nothing when stepped,
// and the character's other options go on dressing it.
TEST_F(CharacterOptionTest, MissingTargetsAreToldInOneLineAndNothingElseBreaks) {
    engine::Node& shirt = garment("Shirt");
    SelectMaterial& healthy = material("ShirtColour", shirt, 3);
    engine::Node& stray = scene.createNode("Stray");  // no animator reference above it
    auto& noRef = scene.createNode("Scarf", &stray).addComponent<SelectMaterial>();
    noRef.usePath = true;
    noRef.choices = makeMaterials(2);
    auto& lost = scene.createNode("Cape", &options).addComponent<SelectMaterial>();
    lost.usePath = true;
    lost.choices = makeMaterials(2);
    // Neither a target nor a path, so unlike the cape it has nothing to search for.
    auto& bare = scene.createNode("Belt", &options).addComponent<SelectMaterial>();
    bare.choices = makeMaterials(2);
    auto& top = scene.createNode("Top", &options).addComponent<SelectMulti>();
    // The group is set up correctly itself, but its only garment has no target; it must report
    // that under its own path.
    top.materials = {bare};
    auto& sleeves = scene.createNode("SleeveParts", &options).addComponent<SelectBinaryMat>();
    sleeves.on = std::make_shared<engine::Material>();
    sleeves.off = std::make_shared<engine::Material>();
    scene.frame(0.0);

    struct Case {
        CharacterOption* option;
        std::string line;  // the one line it writes
    };
    const Case cases[] = {
        {&noRef, "Scarf: Animator Ref is required if path is used"},
        {&lost, "Cape: Could not find Cape under Model"},
        {&bare, Util::GetPath(bare.node()) + ": Target not found"},
        {&top, Util::GetPath(top.node()) + ": target is not set"},
        {&sleeves, Util::GetPath(sleeves.node()) + ": Target is not assigned"},
    };
    // Some options complain at startup and others only when stepped. The startup lines are copied
    // because the loop clears the log for each case.
    const std::vector<std::string> atStart = logLines;
    for (const Case& c : cases) {
        logLines.clear();
        c.option->setValue(1);
        c.option->next();
        c.option->previous();
        // Counts both moments together, so an option may report at either one. At least one line
        // is required, not exactly one, since each of the three steps may repeat it.
        const auto told = std::count(atStart.begin(), atStart.end(), c.line) +
                          std::count(logLines.begin(), logLines.end(), c.line);
        EXPECT_GE(told, 1) << c.line;
        // Told when found missing; stepping it adds at most the same line.
        for (const std::string& l : logLines) EXPECT_EQ(l, c.line);
    }
    // The healthy option is stepped after all the broken ones, so any damage they did to the
    // shared model would show here.
    for (int v : {1, 2, 0}) {
        healthy.setValue(v);
        EXPECT_EQ(worn(shirt), healthy.choices[std::size_t(v)].get());
    }
}

TEST_F(CharacterOptionTest, SelectObjectShowsOneAndTellsListenersOfEverySwitch) {
    struct Recorder : CharacterOption::Listener {
        std::vector<std::pair<int, bool>> calls;
        void onStateChanged(int state, bool enable) override { calls.emplace_back(state, enable); }
    } recorder;
    auto& hair = scene.createNode("Hair", &options).addComponent<SelectObject>();
    engine::Node& a = scene.createNode("Bob", &model);
    engine::Node& b = scene.createNode("Bun", &model);
    // The null entry is a valid choice that shows nothing, and it keeps its index, so the bun is
    // state 2.
    hair.choices = {a, nullptr, b};
    hair.addListener(recorder);

    hair.setValue(0);
    hair.next();  // onto the empty entry: the bob goes, nothing comes
    hair.next();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    // Each switch reports the old state off, then the new one on. setValue(0) gives the first two
    // calls, even though 0 was already current. Moving onto the empty entry sends only the off for
    // 0, and leaving it sends only the on for 2.
    const std::vector<std::pair<int, bool>> want = {{0, false}, {0, true}, {0, false}, {2, true}};
    EXPECT_EQ(recorder.calls, want);
}

TEST_F(CharacterOptionTest, BinaryMaterialSlotsAndTheirColourOption) {
    engine::Node& sleeves = scene.createNode("Sleeves", &model);
    auto& r = sleeves.addComponent<engine::MeshRenderer>();
    r.materials = makeMaterials(2);
    auto& mat = scene.createNode("SleeveParts", &options).addComponent<SelectBinaryMat>();
    mat.target = sleeves;
    // Only the off material is given here; the on material comes from the colour option that
    // targets this one.
    mat.off = std::make_shared<engine::Material>();
    auto colours = makeMaterials(3);
    auto& colour = scene.createNode("SleeveColour", &options).addComponent<SelectMultiBinary>();
    colour.target = mat;
    colour.materials = colours;

    colour.setValue(2);
    // Bits stand for renderer slots: 2 is binary 10, so slot 1 takes the on material and slot 0
    // the off one.
    mat.setValue(2);  // slot 1 on, slot 0 off
    EXPECT_EQ(r.materialAt(0), mat.off.get());
    EXPECT_EQ(r.materialAt(1), colours[2].get());
    // Here getCount() is the number of combinations, 2^2 for two slots, unlike the part count that
    // SelectBinary returns.
    EXPECT_EQ(mat.getCount(), 4);
    colour.next();
    EXPECT_EQ(colour.getValue(), 0);
    // A new colour must repaint the slots already on at once, without mat being set again.
    EXPECT_EQ(r.materialAt(1), colours[0].get());
}

TEST_F(CharacterOptionTest, CharacterSelectStartsEveryOptionAtItsFirstValue) {
    engine::Node& shirt = garment("Shirt");
    SelectMaterial& m = material("Shirt", shirt, 4);
    // Starts away from 0, so the reset during the first frame is visible in both the value and the
    // worn material.
    m.setValue(3);
    auto& select = character.addComponent<CharacterSelect>();
    select.characterOptions = {m};
    scene.frame(0.0);
    EXPECT_EQ(m.getValue(), 0);
    EXPECT_EQ(worn(shirt), m.choices[0].get());
}

}  // namespace
}  // namespace game
