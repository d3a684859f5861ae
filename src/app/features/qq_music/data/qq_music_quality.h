#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_quality.h"

class QqMusicClient;

// QQ Music's quality on the now-playing page: its badge, its player quality
// sheet, and the current song's quality, which only the app on the player
// knows (the client's quality read of the current song).
class APP_EXPORT QqMusicQuality final : public StreamingQuality {
public:
    explicit QqMusicQuality(QqMusicClient& client) : m_client(client) {}

    bool isOwnTrack(const ThirdPartyMusicInfo& track) const override;
    QString sheetName() const override { return QStringLiteral("qq"); }
    QString sheetRoute() const override { return QStringLiteral("QqMusicPlayerQualitySheet"); }
    QString badgeView() const override {
        return QStringLiteral("qrc:/Vessany/features/qq_music/presentation/QqMusicPlaybackQualityBadge.qml");
    }
    // The track's own label or format, when they name a badge, spare the question.
    bool qualityNeedsAsking(const ThirdPartyMusicInfo& track) const override;
    // The asked quality, when it is this song's, decides before the track's own words.
    std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString& word,
                                               const QString& askedQuality) const override;
    // The song's own id, else its path, else title and artist.
    QString currentSongIdentity(const ThirdPartyMusicInfo& track) const override;
    // The key is answered only when the app lists it among its quality options.
    QCoro::Task<Outcome<QString>> currentSongQuality() override;

    static QString trackIdentity(const ThirdPartyMusicInfo& track);

private:
    QqMusicClient& m_client;
};
