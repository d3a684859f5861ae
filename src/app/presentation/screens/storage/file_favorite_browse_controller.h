#pragma once
#include "app_export.h"
#include "presentation/screens/storage/file_favorite_entry_model.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <qqmlregistration.h>

// Inside one file favourite of the player, page by page. The player names
// every folder and file by an opaque node reference and pages by a cursor;
// the page never builds paths. Every navigation raises a generation: only the
// newest applies, and a further page applies only while no navigation started
// meanwhile. A player that repeats its cursor ends the paging.
class APP_EXPORT FileFavoriteBrowseController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(qint64 favoriteId MEMBER m_favoriteId NOTIFY favoriteChanged)
    Q_PROPERTY(QString favoriteName MEMBER m_favoriteName NOTIFY favoriteChanged)
    Q_PROPERTY(bool playSupported MEMBER m_playSupported NOTIFY favoriteChanged)
    // For the player's messages in the user's language.
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY favoriteChanged)
    Q_PROPERTY(FileFavoriteEntryModel* entries READ entries CONSTANT)
    // The breadcrumb after "Root Directory": the favourite, then each folder entered.
    Q_PROPERTY(QStringList crumbs READ crumbs NOTIFY crumbsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    // The failed first page: shown instead of the list; Retry repeats it.
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY stateChanged)
    // The failed further page: the footer offers Retry.
    Q_PROPERTY(bool loadMoreFailed READ loadMoreFailed NOTIFY stateChanged)
    Q_PROPERTY(QString playingNodeRef READ playingNodeRef NOTIFY playingChanged)

public:
    explicit FileFavoriteBrowseController(QObject* parent = nullptr);
    ~FileFavoriteBrowseController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    FileFavoriteEntryModel* entries() const { return m_entries; }
    QStringList crumbs() const;
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    bool failed() const { return m_error.has_value(); }
    QString errorText() const { return m_error.value_or(QString()); }
    bool canRetry() const { return m_retry.has_value(); }
    bool loadMoreFailed() const { return m_loadMoreError.has_value(); }
    QString playingNodeRef() const { return m_playingNodeRef.value_or(QString()); }

    // The favourite's root.
    Q_INVOKABLE void start();
    // A folder opens; a file plays.
    Q_INVOKABLE void openEntry(int row);
    // Crumb 0 leaves the page (false); another returns to its folder.
    Q_INVOKABLE bool openCrumb(int index);
    // Up one folder. The back arrow leaves the page when there is none or it
    // fails (`leaveOnFailure`); the back key only when there is none.
    Q_INVOKABLE void goBack(bool leaveOnFailure);
    // The folder shown, listed again from its first page.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();

signals:
    void servicesChanged();
    void favoriteChanged();
    void crumbsChanged();
    void stateChanged();
    void playingChanged();
    // A catalogue key for a toast.
    void toastRequested(const QString& key);
    // A text already in the user's language, for a toast.
    void toastTextRequested(const QString& text);
    void closeRequested();

private:
    struct Location {
        QString name;
        std::optional<QString> nodeRef;
    };
    struct Navigation {
        std::optional<QString> nodeRef;
        QList<Location> history;
    };
    QCoro::Task<bool> navigate(Navigation navigation);
    QCoro::Task<> runLoadMore();
    QCoro::Task<> runBack(bool leaveOnFailure);
    QCoro::Task<> runPlay(FileFavoriteNode node);
    void startNavigation(Navigation navigation);
    void setLoading(bool loading, bool loadingMore);
    QString failureText(const QString& message) const;

    QPointer<StorageBrowseServices> m_services;
    qint64 m_favoriteId = 0;
    QString m_favoriteName;
    bool m_playSupported = false;
    QString m_localeName;
    FileFavoriteEntryModel* m_entries;
    QList<Location> m_history;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_hasMore = false;
    std::optional<QString> m_nextCursor;
    std::optional<QString> m_error;
    std::optional<QString> m_loadMoreError;
    std::optional<Navigation> m_retry;
    std::optional<QString> m_currentNodeRef;
    std::optional<QString> m_playingNodeRef;
    quint64 m_requestGeneration = 0;
};
