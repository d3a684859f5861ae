#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The network servers (SMB, NFS) the player sees: listed, logged into, or
// added by hand. The password is handed straight to the request and kept
// nowhere else; the dialog owns what the user typed.
class APP_EXPORT ServerListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // Rows {name, address, type, needsLogin}, in the player's order.
    Q_PROPERTY(QVariantList servers READ servers NOTIFY serversChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The error view's text as the player gave it, or a catalogue key when it gave none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(bool loginBusy READ loginBusy NOTIFY busyChanged)
    Q_PROPERTY(bool addBusy READ addBusy NOTIFY busyChanged)

public:
    // What the page closes with after a server was added by hand: not a folder.
    static inline const QString kServerAdded = QStringLiteral("serverAdded");

    explicit ServerListController(QObject* parent = nullptr);
    ~ServerListController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    QVariantList servers() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QString errorKey() const { return m_errorKey; }
    bool loginBusy() const { return m_loginBusy; }
    bool addBusy() const { return m_addBusy; }

    Q_INVOKABLE void load();
    // A row: the login dialog for a server that asks for one, else its browser.
    Q_INVOKABLE void openServer(int index);
    Q_INVOKABLE void login(int index, const QString& account, const QString& password, bool guest);
    Q_INVOKABLE void addServer(const QString& ip, const QString& account, const QString& password, bool guest);
    // The dialog went away: its answer, when it comes, opens nothing.
    Q_INVOKABLE void dialogDismissed();
    Q_INVOKABLE static QString serverAddedResult() { return kServerAdded; }

signals:
    void servicesChanged();
    void serversChanged();
    void stateChanged();
    void busyChanged();
    // A catalogue key with its arguments; an empty key shows the first argument as it is.
    void toastRequested(const QString& key, const QVariantList& arguments = {});
    void loginRequested(int index);
    void browseRequested(const QString& serverIp, const QString& serverName, const QString& serverType);
    // The dialog closes after its request was answered.
    void dialogDone();
    // A server was added: the page closes with kServerAdded.
    void serverAdded();

private:
    QCoro::Task<> loadServers();
    QCoro::Task<> runLogin(ServerModel server, QString account, QString password, bool guest);
    QCoro::Task<> runAdd(QString ip, QString account, std::optional<QString> password, bool guest);
    void setState(bool loading, const QString& error, const QString& errorKey = {});

    QPointer<StorageBrowseServices> m_services;
    QList<ServerModel> m_servers;
    bool m_loading = false;
    QString m_errorText;
    QString m_errorKey;
    bool m_loginBusy = false;
    bool m_addBusy = false;
    quint64 m_loadGeneration = 0;
    quint64 m_dialogGeneration = 0;
};
