#pragma once
#include "app_export.h"
#include "data/models/library/collect_list_response.h"
#include "presentation/screens/library/library_detail_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

// The song list of one album or artist page: pages of the player's list, the
// first five read in the background, later ones only when the view nears its
// end, merged by position under a load generation; the body's state; and the
// preparing mark of the newest play request. A page says which list it reads
// and when the list ends.
class APP_EXPORT DetailSongListController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LibraryDetailServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY stateChanged)
    Q_PROPERTY(QString preparingIdentity READ preparingIdentity NOTIFY playbackChanged)

public:
    enum class ContentState { Loading, Content, Empty, Error };
    Q_ENUM(ContentState)
    // Pages read in the background before the user scrolls.
    static constexpr int kPrefetchPages = 5;

    explicit DetailSongListController(QObject* parent = nullptr);
    ~DetailSongListController() override;

    LibraryDetailServices* services() const { return m_services; }
    void setServices(LibraryDetailServices* services);
    PagedListModel* model() const { return m_model; }
    ContentState contentState() const;
    QString errorText() const { return m_errorText; }
    bool isLoadingMore() const { return m_model->loading() && !m_firstPageLoading; }
    bool hasMore() const { return m_model->hasMore(); }
    int loadedCount() const { return int(m_songs.size()); }
    QString preparingIdentity() const { return m_preparingIdentity; }
    const QList<MusicModel>& songs() const { return m_songs; }
    // The album's favourite (the artist's follow) state the page itself decides;
    // none: the menu reads it from the songs' flags.
    virtual std::optional<bool> collectionFavorite() const { return std::nullopt; }

    // The first page; pull to refresh and the error view's retry start again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh() { start(); }
    // The view is within 200 px of its end.
    Q_INVOKABLE void nearEnd();
    // The full record of the song in `row`, for its actions; empty for none.
    Q_INVOKABLE QVariantMap songRecord(int row) const;
    // Reads the loaded pages again in place, keeping the paging where it is;
    // a failed page keeps the list as it was.
    void reloadLoaded();

signals:
    void servicesChanged();
    void stateChanged();
    void playbackChanged();
    // `text` is a catalogue key when `isKey`, else a text for the UI text gate.
    void toastRequested(const QString& text, bool isKey);

protected:
    virtual QCoro::Task<ApiResult<CollectListResponse>> fetchPage(LibraryDetailServices& services, int page) = 0;
    // Whether another page may follow a page of `replyCount` songs with `loaded` songs in the list.
    virtual bool mayHaveMore(int replyCount, qint64 total, int loaded) const = 0;
    // The text of the error view for a failed first page.
    virtual QString firstPageError(const QString& message) const { return message; }
    virtual void songsChanged() {}
    // Pages read in the background before the user scrolls.
    virtual int prefetchPages() const { return kPrefetchPages; }
    qint64 total() const { return m_total; }
    bool firstPageLoading() const { return m_firstPageLoading; }

    // A new play request: its number, and its song marked as preparing.
    int beginPlay(const QString& identity);
    bool isNewestPlay(int request) const { return request == m_playRequest; }
    // Only the newest request clears the mark.
    void endPlay(int request);

private:
    void onPageRequested(int offset, int limit, quint64 generation);
    QCoro::Task<> loadPage(int page, int offset, quint64 generation);
    void mergeSongs(int offset, const QList<MusicModel>& songs, bool last);
    QCoro::Task<> rereadPages(int pages, quint64 generation);

    QPointer<LibraryDetailServices> m_services;
    PagedListModel* m_model;
    QList<MusicModel> m_songs;
    int m_nextPage = 0;
    qint64 m_total = 0;
    bool m_firstPageLoading = false;
    bool m_answered = false;
    QString m_errorText;
    int m_playRequest = 0;
    QString m_preparingIdentity;
};
