#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

class PopupDialog;

// Asks for the player's privacy consent before anything can be started, and gates the
// game services and analytics on it. The consent is stored in the save record.
class PrivacyHandler : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Node>> buttons;  // the main menu's buttons
    engine::Ref<PopupDialog> popup;                  // the consent dialog
    std::string policyURL = "https://jugglestage.example.org/privacy";

    static engine::Ref<PrivacyHandler> instance;

    void awake() override;
    void onDestroy() override;

    // With a saved consent, selectConsent(); without, the popup over a menu whose
    // buttons are hidden.
    void initializeConsent(bool value);
    // The popup's accept button.
    void selectConsent();
    // The popup's policy button.
    void readPolicy();
    bool hasConsent() const { return consent_; }
    // Analytics only from a handheld device and only with consent.
    static bool shouldSendAnalytics();

  private:
    void showButtons(bool visible);
    bool consent_ = false;
};

}  // namespace game
