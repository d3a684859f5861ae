#pragma once
#include "app_export.h"
#include <functional>

class PreferencesPlugin;

// Whether the user accepted the current privacy policy. A later version
// stored by a newer app does not count: the dialog is shown again.
class APP_EXPORT PrivacyConsentService {
public:
    static constexpr int kCurrentPolicyVersion = 1;

    // `quit` ends the app when the user declines (QCoreApplication::quit by default).
    explicit PrivacyConsentService(PreferencesPlugin& store, std::function<void()> quit = {});

    bool hasAcceptedCurrentPolicy() const;
    bool acceptCurrentPolicy();
    bool withdrawConsent();
    // Withdrawal from the policy page: the app closes once the stored
    // acceptance is gone, so the next start asks again.
    bool withdrawAndClose();
    bool shouldShowForInitialDeviceSetup(bool initialDeviceSetup) const;
    // The user declined the dialog: the app cannot run without consent.
    void decline();

private:
    PreferencesPlugin& m_store;
    std::function<void()> m_quit;
};
