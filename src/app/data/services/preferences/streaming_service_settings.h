#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QList>
#include <QString>
#include <QUrl>

class PreferencesPlugin;

// One value a streaming service builds in: a host, an app id, a key or a
// token, kept in the preference store under its own snake_case key.
struct StreamingSettingKey {
    QString key;
    QString builtIn;      // answered while nothing is stored; empty: not configured
    bool secret = false;  // its value never reaches the log
};

// The one place a streaming service's hosts, ids, keys and tokens come from.
// Each service's folder declares its keys with their built-in values; a
// stored value (an empty one too) replaces the built-in one. An empty value
// means "not configured": a call that needs it fails at once through
// require(), before anything is sent.
class APP_EXPORT StreamingServiceSettings {
public:
    explicit StreamingServiceSettings(PreferencesPlugin& store);

    // A key declared twice keeps its first declaration.
    void declare(const QList<StreamingSettingKey>& keys);
    const QList<StreamingSettingKey>& declared() const { return m_keys; }

    // The stored value (trimmed), else the built-in one; empty for a key no
    // service declared.
    QString value(const QString& key) const;
    // The value, or a failure naming the key when it is empty.
    Outcome<QString> require(const QString& key) const;
    // The base URL of a host setting: a bare host goes over https; a value
    // with a scheme of its own is taken as it is.
    Outcome<QUrl> requireBaseUrl(const QString& hostKey) const;

    static QString notConfiguredMessage(const QString& key);

private:
    const StreamingSettingKey* find(const QString& key) const;

    PreferencesPlugin& m_store;
    QList<StreamingSettingKey> m_keys;
};
