/*
 * Stores each cool-down as UTC milliseconds since the epoch under a key made of prefix, encoded
 * identifier and report type. save() writes or clears one entry, and load() reads both types
 * through readActiveUntil(), which also removes entries that have run out. Both compare against
 * the injected clock.
 */
#include "data/services/support/mobile_support_cooldown_store.h"
#include "core/async/clock.h"
#include "platform/preferences_plugin.h"
#include <stdexcept>

MobileSupportCooldownStore::MobileSupportCooldownStore(PreferencesPlugin& preferences, Clock& clock)
    : m_preferences(preferences), m_clock(clock) {}

QDateTime MobileSupportCooldownStore::nowUtc() const {
    return m_clock.now().toUTC();
}

// This text ends the stored key, so changing it would orphan cool-downs already saved.
QString MobileSupportCooldownStore::typeKey(MobileSupportCooldownType type) {
    return type == MobileSupportCooldownType::feedback ? QStringLiteral("feedback") : QStringLiteral("diagnostic_logs");
}

QString MobileSupportCooldownStore::typeText(MobileSupportCooldownType type) {
    return type == MobileSupportCooldownType::feedback ? QStringLiteral("MobileSupportCooldownType.feedback")
                                                       : QStringLiteral("MobileSupportCooldownType.diagnosticLogs");
}

// "ABC" and " ABC " both give "mobile_support.cooldown.v1.QUJD.feedback" for feedback. The
// URL-safe Base64 alphabet has no dot, so an identifier containing dots cannot blur the key's
// parts.
std::optional<QString> MobileSupportCooldownStore::storageKey(const QString& identifier, MobileSupportCooldownType type) {
    const QString trimmed = identifier.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QByteArray encoded =
        trimmed.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(kKeyPrefix) + u'.' + QString::fromLatin1(encoded) + u'.' + typeKey(type);
}

QCoro::Task<bool> MobileSupportCooldownStore::save(const QString& identifier, MobileSupportCooldownType type,
                                                   const QDateTime& until) {
    const std::optional<QString> key = storageKey(identifier, type);
    if (!key) co_return false;
    const QDateTime utc = until.toUTC();
    // An end time that is now or past clears an earlier cool-down and still answers true.
    if (utc > nowUtc()) m_preferences.setValue(*key, qint64(utc.toMSecsSinceEpoch()));
    else m_preferences.remove(*key);
    co_return true;
}

std::optional<QDateTime> MobileSupportCooldownStore::readActiveUntil(const QString& key) {
    const QVariant value = m_preferences.value(key);
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qint64 ms = value.toLongLong(&ok);
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    // A value that is not a number leaves ok false and is removed just like an expired one. The
    // comparison is strict, so a cool-down ending exactly now is over.
    if (ok && until > nowUtc()) return until;
    m_preferences.remove(key);
    return std::nullopt;
}

QCoro::Task<std::optional<MobileSupportCooldownState>> MobileSupportCooldownStore::load(const QString& identifier) {
    const auto feedbackKey = storageKey(identifier, MobileSupportCooldownType::feedback);
    const auto logsKey = storageKey(identifier, MobileSupportCooldownType::diagnosticLogs);
    // Both keys come from the same identifier, so they are present or absent together.
    if (!feedbackKey || !logsKey) co_return std::nullopt;
    MobileSupportCooldownState state;
    state.feedbackUntil = readActiveUntil(*feedbackKey);
    state.diagnosticLogsUntil = readActiveUntil(*logsKey);
    co_return state;
}
