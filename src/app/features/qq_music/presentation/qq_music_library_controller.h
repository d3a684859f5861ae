#pragma once
#include "app_export.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;

// A QQ Music page over the user's library or one listing, by `kind`:
// "collected" (playlists, albums, audiobooks), "purchased" (songs, albums,
// audiobooks), "playlists" (own: create and delete), "liked", "recent",
// "audiobooks" (one rank, or one category paged) and "followed" singers.
// Each tab loads once, when first shown; what a row's tap does depends on
// the kind and the tab. The tabs' lists, their load, marks and pending play
// are the kit's list page; this page hands it QQ Music's plays.
class APP_EXPORT QqMusicLibraryController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY kindChanged)
    // The audiobook listing: its title, "rank" or "category", and its numbers.
    Q_PROPERTY(QString listingTitle MEMBER m_listingTitle NOTIFY kindChanged)
    Q_PROPERTY(QString listingKind MEMBER m_listingKind NOTIFY kindChanged)
    Q_PROPERTY(qint64 categoryId MEMBER m_categoryId NOTIFY kindChanged)
    Q_PROPERTY(qint64 subCategoryId MEMBER m_subCategoryId NOTIFY kindChanged)
    Q_PROPERTY(qint64 rankId MEMBER m_rankId NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The tab captions; none for a page of one list.
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY kindChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY tabChanged)
    // The kind's list page (made anew with the kind) and its shown tab's rows.
    Q_PROPERTY(StreamingListPage* list READ list NOTIFY kindChanged)
    Q_PROPERTY(StreamingRowModel* rows READ rows NOTIFY tabChanged)
    // "songs", "grid2", "grid3", "playlists" or "artists".
    Q_PROPERTY(QString layout READ layout NOTIFY tabChanged)
    Q_PROPERTY(bool cardSubtitles READ cardSubtitles NOTIFY tabChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY tabChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY busyChanged)
    Q_PROPERTY(QStringList deletingIds READ deletingIds NOTIFY busyChanged)
    // A delete waiting for the user's answer: {folderId, title}, empty when none.
    // The own playlist the delete question asks about: its folder (empty: no question) and title.
    Q_PROPERTY(QString deleteFolderId READ deleteFolderId NOTIFY deleteQuestionChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY deleteQuestionChanged)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit QqMusicLibraryController(QObject* parent = nullptr);
    explicit QqMusicLibraryController(Clock& clock, QObject* parent = nullptr);
    ~QqMusicLibraryController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QString title() const;
    QStringList tabs() const;
    int selectedTab() const { return m_list ? m_list->tab() : 0; }
    void selectTab(int tab);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* rows() const { return m_list ? m_list->rows() : nullptr; }
    QString layout() const;
    bool cardSubtitles() const;
    QString emptyText() const;
    bool creating() const { return m_creating; }
    QStringList deletingIds() const { return QStringList(m_deleting.cbegin(), m_deleting.cend()); }
    QString deleteFolderId() const { return m_deleteFolderId; }
    QString deleteTitle() const { return m_deleteTitle; }

    // The shown tab's first load (once, at the start).
    Q_INVOKABLE void start();
    // The shown tab's first page again (pull, retry).
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    // The footer's Retry of a next page that failed.
    Q_INVOKABLE void retryMore();
    // A row's tap: play, open its page, or nothing for a song that cannot play.
    Q_INVOKABLE void activate(int row);
    // Own playlists: asks before deleting (see deleteFolderId), then deletes on `answer(true)`.
    Q_INVOKABLE void askDelete(int row);
    Q_INVOKABLE void answerDelete(bool yes);
    // A new own playlist; a blank name is refused with a toast.
    Q_INVOKABLE bool createPlaylist(const QString& name);

signals:
    void servicesChanged();
    void kindChanged();
    void titleChanged();
    void tabChanged();
    void busyChanged();
    void deleteQuestionChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    // The kit's road: the player's sign-in before a play, a song's play within its list.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    StreamingSongActions* songActions() const override;
    // The liked list's songs are liked: their sheet need not ask.
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    void dropUnliked(const QqMusicItem& song);
    // These pages have no Play All.
    QCoro::Task<Outcome<>> playList() override;
    void build();
    QqMusicListingSource* shownSource() const { return m_sources.value(selectedTab()); }
    void openItem(const QqMusicItem& item, bool collected);
    // An item of a card grid that is neither a page nor a singer plays alone.
    QCoro::Task<> runPlayItem(QqMusicItem item);
    // The shown tab from its first page, until it has settled.
    QCoro::Task<> reloadShown();
    QCoro::Task<> runDelete(QString folderId, QString title);
    QCoro::Task<> runCreate(QString name);
    QString ui(const QString& text) const;
    QString uiError(const QString& text) const;
    QString message(const QString& key, const QVariantList& args = {}) const;
    QString tabKind() const;

    QPointer<QqMusicPageServices> m_services;
    QString m_kind;
    QString m_localeName = QStringLiteral("zh_CN");
    QString m_listingTitle, m_listingKind = QStringLiteral("category");
    qint64 m_categoryId = 0, m_subCategoryId = 0, m_rankId = 0;
    QList<QqMusicListingSource*> m_sources;  // the list page's, one a tab
    // Each kind's list is built on it.
    Clock& m_clock;
    StreamingListPage* m_list = nullptr;
    RegistryRowMarks* m_marks;
    bool m_started = false;
    bool m_creating = false;
    QSet<QString> m_deleting;
    QString m_deleteFolderId, m_deleteTitle;
};
