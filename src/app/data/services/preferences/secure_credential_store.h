#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// Logins of the streaming services, in the desktop's keyring (the Secret
// Service on D-Bus) under one service name. Without a keyring (CI, a headless
// session) values live in memory for this run only: never in a file.
class APP_EXPORT SecureCredentialStore {
public:
    // `useKeyring` false: memory only (tests); none: the session bus is asked
    // at the first read or write, so a start never waits on D-Bus.
    SecureCredentialStore(QString serviceName, std::optional<bool> useKeyring = std::nullopt);
    // Whether a Secret Service answers on the session bus.
    static bool keyringAvailable();
    bool usesKeyring();

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<bool> write(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

private:
    QString m_service;
    std::optional<bool> m_keyring;
    // What this run wrote or read; keys removed this run read as absent.
    QHash<QString, QString> m_memory;
    QSet<QString> m_removed;
};
