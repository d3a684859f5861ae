#include "providers/privacy_consent_service.h"
#include "platform/preferences_plugin.h"
#include <QCoreApplication>
#include "core/log/log_categories.h"

namespace {
const QString kAcceptedVersionKey = QStringLiteral("privacy_policy_accepted_version");
}

PrivacyConsentService::PrivacyConsentService(PreferencesPlugin& store, std::function<void()> quit)
    : m_store(store), m_quit(quit ? std::move(quit) : [] { QCoreApplication::quit(); }) {}

bool PrivacyConsentService::hasAcceptedCurrentPolicy() const {
    const QVariant v = m_store.value(kAcceptedVersionKey);
    return v.typeId() == QMetaType::LongLong && v.toLongLong() == kCurrentPolicyVersion;
}

bool PrivacyConsentService::acceptCurrentPolicy() {
    return m_store.setValue(kAcceptedVersionKey, qint64(kCurrentPolicyVersion));
}

bool PrivacyConsentService::withdrawConsent() { return m_store.remove(kAcceptedVersionKey); }

bool PrivacyConsentService::withdrawAndClose() {
    if (!withdrawConsent()) return false;
    qCInfo(lcUi).noquote() << "[PrivacyConsent] consent withdrawn, closing the app";
    m_quit();
    return true;
}

bool PrivacyConsentService::shouldShowForInitialDeviceSetup(bool initialDeviceSetup) const {
    return initialDeviceSetup && !hasAcceptedCurrentPolicy();
}

void PrivacyConsentService::decline() {
    qCInfo(lcUi).noquote() << "[PrivacyConsent] policy declined, closing the app";
    m_quit();
}
