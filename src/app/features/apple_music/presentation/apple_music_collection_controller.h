#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class AppleMusicBrowse;
class StreamingLoadState;
class AppleMusicPageSongActions;
class AppleMusicRankings;

// The pages behind the section's rows: a home row, a genre, a ranking or a
// collection of the user's library as a grid of cards, and the library's
// songs as rows. Home and library read 25 at a time while the list nears its
// end; every reload starts a new generation and drops older pages.
class APP_EXPORT AppleMusicCollectionController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY screensChanged REQUIRED)
    // "home", "genre", "ranking", "library" or "songs".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(QString sectionKey READ sectionKey WRITE setSectionKey NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString genreId READ genreId WRITE setGenreId NOTIFY inputsChanged)
    // "recentAdded", "playlists", "albums" or "artists".
    Q_PROPERTY(QString collectionType READ collectionType WRITE setCollectionType NOTIFY inputsChanged)
    // What the ranking tab held: shown until the ranking's own request answers.
    Q_PROPERTY(QVariantList items READ initialItems WRITE setInitialItems NOTIFY inputsChanged)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY inputsChanged)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(AppleMusicSongActionsController* songActions READ songActions CONSTANT)
    // The first page's load: a failed request is a failure with Retry, never an empty page.
    Q_PROPERTY(StreamingLoadState* state READ state CONSTANT)
    // "spinner", "error", "list" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY inputsChanged)
    // Below a card's artwork: 52 for home and genre, 48 for the others.
    Q_PROPERTY(int cardTextRoom READ cardTextRoom NOTIFY inputsChanged)
    Q_PROPERTY(int subtitleSize READ subtitleSize NOTIFY inputsChanged)
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)

public:
    static constexpr int kPageSize = 25;
    static constexpr int kGenreLimit = 80;
    static constexpr double kHomeNearEnd = 180;
    static constexpr double kLibraryNearEnd = 220;
    static constexpr double kGridGap = 12;
    static constexpr double kGridMaxSide = 140;
    static inline const QString kNoUserToken = QStringLiteral("缺少 Music-User-Token，请先完成设备登录");
    using Items = AppleMusicApiClient::Result<QList<AppleMusicItem>>;

    explicit AppleMusicCollectionController(QObject* parent = nullptr);
    ~AppleMusicCollectionController() override;

    void classBegin() override {}
    void componentComplete() override;
    // The first load; QML starts it once its inputs are set.
    void start();

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QString sectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString& key);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString genreId() const { return m_genreId; }
    void setGenreId(const QString& id);
    QString collectionType() const { return m_collectionType; }
    void setCollectionType(const QString& type);
    QVariantList initialItems() const { return m_initialItems; }
    void setInitialItems(const QVariantList& items);
    QString shownTitle() const;
    PagedListModel* model() const;
    AppleMusicSongActionsController* songActions() const { return m_songActions; }
    StreamingLoadState* state() const { return m_state; }
    QString body() const;
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    QString errorMessage() const { return m_error; }
    QString emptyText() const;
    int cardTextRoom() const { return isGrid(QStringLiteral("home")) || isGrid(QStringLiteral("genre")) ? 52 : 48; }
    int subtitleSize() const { return cardTextRoom() == 52 ? 14 : 13; }
    QString snackText() const { return m_snackText; }

    // Pull-to-refresh and "重试": a full load again (not while one runs).
    Q_INVOKABLE void reload();
    // The list moved: `remaining` pixels are left below what is shown.
    Q_INVOKABLE void scrolled(double remaining);
    Q_INVOKABLE void tap(int row);
    // A song row's more button.
    Q_INVOKABLE void more(int row);
    Q_INVOKABLE double cardSide(double width) const;

    // "home_style_21_3" gives "21"; a key of another kind gives nothing.
    static QString extractStyleGenreId(const QString& key);
    // The first item of each key (the trimmed id, else type, title and subtitle).
    static QList<AppleMusicItem> dedupeItems(const QList<AppleMusicItem>& items);
    // Those of `fetched` whose trimmed id is neither blank nor in `seen` (which takes them in).
    template <class T>
    static QList<T> freshById(const QList<T>& fetched, QSet<QString>& seen) {
        QList<T> out;
        for (const T& entry : fetched) {
            const QString id = entry.id.trimmed();
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            out.append(entry);
        }
        return out;
    }
    static AppleMusicItem itemFromMap(const QVariantMap& map);
    // "album · artist", either alone, or nothing.
    static QString trackSubtitle(const AppleMusicTrackItem& track);
    static QString trackLetter(const QString& title);

signals:
    void screensChanged();
    void inputsChanged();
    void stateChanged();
    void snackChanged();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    class Model;
    friend class Model;
    bool isGrid(const QString& kind) const { return m_kind == kind; }
    bool pages() const;
    void pageAsked(int offset, quint64 generation);
    QCoro::Task<> loadPage(bool first, quint64 generation);
    QCoro::Task<Items> fetchItems(int offset);
    QCoro::Task<AppleMusicApiClient::Result<QList<AppleMusicTrackItem>>> fetchSongs(int offset);
    // The login the library's first page asks first; why no page may be read.
    QCoro::Task<std::optional<Failure>> refreshTokens();
    void applyItems(bool first, quint64 generation, const QList<AppleMusicItem>& page);
    void applySongs(bool first, quint64 generation, const QList<AppleMusicTrackItem>& page);
    void failFirst(const Failure& failure, const QString& message);
    void setFlags(bool loading, bool loadingMore);
    void showSnack(const QString& text);
    QVariantMap rowOf(const AppleMusicItem& item);
    QVariantMap rowOf(const AppleMusicTrackItem& track);
    bool hasUserToken() const;

    QPointer<AppleMusicScreens> m_screens;
    QString m_kind = QStringLiteral("home");
    QString m_sectionKey, m_title, m_genreId, m_collectionType;
    QVariantList m_initialItems;
    Model* m_model;
    AppleMusicSongActionsController* m_songActions;
    StreamingLoadState* m_state;
    // Shared with the read in flight: a page closed while it loads goes first.
    std::shared_ptr<AppleMusicBrowse> m_browse;
    std::shared_ptr<AppleMusicRankings> m_rankings;
    std::unique_ptr<AppleMusicPageSongActions> m_actions;
    bool m_started = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_hasMore = true;
    qint64 m_offset = 0;       // home: where the last page read started
    qint64 m_currentPage = 0;  // library: the last page read
    QString m_error;
    QString m_snackText;
    QList<AppleMusicItem> m_items;  // this generation's, in order
    QList<AppleMusicTrackItem> m_tracks;
    QHash<QString, AppleMusicItem> m_itemByRow;
    QHash<QString, AppleMusicTrackItem> m_trackByRow;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
