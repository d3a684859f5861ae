#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>
#include <optional>
#include <qqmlregistration.h>

class LocaleProvider;
class CurrentDeviceSource;
class PreferencesUtils;
class QJSEngine;
class QQmlEngine;
class UrlLauncherPlugin;
class PrivacyConsentService;
class BottomChromeScope;
class QQuickItem;

// What the shell and its shared widgets ask of the app: whether the player
// in use is ready, the saved device name, the user manual and the UI text
// gate for literals.
class APP_EXPORT ShellServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool deviceReady READ deviceReady NOTIFY deviceReadyChanged)
    // Where the privacy policy page loads the policy from: the web platform's root.
    Q_PROPERTY(QUrl privacyPolicyRoot READ privacyPolicyRoot WRITE setPrivacyPolicyRoot NOTIFY privacyPolicyRootChanged)

public:
    ShellServices(CurrentDeviceSource& session, PreferencesUtils& preferences, LocaleProvider& locale,
                  UrlLauncherPlugin* urlLauncher, QObject* parent = nullptr);
    static ShellServices* create(QQmlEngine*, QJSEngine*);

    // A current device, no connect running, reachable, HTTP main link online.
    bool deviceReady() const;
    static bool isDeviceReady(bool hasCurrentDevice, bool connecting, bool reachable, bool httpMainOnline);

    // The last connected device's name, else the first remembered one's.
    Q_INVOKABLE QString savedDeviceName() const;
    static QString savedDeviceNameFrom(const std::optional<QJsonObject>& lastConnected,
                                       const QList<QJsonObject>& recent);

    // The header title: the ready player, else a connected DAC, else
    // (only without configured DACs) the saved device name.
    Q_INVOKABLE static QString appBarTitle(bool deviceReady, const QString& deviceName, bool dacConnected,
                                           const QString& dacName, bool hasConfiguredDacs, const QString& savedName);

    // Opens the manual of the current language in the browser; when nothing
    // could open it (no browser), says so through linkOpenFailed and answers false.
    Q_INVOKABLE bool openUserManual();
    // Puts `text` on the clipboard (a link's address to open elsewhere).
    Q_INVOKABLE bool copyText(const QString& text) const;
    void setPrivacyConsent(PrivacyConsentService* consent) { m_privacyConsent = consent; }
    QUrl privacyPolicyRoot() const { return m_privacyPolicyRoot; }
    void setPrivacyPolicyRoot(const QUrl& root) {
        if (root == m_privacyPolicyRoot) return;
        m_privacyPolicyRoot = root;
        emit privacyPolicyRootChanged();
    }
    // Removes the stored consent, then closes the app.
    Q_INVOKABLE bool withdrawPrivacyConsent();
    // A literal or catalogue text in the user's language. `localeName` is
    // only there so a binding follows the language.
    Q_INVOKABLE QString uiText(const QString& text, const QString& localeName = {}) const;

    // The shell's scope around `item`, or the neutral one outside the shell
    // (no room, no tab bar, no suppression). `parentDependency` only makes a
    // binding look again when the item is re-parented.
    Q_INVOKABLE QObject* bottomChromeScopeOf(QQuickItem* item, QObject* parentDependency = nullptr) const;

signals:
    void deviceReadyChanged();
    void privacyPolicyRootChanged();
    // No application took `address`: the shell offers to copy it.
    void linkOpenFailed(const QString& address);

private:
    CurrentDeviceSource& m_session;
    PreferencesUtils& m_preferences;
    LocaleProvider& m_locale;
    UrlLauncherPlugin* m_urlLauncher;
    PrivacyConsentService* m_privacyConsent = nullptr;
    QUrl m_privacyPolicyRoot;
    bool m_deviceReady = false;
    BottomChromeScope* m_neutralScope;
};
