/*
 * Turns a bare mannequin skeleton into a dressed character and gives it the options a player can
 * change. dressCharacter runs the builders first. They hang face, clothes, hair and accessories on
 * the skeleton's bones and note the resulting nodes in one shared Parts record. The option nodes
 * are then made from that record, each pointing at the nodes or materials it switches. The order
 * in which options are added has to match the default values in the LOOKS table, and garments and
 * hair are hidden before the selection is initialised. Skin is one shared material, so a single
 * change of tone reaches every bare part.
 */
#include "scene/CharacterLooks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "customization/CharacterSelect.h"
#include "customization/SelectBinary.h"
#include "customization/SelectDress.h"
#include "customization/SelectForAll.h"
#include "customization/SelectMaterial.h"
#include "customization/SelectMulti.h"
#include "customization/SelectObject.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/BodyShapes.h"
#include "scene/BoneFollower.h"
#include "scene/Character.h"
#include "scene/DetailLevels.h"
#include "scene/FaceExpression.h"
#include "scene/TearDrop.h"

namespace game {
namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;
using Pattern = engine::Material::Pattern;
using Choices = std::vector<MaterialPtr>;

// Plain colours need only the first two arguments, because the second colour and the scale matter
// to a patterned material. Every material starts with the same faint highlight; a caller that
// wants something else changes the result afterwards, as the blush does with its specular and the
// tear with its emission.
MaterialPtr mat(const glm::vec4& c, const std::string& name, Pattern p = Pattern::Solid,
                const glm::vec4& second = glm::vec4(1.0f), float scale = 4.0f) {
    auto m = std::make_shared<engine::Material>(c, name);
    m->secondaryColor = second;
    m->pattern = p;
    m->patternScale = scale;
    m->shininess = 16.0f;
    m->specular = 0.12f;
    return m;
}

// Splits 0xRRGGBB into channels by shift and mask and divides by 255, with no gamma step. For
// example 0xe8443a gives 232, 68 and 58, so about (0.91, 0.27, 0.23). Alpha comes out as 1, so a
// see-through colour has to be written as a vec4 directly.
glm::vec4 rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1.0f};
}

// A garment's fabrics: three patterns, each in three colourings (the arrows move by
// pattern, the colour button within it). Pattern scales suit a torso-sized piece.
constexpr int COLOURINGS = 3;
// Builds the nine materials in pattern order, so entry i has pattern i / 3 and colouring i % 3.
// Entry 4 is Bands in the second colouring; three further on, entry 7 is Checker in that same
// colouring. That is why garments using this list pass COLOURINGS as their step. The base and
// accent colours are paired by position.
Choices fabrics(const std::string& name, const std::array<int, 3>& base,
                const std::array<int, 3>& accent) {
    Choices out;
    const Pattern patterns[] = {Pattern::Solid, Pattern::Bands, Pattern::Checker};
    // One scale per pattern, in the order of the array above. The loop below indexes both with p,
    // so a new pattern needs an entry in each and a higher loop limit.
    const float scales[] = {1.0f, 0.07f, 0.06f};
    for (int p = 0; p < 3; ++p)
        for (std::size_t c = 0; c < COLOURINGS; ++c)
            out.push_back(mat(rgb(base[c]), name + std::to_string(p) + std::to_string(c),
                              patterns[p], rgb(accent[c]), scales[p]));
    return out;
}

using Detail = BodyShapes::Detail;

// The basic part: a child node with its own offset, scale and Euler rotation, carrying one
// renderer. The other overload also comes through here, so shadow casting starts switched off for
// clothes, hair and face alike.
engine::Node& part(engine::Scene& scene, engine::Node& parent, const std::string& name,
                   std::shared_ptr<engine::Mesh> mesh, MaterialPtr material,
                   const glm::vec3& offset, const glm::vec3& scale = glm::vec3(1.0f),
                   const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(offset);
    n.setLocalScale(scale);
    n.setLocalRotation(engine::fromEuler(euler));
    auto& r = n.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = false;
    return n;
}

// A part in a full and a coarse cut (at `share` of the full's segments).
engine::Node& part(engine::Scene& scene, engine::Node& parent, const std::string& name,
                   const DetailLevels::Shape& shape, MaterialPtr material, const glm::vec3& offset,
                   const glm::vec3& scale = glm::vec3(1.0f),
                   const glm::vec3& euler = glm::vec3(0.0f),
                   float share = DetailLevels::COARSE_SHARE) {
    // The typed null pointer picks the overload that takes a finished mesh. The renderer therefore
    // exists, still without a mesh, by the time DetailLevels::build is handed it together with the
    // shape function, which can be run for each level of detail.
    engine::Node& n = part(scene, parent, name, std::shared_ptr<engine::Mesh>(),
                           std::move(material), offset, scale, euler);
    DetailLevels::build(*n.getComponent<engine::MeshRenderer>(), shape, share);
    return n;
}

// Makes an option node of its own under `parent`; `target` is the node whose material it chooses
// and stays where it is in the skeleton. The default of one step suits a plain list of colours,
// while the fabrics lists pass COLOURINGS to move a whole pattern at a time.
SelectMaterial& garment(engine::Scene& scene, engine::Node& parent, const std::string& name,
                        engine::Node& target, Choices choices, int steps = 1,
                        bool includeEmpty = false) {
    auto& s = scene.createNode(name, &parent).addComponent<SelectMaterial>();
    s.target = &target;
    s.choices = std::move(choices);
    s.steps = steps;
    s.includeEmpty = includeEmpty;
    return s;
}

// Several parts that share one choice (both shoes, every leg piece).
SelectForAll& forAll(engine::Scene& scene, engine::Node& parent, const std::string& name,
                     const std::vector<engine::Node*>& targets, const Choices& choices) {
    engine::Node& n = scene.createNode(name, &parent);
    auto& all = n.addComponent<SelectForAll>();
    // Each target gets its own SelectMaterial, named after it, such as "LeftFootMeshChoice". The
    // list of choices is copied for each, but the materials in it are shared pointers, so all the
    // targets pick from the same material objects.
    for (engine::Node* t : targets)
        all.children.emplace_back(&garment(scene, n, t->name() + "Choice", *t, choices));
    return all;
}

// What makes one character differ from the next.
struct Look {
    const char* name;
    int skin;
    std::array<int, 3> topBase, topAccent;
    int hairColour;
    std::array<int, 10> defaults;  // per option in the order of the save record
};

// Options: skin, hair, hair colour, eyes, top, bottom, legwear, shoes, extras, extras colour.
const Look LOOKS[CHARACTER_COUNT] = {
    {"Mia",
     18,
     {0xe8443a, 0x2f7fd8, 0xf2c230},
     {0xffffff, 0xffffff, 0x2a2a40},
     0,
     {18, 0, 0, 1, 3, 0, 0, 2, 2, 0}},
    {"Leo",
     72,
     {0x3c8c5a, 0x24344f, 0xe07a2e},
     {0xf4e9d0, 0xe84a5f, 0x1e1e1e},
     1,
     {72, 2, 1, 0, 10, 18, 1, 0, 12, 1}},
    {"Ada",
     45,
     {0x9b4dca, 0xe9527e, 0x2fb5a8},
     {0xffd34e, 0xffffff, 0xffffff},
     2,
     {45, 1, 2, 2, 21, 0, 2, 1, 1, 2}},
};

// The builders' notes, alive only while dressCharacter runs; the node pointers do not own
// anything. The order of `hair` becomes the order of the hair choices, and `extras` is later read
// by fixed position, so neither list can be reordered freely.
struct Parts {
    MaterialPtr skin;
    std::vector<engine::Node*> legs, feet, hair, extras, irises;
    engine::Node *tee = nullptr, *jacket = nullptr, *dress = nullptr;
    engine::Node *shorts = nullptr, *skirt = nullptr;
};

// Every bare part of the mannequin takes the one skin material, so the skin colour
// option recolours them all at once.
void skinTheBody(const Skeleton& s, Parts& p) {
    // Every top covers the torso: the mannequin's own would only poke through it.
    if (engine::Node* torso = s.root->findInDescendants("TorsoMesh")) torso->setActive(false);
    // A mesh the skeleton lacks is simply passed over. Legs and feet are left out of this list on
    // purpose: their material comes from the Legwear and Shoes options.
    for (const char* n : {"HeadMesh", "NoseMesh", "NeckMesh", "LeftEarMesh", "RightEarMesh",
                          "LeftUpperArmMesh", "RightUpperArmMesh", "LeftLowerArmMesh",
                          "RightLowerArmMesh", "LeftHandMesh", "RightHandMesh"})
        if (engine::Node* n2 = s.root->findInDescendants(n))
            if (auto* r = n2->getComponent<engine::MeshRenderer>()) r->setMaterialAt(0, p.skin);
    // The thighs, shins and pelvis are gathered as one group, so legwear covers them as a single
    // garment with no bare gap at the hips.
    for (const char* side : {"Left", "Right"})
        for (const char* n : {"UpperLegMesh", "LowerLegMesh"})
            if (engine::Node* leg = s.root->findInDescendants(std::string(side) + n))
                p.legs.push_back(leg);
    p.feet = {s.root->findInDescendants("LeftFootMesh"),
              s.root->findInDescendants("RightFootMesh")};
    if (engine::Node* pelvis = s.root->findInDescendants("PelvisMesh")) p.legs.push_back(pelvis);
}

// Eyes, brows and mouth, drawn large enough to read from the audience's seats.
void buildFace(engine::Scene& scene, const Skeleton& s, Parts& p) {
    engine::Node& head = *s.bone("Head");
    engine::Node& face = scene.createNode("Face", &head);
    auto white = mat(glm::vec4(0.97f, 0.97f, 0.95f, 1.0f), "EyeWhite");
    auto dark = mat(rgb(0x2b1d16), "Brow");
    auto lips = mat(rgb(0x8e2f3a), "Mouth");
    auto tear = mat(glm::vec4(0.55f, 0.8f, 1.0f, 1.0f), "Tear");
    tear->emission = glm::vec3(0.15f, 0.25f, 0.35f);
    auto iris = mat(rgb(0x5a3a22), "Iris");
    engine::Node* browNodes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.042f : 0.042f;
        const std::string side = i == 0 ? "Left" : "Right";
        part(scene, face, side + "Eye",
             [](Detail d) { return engine::Mesh::sphere(0.024f, d(14), d(10)); }, white,
             {x, 0.112f, 0.088f}, {1.0f, 1.15f, 0.7f});
        // The iris has to stand proud of the white to be seen. The white's front lies at 0.088 +
        // 0.024 * 0.7 = 0.105, the iris's at 0.104 + 0.014 * 0.6 = 0.112. Both irises are noted so
        // that the Eyes option can recolour them together.
        p.irises.push_back(&part(scene, face, side + "Iris",
                                 [](Detail d) { return engine::Mesh::sphere(0.014f, d(12), d(8)); },
                                 iris, {x, 0.110f, 0.104f}, {1.0f, 1.1f, 0.6f}));
        // A few pixels wide on the stage, a brow's rounding is lost: there it is a plain bar.
        browNodes[i] = &part(
            scene, face, side + "Brow",
            [](Detail d) {
                // A share below 1 marks a coarse cut, which gets a rounding of zero; the full cut
                // keeps 4 mm-scale corners of 0.004.
                return engine::Mesh::box({0.046f, 0.011f, 0.012f}, d.share < 1.0f ? 0.0f : 0.004f);
            },
            dark, {x * 1.05f, 0.148f, 0.097f});
    }
    engine::Node& mouth = part(scene, face, "Mouth",
                               [](Detail d) {
                                   return BodyShapes::smile({0.026f, 0.008f, 0.007f}, d);
                               },
                               lips, {0.0f, 0.06f, 0.101f});
    // Rosy cheeks, see-through so that they warm every skin tone alike.
    auto blush = mat(glm::vec4(0.95f, 0.35f, 0.4f, 0.24f), "Blush");
    // mat() gives every material a slight highlight, which on a see-through patch would show as a
    // shiny spot over the skin.
    blush->specular = 0.0f;
    for (float x : {-0.062f, 0.062f})
        part(scene, face, x < 0 ? "LeftCheek" : "RightCheek",
             [](Detail d) {
                 return BodyShapes::ellipsoid({0.018f, 0.011f, 0.004f}, d(12), d(6));
             },
             blush, {x, 0.078f, 0.089f}, glm::vec3(1.0f), {0.0f, x < 0 ? -30.0f : 30.0f, 0.0f});
    engine::Node& tears = scene.createNode("Tears", &face);
    for (float x : {-0.05f, 0.05f})
        part(scene, tears, x < 0 ? "LeftTear" : "RightTear",
             [](Detail d) { return engine::Mesh::sphere(0.009f, d(8), d(6)); }, tear,
             {x, 0.085f, 0.1f}, {1.0f, 1.6f, 1.0f});
    // The tears start out of sight. FaceExpression receives the parent node below, so one switch
    // shows or hides the pair.
    tears.setActive(false);
    buildTear(scene, face, tear);
    // Wired last because it points at the mouth, brows and tears made above. Here only the
    // references are set.
    auto& expr = face.addComponent<FaceExpression>();
    expr.mouth = &mouth;
    expr.leftBrow = browNodes[0];
    expr.rightBrow = browNodes[1];
    expr.tears = &tears;
}

// A piece of a garment that moves with another bone than the garment's own (a sleeve
// with the upper arm, a trouser leg with the thigh). It stays under the garment, so it
// is shown, hidden and dressed with it.
void piece(engine::Scene& scene, engine::Node& garment, const std::string& name,
           const DetailLevels::Shape& shape, engine::Node& bone) {
    // The piece starts with whatever material the garment has at this moment, or none if the
    // garment has no renderer. The garment therefore needs its own material before its pieces are
    // made, which is what the placeholder in buildGarments provides.
    auto* fabric = garment.getComponent<engine::MeshRenderer>();
    engine::Node& n = part(scene, garment, garment.name() + name, shape,
                           fabric ? fabric->materials.front() : nullptr, glm::vec3(0.0f));
    // The node's parent decides when the piece shows, and the followed bone decides where it is.
    // Parenting it to the bone instead would leave a sleeve visible after its garment had been
    // switched off.
    n.addComponent<BoneFollower>().bone = &bone;
}

// Sleeves for both arms: a puffed cap over the shoulder and a tube down the upper arm;
// a long sleeve goes on down the forearm from a ball that keeps the bent elbow covered.
void sleeves(engine::Scene& scene, engine::Node& top, const Skeleton& s, float length,
             bool longSleeves) {
    // The loop variable is a std::string so that side + "Sleeve" joins text; two plain character
    // arrays could not be added.
    for (const std::string side : {"Left", "Right"}) {
        // A longer request is cut to 0.29. The tee's 0.13 passes unchanged and the jacket's 0.29
        // just reaches the limit. The shape below captures the result by value, so it does not
        // depend on this loop's variables later.
        const float end = std::min(length, 0.29f);
        piece(
            scene, top, side + "Sleeve",
            [end](Detail d) { return BodyShapes::sleeve(0.058f, 0.052f, end, d(16)); },
            *s.bone(side + "UpperArm"));
        if (!longSleeves) continue;
        piece(
            scene, top, side + "Cuff",
            [](Detail d) { return BodyShapes::sleeve(0.051f, 0.042f, 0.235f, d(14)); },
            *s.bone(side + "LowerArm"));
    }
}

// The tops are turned from the torso's own profile, a little fuller, so they follow the
// shoulders, chest and waist. They are a little deeper than the lower garments, so that a
// top worn over shorts or a skirt covers their waistband all round.
// A garment turned from `profile` with `segments` round it at full detail.
DetailLevels::Shape turnedShape(BodyShapes::Profile profile, const glm::vec3& scale,
                                int segments = 26, float hemDepth = 0.0f) {
    // The profile is moved into the returned function, which then owns everything it needs and can
    // be run again for another level of detail. Only the segment count goes through d; the outline
    // itself is the same in each cut.
    return [profile = std::move(profile), scale, segments, hemDepth](Detail d) {
        return BodyShapes::turned(profile, scale, d(segments), hemDepth);
    };
}

void buildTops(engine::Scene& scene, const Skeleton& s, Parts& p, const MaterialPtr& none) {
    engine::Node& spine = *s.bone("Spine");
    // Squeezes the round turned shape from front to back: a radius of 0.15 stays 0.15 to the side
    // but becomes 0.114 in depth.
    const glm::vec3 flat(1.0f, 1.0f, 0.76f);
    p.tee = &part(scene, spine, "Tee", turnedShape(BodyShapes::torso(0.013f, -0.15f, 0.178f), flat),
                  none, glm::vec3(0.0f));
    sleeves(scene, *p.tee, s, 0.13f, false);
    p.jacket =
        &part(scene, spine, "Jacket", turnedShape(BodyShapes::torso(0.017f, -0.21f, 0.215f), flat),
              none, glm::vec3(0.0f));
    sleeves(scene, *p.jacket, s, 0.29f, true);
    p.dress =
        &part(scene, spine, "Dress", turnedShape(BodyShapes::torso(0.012f, -0.06f, 0.148f), flat),
              none, glm::vec3(0.0f));
    // The bodice rides on the spine and this lower half follows the hips, so the dress can bend at
    // the waist. The two overlap there: the outline rises to 0.1 above the hips before closing at
    // radius zero. Its node is named "DressSkirt", which keeps it apart from the separate "Skirt".
    piece(scene, *p.dress, "Skirt",
          turnedShape({{0.27f, -0.43f},
                       {0.285f, -0.44f},
                       {0.262f, -0.34f},
                       {0.218f, -0.2f},
                       {0.178f, -0.06f},
                       {0.158f, 0.03f},
                       {0.147f, 0.1f},
                       {0.0f, 0.1f}},
                      {1.0f, 1.0f, 0.76f}, 28, 1.02f),
          *s.bone("Hips"));
}

// The lower garments hang from the hips; the shorts' legs go with the thighs.
void buildBottoms(engine::Scene& scene, const Skeleton& s, Parts& p, const MaterialPtr& none) {
    engine::Node& hips = *s.bone("Hips");
    // The points run from the bottom up as radius and height. Both ends reach radius zero, so the
    // shorts' body is closed underneath, whereas the skirt below starts at its hem and closes only
    // at the waist. The widest point, 0.16, lies level with the hip bone.
    p.shorts = &part(scene, hips, "Shorts",
                     turnedShape({{0.0f, -0.155f},
                                  {0.06f, -0.145f},
                                  {0.12f, -0.105f},
                                  {0.155f, -0.05f},
                                  {0.16f, 0.0f},
                                  {0.148f, 0.04f},
                                  {0.135f, 0.075f},
                                  {0.06f, 0.08f},
                                  {0.0f, 0.08f}},
                                 {1.0f, 1.0f, 0.72f}),
                     none, glm::vec3(0.0f));
    for (const std::string side : {"Left", "Right"})
        piece(
            scene, *p.shorts, side + "Leg",
            [](Detail d) { return BodyShapes::sleeve(0.086f, 0.08f, 0.2f, d(14)); },
            *s.bone(side + "UpperLeg"));
    p.skirt = &part(scene, hips, "Skirt",
                    turnedShape({{0.245f, -0.33f},
                                 {0.258f, -0.34f},
                                 {0.232f, -0.24f},
                                 {0.185f, -0.12f},
                                 {0.158f, -0.05f},
                                 {0.15f, 0.0f},
                                 {0.14f, 0.05f},
                                 {0.133f, 0.08f},
                                 {0.0f, 0.08f}},
                                {1.0f, 1.0f, 0.76f}, 28, 1.0f),
                    none, glm::vec3(0.0f));
}

// All five garments share one placeholder material until their options choose a fabric. It has to
// exist before the builders run, since the sleeves and legs copy it from their garment.
void buildGarments(engine::Scene& scene, const Skeleton& s, Parts& p, const Look& look) {
    const MaterialPtr none = mat(rgb(look.topBase[0]), "Unset");
    buildTops(scene, s, p, none);
    buildBottoms(scene, s, p, none);
}

// Makes four complete hair styles on the head, all present at once; the Hair option later shows
// one of them. A style is its cap node with any extra shapes as children, so switching the cap off
// takes the whole style with it.
void buildHair(engine::Scene& scene, const Skeleton& s, Parts& p) {
    engine::Node& head = *s.bone("Head");
    const MaterialPtr hair = mat(rgb(0x3a2416), "Hair");
    // A cap hugging the crown and back of the head, high on the forehead so the brows
    // show, each style adding its own shape; every piece is placed from the head's centre.
    auto cap = [&](const std::string& name, float cover, float tilt) -> engine::Node& {
        // The lambda's explicit reference return type matters: without it the return type would be
        // deduced as a plain Node and the call would try to copy the node. Cover and tilt are
        // captured by value so that the shape keeps them after this call ends.
        return part(
            scene, head, name,
            [cover, tilt](Detail d) { return BodyShapes::hairCap(0.123f, cover, tilt, d); }, hair,
            {0.0f, 0.10f, -0.004f}, glm::vec3(1.0f), glm::vec3(0.0f), DetailLevels::OUTLINE_SHARE);
    };
    engine::Node& bob = cap("Bob", 102.0f, 46.0f);
    // Round the back and sides down to the jaw; the face hides its front half.
    part(
        scene, bob, "BobSides",
        [](Detail d) {
            return BodyShapes::ellipsoid({0.142f, 0.1f, 0.112f}, d(20), d(12));
        },
        hair, {0.0f, -0.035f, -0.04f}, glm::vec3(1.0f), glm::vec3(0.0f),
        DetailLevels::OUTLINE_SHARE);
    engine::Node& bun = cap("Bun", 100.0f, 45.0f);
    part(
        scene, bun, "BunKnot",
        [](Detail d) {
            return BodyShapes::ellipsoid({0.058f, 0.052f, 0.055f}, d(14), d(10));
        },
        hair, {0.0f, 0.1f, -0.085f}, glm::vec3(1.0f), glm::vec3(0.0f), DetailLevels::OUTLINE_SHARE);
    engine::Node& crop = cap("Crop", 92.0f, 36.0f);
    part(scene, crop, "Quiff",
         [](Detail d) {
             return BodyShapes::ellipsoid({0.075f, 0.034f, 0.05f}, d(14), d(8));
         },
         hair, {0.0f, 0.098f, 0.055f}, glm::vec3(1.0f), {-20.0f, 0.0f, 0.0f});
    engine::Node& tail = cap("Ponytail", 100.0f, 45.0f);
    part(scene, tail, "Tie", [](Detail d) { return engine::Mesh::sphere(0.03f, d(10), d(6)); },
         hair, {0.0f, 0.04f, -0.118f});
    part(scene, tail, "Tail",
         [](Detail d) { return BodyShapes::limb(0.038f, 0.014f, 0.2f, d(12)); }, hair,
         {0.0f, 0.035f, -0.128f}, glm::vec3(1.0f), {22.0f, 0.0f, 0.0f});
    // Only the caps are listed, since the other pieces hang beneath them. A new style belongs at
    // the end, or the existing default hair numbers would point at different styles.
    p.hair = {&bob, &bun, &crop, &tail};
}

void buildExtras(engine::Scene& scene, const Skeleton& s, Parts& p) {
    engine::Node& head = *s.bone("Head");
    const MaterialPtr cloth = mat(rgb(0xd9302e), "Extras");
    engine::Node& hat = part(scene, head, "Hat",
                             [](Detail d) { return engine::Mesh::cylinder(0.16f, 0.012f, d(28)); },
                             cloth, {0.0f, 0.186f, 0.0f});
    part(scene, hat, "Crown", [](Detail d) { return engine::Mesh::cylinder(0.1f, 0.11f, d(24)); },
         cloth, {0.0f, 0.055f, 0.0f});
    const MaterialPtr frame = mat(rgb(0x16161c), "Frames");
    // A bare node with no renderer, there to show or hide the two rings and the bridge together.
    // The frames have their own dark material.
    engine::Node& glasses = scene.createNode("Glasses", &head);
    for (float x : {-0.043f, 0.043f})
        part(scene, glasses, x < 0 ? "LeftLens" : "RightLens",
             [](Detail d) { return engine::Mesh::torus(0.026f, 0.0045f, d(20), d(6)); }, frame,
             {x, 0.112f, 0.112f}, glm::vec3(1.0f), {90.0f, 0.0f, 0.0f});
    part(scene, glasses, "Bridge", engine::Mesh::box({0.03f, 0.006f, 0.006f}), frame,
         {0.0f, 0.118f, 0.116f});
    // Positions are fixed here: hat 0, glasses 1, then the left wristband 2 and the right one 3
    // from the loop. ExtrasColour relies on them.
    p.extras = {&hat, &glasses};
    for (const char* side : {"Left", "Right"}) {
        engine::Node& arm = *s.bone(std::string(side) + "LowerArm");
        // The forearm runs down the bone's negative y, so -0.23 sets the band near its far end.
        p.extras.push_back(
            &part(scene, arm, std::string(side) + "Wristband",
                  [](Detail d) { return engine::Mesh::cylinder(0.039f, 0.05f, d(16)); }, cloth,
                  {0.0f, -0.23f, 0.0f}));
    }
}

// The tone option holds three curves over the range from fair to deep, and a material choice
// through which it reaches the skin.
SkinColor& skinOption(engine::Scene& scene, engine::Node& options, const Parts& p,
                      const Skeleton& s) {
    engine::Node& n = scene.createNode("Skin", &options);
    auto& skin = n.addComponent<SkinColor>();
    // From fair to deep brown: the hue drifts from peach to a warmer brown as the tone
    // darkens, so every value is a believable skin.
    skin.hue = engine::AnimationCurve({{0.0f, 0.075f, 0.0f, 0.0f}, {1.0f, 0.055f, 0.0f, 0.0f}});
    // Colour grows stronger as brightness falls. Read as HSV, the fair end is about (0.98, 0.86,
    // 0.76) in RGB and the deep end about (0.36, 0.21, 0.14).
    skin.saturation =
        engine::AnimationCurve({{0.0f, 0.22f, 0.0f, 0.0f}, {1.0f, 0.62f, 0.0f, 0.0f}});
    skin.value = engine::AnimationCurve({{0.0f, 0.98f, 0.0f, 0.0f}, {1.0f, 0.36f, 0.0f, 0.0f}});
    // The head alone is enough as a target: the other bare parts hold the same p.skin object, and
    // so does the first legwear choice. Giving a part a copy of the material would cut it off from
    // the tone.
    auto& all = forAll(scene, n, "SkinParts", {s.root->findInDescendants("HeadMesh")}, {p.skin});
    for (auto& c : all.children) c->skinColor = &skin;
    skin.selectAll = &all;
    return skin;
}

// What goes with any outfit: legwear, shoes and the extras with their colour.
void addFinishingOptions(engine::Scene& scene, engine::Node& options, const Parts& p,
                         CharacterSelect& select) {
    // The order of these calls continues the defaults list: legwear, shoes, extras, extras colour.
    // The first legwear entry is the skin itself, which is how bare legs are made and why they
    // follow the tone.
    auto add = [&](CharacterOption& o) { select.characterOptions.emplace_back(&o); };
    add(forAll(scene, options, "Legwear", p.legs,
               {p.skin, mat(rgb(0x34507e), "Denim"), mat(rgb(0x1c1c22), "Black"),
                mat(rgb(0xd8cdb4), "Cream"),
                mat(rgb(0xe8443a), "RedChecks", Pattern::Checker, rgb(0x1f1f24), 0.05f)}));
    add(forAll(scene, options, "Shoes", p.feet,
               {mat(rgb(0x1e1e24), "BlackShoes"), mat(rgb(0xf2f2f2), "WhiteShoes"),
                mat(rgb(0xd9302e), "RedShoes"), mat(rgb(0x7a4a2a), "BrownShoes")}));
    auto& extras = scene.createNode("Extras", &options).addComponent<SelectBinary>();
    for (engine::Node* e : p.extras) extras.choices.emplace_back(e);
    add(extras);
    // Hat and both wristbands. Index 1, the glasses, is skipped: that node has no renderer to
    // colour, and its frames stay dark. buildExtras must have filled the list before this.
    std::vector<engine::Node*> coloured = {p.extras[0], p.extras[2], p.extras[3]};
    add(forAll(scene, options, "ExtrasColour", coloured,
               {mat(rgb(0xd9302e), "RedExtras"), mat(rgb(0xf2c230), "YellowExtras"),
                mat(rgb(0x2f7fd8), "BlueExtras"), mat(rgb(0xf4f4f4), "WhiteExtras")}));
}

}  // namespace

// An index outside the table gives an empty name, while dressCharacter answers the same index with
// the first look.
std::string characterName(int character) {
    if (character < 0 || character >= CHARACTER_COUNT) return {};
    return LOOKS[character].name;
}

// Builds everything under the given skeleton and returns the finished selection. The skeleton must
// have the head, spine, hips, upper and lower arm and upper leg bones under the names used here,
// because the builders dereference them directly.
CharacterSelect& dressCharacter(engine::Scene& scene, const Skeleton& skeleton,
                                engine::Node& optionsParent, int character) {
    const Look& look = LOOKS[character < 0 || character >= CHARACTER_COUNT ? 0 : character];
    Parts p;
    p.skin = mat(glm::vec4(0.9f, 0.75f, 0.62f, 1.0f), "Skin");
    // The builders come before any option because the options take their targets from p. Within
    // them, the skin material has to be set first, as skinTheBody hands it to the mannequin's
    // parts.
    skinTheBody(skeleton, p);
    buildFace(scene, skeleton, p);
    buildGarments(scene, skeleton, p, look);
    buildHair(scene, skeleton, p);
    buildExtras(scene, skeleton, p);

    // The names of the option nodes below also reach the player: optionCaption shows them as row
    // labels, replacing only "HairColour", "ExtrasColour" and "Legwear". Renaming another node
    // therefore changes the text on the screen.
    engine::Node& options = scene.createNode("Options", &optionsParent);
    auto& select = options.addComponent<CharacterSelect>();
    // Each call appends the next option, and its position is the row number on the customisation
    // screen as well as its place in the look's defaults. Inserting one in the middle shifts both.
    auto add = [&](CharacterOption& o) { select.characterOptions.emplace_back(&o); };
    add(skinOption(scene, options, p, skeleton));

    auto& hair = scene.createNode("Hair", &options).addComponent<SelectObject>();
    for (engine::Node* h : p.hair) hair.choices.emplace_back(h);
    add(hair);
    const Choices hairColours = {mat(rgb(0x3a2416), "Brown"), mat(rgb(0x121014), "Black"),
                                 mat(rgb(0xb5472a), "Auburn"), mat(rgb(0xe3c27a), "Blond"),
                                 mat(rgb(0x5b9bd8), "Blue")};
    add(forAll(scene, options, "HairColour", p.hair, hairColours));
    add(forAll(scene, options, "Eyes", p.irises,
               {mat(rgb(0x5a3a22), "BrownEyes"), mat(rgb(0x3f7fc4), "BlueEyes"),
                mat(rgb(0x4c8a4a), "GreenEyes"), mat(rgb(0x707a82), "GreyEyes")}));

    // The bottom first: the top's dress hides it.
    engine::Node& bottomNode = scene.createNode("Bottom", &options);
    auto& bottom = bottomNode.addComponent<SelectMulti>();
    // Each garment brings its own nine fabrics. The arrows work on the option as a whole, while
    // the colour button steps the fabric list of the garment currently chosen. The skirt is the
    // only garment to ask for includeEmpty.
    bottom.materials = {
        &garment(scene, bottomNode, "ShortsFabric", *p.shorts,
                 fabrics("Shorts", {0x2e4a7d, 0x1f1f24, 0xc9b48a}, {0xffffff, 0xe8443a, 0x6a5a3a}),
                 COLOURINGS),
        &garment(scene, bottomNode, "SkirtFabric", *p.skirt,
                 fabrics("Skirt", {0xe9527e, 0x2fb5a8, 0x1f1f24}, {0xffffff, 0xffd34e, 0xe8443a}),
                 COLOURINGS, true)};
    engine::Node& topNode = scene.createNode("Top", &options);
    auto& top = topNode.addComponent<SelectDress>();
    top.materials = {
        &garment(scene, topNode, "TeeFabric", *p.tee, fabrics("Tee", look.topBase, look.topAccent),
                 COLOURINGS),
        &garment(scene, topNode, "JacketFabric", *p.jacket,
                 fabrics("Jacket", {0x24344f, 0x7a2a2a, 0x4a5a3a}, {0xc9b48a, 0x1e1e1e, 0xf4e9d0}),
                 COLOURINGS),
        &garment(scene, topNode, "DressFabric", *p.dress,
                 fabrics("Dress", {0x9b4dca, 0xf2c230, 0x2f7fd8}, {0xffffff, 0xe8443a, 0xffffff}),
                 COLOURINGS)};
    // Must stay the position of DressFabric in the list above. The customisation screen compares
    // it with the current garment to decide whether the bottom's row is hidden, so a garment
    // inserted before the dress means raising this number.
    top.dressIndex = 2;
    // The same object has to be set here and added as an option below, because the screen finds
    // the row to hide by comparing the two pointers. The bottom is built first but added second,
    // to keep the order of the defaults.
    top.bottomSelect = &bottom;
    add(top);
    add(bottom);
    addFinishingOptions(scene, options, p, select);

    // Each switch shows only what it chooses.
    for (engine::Node* n : {p.tee, p.jacket, p.dress, p.shorts, p.skirt}) n->setActive(false);
    for (engine::Node* n : p.hair) n->setActive(false);
    // Defaults go in before initialize(), and the hiding above comes earlier still. Hiding
    // afterwards would also switch off the garments and hair that had just been chosen.
    select.defaultValues.assign(look.defaults.begin(), look.defaults.end());
    select.initialize();
    return select;
}

}  // namespace game
