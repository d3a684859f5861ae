#pragma once
#include "app_export.h"
#include "presentation/screens/library/detail_song_list_controller.h"
#include "presentation/screens/library/scan_sources_services.h"
#include <QFuture>
#include <QVariantList>

// What the library holds under one scan folder, 200 songs a page, in one of
// two remembered displays: flat (every song under the folder, in the
// player's order or one it sorts by) or by folder (the sub-folders of the
// folder shown, then its own songs; back climbs up again). Flat unsorted
// lists page by number and read five pages in the background; the folder
// display and a sorted list follow the player's page tokens. List requests
// go to the player one at a time; one that a newer load overtook while it
// waited is never sent.
class APP_EXPORT FolderMusicListController : public DetailSongListController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScanSourcesServices* scan READ scan WRITE setScan NOTIFY scanChanged REQUIRED)
    Q_PROPERTY(QString folderPath READ folderPath WRITE setFolderPath NOTIFY folderChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY folderChanged)
    // The folder shown: the page's title.
    Q_PROPERTY(QString currentName READ currentName NOTIFY folderChanged)
    Q_PROPERTY(bool insideSubfolder READ insideSubfolder NOTIFY folderChanged)
    // Sub-folders of the folder shown {name, path, musicCount}; folder display only.
    Q_PROPERTY(QVariantList childFolders READ childFolders NOTIFY folderChanged)
    Q_PROPERTY(bool browseFolders READ browseFolders NOTIFY displayChanged)
    // One of addedTimeDesc, addedTimeAsc, nameAZ, nameZA; empty for the player's order.
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY displayChanged)
    // A further page failed: the footer offers its retry, and scrolling asks for nothing until then.
    Q_PROPERTY(bool loadMoreFailed READ loadMoreFailed NOTIFY stateChanged)

public:
    static constexpr int kPageSize = 200;
    // A second display switch within this time is taken for a double tap.
    static constexpr qint64 kToggleGuardMs = 500;

    // The player's sort type for a sort key; empty for an unknown one.
    static QString deviceSortType(const QString& key);
    // The jump strip: the list offset for a press at `y` on a strip `height`
    // high, over a list scrolling from `minExtent` to `maxExtent`; NaN when
    // there is nothing to jump.
    Q_INVOKABLE static double jumpOffset(double y, double height, double minExtent, double maxExtent);

    explicit FolderMusicListController(QObject* parent = nullptr);

    ScanSourcesServices* scan() const { return m_scan; }
    void setScan(ScanSourcesServices* scan);
    QString folderPath() const { return m_root.path; }
    void setFolderPath(const QString& path);
    QString folderName() const { return m_root.name; }
    void setFolderName(const QString& name);
    QString currentName() const { return m_current.name; }
    bool insideSubfolder() const { return !m_stack.isEmpty(); }
    QVariantList childFolders() const { return m_childFolders; }
    bool browseFolders() const { return m_browse; }
    QString sortKey() const { return m_sort; }
    bool loadMoreFailed() const { return !model()->errorText().isEmpty() && errorText().isEmpty(); }

    // Reads the remembered display and sort, then the first page.
    Q_INVOKABLE void open();
    Q_INVOKABLE void openChild(int index);
    // The back arrow: false when the page should close instead.
    Q_INVOKABLE bool goBack();
    Q_INVOKABLE void toggleDisplay();
    // A sort chosen in the flat display; the same key again changes nothing.
    Q_INVOKABLE void chooseSort(const QString& key);
    // Plays the row's song within the folder shown (folder display) or the scan folder (flat).
    Q_INVOKABLE void playRow(int row);
    // The list scrolled within reach of its end.
    Q_INVOKABLE void scrolledNearEnd();
    // The footer's retry of the failed page.
    Q_INVOKABLE void retryMore() { nearEnd(); }

signals:
    void scanChanged();
    void folderChanged();
    void displayChanged();

protected:
    QCoro::Task<ApiResult<CollectListResponse>> fetchPage(LibraryDetailServices& services, int page) override;
    bool mayHaveMore(int replyCount, qint64 total, int loaded) const override;
    int prefetchPages() const override { return tokenPaging() ? 0 : kPrefetchPages; }

private:
    struct Folder {
        QString name;
        QString path;
    };
    bool tokenPaging() const { return m_browse || !m_sort.isEmpty(); }
    // A new load of the folder shown, from its top.
    void reload();
    QCoro::Task<> runPlay(MusicModel song, QString scope, QString root, int request);

    QPointer<ScanSourcesServices> m_scan;
    Folder m_root;
    Folder m_current;
    QList<Folder> m_stack;
    QVariantList m_childFolders;
    bool m_browse = false;
    QString m_sort;
    std::optional<qint64> m_lastToggleMs;
    // Raised by every load; a queued request of an older one is not sent.
    quint64 m_load = 0;
    QString m_nextToken;
    bool m_replyHasMore = false;
    // The last list request: the next one waits for it.
    QFuture<void> m_lastRequest;
};
