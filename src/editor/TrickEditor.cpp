/*
 * Moves custom throws and throw configurations between live scene objects and numbered files, and
 * answers the id and name lookups over both tables. Loading takes throws before configurations,
 * because setSlotFromId resolves a custom id through throwDB. File numbers start at 0 and loading
 * stops at the first missing one, so saving numbers the records afresh and then deletes the files
 * left behind them. A file's number is unrelated to the throw id inside it. isLoaded ties the two
 * directions together: loading happens once, and nothing is saved before it.
 */
#include "editor/TrickEditor.h"

#include <algorithm>
#include <cctype>

#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/EditorFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/GameManager.h"
#include "storage/Storage.h"

namespace game {

TrickEditor* TrickEditor::instance = nullptr;

namespace {

// Same order as the id arrays in createConfig and saveConfigs, which are paired with these slots
// by index.
constexpr ThrowConfig::Slot kSlots[] = {ThrowConfig::Slot::Top, ThrowConfig::Slot::Center,
                                        ThrowConfig::Slot::Bottom};

// Far above any record the editor writes (a few hundred bytes).
constexpr std::size_t MAX_EDITOR_FILE = std::size_t{64} << 10;

// Null when either the node or its component is absent, so callers test the result before using
// it.
DynamicRotation* rig(engine::Node& root, const char* name) {
    engine::Node* n = root.find(name);
    return n ? n->getComponent<DynamicRotation>() : nullptr;
}

// A record stores only x and y of a pivot; the depth is the same constant for all of them. A
// missing rig or pivot is skipped.
void placePivot(engine::Node& root, const char* name, float x, float y) {
    DynamicRotation* r = rig(root, name);
    engine::Node* pivot = r ? r->getPivot() : nullptr;
    if (pivot) pivot->setLocalPosition({x, y, TrickEditor::PIVOT_Z});
}

// A missing rig or pivot reads as the origin, so it is stored as 0, 0.
glm::vec3 pivotPosition(engine::Node& root, const char* name) {
    DynamicRotation* r = rig(root, name);
    engine::Node* pivot = r ? r->getPivot() : nullptr;
    return pivot ? pivot->localPosition() : glm::vec3(0.0f);
}

// A file that cannot be read is kept beside its place, so that renumbering the files on
// the next save does not write over the only copy of what the player made.
void keepDamaged(const std::string& path, const std::string& why) {
    engine::log::error("editor file " + path + " cannot be read (" + why + "); it is kept as " +
                       path + ".damaged");
    // The original stays in place, so the loading loops still find its number and go on to the
    // next. The copy's name, such as throw2.dat.damaged, is outside the numbering and is never
    // loaded or deleted by it.
    const auto bytes = engine::files::readBytes(path, MAX_EDITOR_FILE);
    if (bytes) engine::files::writeAtomic(path + ".damaged", *bytes);
}

}  // namespace

void TrickEditor::awake() {
    instance = this;
}

void TrickEditor::onDestroy() {
    // If another editor has awoken since, instance already points to that one and must survive
    // this one's end.
    if (instance == this) instance = nullptr;
}

std::string TrickEditor::folder() const {
    return dataPath.empty() ? engine::DataFolder::path() : dataPath;
}

std::string TrickEditor::getThrowFilename(int id) const {
    return EditorFiles::throwFileName(folder(), id);
}

std::string TrickEditor::getConfigFilename(int id) const {
    return EditorFiles::configFileName(folder(), id);
}

// --- loading ---

void TrickEditor::load() {
    if (isLoaded) return;
    // The configurations' built-in throws are the current character's: without one a slot
    // holding a built-in throw could not be resolved, and saving would store it wrongly.
    if (!GameManager::getJuggler()) {
        engine::log::debug("the trick editor waits for a character before it reads its files");
        // isLoaded stays false here, so a later call tries again, and until then saveThrows and
        // saveConfigs leave the files alone.
        return;
    }
    isLoaded = true;  // before reading: the procedures below may ask again
    updateConfigList();
    updateThrowList(false);
    // Number 0 stands for the whole set, since both loading loops begin there. A damaged file 0
    // still exists, so it does not count as a first start.
    const bool fresh =
        !engine::files::exists(getThrowFilename(0)) && !engine::files::exists(getConfigFilename(0));
    loadThrows();
    loadConfigs();
    if (fresh && firstStart) firstStart(*this);
    if (!selectedConfig && !configDB.empty()) {
        onConfigChanged();
        initConfig();
    }
}

void TrickEditor::loadThrows() {
    // A damaged file is set aside and the next number read on, so one bad file does not
    // hide (and, at the next save, delete) the throws stored after it.
    for (int n = 0; engine::files::exists(getThrowFilename(n)); ++n) loadThrow(n);
    updateThrowList(false);
}

bool TrickEditor::loadThrow(int id) {
    const std::string path = getThrowFilename(id);
    if (!engine::files::exists(path)) return false;
    std::string error;
    // error doubles as the verdict below: it has to be still empty after a successful read and
    // decode, and the two checks on the record fill it to refuse one that decoded well.
    const auto bytes = engine::files::readBytes(path, MAX_EDITOR_FILE, &error);
    std::optional<PositionData_v1> record;
    if (bytes) record = EditorFiles::decodeThrow(*bytes, &error);
    if (record && record->customThrows.empty()) error = "a throw without members";
    if (record && record->id < FIRST_CUSTOM_ID) error = "the id of a built-in throw";
    // The first test catches a failed read or decode, the second a record that decoded but may not
    // be used, such as one with id 2.
    if (!record || !error.empty()) {
        keepDamaged(path, error);
        return false;
    }
    return createThrow(*record) != nullptr;
}

void TrickEditor::loadConfigs() {
    bool sawSceneConfig = false;
    bool any = false;
    for (int n = 0; engine::files::exists(getConfigFilename(n)); ++n) {
        const std::string path = getConfigFilename(n);
        std::string error;
        const auto bytes = engine::files::readBytes(path, MAX_EDITOR_FILE, &error);
        std::optional<ConfigData_v1> record;
        if (bytes) record = EditorFiles::decodeConfig(*bytes, &error);
        if (!record) {
            keepDamaged(path, error);
            continue;
        }
        any = true;
        sawSceneConfig = sawSceneConfig || record->name == SCENE_CONFIG;
        createConfig(*record);
    }
    // Saved configurations without the scene's own mean that the player no longer has it, so it
    // must not come back. When no configuration file could be read, any is false and the scene's
    // one stays.
    if (any && !sawSceneConfig) {
        if (ThrowConfig* c = getConfig(SCENE_CONFIG)) scene().destroy(c->node());
    }
    updateConfigList();
    onConfigChanged();
}

engine::Node* TrickEditor::createThrow(const PositionData_v1& posData) {
    engine::Node* root = nullptr;
    // A throw already in the table is completed in place: the record's members are added to those
    // its root has.
    for (const auto& [id, r] : throwDB)
        if (id == posData.id && r) root = r.get();
    const bool isNew = root == nullptr;
    if (isNew) root = newCustomRoot(posData.name);
    if (!root) return nullptr;
    root->setName(posData.name);
    for (const ThrowData_v3& entry : posData.customThrows) {
        CustomThrow* m = addMember(*root);
        // Without a new member the loop ends, but the throw is still finished and returned with
        // the members made so far.
        if (!m) break;
        loadThrowData(*m, entry);
        m->id = posData.id;
        m->initPosition();
    }
    placePivot(*root, "Idle", posData.idleX, posData.idleY);
    placePivot(*root, "Hold", posData.holdX, posData.holdY);
    placePivot(*root, "Release", posData.throwX, posData.throwY);
    // Fetched after the loop so that it holds the new members as well as any the root had before.
    // The catch rig follows the first of them; the others keep their own catch points.
    const std::vector<CustomThrow*> group = CustomThrow::fetchCustomThrows(root);
    DynamicRotation* catchRig = rig(*root, "Catch");
    if (catchRig && !group.empty())
        updateCatchPosition(*catchRig, group.front()->endX, group.front()->endY,
                            group.front()->same);
    for (const char* name : {"Idle", "Hold", "Release", "Catch"})
        if (DynamicRotation* r = rig(*root, name)) r->doUpdate(false);
    // Repeated because the pivots and rigs have moved since the call made as each member was
    // added.
    for (CustomThrow* m : group) m->initPosition();
    if (isNew) updateThrowList(false);
    return root;
}

ThrowConfig* TrickEditor::createConfig(const ConfigData_v1& confData) {
    ThrowConfig* c = getConfig(confData.name);
    if (!c) c = newConfig(confData.name);
    if (!c) return nullptr;
    // Selected before the slots are filled, because setSlotFromId refreshes a slot list only for
    // the selected configuration.
    selectedConfig = c;
    c->node().setName(confData.name);
    c->initTransforms(true);
    updateConfigList();
    const int ids[] = {confData.topId, confData.centerId, confData.bottomId};
    for (int i = 0; i < 3; ++i) setSlotFromId(*c, kSlots[i], ids[i]);
    return c;
}

void TrickEditor::setSlotFromId(ThrowConfig& config, ThrowConfig::Slot slot, int id) {
    engine::Node* root = nullptr;
    // Ids from 3 up are looked up among the custom throws, and the first match wins. In the top
    // slot, id 1 gives built-in throw 1, while id 7 with no such throw stored, or a negative id,
    // gives the top slot's own default.
    if (id >= FIRST_CUSTOM_ID) {
        for (const auto& [key, r] : throwDB)
            if (key == id && r && !root) root = r.get();
        if (!root)
            engine::log::error("configuration " + config.node().name() + " names throw " +
                               std::to_string(id) + ", which is not stored; its own throw is used");
    }
    engine::Dropdown* list = slotList(slot);
    if (root) {
        config.setThrow(slot, root);
    } else {
        const int builtIn =
            id >= 0 && id < FIRST_CUSTOM_ID ? id : ThrowConfig::getDefaultThrow(slot);
        config.setDefaultThrow(slot, builtIn);
    }
    if (list && &config == selectedConfig.get()) showSlot(*list, config, slot);
}

// --- saving ---

PositionData_v1 TrickEditor::createPositionData(engine::Node& root) const {
    // The catch pivot is not in the record: createThrow places it again from the first member's
    // catch point.
    PositionData_v1 p;
    p.id = getThrowId(root);
    p.name = root.name();
    const glm::vec3 idle = pivotPosition(root, "Idle");
    const glm::vec3 hold = pivotPosition(root, "Hold");
    const glm::vec3 release = pivotPosition(root, "Release");
    p.throwX = release.x;
    p.throwY = release.y;
    p.idleX = idle.x;
    p.idleY = idle.y;
    p.holdX = hold.x;
    p.holdY = hold.y;
    for (const CustomThrow* m : CustomThrow::fetchCustomThrows(&root))
        p.customThrows.push_back(createThrowData(*m));
    return p;
}

void TrickEditor::save() {
    saveConfigs();
}

void TrickEditor::saveThrows() {
    if (!isLoaded) return;  // the files on disk are the player's until they have been read
    rebuildThrowDB();
    int n = 0;
    // n counts only the throws written. Ids 3, 5 and 8 go to files 0, 1 and 2, and removal then
    // starts at 3.
    for (const auto& [id, root] : throwDB) {
        if (!root || id < FIRST_CUSTOM_ID) continue;  // a new throw not yet stored
        saveThrow(n++, root.get());
    }
    removeOldThrows(n);
}

// Here id is the file number; the throw's own id comes from its members through
// createPositionData.
bool TrickEditor::saveThrow(int id, engine::Node* parent) {
    if (!parent) return false;
    return Storage::save(getThrowFilename(id),
                         EditorFiles::encodeThrow(createPositionData(*parent)));
}

void TrickEditor::saveConfigs() {
    // Before updateConfigList has run, configs is empty; going on would write nothing and then
    // delete the configuration files from 0 up.
    if (!isLoaded || !configsBuilt) return;
    int n = 0;
    for (const auto& ref : configs) {
        const ThrowConfig* c = ref.get();
        // configs dates from the last updateConfigList, so it may still hold destroyed entries.
        // They take no file number.
        if (!c || c->node().destroyed()) continue;
        ConfigData_v1 data;
        data.name = c->node().name();
        std::int32_t* ids[] = {&data.topId, &data.centerId, &data.bottomId};
        for (int i = 0; i < 3; ++i) {
            // An empty slot is stored as the slot's default throw, so the file always names three
            // throws.
            const DefaultThrow* t = c->getThrow(kSlots[i]);
            *ids[i] = t ? t->id : ThrowConfig::getDefaultThrow(kSlots[i]);
        }
        Storage::save(getConfigFilename(n++), EditorFiles::encodeConfig(data));
    }
    removeOldConfigs(n);
}

// Deletes from the given number up to the first gap: with files 0 to 4 and id 2, files 2, 3 and 4
// go. Stale files left here would be loaded again as throws.
void TrickEditor::removeOldThrows(int id) {
    for (int n = id; engine::files::exists(getThrowFilename(n)); ++n)
        engine::files::remove(getThrowFilename(n));
}

void TrickEditor::removeOldConfigs(int id) {
    for (int n = id; engine::files::exists(getConfigFilename(n)); ++n)
        engine::files::remove(getConfigFilename(n));
}

ThrowData_v3 TrickEditor::createThrowData(const CustomThrow& ct) {
    // Filled by position, so the order must match the fields of ThrowData_v3; endX and endY become
    // targetX and targetY.
    return {ct.dynamicHeight, ct.same, ct.height, ct.endX, ct.endY, ct.useDx, ct.dx};
}

// The inverse of createThrowData. The id belongs to the whole throw, not to a member's record, so
// createThrow sets it separately.
void TrickEditor::loadThrowData(CustomThrow& ct, const ThrowData_v3& d) {
    ct.dynamicHeight = d.dynamicHeight;
    ct.same = d.same;
    ct.height = d.height;
    ct.endX = d.targetX;
    ct.endY = d.targetY;
    ct.useDx = d.useDx;
    ct.dx = d.dx;
}

// --- ids, names, lookups ---

int TrickEditor::getThrowId(const engine::Node& root) {
    // The cast is there only because fetchCustomThrows takes a non-const node. Members of a throw
    // share one id, so the first one speaks for the group.
    const std::vector<CustomThrow*> group =
        CustomThrow::fetchCustomThrows(const_cast<engine::Node*>(&root));
    return group.empty() ? -1 : group.front()->id;
}

int TrickEditor::getAvailableThrowId() const {
    int k = FIRST_CUSTOM_ID;
    // Ids 3, 4 and 6 give 5. The table's size is enough steps: n entries can block at most n
    // candidates, so with 3, 4 and 5 taken the loop runs out at 6, which must be free.
    for (std::size_t step = 0; step < throwDB.size(); ++step) {
        const bool taken = std::any_of(throwDB.begin(), throwDB.end(),
                                       [k](const auto& e) { return e.first == k; });
        if (!taken) break;
        ++k;
    }
    return k;
}

std::string TrickEditor::createName() const {
    // Counted as a player counts: the first new throw is "Throw 1".
    for (int n = 1;; ++n) {
        // Gaps are filled first: with "Throw 1" and "Throw 3" present the result is "Throw 2".
        const std::string name = "Throw " + std::to_string(n);
        if (!throwExists(name)) return name;
    }
}

std::string TrickEditor::createConfigName() const {
    for (int n = 0;; ++n) {
        const std::string name = "New Config " + std::to_string(n);
        if (!configExists(name)) return name;
    }
}

int TrickEditor::countThrowInConfigs(int id) const {
    // Counts configurations, not slots: one that uses the throw in two slots counts once.
    return static_cast<int>(std::count_if(configDB.begin(), configDB.end(),
                                          [id](const auto& c) { return c && c->containsId(id); }));
}

int TrickEditor::getThrowIdFromName(const std::string& name) const {
    // If two throws share a name, the first in table order is found, here and in getCustomParent.
    for (const auto& [id, root] : throwDB)
        if (root && root->name() == name) return id;
    return -1;
}

std::string TrickEditor::getNameFromId(int id) const {
    for (const auto& [key, root] : throwDB)
        if (key == id && root) return root->name();
    return {};
}

engine::Node* TrickEditor::getCustomParent(const std::string& name) const {
    for (const auto& [id, root] : throwDB)
        if (root && root->name() == name) return root.get();
    return nullptr;
}

ThrowConfig* TrickEditor::getConfig(const std::string& name) const {
    for (const auto& c : configDB)
        if (c && !c->node().destroyed() && c->node().name() == name) return c.get();
    return nullptr;
}

bool TrickEditor::throwExists(const std::string& name) const {
    return getCustomParent(name) != nullptr;
}

bool TrickEditor::configExists(const std::string& name) const {
    return getConfig(name) != nullptr;
}

bool TrickEditor::Compare(const std::string& a, const std::string& b) {
    // Letters first by their case-folded form, so "apple" comes before "Banana"; the
    // exact text breaks ties so that the order is total.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const auto folded = [&](const std::string& x, const std::string& y) {
        // Characters are taken as unsigned char because std::tolower is undefined for negative
        // values, which bytes of non-ASCII text can have as plain char.
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(),
            [&](unsigned char p, unsigned char q) { return lower(p) < lower(q); });
    };
    if (folded(a, b)) return true;
    if (folded(b, a)) return false;
    // Reached only when the texts differ at most in case: "Apple" comes before "apple" by byte
    // value. Identical texts give false, as a sort's comparison must.
    return a < b;
}

}  // namespace game
