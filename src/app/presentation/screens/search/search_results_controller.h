#pragma once
#include "app_export.h"
#include "data/services/session/device_endpoint_identity.h"
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"
#include "domain/search/search_music_source.h"
#include "presentation/screens/search/search_tab_services.h"
#include "presentation/widgets/library/library_song_actions.h"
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

class Clock;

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
    // What a device library hit's play next goes through; none leaves those hits without it.
    Q_PROPERTY(LibrarySongActions* libraryActions MEMBER m_libraryActions NOTIFY collaboratorsChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY keywordChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // One tile per source for the filter sheet, in its order: value (the source's number), label
    // (empty: the catalogue text of labelKey, else the page's own), labelKey, icon.
    Q_PROPERTY(QVariantList sourceTiles READ sourceTiles NOTIFY collaboratorsChanged)
    // Source numbers (SearchMusicSourceRules order) whose groups the tabs show.
    Q_PROPERTY(QVariantList enabledSources READ enabledSources WRITE setEnabledSources NOTIFY resultsChanged)
    // One entry per group: source, icon, label (empty: the catalogue text of labelKey, else the
    // page's own), labelKey, hasMore, rows.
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
    // Catalogue key: "this source's song actions are not available".
    static inline const QString kSongActionsUnavailable = StreamingSearchHost::kActionsUnavailable;

    explicit SearchResultsController(QObject* parent = nullptr);
    explicit SearchResultsController(Clock& clock, QObject* parent = nullptr);
    ~SearchResultsController() override;

    SearchProvider* search() const { return m_search; }
    void setSearch(SearchProvider* search);
    SearchTabServices* services() const { return m_services; }
    void setServices(SearchTabServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);

    QString keyword() const { return m_keyword; }
    int tab() const { return m_tab; }
    void setTab(int tab);
    QVariantList enabledSources() const;
    // The sources in the filter's order: the library, the services whose hits the page groups (the
    // registry's order), Spotify; a source's number is its place there.
    QList<SearchMusicSource> sources() const;
    // The source kinds of those services.
    QStringList serviceKinds() const;
    int numberOf(const SearchMusicSource& source) const;
    // The library for a number that names no source.
    SearchMusicSource sourceAt(int number) const;
    QVariantList sourceTiles() const;
    // A song hit's row key.
    QString songKey(const SearchMusicSource& source, const MusicModel& song) const;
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
    // The record song hits (songHitsAreRecords) of the source's lane, when the filter shows them.
    QList<QJsonObject> recordSongs(SearchMusicSource source) const;
    QVariantMap songRow(SearchMusicSource source, const MusicModel& song) const;
    // A library album or artist as a row; its identity drops repeats across pages.
    static QVariantMap albumRow(const AlbumItem& album);
    static QVariantMap artistRow(const ArtistItem& artist);
    // A streaming service's album (tab 1) or artist (tab 2) hit, which stays the service's JSON.
    QVariantMap streamingCollectionRow(SearchMusicSource source, const QJsonObject& item, int tab) const;
    QString streamingCollectionKey(SearchMusicSource source, const QJsonObject& item, int tab) const;
    // What tells one such hit (record song hits included) from another across further pages.
    QString streamingCollectionIdentity(SearchMusicSource source, const QJsonObject& item) const;
    // A record song hit, which stays the service's JSON.
    QVariantMap recordSongRow(SearchMusicSource source, const QJsonObject& item) const;
    // The service that answers for a source's hits; the shared "not available" one for the library and Spotify.
    StreamingSearch& laneService(SearchMusicSource source) const;
    // A source's badge: the service's own app picture where it has one, else its "<colour> <glyph>".
    QString sourceBadge(const SearchMusicSource& source) const;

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
    // A record song hit: always its service's queue (`items`, else the search's records of the
    // source), never while another hit prepares.
    void playRecordHit(SearchMusicSource source, const QJsonObject& item, const QList<QJsonObject>& items = {});
    void playRecordHitNext(SearchMusicSource source, const QJsonObject& item);
    // A song row's more button: the service's sheet and the pages it leads to, or the entries
    // of a sheet the page shows (sheetEntriesRequested), which chooseSheetEntry then acts on.
    Q_INVOKABLE void showMore(const QString& key);
    void showSongMoreOf(SearchMusicSource source, const MusicModel& song);
    // The entries of the sheet a page shows itself for the hit, which chooseSheetEntry then acts
    // on; none when the service shows its own.
    QVariantList openSheet(SearchMusicSource source, const MusicModel& song);
    void showRecordMoreOf(SearchMusicSource source, const QJsonObject& item);
    // An entry of the sheet that sheetEntriesRequested offered.
    Q_INVOKABLE void chooseSheetEntry(const QString& key);
    // The groups of the registered streaming services' lanes of one tab, in the registry's order.
    QVariantList streamingGroups(int tab) const;
    // A streaming album or artist row was tapped: its service's page of it.
    Q_INVOKABLE void openStreamingCollection(const QString& key);
    // Likewise for a hit the search does not hold (a further page's).
    void openStreamingCollectionOf(const SearchMusicSource& source, int tab, const StreamingSearchHit& hit);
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
    // A hit's sheet the page shows: entries of {key, label}.
    void sheetEntriesRequested(const QVariantList& options);

private:
    struct RecordHit {
        SearchMusicSource source;
        QJsonObject item;
    };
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
    // Whether the player holds the hit's song (playing or paused): a service's hit by the song id the
    // player reports for that service, never by another service's song of the same title.
    bool holdsSong(SearchMusicSource source, const MusicModel& song) const;
    QVariantMap songRow(const SongHit& hit) const;
    QList<QVariantMap> albumRows(SearchMusicSource source) const;
    QList<QVariantMap> recordSongRows(SearchMusicSource source) const;
    QList<QVariantMap> artistRows(SearchMusicSource source) const;
    bool keywordIsBlank() const { return m_keyword.trimmed().isEmpty(); }
    QString keyWordOf(const SearchMusicSource& source) const;
    QVariantMap group(int tab, const SearchMusicSource& source, int total, const QVariantList& rows) const;
    QVariantList groupsOf(int tab) const;

    // The hit itself is kept with its key: a hit of a further page is not among the search's own.
    quint64 beginPreparing(const QString& key, std::optional<MusicModel> song = std::nullopt,
                           std::optional<RecordHit> record = std::nullopt);
    void clearPreparing(std::optional<quint64> generation = std::nullopt);
    void confirmPreparing();
    bool deviceSwitched();
    // Likewise, but never adopts the current player as the page's.
    bool deviceDiffers() const;
    QCoro::Task<> insertNext(QString source, QJsonObject item);
    QCoro::Task<> playLocalNext(MusicModel song);
    void onDeviceChanged();
    using Fallback = std::function<QCoro::Task<>(quint64 generation)>;
    // Keep-queue play first; the source's own hand-over when the player cannot.
    QCoro::Task<> submitSearchPlay(MusicModel song, QJsonObject item, QString key, QString source, Fallback fallback);
    bool fallbackDeviceSwitched(quint64 generation);
    QCoro::Task<> playLocalLegacy(MusicModel song, quint64 generation);
    std::optional<RecordHit> recordHitFor(const QString& key) const;
    QString recordKey(SearchMusicSource source, const QJsonObject& item) const;
    // The preparing record's item is playing by its service's account.
    bool recordPendingPlaying() const;
    // What the services' flows reach of this page.
    class Host;
    std::shared_ptr<StreamingSearchHost> host();
    // Likewise, its records those of the source's lane.
    std::shared_ptr<StreamingSearchHost> hostFor(std::optional<SearchMusicSource> source);
    QCoro::Task<> playSpotify(MusicModel song, QString key);
    // A hit of a registered streaming service's lane, found by its row key.
    struct StreamingHitRef {
        QString sourceKind;
        int tab = 0;
        int index = 0;
        QList<StreamingSearchHit> hits;
    };
    std::optional<StreamingHitRef> streamingHitFor(const QString& key) const;
    // An album or artist row of a service's source group, found by its row key.
    std::optional<StreamingHitRef> sourceCollectionHitFor(const QString& key) const;
    QVariantMap streamingHitRow(const QString& sourceKind, int tab, int index, const StreamingSearchHit& hit) const;
    QCoro::Task<> playStreamingHit(StreamingHitRef ref, QString key);
    QCoro::Task<> openStreamingHit(StreamingHitRef ref);
    // The preparing streaming hit's service no longer waits for the player.
    bool streamingPendingDone() const;

    QPointer<SearchProvider> m_search;
    // The hit whose page-shown sheet is open.
    std::optional<SearchMusicSource> m_sheetSource;
    MusicModel m_sheetSong;
    QPointer<SearchTabServices> m_services;
    QPointer<MusicProvider> m_music;
    Clock& m_clock;
    QPointer<LibrarySongActions> m_libraryActions;
    std::unique_ptr<ClockTimer> m_debounce;
    std::unique_ptr<ClockTimer> m_guard;
    QString m_keyword;
    QString m_scheduled;
    int m_tab = 0;
    // Every source shows until the filter hides it.
    QSet<SearchMusicSource> m_hidden;
    QString m_pendingKey;
    std::optional<MusicModel> m_pendingSong;
    std::optional<RecordHit> m_pendingRecord;
    std::optional<StreamingHitRef> m_pendingStreamingHit;
    quint64 m_pendingGeneration = 0;
    std::optional<DeviceEndpointIdentity> m_identity;
    std::optional<QString> m_savedSn;
    bool m_opened = false;
    QMetaObject::Connection m_marksConnection;
};
