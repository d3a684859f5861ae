#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The storage hub: the player's storage volumes between the fixed favourites,
// network-server and CD cards. The listing that answers last is applied.
class APP_EXPORT FileStorageListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY volumesChanged)
    // Each {name, path, internal, subtitle}; `internal` volumes show the
    // catalogue's name for the internal storage.
    Q_PROPERTY(QVariantList volumes READ volumes NOTIFY volumesChanged)

public:
    explicit FileStorageListController(QObject* parent = nullptr);
    ~FileStorageListController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    bool loading() const { return m_loading; }
    QVariantList volumes() const { return m_volumes; }

    // The first load and the pull to refresh.
    Q_INVOKABLE void load();
    // The network-server and CD cards: false (and a toast) without a usable player.
    Q_INVOKABLE bool checkConnected();
    // The favourites card: opens the favourites when the player can list them.
    Q_INVOKABLE void openFavorites();

signals:
    void servicesChanged();
    void volumesChanged();
    // A catalogue key for a 2 s toast.
    void toastRequested(const QString& key);
    void favoritesRequested();

private:
    QCoro::Task<> loadVolumes(quint64 generation);
    QCoro::Task<> probeFavorites();
    void setVolumes(QVariantList volumes);

    QPointer<StorageBrowseServices> m_services;
    bool m_loading = true;
    QVariantList m_volumes;
    quint64 m_generation = 0;
};
