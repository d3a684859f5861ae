#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QDateTime>
#include <optional>

class Clock;
class PreferencesPlugin;

enum class MobileSupportCooldownType { feedback, diagnosticLogs };

// Until when a player may not send feedback or logs again.
struct MobileSupportCooldownState {
    std::optional<QDateTime> feedbackUntil;       // UTC
    std::optional<QDateTime> diagnosticLogsUntil;  // UTC
};

// Cool-downs per player and kind of report, kept across restarts in the
// preference store; an entry exists only while its time lies ahead.
class APP_EXPORT MobileSupportCooldownStore {
public:
    static constexpr auto kKeyPrefix = "mobile_support.cooldown.v1";

    MobileSupportCooldownStore(PreferencesPlugin& preferences, Clock& clock);

    // A blank identifier names no player: save stores nothing and answers
    // false, load answers none.
    QCoro::Task<bool> save(const QString& identifier, MobileSupportCooldownType type, const QDateTime& until);
    QCoro::Task<std::optional<MobileSupportCooldownState>> load(const QString& identifier);

    static QString typeKey(MobileSupportCooldownType type);
    static QString typeText(MobileSupportCooldownType type);
    // None for a blank identifier.
    static std::optional<QString> storageKey(const QString& identifier, MobileSupportCooldownType type);

private:
    std::optional<QDateTime> readActiveUntil(const QString& key);
    QDateTime nowUtc() const;

    PreferencesPlugin& m_preferences;
    Clock& m_clock;
};
