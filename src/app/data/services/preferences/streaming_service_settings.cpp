/*
 * Answers a setting from two layers: the declared list decides which keys exist, and the
 * preference store overrides their built-in values. value() joins the layers, require() turns an
 * empty result into a failure, and requireBaseUrl() builds a checked URL on top of require().
 */
#include "data/services/preferences/streaming_service_settings.h"
#include "platform/preferences_plugin.h"
#include "core/log/log_categories.h"
#include <QDebug>

StreamingServiceSettings::StreamingServiceSettings(PreferencesPlugin& store) : m_store(store) {}

void StreamingServiceSettings::declare(const QList<StreamingSettingKey>& keys) {
    for (const StreamingSettingKey& k : keys)
        if (!find(k.key)) m_keys.append(k);
}

// The pointer leads into m_keys, so a later declare() may leave it dangling; use it at once.
const StreamingSettingKey* StreamingServiceSettings::find(const QString& key) const {
    for (const StreamingSettingKey& k : m_keys)
        if (k.key == key) return &k;
    return nullptr;
}

QString StreamingServiceSettings::value(const QString& key) const {
    const StreamingSettingKey* declared = find(key);
    if (!declared) return {};
    // contains() is asked first so that a stored blank still wins: "  " stored over a built-in
    // "abc" gives an empty value, not "abc".
    if (m_store.contains(key)) return m_store.value(key).toString().trimmed();
    return declared->builtIn.trimmed();
}

QString StreamingServiceSettings::notConfiguredMessage(const QString& key) {
    return QStringLiteral("服务设置 %1 未配置").arg(key);
}

Outcome<QString> StreamingServiceSettings::require(const QString& key) const {
    QString v = value(key);
    if (!v.isEmpty()) return v;
    // The key's name only: a secret's value, even its length, stays out of the log.
    qCWarning(lcPreferences).noquote() << QStringLiteral("[StreamingServiceSettings] %1 is not configured; nothing sent").arg(key);
    return Outcome<QString>::failure(OutcomeKind::Unsupported, notConfiguredMessage(key));
}

Outcome<QUrl> StreamingServiceSettings::requireBaseUrl(const QString& hostKey) const {
    const Outcome<QString> host = require(hostKey);
    if (!host) return host.failure();
    const QString text = host->contains(QStringLiteral("://")) ? *host : QStringLiteral("https://") + *host;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        qCWarning(lcPreferences).noquote() << QStringLiteral("[StreamingServiceSettings] %1 is not a host; nothing sent").arg(hostKey);
        return Outcome<QUrl>::failure(OutcomeKind::Unsupported, notConfiguredMessage(hostKey));
    }
    return url;
}
