/*
 * Fills a scrolling list with leaderboard or achievement rows from replies that may arrive after
 * the request. Opening clears the old rows, activates the node, hooks closing to the back action
 * and sends one request. The reply handler puts the entries in display order, writes them through
 * setRow and ends with finish, which hides surplus rows and sizes the content. A counter raised by
 * each opening and closing separates the current reply from stale ones. Row nodes are created on
 * demand and reused by both screens.
 */
#include "services/ServicesScreen.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "services/GPGSHandler.h"

namespace game {
namespace {

namespace services = engine::services;

// The text of the row's part `child`, on the part itself or on its own "Text" child.
void setText(engine::Node& row, const char* child, const std::string& s) {
    // A row without this child, or a child without a text component, is left as it is, so a
    // template may omit parts.
    engine::Node* n = row.find(child);
    if (!n) return;
    auto* t = n->getComponent<engine::Text>();
    if (!t) t = n->getComponentInChildren<engine::Text>(true);
    if (t) t->text = s;
}

// "ach_reverse_cascade_5" -> {"reverse cascade", "5"}; the count may be missing.
std::pair<std::string, std::string> splitId(const std::string& id) {
    std::string name = id.rfind("ach_", 0) == 0 ? id.substr(4) : id;
    std::string count;
    const auto cut = name.find_last_of('_');
    if (cut != std::string::npos) {
        const std::string tail = name.substr(cut + 1);
        // Only "other" or a run of digits is taken as the count. For "ach_reverse_cascade" the
        // tail is "cascade", so the full name stays and the count is empty. An empty tail passes
        // too, which drops a trailing underscore.
        if (tail == "other" || std::all_of(tail.begin(), tail.end(), ::isdigit)) {
            count = tail;
            name = name.substr(0, cut);
        }
    }
    // Done after the cut, because the search above relies on the underscores.
    std::replace(name.begin(), name.end(), '_', ' ');
    return {name, count};
}

}  // namespace

std::string ServicesScreen::achievementTitle(const std::string& id) {
    const auto [name, count] = splitId(id);
    const std::map<std::string, const char*> counted = {
        {"props", "ACH_PROPS"}, {"catches", "ACH_CATCHES"}, {"tricks", "ACH_TRICKS"}};
    // "ach_catches_100" splits into "catches" and "100", which fills the ACH_CATCHES text. Without
    // a count the name falls through and is titled like a trick.
    if (const auto key = counted.find(name); key != counted.end() && !count.empty())
        return Localization::format(Localization::Translate(key->second), {count});
    // A trick's achievement: the trick as the stage names it, with its prop count.
    std::string title = name;
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(title[0]));
    if (count.empty()) return title;
    if (count == "other") return title + " \u00B7 " + Localization::Translate("OTHER_TRICKS");
    return title + " \u00B7 " + Localization::format(Localization::Translate("X_PROPS"), {count});
}

void ServicesScreen::show(Screen screen) {
    screen_ = screen;
    // The callbacks below capture this number by value and compare it with the member when the
    // reply arrives.
    const int request = ++request_;
    if (title)
        title->text = Localization::Translate(screen == Screen::Leaderboards ? "LEADERBOARDS"
                                                                             : "ACHIEVEMENTS");
    // Hides the previous rows and message before the node becomes active, so an earlier list does
    // not show while the new request runs.
    finish(0, "");
    node().setActive(true);
    if (auto* back = scene().findComponent<BackAction>(true)) {
        // The back action may hold this callback longer than the screen exists, so it keeps a Ref
        // and tests it before closing.
        engine::Ref<ServicesScreen> self(this);
        back->show([self] {
            if (self) self->close();
        });
    }
    GameServices::Client* client = GameServices::client();
    if (!client) {
        finish(0, Localization::Translate("NOT_SIGNED_IN"));
        return;
    }
    engine::Ref<ServicesScreen> self(this);
    if (screen == Screen::Leaderboards) {
        const std::vector<std::string> boards(GPGSHandler::leaderBoards.begin(),
                                              GPGSHandler::leaderBoards.end());
        client->loadScores(boards, [self, request](services::Status result, const auto& entries) {
            // The reply counts only if the screen still exists and has been neither closed nor
            // reopened since the request.
            if (self && self->request_ == request) self->showScores(result, entries);
        });
    } else {
        client->loadAchievements([self, request](services::Status result, const auto& entries) {
            if (self && self->request_ == request) self->showAchievements(result, entries);
        });
    }
}

void ServicesScreen::showScores(services::Status result,
                                const std::vector<services::LeaderboardEntry>& entries) {
    if (result != services::Status::Success) {
        finish(0, Localization::Translate("NOT_SIGNED_IN"));
        return;
    }
    std::map<std::string, services::LeaderboardEntry> byBoard;
    // Indexed by board so that the rows follow GPGSHandler's order whatever order the reply has;
    // if a board comes twice, the later entry wins.
    for (const auto& e : entries) byBoard[e.leaderboard] = e;
    std::size_t row = 0;
    for (std::size_t k = 0; k < GPGSHandler::leaderBoards.size(); ++k, ++row) {
        const std::string props = std::to_string(k + 3);
        const auto found = byBoard.find(GPGSHandler::leaderBoards[k]);
        // A missing board and a negative score are treated alike: the row still appears, with a
        // dash and the no-score text.
        const bool scored = found != byBoard.end() && found->second.score >= 0;
        const std::string caption =
            Localization::format(Localization::Translate("X_PROPS"), {props});
        if (!scored) {
            setRow(row, caption, "\u2013", Localization::Translate("NO_SCORE"), false);
            continue;
        }
        const services::LeaderboardEntry& e = found->second;
        // On this screen the "Earned" mark stands for first place.
        setRow(row, caption, std::to_string(e.score),
               Localization::format(Localization::Translate("RANK_OF"),
                                    {std::to_string(e.rank), std::to_string(e.entries)}),
               e.rank == 1);
    }
    finish(row, "");
}

void ServicesScreen::showAchievements(services::Status result,
                                      const std::vector<services::AchievementEntry>& entries) {
    if (result != services::Status::Success) {
        finish(0, Localization::Translate("NOT_SIGNED_IN"));
        return;
    }
    std::map<std::string, bool> earned;
    for (const auto& e : entries) earned[e.achievement] = e.earned();
    // The prop counts always show, earned or still to win; the challenges' ones once earned.
    std::vector<std::string> ids(GPGSHandler::achievements.begin(),
                                 GPGSHandler::achievements.end());
    // Searching the growing list also keeps out an identifier that the reply contains twice.
    for (const auto& e : entries)
        if (e.earned() && std::find(ids.begin(), ids.end(), e.achievement) == ids.end())
            ids.push_back(e.achievement);
    // Earned first, each group in the order above.
    std::stable_partition(ids.begin(), ids.end(),
                          [&](const std::string& id) { return earned.count(id) && earned[id]; });
    std::size_t row = 0;
    for (const std::string& id : ids) {
        // The count test comes first because operator[] would insert a missing identifier; one
        // absent from the reply is simply locked.
        const bool done = earned.count(id) && earned[id];
        setRow(row++, achievementTitle(id), done ? "\u2605" : "",
               Localization::Translate(done ? "EARNED" : "LOCKED"), done);
    }
    finish(row, "");
}

void ServicesScreen::setRow(std::size_t index, const std::string& caption, const std::string& value,
                            const std::string& detail, bool earned) {
    if (!rowTemplate || !list) return;
    // Grows the pool up to the wanted index. Existing copies are reused, so reopening the screen
    // creates nodes only when the list is longer than before.
    while (rows_.size() <= index) {
        engine::Node& copy = scene().instantiate(*rowTemplate, list.get());
        copy.setName("Row" + std::to_string(rows_.size()));
        rows_.emplace_back(&copy);
    }
    engine::Node& row = *rows_[index];
    // Needed both for a fresh copy of the inactive template and for a row that finish hid earlier.
    row.setActive(true);
    // Rows run downwards, hence the negative y: with a spacing of 76, index 2 sits at -152.
    if (auto* rt = row.getComponent<engine::RectTransform>())
        rt->anchoredPosition = {0.0f, -rowSpacing * static_cast<float>(index)};
    setText(row, "Title", caption);
    setText(row, "Value", value);
    setText(row, "Detail", detail);
    if (engine::Node* mark = row.find("Earned")) mark->setActive(earned);
}

void ServicesScreen::finish(std::size_t count, const std::string& emptyText) {
    // Surplus rows are deactivated, not destroyed, so setRow can use them again.
    for (std::size_t i = count; i < rows_.size(); ++i)
        if (rows_[i]) rows_[i]->setActive(false);
    if (status) {
        status->text = emptyText;
        status->node().setActive(!emptyText.empty());
    }
    // The extra 16 is kept even for an empty list: five rows at 76 give 380 + 16 = 396.
    if (content) content->sizeDelta.y = rowSpacing * static_cast<float>(count) + 16.0f;
}

void ServicesScreen::close() {
    // Raising the counter makes a reply still in flight stale, so it cannot fill the closed
    // screen.
    ++request_;
    node().setActive(false);
}

bool ServicesScreen::isOpen() const {
    // Also false when a parent node is inactive, even if this node itself was left active.
    return node().activeInHierarchy();
}

std::vector<engine::Node*> ServicesScreen::rows() const {
    std::vector<engine::Node*> out;
    for (const auto& r : rows_)
        if (r && r->activeSelf()) out.push_back(r.get());
    return out;
}

}  // namespace game
