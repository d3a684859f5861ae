#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The folders pinned in the player's file manager. The list lives on the
// player; the page reads it and opens one in the favourite browser. The
// listing that answers last is applied.
class APP_EXPORT FileFavoritesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // Rows {id, name, path, sourceKey, sourceText}: the badge is the catalogue
    // text of `sourceKey`, else `sourceText`.
    Q_PROPERTY(QVariantList favorites READ favorites NOTIFY stateChanged)
    // The failed load's message as the player gave it; `failed` also without one.
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool playSupported READ playSupported NOTIFY stateChanged)

public:
    explicit FileFavoritesController(QObject* parent = nullptr);
    ~FileFavoritesController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    bool loading() const { return m_loading; }
    QVariantList favorites() const;
    bool failed() const { return m_failed; }
    QString errorText() const { return m_errorText; }
    bool browseSupported() const { return m_browseSupported; }
    bool playSupported() const { return m_playSupported; }

    // The first load, pull to refresh and Retry.
    Q_INVOKABLE void load();
    // A card: its browser when the player is usable and can browse favourites.
    Q_INVOKABLE void open(int index);

signals:
    void servicesChanged();
    void stateChanged();
    // A catalogue key for a 2 s toast.
    void toastRequested(const QString& key);
    void browseRequested(qint64 favoriteId, const QString& name, bool playSupported);

private:
    QCoro::Task<> runLoad();

    QPointer<StorageBrowseServices> m_services;
    bool m_loading = true;
    QList<FileFavorite> m_favorites;
    bool m_failed = false;
    QString m_errorText;
    bool m_browseSupported = false;
    bool m_playSupported = false;
    quint64 m_generation = 0;
};
