#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/GameServicesClient.h"
#include "services/GameServices.h"

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The game's own leaderboard and achievement screens, read from the game-services client:
// the player's best score and rank for every prop count, and every achievement with the ones
// earned marked. Rows are copies of a template row with the children "Title", "Value",
// "Detail" and "Earned".
class ServicesScreen : public engine::Component {
  public:
    using Screen = GameServices::Screen;

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> status;            // shown when there is nothing to list
    engine::Ref<engine::Node> list;              // the rows' parent
    engine::Ref<engine::RectTransform> content;  // grows with the rows so the list scrolls
    engine::Ref<engine::Node> rowTemplate;       // inactive
    float rowSpacing = 76.0f;                    // canvas units from one row to the next

    // Opens the screen and asks the client for what it lists; back closes it.
    void show(Screen screen);
    void close();
    bool isOpen() const;
    Screen showing() const { return screen_; }
    // The rows on show, top to bottom.
    std::vector<engine::Node*> rows() const;

    // The title of an achievement identifier in the interface language.
    static std::string achievementTitle(const std::string& id);

  private:
    void showScores(engine::services::Status result,
                    const std::vector<engine::services::LeaderboardEntry>& entries);
    void showAchievements(engine::services::Status result,
                          const std::vector<engine::services::AchievementEntry>& entries);
    void setRow(std::size_t index, const std::string& caption, const std::string& value,
                const std::string& detail, bool earned);
    void finish(std::size_t count, const std::string& emptyText);

    Screen screen_ = Screen::Leaderboards;
    int request_ = 0;  // a reply for an earlier opening is dropped
    std::vector<engine::Ref<engine::Node>> rows_;
};

}  // namespace game
