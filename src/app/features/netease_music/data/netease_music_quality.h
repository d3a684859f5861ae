#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "features/netease_music/data/netease_quality_sheet_device.h"
#include "features/netease_music/domain/netease_playback_quality.h"

class NeteaseMusicApi;

// NetEase Cloud Music's quality on the now-playing page: its badge from the track's own words and its player quality sheet.
// Without the player's routes, reading and switching the song's quality are not available.
class APP_EXPORT NeteaseMusicQuality final : public StreamingQuality, public NetEaseQualitySheetDevice {
public:
    bool isOwnTrack(const ThirdPartyMusicInfo& track) const override;
    QString sheetName() const override { return QStringLiteral("netease"); }
    QString sheetRoute() const override { return QStringLiteral("NetEaseMusicPlayerQualitySheet"); }
    QString badgeView() const override {
        return QStringLiteral("qrc:/Vessany/features/netease_music/presentation/NetEasePlaybackQualityBadge.qml");
    }
    // What the player's NetEase app reports for this very song decides before the track's own words.
    std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString& word,
                                               const QString& askedQuality) const override;
    // The song's id; the player is asked only when the track's label and format name no badge.
    QString currentSongIdentity(const ThirdPartyMusicInfo& track) const override;
    bool qualityNeedsAsking(const ThirdPartyMusicInfo& track) const override;

    void usePlayer(NeteaseMusicApi& player) { m_player = &player; }
    // The wire key of the quality the player reports for the song it plays.
    QCoro::Task<Outcome<QString>> currentSongQuality() override;
    // Switches the playing song's quality; it counts only when the player
    // confirms exactly that quality, else the failure's message says why.
    QCoro::Task<Outcome<NetEasePlaybackQualityPreference>> setCurrentSongQuality(NetEasePlaybackQualityPreference choice);
    // The quality sheet's raw replies; none without the player's routes or an answer.
    QCoro::Task<std::optional<QJsonObject>> readCurrentQuality() override;
    QCoro::Task<std::optional<QJsonObject>> switchCurrentQuality(QString wire) override;

private:
    NeteaseMusicApi* m_player = nullptr;
};
