/*
 * Takes a siteswap as text, analyses it as it is typed and plays it, either as a demonstration or
 * as hints the player throws along to. Every edit changes typed_ and ends in refresh(), which
 * redraws the field, the analysis and the recent patterns. start() turns the text into a library
 * entry, builds a pattern object from it and keeps that in running_. While running_ is set,
 * update() ignores typing and, in a guided run, scores the throws. stop() destroys the object and
 * brings the panel back, and both a new start and shut() go through it.
 */
#include "game/SiteswapSelect.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Pattern.h"
#include "game/PatternSelect.h"
#include "game/SiteswapPattern.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "presentation/CameraController.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "siteswap/Siteswap.h"
#include "siteswap/SiteswapNames.h"
#include "siteswap/SiteswapStates.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

const char* const DOT = " \xC2\xB7 ";

void setShown(engine::Ref<engine::Node>& n, bool shown) {
    if (n) n->setActive(shown);
}

}  // namespace

// Builds the analysis line: a hint for empty text, the parser's error for invalid text, otherwise
// the facts joined by DOT. 531 gives 3 props and a period of 3.
std::string SiteswapSelect::describe(const std::string& pattern) {
    using L = Localization;
    if (pattern.empty()) return L::Translate("SITESWAP_HINT");
    const Siteswap s = Siteswap::parse(pattern);
    if (!s.valid()) return s.error();
    std::string out = L::format(L::Translate("SITESWAP_PROPS"), {std::to_string(s.props())}) + DOT +
                      L::format(L::Translate("SITESWAP_PERIOD"), {std::to_string(s.period())});
    // The ground state and the ways in and out are worked out for asynchronous patterns only.
    if (!s.synchronous()) {
        if (SiteswapStates::isGroundState(s)) {
            out += DOT + L::Translate("SITESWAP_GROUND");
        } else {
            // A question mark stands in for a way that was not found.
            const auto in = SiteswapStates::getIn(s), outOf = SiteswapStates::getOut(s);
            out += DOT + L::format(L::Translate("SITESWAP_IN_OUT"),
                                   {in.found ? in.text() : "?", outOf.found ? outOf.text() : "?"});
        }
    }
    const TrickType trick = SiteswapNames::trickOf(s);
    if (trick != TrickType::Undefined) out += DOT + std::string(TrickHandler::getTrick(trick));
    return out;
}

void SiteswapSelect::open() {
    node().setActive(true);
    setShown(menuBack, false);
    setShown(panel, true);
    setShown(runningBar, false);
    refresh();
    // The back key closes this screen first, then the pattern menu under it.
    GameManager* gm = GameManager::getInstance();
    backAction_ = gm ? gm->backAction.get() : nullptr;
    // Without a back action the screen still opens, and close() then goes straight to shut().
    if (!backAction_) return;
    engine::Ref<SiteswapSelect> self(this);
    backAction_->show([self] {
        if (self) self->shut();
    });
    // Read after show(), so it counts this screen's own entry. close() compares it to tell whether
    // that entry is still on top.
    backDepth_ = backAction_->depth();
}

void SiteswapSelect::close() {
    // Closed by its own button: the way back it pushed goes with it.
    if (backAction_ && node().activeSelf() && backAction_->depth() == backDepth_) {
        backAction_->back(true);
        return;
    }
    shut();
}

void SiteswapSelect::shut() {
    // Cleared first, so a later close() no longer tries to take back an entry that is used up.
    backAction_ = nullptr;
    stop();
    // The screen framed the character beside its panel; the menu has the act's framing.
    if (GameManager* gm = GameManager::getInstance(); gm && gm->currentCamera)
        gm->currentCamera->reframe();
    node().setActive(false);
    // Has to follow stop(), which hides this canvas when it ends a run.
    setShown(patternCanvas, true);
    setShown(menuBack, true);
}

// A keyboard types into the field while the screen waits for a pattern.
void SiteswapSelect::update() {
    if (running_) {
        if (guide_) judgeThrows();
        return;
    }
    const engine::Input& in = input();
    // Typed text is taken before Return is looked at, so a key that arrives in the same frame is
    // part of the pattern played.
    if (!in.textInput().empty()) type(in.textInput());
    if (in.keyDown(engine::Key::Backspace)) erase();
    if (in.keyDown(engine::Key::Return)) watch();
}

void SiteswapSelect::type(const std::string& keys) {
    for (char c : keys)
        if (typed_.size() < LONGEST && static_cast<unsigned char>(c) >= ' ') typed_ += c;
    refresh();
}

void SiteswapSelect::erase() {
    if (!typed_.empty()) typed_.pop_back();
    refresh();
}

void SiteswapSelect::clearText() {
    typed_.clear();
    refresh();
}

void SiteswapSelect::choose(const std::string& pattern) {
    typed_ = pattern.substr(0, LONGEST);
    refresh();
}

void SiteswapSelect::watch() {
    start(false);
}

void SiteswapSelect::tryIt() {
    start(true);
}

void SiteswapSelect::start(bool guide) {
    using L = Localization;
    const Siteswap s = Siteswap::parse(typed_);
    std::string problem;
    // The pattern's own prop count is passed in, so the count always matches. What can still fail
    // is invalid text, too many props, or a pattern with no start from the dealt props.
    const auto entry = SiteswapPattern::entry(s, s.props(), &problem);
    if (!entry || !patternSelect) {
        if (analysis) analysis->text = problem;
        return;
    }
    // Must come before the state is set and the object is built: stop() sets the state to
    // SHOW_PATTERNS and destroys what running_ points to.
    stop();
    remember();
    // Watching is a demonstration; trying is the player's own act, with its tricks and readout.
    GameManager::state =
        guide ? GameManager::GameState::PRACTICE : GameManager::GameState::SHOW_PATTERNS;
    engine::Node& object =
        PatternLibrary::build(scene(), *entry, &patternSelect->node(), propTemplates.get());
    // The flags are set on both hands' patterns before the object is switched on below, so they
    // hold from the first beat.
    for (Pattern* p : object.getComponentsInChildren<Pattern>(true)) {
        p->endless = true;
        p->guideOnly = guide;
    }
    running_ = &object;
    setShown(patternCanvas, true);
    setShown(patternSelect->menuUI, false);
    object.setActive(true);
    setShown(panel, false);
    setShown(runningBar, true);
    guide_ = guide;
    tried_ = inTime_ = 0;
    // Starting from 0, the first count of a hand cannot be a drop, so props being dealt are not
    // scored as throws.
    held_[0] = held_[1] = 0;
    runningLabel_ = L::Translate(guide ? "TRY" : "WATCH") + " " + s.text();
    if (runningText) runningText->text = runningLabel_;
}

void SiteswapSelect::stop() {
    // Makes the call harmless when nothing runs, as on a first start or when the screen is shut
    // while idle.
    if (!running_) return;
    // The juggler quits the act before the pattern object that drives it is taken away.
    if (Juggler* j = GameManager::juggler.get()) j->quit();
    running_->setActive(false);
    scene().destroy(*running_);
    running_ = nullptr;
    if (patternSelect) patternSelect->hideButtons();
    setShown(patternCanvas, false);
    GameManager::state = GameManager::GameState::SHOW_PATTERNS;
    setShown(panel, true);
    setShown(runningBar, false);
    refresh();
}

// Trying: a hand that lets go of props has thrown; in time when a hint of that hand was lit
// just before or comes up just after.
void SiteswapSelect::judgeThrows() {
    bool thrown = false;
    for (const Pattern* p : running_->getComponentsInChildren<Pattern>(true)) {
        if (!p->hand) continue;
        const int side = p->left ? 1 : 0;
        const int count = p->hand->getObjectCount();
        // A drop from 2 to 0 within one frame is a single throw, as with a multiplex. A catch
        // raises the count and is only recorded.
        if (count < held_[side]) {
            const float now = p->elapsed();
            // A negative lastThrowAt means no hint has come yet; the huge distance leaves the
            // decision to the next hint.
            const float fromHint = p->lastThrowAt < 0.0f ? 1e9f : now - p->lastThrowAt;
            const float toHint = p->patternTime - now;
            ++tried_;
            // The nearer hint decides. With the last one at 2.0, the next at 2.8 and the throw at
            // 2.7, the distances are 0.7 and 0.1, and 0.1 is held against IN_TIME.
            if (std::min(std::fabs(fromHint), std::fabs(toHint)) <= IN_TIME) ++inTime_;
            thrown = true;
        }
        held_[side] = count;
    }
    if (thrown && runningText)
        runningText->text =
            runningLabel_ + DOT + std::to_string(inTime_) + "/" + std::to_string(tried_);
}

std::vector<std::string> SiteswapSelect::recent() const {
    std::vector<std::string> out;
    std::istringstream in(engine::Prefs::getString(RECENT_KEY));
    std::string line;
    while (std::getline(in, line) && static_cast<int>(out.size()) < RECENT)
        if (!line.empty() && line.size() <= LONGEST && Siteswap::parse(line).valid())
            out.push_back(line);
    return out;
}

void SiteswapSelect::remember() {
    // Stores the parser's own spelling, so different ways of typing one pattern that it writes
    // alike share an entry. start() calls this only after the text has given a valid entry.
    const std::string written = Siteswap::parse(typed_).text();
    std::vector<std::string> list = recent();
    // Removed before it goes to the front, so a repeat moves up instead of appearing twice: 531,
    // 441 becomes 441, 531 when 441 is played.
    list.erase(std::remove(list.begin(), list.end(), written), list.end());
    list.insert(list.begin(), written);
    if (static_cast<int>(list.size()) > RECENT) list.resize(RECENT);
    std::string stored;
    for (const auto& p : list) stored += p + "\n";
    engine::Prefs::setString(RECENT_KEY, stored);
    engine::Prefs::flush();
}

void SiteswapSelect::refresh() {
    if (field) field->text = typed_;
    if (analysis) analysis->text = describe(typed_);
    const std::vector<std::string> list = recent();
    for (std::size_t i = 0; i < recentButtons.size(); ++i) {
        engine::Node* b = recentButtons[i].get();
        if (!b) continue;
        // Buttons beyond the list are hidden; with two patterns stored, the third button onwards
        // goes.
        b->setActive(i < list.size());
        if (i < list.size())
            if (auto* t = b->getComponentInChildren<engine::Text>(true)) t->text = list[i];
    }
}

}  // namespace game
