#pragma once
#include "app_export.h"
#include "data/models/library/folder_list_response.h"
#include "data/models/library/scan_folder_model.h"
#include "presentation/screens/library/scan_sources_services.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// Picking a folder of the player's own storage to scan into its library: the
// storages, then folder by folder along a breadcrumb, one folder marked, and
// adding it as a new scan folder. An accepted add is written into the scan
// tab's copy of the list at once, so the folder shows before the player
// lists it, and the page closes with {folderPath, folderName}.
class APP_EXPORT ScanFolderPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* storage READ storage WRITE setStorage NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(ScanSourcesServices* scan READ scan WRITE setScan NOTIFY servicesChanged REQUIRED)
    // The status a freshly added folder shows in the tab, in the user's language.
    Q_PROPERTY(QString scanningText MEMBER m_scanningText NOTIFY servicesChanged)
    // Rows {name, path, folder, internal}: folders first, then files.
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    // Crumbs {name, path}: 0 the add-folder screen, 1 the storages, then each folder entered.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY crumbsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int markedRow READ markedRow NOTIFY markedChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)

public:
    static constexpr int kPageSize = 200;

    explicit ScanFolderPickerController(QObject* parent = nullptr);
    ~ScanFolderPickerController() override;

    // The cached folders with `path` added as scanning: it keeps a cached
    // folder's song count and takes its place, else it is appended.
    static QList<ScanFolderModel> withAddedFolder(QList<ScanFolderModel> cached, const QString& name, const QString& path,
                                                  const QString& status);
    // The rows of one listing.
    static QList<QVariantMap> rowsOf(const FolderListResponse& listing);

    StorageBrowseServices* storage() const { return m_storage; }
    void setStorage(StorageBrowseServices* storage);
    ScanSourcesServices* scan() const { return m_scan; }
    void setScan(ScanSourcesServices* scan);
    PagedListModel* model() const { return m_model; }
    QVariantList crumbs() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    bool empty() const { return m_rows.isEmpty(); }
    int markedRow() const { return m_marked; }
    bool adding() const { return m_adding; }

    // Lists the storages.
    Q_INVOKABLE void start();
    // A folder row enters it; a file row does nothing.
    Q_INVOKABLE void openRow(int row);
    // The mark of a folder row: marks it, or clears the mark it holds.
    Q_INVOKABLE void toggleMark(int row);
    // The back arrow: false when the page should close instead.
    Q_INVOKABLE bool goBack();
    // A crumb other than the last; false for crumb 0, which closes the page.
    Q_INVOKABLE bool openCrumb(int index);
    // Lists the level of the last crumb again.
    Q_INVOKABLE void retry();
    // Adds the marked folder.
    Q_INVOKABLE void add();

signals:
    void servicesChanged();
    void crumbsChanged();
    void stateChanged();
    void markedChanged();
    void addingChanged();
    // A catalogue key, with an argument when `argument` is not empty.
    void snackRequested(const QString& key, const QString& argument);
    // A text for the UI text gate, shown for `ms`.
    void toastRequested(const QString& text, int ms);
    // The folder was added: the page closes with `result`.
    void added(const QVariantMap& result);

private:
    struct Crumb {
        QString name;
        QString path;
    };
    void setState(bool loading, const QString& error);
    void setMarked(int row);
    void showRows(QList<QVariantMap> rows);
    void onPageRequested(int offset, int limit, quint64 generation);
    // Lists `folder` ("" for the storages), then cuts the crumbs to `keep` and appends `enter` when given.
    QCoro::Task<> load(QString folder, qsizetype keep, std::optional<Crumb> enter);
    QCoro::Task<> runAdd(QString name, QString path);

    QPointer<StorageBrowseServices> m_storage;
    QPointer<ScanSourcesServices> m_scan;
    QString m_scanningText;
    PagedListModel* m_model;
    QList<QVariantMap> m_rows;
    QList<Crumb> m_crumbs{{}, {}};
    bool m_loading = false;
    QString m_errorText;
    int m_marked = -1;
    bool m_adding = false;
    quint64 m_loadGeneration = 0;
};
