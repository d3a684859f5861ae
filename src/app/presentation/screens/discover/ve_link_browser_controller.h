#pragma once
#include "app_export.h"
#include "data/models/storage/ve_link_file.h"
#include "data/models/storage/ve_link_storage.h"
#include "presentation/screens/discover/ve_link_browser_source.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>


// The storage-link browser: the player's storages, which one is open at
// which path, one cached view per storage and path with paging, and the play
// request in progress. Answers made stale by a newer request, a change of
// location or `dispose` are dropped without a trace.
class APP_EXPORT VeLinkBrowserController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VeLinkBrowserSource* source READ source WRITE setSource NOTIFY sourceChanged REQUIRED)
    Q_PROPERTY(QVariantList storages READ storagesForQml NOTIFY changed)
    Q_PROPERTY(bool loadingStorages READ loadingStorages NOTIFY changed)
    Q_PROPERTY(QString storagesError READ storagesErrorText NOTIFY changed)
    Q_PROPERTY(bool hasCurrentStorage READ hasCurrentStorage NOTIFY changed)
    Q_PROPERTY(QString currentStorageName READ currentStorageName NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    // The open folder's rows; merged in place on every change, so the view keeps its place.
    Q_PROPERTY(PagedListModel* items READ items CONSTANT)
    Q_PROPERTY(bool directoryLoaded READ directoryLoaded NOTIFY changed)
    Q_PROPERTY(bool directoryLoading READ directoryLoading NOTIFY changed)
    Q_PROPERTY(bool directoryHasMore READ directoryHasMore NOTIFY changed)
    Q_PROPERTY(QString directoryError READ directoryError NOTIFY changed)
    Q_PROPERTY(QString playingKey READ playingKeyText NOTIFY changed)
    // The open folder's trail: the storage, then each folder, as {label, path}.
    Q_PROPERTY(QVariantList breadcrumbs READ breadcrumbs NOTIFY changed)
    // The current player is no longer the one the page opened with; never reset.
    Q_PROPERTY(bool deviceChanged READ deviceChanged NOTIFY changed)
    // A current player exists and answers on its HTTP main connection.
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    // The player's storage-link service must be updated before this works.
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY changed)

public:
    static constexpr int kMaxCachedDirectories = 30;

    struct DirectoryState {
        QList<VeLinkFile> items;
        bool loaded = false;
        bool loading = false;
        bool loadingMore = false;
        bool hasMore = false;
        int page = 0;
        double scrollOffset = 0;
        std::optional<QString> errorCode;
    };

    explicit VeLinkBrowserController(QObject* parent = nullptr);

    VeLinkBrowserSource* source() const { return m_source; }
    void setSource(VeLinkBrowserSource* source);

    const QList<VeLinkStorage>& storages() const { return m_storages; }
    const std::optional<VeLinkStorage>& currentStorage() const { return m_currentStorage; }
    bool loadingStorages() const { return m_loadingStorages; }
    const std::optional<QString>& storagesError() const { return m_storagesError; }
    const std::optional<QString>& playingKey() const { return m_playingKey; }
    // The open storage's path, "/" until one is stored.
    QString path() const;
    QString locationKey() const;
    // The open location's view (created empty when new); only while a storage is open.
    DirectoryState& directory();
    int cachedDirectoryCount() const { return int(m_directories.size()); }
    PagedListModel* items() const { return m_items; }

    QCoro::Task<> loadStorages();
    QCoro::Task<> select(VeLinkStorage storage);
    QCoro::Task<> navigate(QString path);
    QCoro::Task<> loadDirectory(bool more = false, bool refresh = false);
    // None on success, else the error code.
    QCoro::Task<std::optional<QString>> play(VeLinkFile file);
    Q_INVOKABLE void dispose();

    // The catalogue key of a failed load's text, and of a failed play's toast.
    Q_INVOKABLE static QString loadErrorKey(const QString& code);
    Q_INVOKABLE static QString playErrorKey(const QString& code);
    // Names as shown: a name that several storages share gets their position among them (" 1", " 2", ...).
    static QStringList displayNames(const QList<VeLinkStorage>& storages);
    // The picture of a folder row: folders, playable music, pictures, texts, the rest.
    static QString fileIcon(const VeLinkFile& file);

    // QML's side: the same operations, not awaited.
    Q_INVOKABLE void startLoadingStorages();
    Q_INVOKABLE void selectStorage(int index);
    Q_INVOKABLE void openFolder(const QString& path);
    Q_INVOKABLE void back();
    Q_INVOKABLE void overview();
    Q_INVOKABLE void refreshDirectory();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void retryDirectory();
    Q_INVOKABLE void playItem(int index);
    Q_INVOKABLE void setScrollOffset(double offset);
    Q_INVOKABLE double scrollOffset();
    // The storage picked in the picker, when it is still listed.
    Q_INVOKABLE void selectStorageById(const QString& id);
    // Whether back leaves the page (no storage open, or another player now)
    // rather than climbing a folder.
    Q_INVOKABLE bool backLeavesPage() const { return m_deviceChanged || !m_currentStorage; }

    QVariantList breadcrumbs() const;
    bool deviceChanged() const { return m_deviceChanged; }
    bool connected() const;
    bool updateRequired() const;

signals:
    void sourceChanged();
    void changed();
    // A play request failed with `code`.
    void playFailed(const QString& code);
    // Once in the page's life, a turn after the player asked for an update
    // while it was connected: the page hands the user to the player's screen.
    void updatePromptDue();

private:
    void cancelVisibleLoad();
    void followDevice();
    void maybePromptUpdate();
    QVariantList storagesForQml() const;
    QList<QVariantMap> itemRows() const;
    void syncItems();
    QString storagesErrorText() const { return m_storagesError.value_or(QString()); }
    bool hasCurrentStorage() const { return m_currentStorage.has_value(); }
    QString currentStorageName() const;
    const DirectoryState* currentDirectory() const;
    bool directoryLoaded() const { auto* d = currentDirectory(); return d && d->loaded; }
    bool directoryLoading() const { auto* d = currentDirectory(); return d && d->loading; }
    bool directoryHasMore() const { auto* d = currentDirectory(); return d && d->hasMore; }
    QString directoryError() const { auto* d = currentDirectory(); return d ? d->errorCode.value_or(QString()) : QString(); }
    QString playingKeyText() const { return m_playingKey.value_or(QString()); }

    QPointer<VeLinkBrowserSource> m_source;
    QList<VeLinkStorage> m_storages;
    std::optional<VeLinkStorage> m_currentStorage;
    bool m_loadingStorages = false;
    std::optional<QString> m_storagesError;
    QHash<QString, QString> m_paths;
    QHash<QString, DirectoryState> m_directories;
    quint64 m_visibleLoadGeneration = 0;
    quint64 m_storagesGeneration = 0;
    bool m_disposed = false;
    std::optional<QString> m_playingKey;
    PagedListModel* m_items;
    QString m_itemsLocation;
    QMetaObject::Connection m_deviceConnection;
    std::optional<QString> m_deviceKey;
    bool m_deviceChanged = false;
    bool m_updatePromptHandled = false;
};
