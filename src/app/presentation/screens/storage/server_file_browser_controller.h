#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include "presentation/screens/storage/storage_file_playback.h"
#include "presentation/screens/storage/storage_row_pages.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// One network server (SMB or NFS) of the player, level by level. The player
// knows two ways to move: by a folder's name relative to where it last was
// (up through "go_back"), and by a full path. The page keeps its own stack of
// levels, goes up by path first and falls back to "go_back"; once a move by
// path lands under /mnt/nfs/ or /mnt/smb/ it enters folders by path too.
class APP_EXPORT ServerFileBrowserController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString serverIp MEMBER m_serverIp NOTIFY serverChanged)
    Q_PROPERTY(QString serverName MEMBER m_serverName NOTIFY serverChanged)
    Q_PROPERTY(QString serverType MEMBER m_serverType NOTIFY serverChanged)
    // Rows {name, path, folder, scanned, kind, audio, playable}; a file's `path` is its filesPath.
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    // Crumbs {name, root}: the root directory, then every level down to the one shown.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY levelChanged)
    Q_PROPERTY(QString title READ title NOTIFY levelChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // A catalogue key, empty without an error.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(int highlightRevision READ highlightRevision NOTIFY highlightChanged)

public:
    static constexpr int kPageSize = 200;
    static constexpr int kRowsBuiltOnWorker = 2'000;

    explicit ServerFileBrowserController(QObject* parent = nullptr);
    explicit ServerFileBrowserController(Clock& clock, QObject* parent = nullptr);
    ~ServerFileBrowserController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    PagedListModel* model() const { return m_pages->model(); }
    QVariantList crumbs() const;
    QString title() const;
    bool loading() const { return m_loading; }
    QString errorKey() const { return m_errorKey; }
    int highlightRevision() const { return m_playback->revision(); }
    int depth() const { return int(m_stack.size()); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void openFolder(int row);
    // The back arrow: up one level; closeRequested when there is none or it fails.
    Q_INVOKABLE void goBack();
    // Crumb 0 closes the page; another returns to its level.
    Q_INVOKABLE void openCrumb(int index);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void tapFile(int row);
    Q_INVOKABLE void menuOpened();
    Q_INVOKABLE void menuPlay(int row);
    Q_INVOKABLE void menuPlayNext(int row);
    Q_INVOKABLE bool isHighlighted(const QString& path) const;
    // The details panel's format: the upper-cased extension, empty without one.
    Q_INVOKABLE static QString formatOf(const QString& name);

signals:
    void servicesChanged();
    void serverChanged();
    void levelChanged();
    void stateChanged();
    void highlightChanged();
    void toastRequested(const QString& key, const QVariantList& arguments = {});
    void closeRequested();

private:
    struct Location {
        QString name;
        std::optional<QString> folder;
        std::optional<QString> path;
        bool isRoot() const { return !folder && !path; }
    };
    struct Load {
        std::optional<QString> folder;
        bool resetToRoot = false;
        bool emptyIsFailure = false;
        bool goBack = false;
    };
    QCoro::Task<bool> loadLevel(Load load);
    QCoro::Task<bool> moveDirect(Location target, QList<Location> keep, bool emptyIsFailure);
    QCoro::Task<bool> moveBackRelative();
    QCoro::Task<bool> moveBack();
    QCoro::Task<> enterFolder(QString request, QString resolved, QString name);
    QCoro::Task<> backOrClose();
    QCoro::Task<> returnToCrumb(int index);
    Location shownLocation() const;
    QList<Location> crumbLocations() const;
    void setState(bool loading, const QString& errorKey);
    void playRow(const QVariantMap& row, const QString& expectedSn);

    QPointer<StorageBrowseServices> m_services;
    Clock& m_clock;
    QString m_serverIp;
    QString m_serverName;
    QString m_serverType;
    StorageRowPages* m_pages;
    StorageFilePlayback* m_playback;
    bool m_loading = false;
    QString m_errorKey;
    std::optional<QString> m_currentFolder;
    std::optional<QString> m_currentPath;
    std::optional<QString> m_currentDisplayName;
    QList<Location> m_stack;
    bool m_useMountedPaths = false;
    quint64 m_loadGeneration = 0;
};
