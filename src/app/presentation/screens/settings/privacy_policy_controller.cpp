/*
 * Decides which language of the privacy policy is shown and turns each change of language into a
 * loadRequested signal for the web view. The view reports back through pageStarted(),
 * loadFailed(), pageFinished() and scriptFailed(), which settle the loading and failed flags by
 * way of setFlags().
 */
#include "presentation/screens/settings/privacy_policy_controller.h"
#include "domain/settings/privacy_policy_localization.h"
#include "platform/plugin_registry.h"
#include "platform/web_view_plugin.h"
#include <QQuickItem>

using namespace PrivacyPolicyLocalization;

PrivacyPolicyController::PrivacyPolicyController(QObject* parent) : QObject(parent), m_root(platformRoot()) {}

void PrivacyPolicyController::setAppLanguage(const QString& code) {
    // m_started lets the first call through even with an empty code, which equals the initial
    // m_appLanguage; otherwise the first page would never be requested.
    if (m_started && code == m_appLanguage) return;
    m_started = true;
    m_appLanguage = code;
    m_language = privacyPolicyLanguage(code);
    emit changed();
    load();
}

void PrivacyPolicyController::setRoot(const QUrl& root) {
    if (root == m_root) return;
    // Nothing is loaded here; the new root is used from the next load() on.
    m_root = root;
    emit changed();
}

bool PrivacyPolicyController::showNotice() const { return showsLanguagesNotice(m_language, m_appLanguage); }

void PrivacyPolicyController::chooseLanguage(const QString& language) {
    if (language != u"zh" && language != u"en") return;
    m_language = language;
    setFlags(true, false);
    // Needed besides setFlags(), which stays silent when the flags already hold these values.
    emit changed();
    load();
}

void PrivacyPolicyController::retry() {
    setFlags(true, false);
    load();
}

void PrivacyPolicyController::pageStarted() { setFlags(true, false); }
void PrivacyPolicyController::loadFailed() { setFlags(false, true); }
void PrivacyPolicyController::scriptFailed() { setFlags(m_loading, true); }

QString PrivacyPolicyController::pageFinished(const QUrl& url, const QString& title) {
    // Keeps a failure already noted, so a finish that follows loadFailed() does not hide the
    // error; pageStarted() clears it.
    setFlags(false, m_failed);
    // Only the policy's own site gets the script.
    if (!url.isValid() || url.scheme() != m_root.scheme() || url.host() != m_root.host()) return {};
    return privacyPolicyLanguageScript(m_language, title);
}

QQuickItem* PrivacyPolicyController::createView(QQuickItem* host) const {
    PluginRegistry* registry = PluginRegistry::current();
    WebViewPlugin* plugin = registry ? registry->find<WebViewPlugin>() : nullptr;
    return plugin ? plugin->createView(host, QUrl()) : nullptr;
}

void PrivacyPolicyController::load() {
    QUrl url = localizedPrivacyPolicyUri(m_language, m_root);
    emit loadRequested(url, acceptLanguage(m_language));
}

void PrivacyPolicyController::setFlags(bool loading, bool failed) {
    if (loading == m_loading && failed == m_failed) return;
    m_loading = loading;
    m_failed = failed;
    emit changed();
}
#include "moc_privacy_policy_controller.cpp"
