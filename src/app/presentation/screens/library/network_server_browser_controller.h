#pragma once
#include "app_export.h"
#include "data/models/library/file_item.h"
#include "data/models/library/folder_item.h"
#include "presentation/screens/library/scan_sources_services.h"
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

// The third step of adding a network folder to scan: one server's folders,
// browsed through the player, which remembers where the page is (a folder is
// entered by its name, "go_back" climbs, the server's address returns to its
// top). One folder is marked and added as a new scan folder; the page then
// closes with {folderPath, folderName}. A music file plays from its folder
// or joins the current queue.
class APP_EXPORT NetworkServerBrowserController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* storage READ storage WRITE setStorage NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(ScanSourcesServices* scan READ scan WRITE setScan NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString serverName MEMBER m_serverName NOTIFY serverChanged)
    Q_PROPERTY(QString serverIp MEMBER m_serverIp NOTIFY serverChanged)
    Q_PROPERTY(QString serverType MEMBER m_serverType NOTIFY serverChanged)
    // Rows {name, path, folder, scanned, kind, audio}: folders, then files.
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    // Crumbs {label, marker}: marker "root" (Root Directory), "server" (a
    // server without name or address) or "" (the label as it stands).
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY levelChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // A catalogue key, empty without an error.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int markedRow READ markedRow NOTIFY markedChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
    Q_PROPERTY(int highlightRevision READ highlightRevision NOTIFY highlightChanged)

public:
    static constexpr int kPageSize = 200;
    static inline const QString kRootKey = QStringLiteral("__ROOT__");

    explicit NetworkServerBrowserController(QObject* parent = nullptr);
    explicit NetworkServerBrowserController(Clock& clock, QObject* parent = nullptr);
    ~NetworkServerBrowserController() override;

    StorageBrowseServices* storage() const { return m_storage; }
    void setStorage(StorageBrowseServices* storage);
    ScanSourcesServices* scan() const { return m_scan; }
    void setScan(ScanSourcesServices* scan);
    PagedListModel* model() const { return m_pages->model(); }
    QVariantList crumbs() const;
    bool loading() const { return m_loading; }
    QString errorKey() const { return m_errorKey; }
    bool empty() const { return m_folders.isEmpty() && m_files.isEmpty(); }
    int markedRow() const { return m_marked; }
    bool adding() const { return m_adding; }
    int highlightRevision() const { return m_playback->revision(); }

    Q_INVOKABLE void start();
    // A folder row enters it; a music file asks for its sheet, another file is refused.
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void toggleMark(int row);
    // The back arrow and key: up one level, or closeRequested when there is none or it fails.
    Q_INVOKABLE void goBack();
    // Crumb 0 closes the page; another climbs to its level.
    Q_INVOKABLE void openCrumb(int index);
    // Refresh and Retry: the level shown, again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void add();
    // The file sheet's actions.
    Q_INVOKABLE void playFile(int row);
    Q_INVOKABLE void queueFile(int row);
    Q_INVOKABLE bool isHighlighted(const QString& path) const;

signals:
    void servicesChanged();
    void serverChanged();
    void levelChanged();
    void stateChanged();
    void markedChanged();
    void addingChanged();
    void highlightChanged();
    // A music file's sheet.
    void fileSheetRequested(int row, const QString& name);
    // A catalogue key with its arguments, for the snack bar.
    void snackRequested(const QString& key, const QVariantList& arguments, bool error);
    // A catalogue key with its arguments, for a toast.
    void toastRequested(const QString& key, const QVariantList& arguments = {});
    // A literal for the UI text gate, shown for `ms`.
    void textToastRequested(const QString& text, int ms);
    void closeRequested();
    void added(const QVariantMap& result);

private:
    struct Crumb {
        QString label;
        QString folder;
    };
    struct Listing {
        std::optional<QString> folder;
        bool resetToRoot = false;
        bool goBack = false;
    };
    QCoro::Task<bool> list(Listing listing);
    QCoro::Task<> enter(QString key);
    QCoro::Task<bool> climb();
    QCoro::Task<> climbTimes(int times, bool closeOnFailure);
    QCoro::Task<> runAdd(FolderItem folder, QString scanPath);
    QCoro::Task<> runQueue(QString name, QString path);
    void setState(bool loading, const QString& errorKey);
    void setMarked(int row);
    std::optional<FileItem> fileAt(int row) const;

    QPointer<StorageBrowseServices> m_storage;
    QPointer<ScanSourcesServices> m_scan;
    Clock& m_clock;
    QString m_serverName;
    QString m_serverIp;
    QString m_serverType;
    QString m_rootFolderParam;
    StorageRowPages* m_pages;
    StorageFilePlayback* m_playback;
    QList<FolderItem> m_folders;
    QList<FileItem> m_files;
    QList<Crumb> m_crumbs;
    QStringList m_pathHistory;
    std::optional<QString> m_currentPath;
    bool m_loading = false;
    QString m_errorKey;
    int m_marked = -1;
    bool m_adding = false;
    quint64 m_loadGeneration = 0;
};
