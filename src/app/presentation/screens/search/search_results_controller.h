#pragma once
#include "app_export.h"
#include "data/services/session/device_endpoint_identity.h"
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/search_queue_hand_overs.h"
#include "domain/search/search_music_source.h"
#include "presentation/screens/search/search_tab_services.h"
#include "presentation/widgets/library/library_song_actions.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class ClockTimer;

// The results of one keyword: the edited keyword and its debounce, the tab's
// scope, the source filter, the source groups of each tab and the play of a
// song hit with its preparing mark. The search itself is the app's one
// search state; this page only drives it.
class APP_EXPORT SearchResultsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchProvider* search READ search WRITE setSearch NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(SearchTabServices* services READ services WRITE setServices NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(AppClock* clock READ clock WRITE setClock NOTIFY collaboratorsChanged REQUIRED)
    // What a device library hit's play next goes through; none leaves those hits without it.
    Q_PROPERTY(LibrarySongActions* libraryActions MEMBER m_libraryActions NOTIFY collaboratorsChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY keywordChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // Source numbers (SearchMusicSource order) whose groups the tabs show.
    Q_PROPERTY(QVariantList enabledSources READ enabledSources WRITE setEnabledSources NOTIFY resultsChanged)
    // One entry per group: source, icon, label (empty: the page's catalogue text), hasMore, rows.
    Q_PROPERTY(QVariantList songGroups READ songGroups NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList albumGroups READ albumGroups NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList artistGroups READ artistGroups NOTIFY resultsChanged)
    Q_PROPERTY(int songsView READ songsView NOTIFY resultsChanged)
    Q_PROPERTY(int albumsView READ albumsView NOTIFY resultsChanged)
    Q_PROPERTY(int artistsView READ artistsView NOTIFY resultsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY resultsChanged)
    Q_PROPERTY(QString pendingKey READ pendingKey NOTIFY resultsChanged)

public:
    enum View { Loading, Error, Empty, Groups };
    Q_ENUM(View)
    static constexpr qint64 kDebounceMs = 400;
    static constexpr qint64 kPreparingGuardMs = 30'000;
    static inline const QString kDeviceSwitched = QStringLiteral("设备已切换，请重新搜索");
    static inline const QString kNotInLocalResults = QStringLiteral("无法播放：当前歌曲不在本地搜索结果中");
    static inline const QString kLocalPlayFailed = QStringLiteral("本地歌曲播放失败");
    static inline const QString kNeteaseIdMissing = QStringLiteral("无法播放：缺少网易云歌曲ID");
    static inline const QString kKugouIdMissing = QStringLiteral("无法播放：缺少酷狗HIFI歌曲ID");
    static inline const QString kAppleIdMissing = QStringLiteral("无法播放：缺少 Apple Music 歌曲ID");
    static inline const QString kNotInNeteaseResults = QStringLiteral("无法播放：当前歌曲不在网易云搜索结果中");
    static inline const QString kNotInKugouResults = QStringLiteral("无法播放：当前歌曲不在酷狗HIFI搜索结果中");
    static inline const QString kNotInAppleResults = QStringLiteral("无法播放：当前歌曲不在 Apple Music 搜索结果中");
    static inline const QString kNotInQqResults = QStringLiteral("无法播放：当前歌曲不在 QQ 音乐搜索结果中");
    static inline const QString kKugouPlayFailed = QStringLiteral("播放失败，请检查设备连接");
    static inline const QString kAppleBusy = QStringLiteral("Apple Music 正在处理播放，请稍候");
    static inline const QString kQqNotPlayable = QStringLiteral("当前 QQ 音乐歌曲暂不可播放");
    static inline const QString kQqPlayFailed = QStringLiteral("QQ 音乐播放失败，请检查设备状态");
    // Catalogue key: "this source's song actions are not available".
    static inline const QString kSongActionsUnavailable = QStringLiteral("uiSourceActionsUnavailable");
    static inline const QString kNoAlbumInfo = QStringLiteral("暂无专辑信息");
    static inline const QString kNoArtistInfo = QStringLiteral("暂无艺人信息");
    static inline const QString kKugouAlbumMissing = QStringLiteral("专辑信息缺失，暂时无法打开");
    static inline const QString kKugouSingerMissing = QStringLiteral("歌手信息缺失，暂时无法打开");
    static constexpr int kKugouLookupSize = 5;
    static constexpr qint64 kAppleLoginCheckMs = 10'000;
    static constexpr qint64 kApplePlayRequestMs = 15'000;

    explicit SearchResultsController(QObject* parent = nullptr);
    ~SearchResultsController() override;

    SearchProvider* search() const { return m_search; }
    void setSearch(SearchProvider* search);
    SearchTabServices* services() const { return m_services; }
    void setServices(SearchTabServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    AppClock* clock() const { return m_clock; }
    void setClock(AppClock* clock);

    QString keyword() const { return m_keyword; }
    int tab() const { return m_tab; }
    void setTab(int tab);
    QVariantList enabledSources() const;
    void setEnabledSources(const QVariantList& sources);
    QVariantList songGroups() const;
    QVariantList albumGroups() const;
    QVariantList artistGroups() const;
    int songsView() const;
    int albumsView() const;
    int artistsView() const;
    QString errorMessage() const;
    QString pendingKey() const { return m_pendingKey; }

    // Every visible hit of one source in one tab (0 songs, 1 albums, 2 artists), as rows.
    QList<QVariantMap> rowsOf(int tab, SearchMusicSource source) const;
    QList<MusicModel> songsOf(SearchMusicSource source) const;
    // The songs, or the album (tab 1) and artist (tab 2) records, of the source's streaming lane.
    QList<MusicModel> laneSongs(SearchMusicSource source) const;
    QList<QJsonObject> laneRecords(SearchMusicSource source, int tab) const;
    // Where the source's lane of a tab goes on, or none.
    std::optional<int> laneNextPage(SearchMusicSource source, int tab) const;
    // The QQ Music song hits the search holds, when the filter shows them.
    QList<QJsonObject> qqSongs() const;
    QVariantMap songRow(SearchMusicSource source, const MusicModel& song) const;
    // A library album or artist as a row; its identity drops repeats across pages.
    static QVariantMap albumRow(const AlbumItem& album);
    static QVariantMap artistRow(const ArtistItem& artist);
    // A streaming service's album (tab 1) or artist (tab 2) hit, which stays the service's JSON.
    static QVariantMap streamingCollectionRow(SearchMusicSource source, const QJsonObject& item, int tab);
    // What tells one such hit from another (QQ Music songs included) across further pages.
    static QString streamingCollectionIdentity(SearchMusicSource source, const QJsonObject& item);
    // A QQ Music song hit, which stays the service's JSON.
    QVariantMap qqSongRow(const QJsonObject& item) const;

    // The page opened, with its keyword (may be empty).
    Q_INVOKABLE void open(const QString& keyword);
    // The field changed: searched once it rests for 400 ms; cleared at once when blank.
    Q_INVOKABLE void editKeyword(const QString& text);
    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void retry();
    // The field's keyword searched again from scratch (a hit left the library); nothing for a blank field.
    Q_INVOKABLE void searchAgain();
    // A song row was tapped; a preparing row ignores it.
    Q_INVOKABLE void playSong(const QString& key);
    // A row's play-next button: the hit after the current song, the player's queue kept.
    Q_INVOKABLE void playNext(const QString& key);
    void playHitNext(SearchMusicSource source, const MusicModel& song);
    // The full record of a device library hit, for its actions; empty for any other hit.
    Q_INVOKABLE QVariantMap localSongRecord(const QString& key) const;
    // A hit the search state may not hold (a row of the further results). A
    // service that takes a queue gets `hits` (every hit the tapping page shows),
    // else the search's own hits of the source.
    void playHit(SearchMusicSource source, const MusicModel& song, const QList<MusicModel>& hits = {});
    // A QQ Music hit: always its service's queue (`items`, else the search's QQ
    // Music hits), never while another hit prepares.
    void playQqMusicItem(const QJsonObject& item, const QList<QJsonObject>& items = {});
    void playQqMusicItemNext(const QJsonObject& item);
    // A QQ Music row's more button: the service's song sheet, then its album or artist page.
    Q_INVOKABLE void showQqMusicMore(const QString& key);
    void showQqMusicMoreOf(const QJsonObject& item);
    // A NetEase or Rodaz OvAv hit's more button: the service's song sheet, then the artist or album
    // the page finds for the hit among the results (Rodaz OvAv albums and singers also by a search).
    Q_INVOKABLE void showStreamingMore(const QString& key);
    void showStreamingMoreOf(SearchMusicSource source, const MusicModel& song);
    // The Apple Music sheet's entries for `song`, which chooseAppleOption then acts on.
    QVariantList openAppleSheet(const MusicModel& song);
    // An entry of the Apple Music sheet that appleOptionsRequested offered.
    Q_INVOKABLE void chooseAppleOption(const QString& key);
    // The groups of the registered streaming services' lanes of one tab, in the registry's order.
    QVariantList streamingGroups(int tab) const;
    // A streaming album or artist row was tapped: its service's page of it.
    Q_INVOKABLE void openStreamingCollection(const QString& key);
    // The page goes: running lanes stop, the hits stay.
    Q_INVOKABLE void close();

signals:
    void collaboratorsChanged();
    void keywordChanged();
    void tabChanged();
    void resultsChanged();
    // A toast: a catalogue key, else a text of the player or of this page.
    void toastRequested(const QString& key, const QString& text);
    // The player changed under the page.
    void closeRequested();
    // An Apple Music hit's sheet: entries of {key, label}.
    void appleOptionsRequested(const QVariantList& options);

private:
    struct SongHit {
        SearchMusicSource source;
        MusicModel song;
        QString key;
    };
    void runSearch(const QString& keyword);
    void clearSearch();
    int scope() const;
    bool isEnabled(SearchMusicSource source) const;
    QList<SongHit> songHits() const;
    std::optional<SongHit> hitFor(const QString& key) const;
    QVariantMap songRow(const SongHit& hit) const;
    QList<QVariantMap> albumRows(SearchMusicSource source) const;
    QList<QVariantMap> qqSongRows() const;
    QList<QVariantMap> artistRows(SearchMusicSource source) const;
    bool keywordIsBlank() const { return m_keyword.trimmed().isEmpty(); }

    // The hit itself is kept with its key: a hit of a further page is not among the search's own.
    quint64 beginPreparing(const QString& key, std::optional<MusicModel> song = std::nullopt,
                           std::optional<QJsonObject> qqItem = std::nullopt);
    void clearPreparing(std::optional<quint64> generation = std::nullopt);
    void confirmPreparing();
    bool deviceSwitched();
    // Likewise, but never adopts the current player as the page's.
    bool deviceDiffers() const;
    QCoro::Task<> insertNext(QString source, QJsonObject item);
    QCoro::Task<> playLocalNext(MusicModel song);
    void onDeviceChanged();
    using Fallback = std::function<QCoro::Task<>(quint64 generation)>;
    // Keep-queue play first; the source's older hand-over when the player cannot.
    QCoro::Task<> submitSearchPlay(MusicModel song, QJsonObject item, QString key, QString source, Fallback fallback);
    bool fallbackDeviceSwitched(quint64 generation);
    // An exception out of a hand-over ends at the tap, not the program.
    void handOverThrew(const char* what, const std::exception& e, quint64 generation);
    QCoro::Task<> playLocalLegacy(MusicModel song, quint64 generation);
    QCoro::Task<> playNeteaseLegacy(QString songId, QList<MusicModel> hits, quint64 generation);
    QCoro::Task<> playKugouLegacy(QString songId, QList<MusicModel> hits, quint64 generation);
    QCoro::Task<> playAppleLegacy(MusicModel song, QString songId, QList<MusicModel> hits, quint64 generation);
    QCoro::Task<> sendApplePlayRequest(MusicModel song, QString songId, QList<AppleMusicQueueTrack> queue, int index,
                                       quint64 generation);
    QCoro::Task<> playQqMusicQueue(QJsonObject item, QList<QJsonObject> items, quint64 generation);
    std::optional<QJsonObject> qqItemFor(const QString& key) const;
    static QString qqKey(const QJsonObject& item);
    // The preparing QQ Music row's item is playing by the service's account.
    bool qqPendingPlaying() const;
    QCoro::Task<> runQqMusicMore(QJsonObject item);
    QCoro::Task<> runNeteaseMore(MusicModel song);
    QCoro::Task<> runKugouMore(MusicModel song);
    QCoro::Task<> runAppleOption(MusicModel song, QString key);
    QCoro::Task<> playSpotify(MusicModel song, QString key);
    // A hit of a registered streaming service's lane, found by its row key.
    struct StreamingHitRef {
        QString sourceKind;
        int tab = 0;
        int index = 0;
        QList<StreamingSearchHit> hits;
    };
    std::optional<StreamingHitRef> streamingHitFor(const QString& key) const;
    QVariantMap streamingHitRow(const QString& sourceKind, int tab, int index, const StreamingSearchHit& hit) const;
    QCoro::Task<> playStreamingHit(StreamingHitRef ref, QString key);
    QCoro::Task<> openStreamingHit(StreamingHitRef ref);
    // The preparing streaming hit's service no longer waits for the player.
    bool streamingPendingDone() const;

    QPointer<SearchProvider> m_search;
    // The Apple Music hit whose sheet is open.
    MusicModel m_appleSheetSong;
    QPointer<SearchTabServices> m_services;
    QPointer<MusicProvider> m_music;
    QPointer<AppClock> m_clock;
    QPointer<LibrarySongActions> m_libraryActions;
    std::unique_ptr<ClockTimer> m_debounce;
    std::unique_ptr<ClockTimer> m_guard;
    QString m_keyword;
    QString m_scheduled;
    int m_tab = 0;
    QSet<SearchMusicSource> m_enabled;
    QString m_pendingKey;
    std::optional<MusicModel> m_pendingSong;
    std::optional<QJsonObject> m_pendingQqItem;
    std::optional<StreamingHitRef> m_pendingStreamingHit;
    quint64 m_pendingGeneration = 0;
    std::optional<DeviceEndpointIdentity> m_identity;
    std::optional<QString> m_savedSn;
    bool m_opened = false;
    quint64 m_neteaseGeneration = 0;
    QString m_pendingNeteaseSongId;
    bool m_appleInFlight = false;
};
