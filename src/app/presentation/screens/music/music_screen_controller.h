#pragma once
#include "app_export.h"
#include "domain/playback/audio_quality_label_policy.h"
#include "domain/playback/music_source_policy.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "data/models/playback/current_playlist_item.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/current_player_link.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class NowPlayingVisualProvider;
Q_MOC_INCLUDE("providers/now_playing_visual_provider.h")

// State of the now-playing page: the layout for the window, the source icon
// and its entry, the song information with its format and quality labels, the
// cover source, the drag-to-dismiss decision and the streaming overlay.
class APP_EXPORT MusicScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    // Local covers the device's library keeps.
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY collaboratorsChanged REQUIRED)
    // The player's address, for covers and the encyclopedia's device key.
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LocaleProvider* locale READ locale WRITE setLocale NOTIFY collaboratorsChanged REQUIRED)
    // The shared cover, held at the page's large size while the page is open.
    Q_PROPERTY(NowPlayingVisualProvider* visual READ visual WRITE setVisual NOTIFY collaboratorsChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY layoutChanged)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY layoutChanged)
    Q_PROPERTY(double topInset MEMBER m_topInset WRITE setTopInset NOTIFY layoutChanged)
    Q_PROPERTY(double bottomInset MEMBER m_bottomInset WRITE setBottomInset NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY layoutChanged)

    Q_PROPERTY(QString songInfoVariant READ songInfoVariant NOTIFY trackChanged)
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY trackChanged)
    // A library track of the player's own library: its artist line opens the
    // artist's page, for the name as the library has it (not as shown).
    Q_PROPERTY(bool artistOpensPage READ artistOpensPage NOTIFY trackChanged)
    Q_PROPERTY(QString artistPageName READ artistPageName NOTIFY trackChanged)
    Q_PROPERTY(QString artistPhoto READ artistPhoto NOTIFY trackChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY trackChanged)
    Q_PROPERTY(bool favoriteEnabled READ favoriteEnabled NOTIFY trackChanged)
    Q_PROPERTY(bool moreVisible READ moreVisible NOTIFY trackChanged)
    Q_PROPERTY(bool moreEnabled READ moreEnabled NOTIFY trackChanged)
    Q_PROPERTY(QString formatWord READ formatWord NOTIFY trackChanged)
    Q_PROPERTY(bool formatWordGold READ formatWordGold NOTIFY trackChanged)
    Q_PROPERTY(bool mqaActive READ mqaActive NOTIFY trackChanged)
    Q_PROPERTY(QString upsamplingLabel READ upsamplingLabel NOTIFY trackChanged)
    Q_PROPERTY(bool upsamplingToDsd READ upsamplingToDsd NOTIFY trackChanged)
    Q_PROPERTY(QStringList parameterBadges READ parameterBadges NOTIFY trackChanged)
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY trackChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY trackChanged)
    Q_PROPERTY(QString qualityIconUrl READ qualityIconUrl NOTIFY trackChanged)
    Q_PROPERTY(QString serviceBadgeService READ serviceBadgeService NOTIFY trackChanged)
    Q_PROPERTY(QString serviceBadgeType READ serviceBadgeType NOTIFY trackChanged)
    Q_PROPERTY(QString serviceBadgeLabel READ serviceBadgeLabel NOTIFY trackChanged)
    Q_PROPERTY(QString serviceBadgeView READ serviceBadgeView NOTIFY trackChanged)
    Q_PROPERTY(QString qualityButtonService READ qualityButtonService NOTIFY trackChanged)
    Q_PROPERTY(QString qualityButtonKey READ qualityButtonKey NOTIFY trackChanged)
    Q_PROPERTY(QString qualitySheetRoute READ qualitySheetRoute NOTIFY trackChanged)
    Q_PROPERTY(bool auditionWord READ auditionWord NOTIFY trackChanged)
    Q_PROPERTY(bool cdRippingVisible READ cdRippingVisible NOTIFY trackChanged)

    Q_PROPERTY(QString sourceIconAsset READ sourceIconAsset NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceIconUrl READ sourceIconUrl NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceEntryKey READ sourceEntryKey NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceEntryLabel READ sourceEntryLabel NOTIFY sourceChanged)
    // The source icon's name, for its tooltip: the service, app, renderer role or storage.
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceEntryRoute READ sourceEntryRoute NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceEntry READ sourceEntry NOTIFY sourceChanged)

    Q_PROPERTY(bool streamingPageRevealed READ streamingPageRevealed NOTIFY overlayChanged)
    Q_PROPERTY(bool openingStreamingOverlay READ openingStreamingOverlay NOTIFY overlayChanged)
    Q_PROPERTY(bool volumeSliderInteracting MEMBER m_volumeSliderInteracting NOTIFY volumeSliderInteractingChanged)

public:
    explicit MusicScreenController(QObject* parent = nullptr);
    ~MusicScreenController() override;
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);
    NowPlayingVisualProvider* visual() const;
    void setVisual(NowPlayingVisualProvider* visual);
    LocaleProvider* locale() const { return m_locale; }
    void setLocale(LocaleProvider* locale);
    void setDeviceAudio(const AudioQualityLabelPolicy::DeviceAudio& device);
    // The loaded play queue, which names local tracks the device reports as app tracks.
    void setPlaylistItems(const QList<CurrentPlaylistItem>& items);
    std::optional<ThirdPartyMusicInfo> effectiveThirdPartyInfo() const;

    double viewWidth() const { return m_width; }
    double viewHeight() const { return m_height; }
    void setViewWidth(double width);
    void setViewHeight(double height);
    void setTopInset(double inset);
    void setBottomInset(double inset);
    QVariantMap layout() const;

    QString songInfoVariant() const { return m_info.variant; }
    QString title() const { return m_info.title; }
    QString artist() const { return m_info.artist; }
    bool artistOpensPage() const { return m_info.artistOpensPage; }
    QString artistPageName() const { return m_info.artistPageName; }
    QString artistPhoto() const { return m_info.artistPhoto; }
    bool isFavorite() const { return m_info.favorite; }
    bool favoriteEnabled() const { return m_info.favoriteEnabled; }
    bool moreVisible() const { return m_info.moreVisible; }
    bool moreEnabled() const { return m_info.moreEnabled; }
    QString formatWord() const { return m_info.formatWord; }
    bool formatWordGold() const { return m_info.formatWordGold; }
    bool mqaActive() const { return m_info.mqaActive; }
    QString upsamplingLabel() const { return m_info.upsamplingLabel; }
    bool upsamplingToDsd() const { return m_info.upsamplingToDsd; }
    QStringList parameterBadges() const { return m_info.badges; }
    QString coverSource() const { return m_coverSource; }
    bool isPlaying() const { return m_info.playing; }
    // The quality picture before the badges, as a URL; empty without one.
    QString qualityIconUrl() const { return m_info.qualityIcon; }
    // A streaming service's own quality badge: the service's sheet name, its kind and words.
    QString serviceBadgeService() const { return m_info.badgeService; }
    QString serviceBadgeType() const { return m_info.badgeType; }
    QString serviceBadgeLabel() const { return m_info.badgeLabel; }
    // The service's own drawing of its badge, empty for the shared pill.
    QString serviceBadgeView() const { return m_info.badgeView; }
    // The service whose quality sheet the plain format word opens; empty: no action.
    QString qualityButtonService() const { return m_info.buttonService; }
    QString qualityButtonKey() const;
    // The page of that service's quality sheet; empty: none.
    QString qualitySheetRoute() const { return m_info.sheetRoute; }
    // A service's preview clip shows its container word as plain text.
    bool auditionWord() const { return m_info.auditionWord; }
    bool cdRippingVisible() const { return m_info.cdRipping; }
    // The quality key the track's service reported, fetched for one track identity (the service's key).
    void setAskedQuality(const QString& trackIdentity, const std::optional<QString>& quality);
    void setCurrentAudioInput(const std::optional<QString>& input);

    QString sourceIconAsset() const;
    QString sourceIconUrl() const;
    QString sourceEntryKey() const;
    QString sourceEntryLabel() const;
    QString sourceLabel() const;
    QString sourceEntryRoute() const;
    // The service (its package) whose page the source button leads to; empty without one.
    QString sourceEntry() const { return m_sourceEntry; }
    MusicSourceType currentMusicSource() const { return m_source; }
    std::optional<QString> currentThirdPartySourcePackage() const { return m_sourcePackage; }

    // Drag to dismiss.
    Q_INVOKABLE bool canBeginDismiss(bool alreadyDragging) const;
    Q_INVOKABLE bool shouldDismiss(double dismissProgress, double velocity, bool lyricsMode) const;

    // The streaming overlay: the player hides while a streaming page is shown under it.
    Q_INVOKABLE bool beginStreamingOverlay();
    Q_INVOKABLE void revealStreamingPage();
    Q_INVOKABLE void finishStreamingOverlay(bool playerRouteIsCurrent);
    Q_INVOKABLE void playerRouteCurrentChanged(bool isCurrent);
    bool streamingPageRevealed() const { return m_revealed; }
    bool openingStreamingOverlay() const { return m_openingOverlay; }

    // Title, artist, track identity and device key the AI encyclopedia opens with.
    Q_INVOKABLE QVariantMap aiEncyclopediaArguments() const;

    // Gated UI literal for QML.
    Q_INVOKABLE QString uiText(const QString& text) const;

signals:
    void collaboratorsChanged();
    void layoutChanged();
    void trackChanged();
    void sourceChanged();
    void overlayChanged();
    void volumeSliderInteractingChanged();

private:
    struct SongInfo {
        QString variant = QStringLiteral("none");
        QString title;
        QString artist;
        bool artistOpensPage = false;
        QString artistPageName;
        QString artistPhoto;
        bool favorite = false;
        bool favoriteEnabled = false;
        bool moreVisible = false;
        bool moreEnabled = false;
        QString formatWord;
        bool formatWordGold = false;
        bool mqaActive = false;
        QString upsamplingLabel;
        bool upsamplingToDsd = false;
        QStringList badges;
        bool playing = false;
        QString qualityIcon;
        QString badgeService;
        QString badgeType;
        QString badgeLabel;
        QString badgeView;
        QString buttonService;
        QString sheetRoute;
        bool auditionWord = false;
        bool cdRipping = false;
        bool operator==(const SongInfo&) const = default;
    };

    void refresh();
    void updateSource();
    SongInfo buildSongInfo() const;
    AudioQualityLabelPolicy::Playback playbackFacts() const;
    QString resolveCoverSource();
    void decodeInlineArtwork(const QString& key, const QString& data);
    QString gate(const QString& text) const;
    StreamingSourceEntries sourceEntries() const;

    QPointer<MusicProvider> m_music;
    QPointer<PlayerSongActions> m_actions;
    QPointer<CurrentPlayerLink> m_link;
    QPointer<NowPlayingVisualProvider> m_visual;
    QPointer<LocaleProvider> m_locale;
    AudioQualityLabelPolicy::DeviceAudio m_device;

    double m_width = 402;
    double m_height = 874;
    double m_topInset = 0;
    double m_bottomInset = 0;

    SongInfo m_info;
    QString m_coverSource;
    MusicSourceType m_source = MusicSourceType::local;
    std::optional<QString> m_sourcePackage;
    QString m_sourceEntry;

    bool m_openingOverlay = false;
    bool m_revealed = false;
    bool m_restoreWhenCurrent = false;
    bool m_volumeSliderInteracting = false;

    QList<CurrentPlaylistItem> m_playlistItems;
    QString m_askedQualityIdentity;
    std::optional<QString> m_askedQuality;
    std::optional<QString> m_currentAudioInput;
    QHash<QString, std::optional<QString>> m_localCoverPathCache;
    QString m_inlineArtworkKey;
    QString m_inlineArtworkSource;
    quint64 m_artworkGeneration = 0;
};
