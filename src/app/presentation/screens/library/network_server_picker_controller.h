#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The second step of adding a network folder to scan: the servers the player
// knows, logged in or not. A server opens its folder browser; the server
// list adds servers. The listing that answers last is applied.
class APP_EXPORT NetworkServerPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* storage READ storage WRITE setStorage NOTIFY storageChanged REQUIRED)
    // Rows {name, ip, serverType}, in the player's order.
    Q_PROPERTY(QVariantList servers READ servers NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The error view, with the player's message as it stands (possibly empty).
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    explicit NetworkServerPickerController(QObject* parent = nullptr);
    ~NetworkServerPickerController() override;

    StorageBrowseServices* storage() const { return m_storage; }
    void setStorage(StorageBrowseServices* storage);
    QVariantList servers() const { return m_servers; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QString errorText() const { return m_errorText; }

    // The first load, Retry, and after a server was added by hand.
    Q_INVOKABLE void load();

signals:
    void storageChanged();
    void stateChanged();

private:
    QCoro::Task<> runLoad();

    QPointer<StorageBrowseServices> m_storage;
    QVariantList m_servers;
    bool m_loading = false;
    bool m_failed = false;
    QString m_errorText;
    quint64 m_generation = 0;
};
