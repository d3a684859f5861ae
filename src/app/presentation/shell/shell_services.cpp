/*
 * Answers shell-wide questions for the interface (is the current device usable, what title to
 * show, which chrome scope an item sits in) and carries out small actions such as opening the
 * manual or copying text. The readiness and naming rules work on plain values, while instance
 * methods feed them from the session and preferences. Session notifications drive the readiness
 * signal, which fires on a flip of the combined result and not on every session change.
 */
#include "presentation/shell/shell_services.h"
#include "providers/privacy_consent_service.h"
#include "domain/settings/privacy_policy_localization.h"
#include "core/log/log_categories.h"
#include "core/common/app_constants.h"
#include "data/services/preferences/preferences_utils.h"
#include "my_app.h"
#include "platform/url_launcher_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/locale_provider.h"
#include "data/services/session/current_device_source.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

ShellServices::ShellServices(CurrentDeviceSource& session, PreferencesUtils& preferences, LocaleProvider& locale,
                             UrlLauncherPlugin* urlLauncher, QObject* parent)
    : QObject(parent), m_session(session), m_preferences(preferences), m_locale(locale), m_urlLauncher(urlLauncher),
      m_privacyPolicyRoot(PrivacyPolicyLocalization::platformRoot()), m_neutralScope(new BottomChromeScope(this)) {
    // Taken before observing, so the first notification has a real value to be compared with.
    m_deviceReady = deviceReady();
    m_session.observeCurrentDevice(this, [this] {
        const bool ready = deviceReady();
        if (ready == m_deviceReady) return;
        // Stored before the signal, so a notification arriving while handlers run compares against
        // the new state.
        m_deviceReady = ready;
        emit deviceReadyChanged();
    });
}

ShellServices* ShellServices::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::shellServices); }

// Computed from the session on each call, not read from the cached flag, which serves only to
// detect a flip.
bool ShellServices::deviceReady() const {
    return isDeviceReady(m_session.hasCurrentDevice(), m_session.isConnecting(), m_session.isReachable(),
                         m_session.isHttpMainOnline());
}

bool ShellServices::isDeviceReady(bool hasCurrentDevice, bool connecting, bool reachable, bool httpMainOnline) {
    return hasCurrentDevice && !connecting && reachable && httpMainOnline;
}

QString ShellServices::savedDeviceName() const {
    return savedDeviceNameFrom(m_preferences.getLastConnectedDevice(), m_preferences.getRecentDevices());
}

// A missing, non-text or empty name falls through to the next source. Only the first recent entry
// is tried: with names "" and "Desk" in that order and no last device, the result is empty.
QString ShellServices::savedDeviceNameFrom(const std::optional<QJsonObject>& lastConnected,
                                           const QList<QJsonObject>& recent) {
    if (lastConnected) {
        const QJsonValue name = lastConnected->value(QStringLiteral("name"));
        if (name.isString() && !name.toString().isEmpty()) return name.toString();
    }
    if (!recent.isEmpty()) {
        const QJsonValue name = recent.first().value(QStringLiteral("name"));
        if (name.isString() && !name.toString().isEmpty()) return name.toString();
    }
    return {};
}

// The order of the tests is the priority. With no device ready, no DAC connected, but DACs
// configured, the title is empty even if the saved name is "Desk".
QString ShellServices::appBarTitle(bool deviceReady, const QString& deviceName, bool dacConnected,
                                   const QString& dacName, bool hasConfiguredDacs, const QString& savedName) {
    if (deviceReady && !deviceName.isEmpty()) return deviceName;
    if (dacConnected && !dacName.isEmpty()) return dacName;
    if (hasConfiguredDacs) return {};
    return savedName;
}

bool ShellServices::openUserManual() {
    const QString code = m_locale.locale().language;
    const QUrl url(AppConstants::manualUrlForLanguageCode(code));
    // A null launcher and a refused launch end alike: a warning, the failure signal with the
    // address, and false.
    if (m_urlLauncher && m_urlLauncher->launch(url)) return true;
    qCWarning(lcUi).noquote() << "[CommonAppBar] Cannot open URL:" << url.toString()
                              << (m_urlLauncher ? "no application took it" : "no URL launcher");
    emit linkOpenFailed(url.toString());
    return false;
}

bool ShellServices::copyText(const QString& text) const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(text);
    return true;
}

bool ShellServices::withdrawPrivacyConsent() { return m_privacyConsent && m_privacyConsent->withdrawAndClose(); }

// The locale is read at each call, so text fetched before a language change has to be requested
// again. The second argument does not affect the result.
QString ShellServices::uiText(const QString& text, const QString&) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_locale.localeName())), text);
}

// Falls back to one neutral scope shared by all items without their own, so the result is not
// null.
QObject* ShellServices::bottomChromeScopeOf(QQuickItem* item, QObject*) const {
    BottomChromeScope* scope = BottomChromeScope::find(item);
    return scope ? scope : m_neutralScope;
}
#include "moc_shell_services.cpp"
