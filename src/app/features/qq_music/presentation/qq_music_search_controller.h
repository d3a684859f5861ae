#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_page_views.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// QQ Music's search page: the recent searches (the newest ten, kept in the
// preference store) and hot words before a search; after one, six tabs (all
// and one a kind) whose single-kind lists page on 240 px before their end, one
// page a tab at a time, a failed page waiting for its retry. Every search (and
// clearing the field, and closing) starts a new generation; older answers are
// dropped. A song hit plays; the other hits open their pages only when the
// page was opened with `opensPages` (from the section, not from the hub).
// The single-kind tabs are the kit's list page: each its own list, load state
// and footer Retry, its marks, the pending play and the sign-in before it.
class APP_EXPORT QqMusicSearchController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool opensPages READ opensPages WRITE setOpensPages NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(QStringList history READ history NOTIFY changed)
    Q_PROPERTY(QStringList hotKeywords READ hotKeywords NOTIFY changed)
    // "landing", "searching", "error", "results" or "empty".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The same as the one shared state a streaming page shows: searching, empty, or failed with its retry.
    Q_PROPERTY(StreamingLoadState* searchState READ searchState CONSTANT)
    Q_PROPERTY(QString searchError READ searchError NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(QStringList tabCaptions READ tabCaptions NOTIFY changed)
    // The all tab: the kinds with hits, ten each; a section's id is its tab's number.
    Q_PROPERTY(QQmlListProperty<QqMusicSection> sections READ sections NOTIFY changed)
    // The selected single-kind tab's hits, paged by the kit's list page.
    Q_PROPERTY(StreamingRowModel* model READ model NOTIFY changed)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // Under the single-kind list: "", "loading" or "retry".

public:
    enum Tab { all, song, artist, album, playlist, audiobook };
    static constexpr int kTabCount = 6;
    static constexpr int kHistoryLimit = 10;
    static constexpr double kLoadMoreDistance = 240;
    static inline const QString kHistoryKey = QStringLiteral("qq_music_search_history");

    // On the app's clock, as QML makes it; a test hands its own.
    explicit QqMusicSearchController(QObject* parent = nullptr);
    explicit QqMusicSearchController(Clock& clock, QObject* parent = nullptr);
    ~QqMusicSearchController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    bool opensPages() const { return m_opensPages; }
    void setOpensPages(bool opens);
    QString query() const { return m_query; }
    QStringList history() const { return m_history; }
    QStringList hotKeywords() const { return m_hotKeywords; }
    QString state() const;
    QString searchError() const;
    StreamingLoadState* searchState() const { return m_searchState; }
    QString emptyText() const;
    int selectedTab() const { return m_selectedTab; }
    QStringList tabCaptions() const;
    QQmlListProperty<QqMusicSection> sections() { return m_sections.property(this); }
    const QList<QqMusicSection*>& sectionList() const { return m_sections.sections(); }
    StreamingRowModel* model() const { return m_page->rows(); }
    StreamingListPage* list() const { return m_page; }
    // The list of a single-kind tab.
    StreamingRowModel* rowsOf(int tab) const { return m_page->rowsOf(tab - song); }
    const QqMusicSearchPageData& page(int tab) const;

    // The history and hot words, once.
    Q_INVOKABLE void start();
    // The trimmed text; blank does nothing. fieldTextChanged(text) puts it into the field.
    Q_INVOKABLE void submit(const QString& text);
    // The field changed: cleared to blank, the landing comes back.
    Q_INVOKABLE void inputChanged(const QString& text);
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void selectTab(int tab);
    // The single-kind list moved (or was laid out): near its end the next page.
    Q_INVOKABLE void scrolled(double contentY, double contentHeight, double viewHeight);
    Q_INVOKABLE void retryMore();
    // A hit of `tab` (the all tab's sections use their own kind) at `index`.
    Q_INVOKABLE void activate(int tab, int index);
    Q_INVOKABLE void openSongSheet(int tab, int index);
    // The page closes: answers still on their way change nothing.
    Q_INVOKABLE void close();

signals:
    void servicesChanged();
    void changed();
    void fieldTextChanged(const QString& text);
    // The single-kind list goes back to its top.
    void listReset();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> runSearch(QString query);
    QCoro::Task<> runHotKeywords();
    // The next page of `tab` merged into its hits; the page carries the hits not shown yet.
    QCoro::Task<Outcome<StreamingPage>> fetchMore(int tab);
    StreamingPage shownPage(int tab) const;
    bool mayLoadMore(int tab) const;
    // A tab's pages: the first is the hits the search brought, the next ones the player's.
    std::unique_ptr<StreamingPageSource> makeSource(int tab);
    // The kit's road: the player's sign-in before a play, a song hit's play (no Play All here).
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    void resetResults();
    void rebuild();
    // A hit's row; only the song tab's hits carry playing marks.
    StreamingRow rowOf(int tab, const QqMusicItem& item) const;
    void showSearchState();
    QqMusicSearchPageData& pageRef(int tab);
    QString ui(const QString& text) const;

    QPointer<QqMusicPageServices> m_services;
    StreamingListPage* m_page = nullptr;
    QString m_localeName = QStringLiteral("zh_CN");
    bool m_opensPages = false;
    bool m_started = false;
    QStringList m_history, m_hotKeywords;
    QString m_query;
    std::optional<Failure> m_searchError;
    StreamingLoadState* m_searchState;
    bool m_searching = false;
    quint64 m_generation = 0;
    int m_selectedTab = all;
    QqMusicSearchData m_results;
    QqMusicSectionList m_sections;
    RegistryRowMarks* m_marks;
};
