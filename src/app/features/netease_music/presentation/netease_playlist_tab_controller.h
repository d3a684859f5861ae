#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class NetEasePlaylistSquare;

// The playlist square: tag names, a grid of each tag's playlists paged by 20
// and kept per tag while the tab lives. One generation fences first pages and
// further pages alike: a newer selection or reload drops an older answer.
class APP_EXPORT NetEasePlaylistTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseMusicScreens* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(bool loadingCategories READ loadingCategories NOTIFY changed)
    Q_PROPERTY(bool loadingPlaylists READ loadingPlaylists NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    static constexpr int kPageSize = 20;
    static constexpr double kLoadMoreRoom = 240;

    explicit NetEasePlaylistTabController(QObject* parent = nullptr);
    ~NetEasePlaylistTabController() override;

    NetEaseMusicScreens* screens() const { return m_screens; }
    void setScreens(NetEaseMusicScreens* screens);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QStringList categories() const { return m_categories; }
    QString selectedCategory() const { return m_selected; }
    StreamingRowModel* playlists() const { return m_rows; }
    bool loadingCategories() const { return m_loadingCategories; }
    bool loadingPlaylists() const { return m_loadingPlaylists; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    QString message() const { return m_message; }

    // Tag names and the selected tag's first page; also the pull-down refresh.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectCategory(const QString& name);
    // The grid scrolled: near its end the next page comes.
    Q_INVOKABLE void scrolled(double position, double maxExtent);
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void openPlaylist(int index);
    static constexpr double kMinTile = 120, kMaxTile = 210, kGap = 12;
    // Grid cell geometry for a screen width: {columns, cellWidth, cellHeight}.
    Q_INVOKABLE QVariantMap gridCell(double screenWidth) const;

    static QList<QJsonObject> mergePlaylists(const QList<QJsonObject>& existing, const QList<QJsonObject>& incoming);

signals:
    void changed();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    struct CategoryCache {
        QList<QJsonObject> playlists;
        int nextOffset = 0;
        bool hasMore = false;
    };
    QCoro::Task<> loadInitialData();
    QCoro::Task<> loadPlaylistsForSelected(bool forceRefresh);
    QCoro::Task<> loadMorePlaylists();
    NetEasePlaylistSquare* square();

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEasePlaylistSquare> m_square;
    QString m_localeName;
    QHash<QString, CategoryCache> m_cache;
    QStringList m_categories;
    QString m_selected;
    QList<QJsonObject> m_playlists;
    StreamingRowModel* m_rows = nullptr;
    bool m_loadingCategories = true;
    bool m_loadingPlaylists = false;
    bool m_loadingMore = false;
    bool m_hasMore = false;
    QString m_message;
    quint64 m_generation = 0;
};
