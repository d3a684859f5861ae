#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "providers/device_settings_provider.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class FavoritePlaybackCoordinator;
class FavoriteSourceSet;
class RecentFavoriteSourceGateway;

// The player's whole play history, a page of visible records at a time:
// plays a record again, offers Remove where the player drops records by id,
// and reads again when the player's region changes. Late pages and plays of
// an older load are dropped by generation.
class APP_EXPORT RecentPlayedListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FavoriteHubServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY servicesChanged)
    Q_PROPERTY(PagedListModel* rows READ rows CONSTANT)
    // The full-screen states: a first load, or why the list cannot show.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // A catalogue key with the reason as its argument; empty while the list can show.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY changed)
    Q_PROPERTY(QString errorReason READ errorReason NOTIFY changed)
    Q_PROPERTY(QString preparingKey READ preparingKey NOTIFY changed)
    // Raised whenever what plays changes, so rows re-read isPlaying().
    Q_PROPERTY(int playbackRevision READ playbackRevision NOTIFY changed)

public:
    static constexpr int kPageSize = 100;
    explicit RecentPlayedListController(QObject* parent = nullptr);
    explicit RecentPlayedListController(Clock& clock, QObject* parent = nullptr);
    ~RecentPlayedListController() override;

    FavoriteHubServices* services() const { return m_services; }
    void setServices(FavoriteHubServices* services);
    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    PagedListModel* rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    QString errorKey() const { return m_errorKey; }
    QString errorReason() const { return m_errorReason; }
    QString preparingKey() const;
    int playbackRevision() const { return m_playbackRevision; }

    // Reads the first page (with the loading view) and asks whether records can be removed.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // The next page, once the list nears its end; nothing after a failed page until retryMore().
    Q_INVOKABLE void loadMoreIfNeeded(int lastVisibleRow);
    Q_INVOKABLE void retryMore();
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE bool isPlaying(int row) const;
    // Whether Remove is offered for the row: an authoritative record on a player that removes by id.
    Q_INVOKABLE bool removable(int row) const;
    Q_INVOKABLE void remove(int row);

signals:
    void servicesChanged();
    void changed();
    // A catalogue key (with its arguments) or a player's own text for a toast.
    void noticeKey(const QString& key, const QVariantList& args);
    void notice(const QString& text);

private:
    bool primaryControl() const;
    std::optional<bool> regionOf() const;
    void rebuild(bool china);
    void onSettingsChanged();
    QCoro::Task<> loadPage(int offset, quint64 generation);
    QCoro::Task<> probeRemoval();
    QVariantMap rowOf(const FavoriteItem& item, int index) const;
    std::optional<FavoriteItem> itemAt(int row) const;
    QString ui(const QString& text) const;

    QPointer<FavoriteHubServices> m_services;
    QPointer<DeviceSettingsProvider> m_settings;
    Clock& m_clock;
    QString m_localeName = QStringLiteral("zh_CN");
    PagedListModel* m_rows;
    std::unique_ptr<FavoriteSourceSet> m_sources;
    RecentFavoriteSourceGateway* m_gateway = nullptr;
    std::unique_ptr<FavoritePlaybackCoordinator> m_coordinator;
    std::optional<bool> m_china;
    QList<FavoriteItem> m_items;  // in row order
    QSet<QString> m_authoritativeKeys;
    std::optional<FavoritePageCursor> m_nextCursor;
    QSet<qint64> m_removing;
    bool m_canRemove = false;
    bool m_loading = false;
    bool m_started = false;
    bool m_firstPageFailed = false;  // the last first-page read of a shown list failed
    QString m_errorKey;
    QString m_errorReason;
    int m_playbackRevision = 0;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_playbackConnection;
    // Raised by every full load and region change: pages of an older one are dropped.
    std::shared_ptr<quint64> m_loadGeneration = std::make_shared<quint64>(0);
};
