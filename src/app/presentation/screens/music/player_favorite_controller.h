#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music_provider.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/current_player_link.h"
#include "providers/locale_provider.h"
#include <QObject>
#include <QPointer>
#include <QCoroTask>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class MusicScreenController;

// The heart of the now-playing page. A streaming service's track is
// favourited in that service through the device; a track of the device's own
// player through its collect command. Each road takes one press at a time.
class APP_EXPORT PlayerFavoriteController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LocaleProvider* locale READ locale WRITE setLocale NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    explicit PlayerFavoriteController(QObject* parent = nullptr);
    explicit PlayerFavoriteController(Clock& clock, QObject* parent = nullptr);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);
    LocaleProvider* locale() const { return m_locale; }
    void setLocale(LocaleProvider* locale);

    MusicScreenController* screen() const { return m_screen; }
    void setScreen(MusicScreenController* screen);

    // Acts on what plays now, whatever song a sheet showed.
    Q_INVOKABLE void toggle();
    QCoro::Task<> toggleFavorite();

    // The service package of an app track, or none when no registered service claims it.
    static std::optional<QString> resolveExternalFavoriteSource(const StreamingPlaybackHookSet& hooks,
                                                                const ThirdPartyMusicInfo& info, const QString& activeSource);
    // The service's song id inside a raw value (path, URL, id).
    static std::optional<QString> resolveExternalSongIdBySource(const StreamingPlaybackHookSet& hooks, const QString& package,
                                                                const QString& value);
    // The song id the favourite of `package`'s track names, as that service's hooks find it.
    static std::optional<QString> resolveExternalFavoriteSongId(const StreamingPlaybackHookSet& hooks,
                                                                const ThirdPartyMusicInfo& info, const QString& package,
                                                                const QString& nowPlayingMediaIdentity);
    static QString buildExternalFavoriteSongPath(const StreamingPlaybackHookSet& hooks, const QString& package,
                                                 const QString& songId);
    // A value above 9999 is taken as bit/s.
    static std::optional<qint64> musicBitRateKbps(const MusicModel& track);

    // Against the current playback of `music`.
    std::optional<QString> resolveFavoriteSourceFromCurrentPlayback(const std::optional<ThirdPartyMusicInfo>& info,
                                                                    const std::optional<MusicModel>& track) const;
    std::optional<ThirdPartyMusicInfo> buildExternalFavoriteInfoFromCurrentMusic(const MusicModel& track) const;
    std::optional<ThirdPartyMusicInfo> resolveExternalFavoriteInfo(const std::optional<ThirdPartyMusicInfo>& info,
                                                                   const std::optional<MusicModel>& track) const;
    bool isSupportedExternalFavoriteInfo(const ThirdPartyMusicInfo& info) const;

    // The device's later reply to a collect sent over the WebSocket.
    void onCollectSucceeded(const QString& songName, bool isFavorite);
    void onCollectFailed(const QString& songName, bool restoreFavorite);

    bool isTogglingFavorite() const { return m_togglingFavorite; }
    bool isTogglingExternalFavorite() const { return m_togglingExternal; }

signals:
    void collaboratorsChanged();
    void screenChanged();
    // Red snack bar, and the snack bar in the popup colour.
    void errorMessage(const QString& text);
    void infoMessage(const QString& text);
    // A 2 s toast.
    void toastMessage(const QString& text);

private:
    QCoro::Task<> toggleExternalFavorite(ThirdPartyMusicInfo info);
    QCoro::Task<> toggleLibraryFavorite(std::optional<ThirdPartyMusicInfo> info);
    std::optional<ThirdPartyMusicInfo> appTrack() const;
    QString catalogue(const QString& key, const QVariantList& arguments = {}) const;
    QString playbackIdentity() const;

    QPointer<MusicProvider> m_music;
    QPointer<MusicScreenController> m_screen;
    QPointer<LocaleProvider> m_locale;
    QPointer<PlayerSongActions> m_actions;
    QPointer<CurrentPlayerLink> m_link;
    Clock& m_clock;
    bool m_togglingFavorite = false;
    bool m_togglingExternal = false;
};
