#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include "presentation/screens/storage/storage_file_playback.h"
#include "presentation/screens/storage/storage_row_pages.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// One storage volume of the player, folder by folder: a breadcrumb of the
// folders entered, the folder's rows (folders first) paged into the view, a
// play of a file with its folder as the play-all list, and, for a USB disk,
// a check every 3 s that closes the page once the disk is gone.
class APP_EXPORT LocalStorageBrowseController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString storageName MEMBER m_storageName NOTIFY storageChanged)
    Q_PROPERTY(QString storagePath MEMBER m_storagePath NOTIFY storageChanged)
    // Rows {name, path, folder, scanned, kind, audio}; `path` is the resolved one.
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    // Steps {name, path, root}; the last is the folder shown.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY crumbsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Changes whenever a row's highlight may have changed.
    Q_PROPERTY(int highlightRevision READ highlightRevision NOTIFY highlightChanged)

public:
    static constexpr qint64 kStorageCheckMs = 3'000;
    static constexpr qint64 kPendingHighlightMs = StorageFilePlayback::kPendingHighlightMs;
    static constexpr int kPageSize = 200;
    static constexpr int kRowsBuiltOnWorker = 2'000;

    explicit LocalStorageBrowseController(QObject* parent = nullptr);
    explicit LocalStorageBrowseController(Clock& clock, QObject* parent = nullptr);
    ~LocalStorageBrowseController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    PagedListModel* model() const { return m_pages->model(); }
    QVariantList crumbs() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    int highlightRevision() const { return m_playback->revision(); }
    bool isWatchingStorage() const;

    // Lists the volume's root and, for a USB disk, starts watching it.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openFolder(int row);
    // The back arrow: false when the page should close instead.
    Q_INVOKABLE bool goBack();
    // A breadcrumb step other than the last; the first closes the page.
    Q_INVOKABLE void openCrumb(int index);
    // Pull to refresh and Retry: the folder of the last step again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void tapFile(int row);
    // The file menu: the player it was opened on is the one its actions go to.
    Q_INVOKABLE void menuOpened();
    Q_INVOKABLE void menuPlay(int row);
    Q_INVOKABLE void menuPlayNext(int row);
    Q_INVOKABLE bool isHighlighted(const QString& path) const;
    // The details sheet's format: the upper-cased extension, empty without one.
    Q_INVOKABLE static QString formatOf(const QString& name);

signals:
    void servicesChanged();
    void storageChanged();
    void crumbsChanged();
    void stateChanged();
    void highlightChanged();
    // A catalogue key (with its arguments) for a 2 s toast.
    void toastRequested(const QString& key, const QVariantList& arguments = {});
    // The page closes; `storageRemoved` when the USB disk went away.
    void closeRequested(bool storageRemoved);

private:
    struct Step {
        QString name;
        QString path;
    };
    QCoro::Task<bool> loadFolder(QString path);
    QCoro::Task<bool> checkStorage();
    QCoro::Task<> watchStorage();
    void listFolder(const QString& path);
    QCoro::Task<> enterFolder(Step step);
    void setState(bool loading, const QString& error);
    QString folderPath() const;

    QPointer<StorageBrowseServices> m_services;
    Clock& m_clock;
    QString m_storageName;
    QString m_storagePath;
    StorageRowPages* m_pages;
    QList<Step> m_steps;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_loadGeneration = 0;
    StorageFilePlayback* m_playback;
    bool m_checking = false;
    bool m_storageRemoved = false;
    std::unique_ptr<ClockTimer> m_storageTimer;
};
