#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <limits>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class AppleMusicBrowse;
class AppleMusicPageSongActions;
class AppleMusicRankings;
class StreamingLoadState;
class StreamingRowModel;

// The pages behind the section's rows: a home row, a genre, a ranking or a
// collection of the user's library as a grid of cards, and the library's
// songs as rows. Home and library read 25 at a time while the list nears its
// end. The list, its load, its failed next page, the marks and the pending
// play are the kit's list page; this page reads Apple Music's pages for it.
class APP_EXPORT AppleMusicCollectionController : public QObject, public QQmlParserStatus, private StreamingListRoad {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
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
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(AppleMusicSongActionsController* songActions READ songSheet CONSTANT)
    // The first page's load: a failed request is a failure with Retry, never an empty page.
    Q_PROPERTY(StreamingLoadState* state READ state CONSTANT)
    // "spinner", "error", "list" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY stateChanged)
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

    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicCollectionController(QObject* parent = nullptr);
    explicit AppleMusicCollectionController(Clock& clock, QObject* parent = nullptr);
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
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const;
    AppleMusicSongActionsController* songSheet() const { return m_songActions; }
    StreamingLoadState* state() const;
    QString body() const;
    QString errorMessage() const;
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
    bool isGrid(const QString& kind) const { return m_kind == kind; }
    bool pages() const;
    bool requestsRanking() const;
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    QCoro::Task<Items> fetchItems(int offset);
    // The login the library's first page asks first; why no page may be read.
    QCoro::Task<std::optional<Failure>> refreshTokens();
    StreamingPage itemsPage(int index, const QList<AppleMusicItem>& page);
    StreamingPage songsPage(int index, const QList<AppleMusicTrackItem>& page);
    // The kit's road: the player's login before a play, a card's or a row's song, its sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override { return m_rowSheet.get(); }
    void showSnack(const QString& text);
    StreamingRow rowOf(const AppleMusicItem& item) const;
    StreamingRow rowOf(const AppleMusicTrackItem& track) const;
    bool hasUserToken() const;

    QPointer<AppleMusicScreens> m_screens;
    QString m_kind = QStringLiteral("home");
    QString m_sectionKey, m_title, m_genreId, m_collectionType;
    QVariantList m_initialItems;
    AppleMusicSongActionsController* m_songActions;
    std::unique_ptr<AppleMusicRowSheet> m_rowSheet;
    StreamingListPage* m_list;
    // Shared with the read in flight: a page closed while it loads goes first.
    std::shared_ptr<AppleMusicBrowse> m_browse;
    std::shared_ptr<AppleMusicRankings> m_rankings;
    std::unique_ptr<AppleMusicPageSongActions> m_actions;
    bool m_started = false;
    QString m_snackText;
    QSet<QString> m_seen;        // this list's keys so far: a repeat on a later page is left out
    quint64 m_generation = 0;
    double m_remaining = std::numeric_limits<double>::max();  // below what the view showed last
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
