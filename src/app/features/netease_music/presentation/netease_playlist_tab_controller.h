#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class NetEasePlaylistSquare;
class StreamingLoadState;

// A playlist card as the square's row keeps it (a row's `record`): the
// platform's card its page opens with.
struct NetEasePlaylistCardRecord {
    Q_GADGET

public:
    bool operator==(const NetEasePlaylistCardRecord&) const = default;
    QVariantMap card;
};

// The playlist square: tag names, then a grid of each tag's playlists paged
// by 20. Each tag is its own list of the kit's (its rows, load state with
// Retry and a footer retry of a failed next page), kept while the tab lives;
// a tag shown again keeps what it loaded, one that failed loads again.
class APP_EXPORT NetEasePlaylistTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(NetEaseMusicScreens* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    // The tag names' own load: they come whole.
    Q_PROPERTY(StreamingLoadState* categoriesState READ categoriesState CONSTANT)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY changed)
    // The selected tag's playlists.
    Q_PROPERTY(StreamingRowModel* playlists READ playlists NOTIFY changed)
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
    StreamingLoadState* categoriesState() const { return m_categoriesState; }
    QString selectedCategory() const { return m_selected; }
    StreamingRowModel* playlists() const;
    QString message() const;

    // Tag names and the selected tag's first page; also the pull-down refresh.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectCategory(const QString& name);
    // The grid scrolled: near its end the next page comes (never again after it failed: its footer retries).
    Q_INVOKABLE void scrolled(double position, double maxExtent);
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void openPlaylist(int index);
    static constexpr double kMinTile = 120, kMaxTile = 210, kGap = 12;
    // Grid cell geometry for a screen width: {columns, cellWidth, cellHeight}.
    Q_INVOKABLE QVariantMap gridCell(double screenWidth) const;

    // The cards of `incoming` whose id is not in `seen` yet (which takes them in), in order.
    static QList<QJsonObject> unseenPlaylists(const QList<QJsonObject>& incoming, QSet<QString>& seen);

signals:
    void changed();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> loadInitialData();
    QCoro::Task<Outcome<StreamingPage>> fetchPage(QString tag, int index, std::shared_ptr<QSet<QString>> seen);
    // The tag's list, made on its first showing.
    StreamingRowModel* rowsOf(const QString& tag);
    NetEasePlaylistSquare* square();

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEasePlaylistSquare> m_square;
    QString m_localeName;
    QStringList m_categories;
    QString m_selected;
    StreamingLoadState* m_categoriesState;
    StreamingRowModel* m_none;  // no tag chosen: nothing to list
    QHash<QString, StreamingRowModel*> m_tags;
    quint64 m_generation = 0;
};
