#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class FavoriteHubController;
class FavoritePlaybackCoordinator;
class FavoriteSourceGateway;

// The whole of one favourites section, 30 entries a request through the
// section's gateway: starts from what the hub already shows, reads the first
// page again, then pages as the user nears the end. A refresh drops every
// answer asked before it; a failed refresh keeps what was shown.
class APP_EXPORT UnifiedFavoritesListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UnifiedFavoritesController* hub READ hub WRITE setHub NOTIFY hubChanged REQUIRED)
    Q_PROPERTY(QString sectionId READ sectionId WRITE setSectionId NOTIFY hubChanged REQUIRED)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(PagedListModel* rows READ rows CONSTANT)
    // "song" shows rows, anything else a two-column grid.
    Q_PROPERTY(QString resourceType READ resourceType NOTIFY hubChanged)
    // The song lists of the newer look: dark page, wider rows.
    Q_PROPERTY(bool songListDesign READ songListDesign NOTIFY hubChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The count after the title; -1 for none.
    Q_PROPERTY(int titleCount READ titleCount NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    // What covers the page: "spinner", "failure", "empty", or "" while entries show.
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Raised whenever what plays changes, so rows re-read stateAt().
    Q_PROPERTY(int playbackRevision READ playbackRevision NOTIFY changed)

public:
    static constexpr int kPageSize = 30;
    // The sections drawn with the newer song-list look.
    static bool usesSongListDesign(const std::optional<FavoriteSectionDefinition>& section);
    // Two columns as on a phone; a wide window adds columns rather than drawing covers
    // wider than kMaxTileWidth.
    static constexpr qreal kMaxTileWidth = 220;
    static int gridColumns(qreal maxWidth);
    static qreal gridTileWidth(qreal maxWidth);
    // A grid tile's height at `maxWidth` for the page: cover, title and (not for artists) subtitle.
    static qreal gridTileHeight(bool artist, qreal maxWidth, qreal textScale = 1.0);

    explicit UnifiedFavoritesListController(QObject* parent = nullptr);
    ~UnifiedFavoritesListController() override;

    UnifiedFavoritesController* hub() const { return m_owner; }
    void setHub(UnifiedFavoritesController* hub);
    QString sectionId() const { return m_sectionId; }
    void setSectionId(const QString& id);
    PagedListModel* rows() const { return m_rows; }
    QString resourceType() const;
    bool songListDesign() const { return usesSongListDesign(m_section); }
    QString title() const;
    int titleCount() const;
    bool refreshing() const { return m_refreshing; }
    bool loadingMore() const { return m_loadingMore; }
    QString body() const;
    QString errorText() const { return m_errorText; }
    int playbackRevision() const { return m_playbackRevision; }
    const QList<FavoriteItem>& items() const { return m_items; }

    // The hub's state and coordinator to read from (the page's start does this from `hub`).
    void attach(FavoriteHubController* hubState, FavoritePlaybackCoordinator* coordinator, const QString& coverBaseUrl);

    Q_INVOKABLE qreal tileWidth(qreal maxWidth) const { return gridTileWidth(maxWidth); }
    Q_INVOKABLE qreal tileHeight(bool artist, qreal maxWidth) const { return gridTileHeight(artist, maxWidth); }
    Q_INVOKABLE void start();
    // The first page again; nothing while one is being read.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMoreIfNeeded(int lastVisibleRow);
    // A song plays with the list as its queue; a playlist, album or artist opens its page.
    Q_INVOKABLE void open(int row);
    // "idle", "preparing" or "selected".
    Q_INVOKABLE QString stateAt(int row) const;
    // The song as the library's actions read it; empty for a song of a service.
    Q_INVOKABLE QVariantMap songRecord(int row) const;

signals:
    void hubChanged();
    void changed();
    void notice(const QString& text);
    // `bottomBar`: a BottomBarBehavior value.
    void openRoute(const QString& route, const QVariantMap& properties, int bottomBar);

private:
    QCoro::Task<> loadPage(int offset, quint64 modelGeneration);
    void applyFirstPage(const FavoritePageResult& result, quint64 modelGeneration);
    void applyNextPage(const FavoritePageResult& result, int offset, quint64 modelGeneration);
    FavoriteSourceGateway* gateway() const;
    QList<QVariantMap> rowsOf(const QList<FavoriteItem>& items) const;
    QString messageOf(const FavoriteGatewayFailure& failure) const;
    std::optional<FavoriteItem> itemAt(int row) const;
    void resolveSection();
    StreamingServiceRegistry* streamingServices() const;

    QPointer<UnifiedFavoritesController> m_owner;
    QString m_sectionId;
    std::optional<FavoriteSectionDefinition> m_section;
    QPointer<FavoriteHubController> m_hubState;
    QPointer<FavoritePlaybackCoordinator> m_coordinator;
    QString m_coverBaseUrl;
    QString m_localeName = QStringLiteral("zh_CN");
    PagedListModel* m_rows;
    QList<FavoriteItem> m_items;  // in row order
    std::optional<FavoritePageCursor> m_nextCursor;
    std::optional<qint64> m_total;
    bool m_hasLoaded = false;
    bool m_refreshing = false;
    bool m_loadingMore = false;
    bool m_started = false;
    QString m_errorText;
    int m_playbackRevision = 0;
    // Raised by every refresh: answers asked before it are dropped.
    quint64 m_generation = 0;
};
