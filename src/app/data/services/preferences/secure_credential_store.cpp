/*
 * Reads, writes and deletes secrets through QKeychain jobs awaited as coroutines, with an
 * in-memory layer in front. A read asks the set of removed keys first, then memory, then the
 * keyring. Writes and removals change the in-memory state before they wait, so a read made
 * meanwhile already sees the new state.
 */
#include "data/services/preferences/secure_credential_store.h"
#include "core/log/log_categories.h"
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt6keychain/keychain.h>

SecureCredentialStore::SecureCredentialStore(QString serviceName, std::optional<bool> useKeyring)
    : m_service(std::move(serviceName)), m_keyring(useKeyring) {}

bool SecureCredentialStore::usesKeyring() {
    // The answer is kept for the life of the object, so a keyring that appears later is not picked
    // up.
    if (!m_keyring) {
        m_keyring = keyringAvailable();
        if (!*m_keyring)
            qCInfo(lcPreferences).noquote()
                << QStringLiteral("[SecureCredentialStore] no keyring: logins last this run only");
    }
    return *m_keyring;
}

bool SecureCredentialStore::keyringAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    // If the bus call fails, value() is a default false, which means no keyring.
    return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// The key is taken by value because the coroutine uses it after suspending, when a caller's
// reference could be gone.
QCoro::Task<std::optional<QString>> SecureCredentialStore::read(QString key) {
    if (m_removed.contains(key)) co_return std::nullopt;
    if (const auto it = m_memory.constFind(key); it != m_memory.constEnd()) co_return *it;
    if (!usesKeyring()) co_return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    // The job's error and text are read after it finishes, so its deletion is left to the
    // deleteLater below.
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    if (job->error() != QKeychain::NoError) {
        // A key with no entry is an ordinary result and is not logged.
        if (job->error() != QKeychain::EntryNotFound)
            qCWarning(lcPreferences).noquote() << QStringLiteral("[SecureCredentialStore] read failed: ") + job->errorString();
        co_return std::nullopt;
    }
    const QString value = job->textData();
    // The key may have been removed during the wait; caching it then would keep a removed secret
    // in memory.
    if (!m_removed.contains(key)) m_memory.insert(key, value);
    co_return value;
}

QCoro::Task<bool> SecureCredentialStore::write(QString key, QString value) {
    // The removal mark has to go, since read checks it before memory and would still answer none.
    m_removed.remove(key);
    m_memory.insert(key, value);
    if (!usesKeyring()) co_return true;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    if (job->error() == QKeychain::NoError) co_return true;
    qCWarning(lcPreferences).noquote() << QStringLiteral("[SecureCredentialStore] write failed: ") + job->errorString();
    // The value stays in memory, so this run can still read it although the keyring did not take
    // it.
    co_return false;
}

QCoro::Task<bool> SecureCredentialStore::remove(QString key) {
    m_memory.remove(key);
    // The mark hides the key for this run even if the keyring deletion fails.
    m_removed.insert(key);
    if (!usesKeyring()) co_return true;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    // A key that was not there counts as removed.
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}
