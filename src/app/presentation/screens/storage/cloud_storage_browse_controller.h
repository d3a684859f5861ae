#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include "presentation/screens/storage/storage_row_pages.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// A cloud drive (Baidu) or a WebDAV share that the player is signed in to,
// folder by folder: a breadcrumb of the folders entered, the folder's rows
// paged into the view, and a play of a music file together with the other
// music files of the folder. The player does all the drive's work.
class APP_EXPORT CloudStorageBrowseController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // "baidu" or "webdav".
    Q_PROPERTY(QString source MEMBER m_source NOTIFY sourceChanged)
    // The page title and the first breadcrumb step.
    Q_PROPERTY(QString title MEMBER m_title NOTIFY sourceChanged)
    // A FolderListResponse of the root already read, or nothing.
    Q_PROPERTY(QVariant initialListing MEMBER m_initialListing NOTIFY sourceChanged)
    // Rows {name, path, folder, scanned, kind, audio}; `path` is a file's filesPath.
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    // Steps {name, path}; the last is the folder shown.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY crumbsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    static constexpr int kPageSize = 200;
    static constexpr int kRowsBuiltOnWorker = 2'000;

    explicit CloudStorageBrowseController(QObject* parent = nullptr);
    ~CloudStorageBrowseController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    PagedListModel* model() const { return m_pages->model(); }
    QVariantList crumbs() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    bool isWebDav() const { return m_source == u"webdav"; }

    // Shows the handed-over root listing, or lists the root.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openFolder(int row);
    // The back arrow: false when the page should close instead.
    Q_INVOKABLE bool goBack();
    // A breadcrumb step other than the last; entered once it has listed.
    Q_INVOKABLE void openCrumb(int index);
    // Pull to refresh and Retry: the folder of the last step again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void tapFile(int row);

signals:
    void servicesChanged();
    void sourceChanged();
    void crumbsChanged();
    void stateChanged();
    // A catalogue key with its arguments; an empty key shows the first
    // argument as it is (a text of the player's, through the text gate).
    void toastRequested(const QString& key, const QVariantList& arguments = {});

private:
    struct Step {
        QString name;
        QString path;
    };
    QCoro::Task<bool> loadFolder(QString path);
    QCoro::Task<> enterStep(Step step, qsizetype keepSteps);
    QCoro::Task<> playEntry(QVariantMap row);
    void listFolder(const QString& path);
    void setState(bool loading, const QString& error);
    QStringList playListOfFolder() const;

    QPointer<StorageBrowseServices> m_services;
    QString m_source;
    QString m_title;
    QVariant m_initialListing;
    StorageRowPages* m_pages;
    QList<Step> m_steps;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_loadGeneration = 0;
};
