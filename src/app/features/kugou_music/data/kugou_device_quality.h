#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class PreferencesPlugin;

// One quality the player's Kugou app offers; keys and labels are the player's own.
struct APP_EXPORT KugouMusicQualityOption {
    QString key;
    QString label;
    bool selected = false;
};

struct APP_EXPORT KugouMusicQualityState {
    QString defaultQualityKey;
    QString defaultQualityLabel;
    std::optional<KugouMusicQualityOption> current;
    QList<KugouMusicQualityOption> options;

    static KugouMusicQualityState parse(const QJsonObject& reply);
};

// Why the player did not switch the playing track's quality.
enum class KugouCurrentTrackQualityFailure {
    unsupported,
    noCurrentSong,
    trackChanged,
    resultUnconfirmed,
    serviceNotReady,
    invalidRequest,
    unknown,
};
APP_EXPORT KugouCurrentTrackQualityFailure kugouQualityFailureFromResponse(const QJsonObject& reply);

// The default quality the user picked on the account page, per Kugou account.
class APP_EXPORT KugouVipQualityPolicy {
public:
    static inline const QString kKeyPrefix = QStringLiteral("kugou_manual_quality_v2_");
    explicit KugouVipQualityPolicy(PreferencesPlugin& preferences) : m_preferences(preferences) {}
    static std::optional<QString> accountPreferenceKey(const QString& account);
    void saveManualQuality(const QString& qualityKey, const QString& account);
    std::optional<QString> loadManualQuality(const QString& account) const;

private:
    PreferencesPlugin& m_preferences;
};
