#pragma once
#include "app_export.h"
#include <QString>

// The tokens the player handed over with its last login, and the version of
// its Apple Music service. Memory only: they never reach disk or the log.
class APP_EXPORT AppleMusicLocalConfig {
public:
    QString developerToken() const { return m_developerToken; }
    QString musicUserToken() const { return m_musicUserToken; }
    QString deviceVersion() const { return m_deviceVersion; }
    bool hasDeveloperToken() const { return !m_developerToken.isEmpty(); }
    bool hasMusicUserToken() const { return !m_musicUserToken.isEmpty(); }

    // An empty value clears the one it stands for.
    void setRuntimeTokens(const QString& developerToken, const QString& deviceVersion, const QString& musicUserToken) {
        m_developerToken = developerToken.trimmed();
        m_deviceVersion = deviceVersion.trimmed();
        m_musicUserToken = musicUserToken.trimmed();
    }
    void setRuntimeDeveloperToken(const QString& token) { m_developerToken = token.trimmed(); }

private:
    QString m_developerToken;
    QString m_musicUserToken;
    QString m_deviceVersion;
};
