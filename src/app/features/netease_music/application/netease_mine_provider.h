#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/domain/netease_playback_quality.h"
#include <QList>
#include <QObject>
#include <optional>

class NeteaseMusicApi;

// The state behind NetEase's mine tab: profile, counts and the player's
// default NetEase quality, loaded together; a failed load keeps what was
// shown and says why. The quality is the player's answer alone: unknown until
// the player names one, whatever the catalogue calls do. A default quality
// counts as changed only when the player confirms it ("1"/"200" naming it).
class APP_EXPORT NetEaseMineProvider final : public QObject {
    Q_OBJECT
public:
    using Preference = NetEasePlaybackQualityPreference;
    NetEaseMineProvider(NetEaseMineData& data, NeteaseMusicApi& player, QObject* parent = nullptr)
        : QObject(parent), m_data(data), m_player(player) {}

    QCoro::Task<> loadMineData();
    QCoro::Task<bool> setPlaybackQualityPreference(Preference preference);

    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const NetEaseMineProfile& profile() const { return m_profile; }
    const NetEaseMineSummary& summary() const { return m_summary; }
    // None until the player has named its default.
    std::optional<Preference> playbackQualityPreference() const { return m_preference; }
    // The default quality a reply to a default-quality question names; none when it names none.
    static std::optional<Preference> defaultQualityOf(const QJsonObject& reply);
    const QList<Preference>& supportedPlaybackQualities() const { return m_supported; }
    bool isSavingPlaybackQuality() const { return m_saving; }

signals:
    void changed();

private:
    NetEaseMineData& m_data;
    NeteaseMusicApi& m_player;
    std::optional<QString> m_errorMessage;
    NetEaseMineProfile m_profile;
    NetEaseMineSummary m_summary;
    std::optional<Preference> m_preference;
    QList<Preference> m_supported{Preference::dolby, Preference::jymaster};
    bool m_saving = false;
    quint64 m_loads = 0;
};
