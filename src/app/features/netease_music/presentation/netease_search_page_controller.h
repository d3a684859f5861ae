#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class NetEaseOpenApiSearch;
class S;

// One cached answer of a keyword's tab: the lists it holds (absent when it
// holds none) and where its next page starts.
struct APP_EXPORT NetEaseSearchData {
    std::optional<QVariantList> songs, artists, albums, playlists;
    int nextOffset = 0;
    bool hasMore = false;
    int itemCountFor(int tab) const;
};

// The pure rules of the search page: keys, row mapping, merges, the recent list.
struct APP_EXPORT NetEaseSearchPageRules {
    enum Tab { All = 0, Song = 1, Artist = 2, Album = 3, Playlist = 4 };
    static constexpr int kAllLimit = 5;
    static constexpr int kPageSize = 20;
    static constexpr int kRecentMax = 12;
    static QString cacheKey(const QString& keyword, int tab);
    static QString textItemKey(const QVariantMap& row);
    // Rows of `incoming` whose key is empty or not yet seen, after `existing`.
    static QVariantList mergeUnique(const QVariantList& existing, const QVariantList& incoming, bool songs);
    static NetEaseSearchData merge(const NetEaseSearchData& existing, const NetEaseSearchData& page, int tab);
    static QVariantList songRows(const QList<QJsonObject>& cards, const QString& unknownSinger);
    static QVariantList textRows(const QList<QJsonObject>& cards, const QString& fallbackSubtitle);
    // The keyword first, its repeats gone, at most twelve.
    static QStringList withRecent(QStringList recent, const QString& keyword);
    // A tab's label, and the title of its section on "all".
    static QString tabLabel(const S& s, int tab);
};

// NetEase's search page: the recent keywords and hot chart before a search,
// five result tabs after it, each cached per keyword for the page's life.
// Generations retire late answers of tab loads, next pages and the chart.
class APP_EXPORT NetEaseSearchPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hotLoading READ hotLoading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString loadMoreErrorText READ loadMoreErrorText NOTIFY changed)
    Q_PROPERTY(QStringList recentKeywords READ recentKeywords NOTIFY changed)
    // The hot chart: the keyword as title, its rank and whether it is one of the top three in the record.
    Q_PROPERTY(StreamingRowModel* hotEntries READ hotEntries CONSTANT)
    // The rows the current tab draws: its own list, or on "all" the four sections (songs, artists,
    // albums, playlists), each a header row (kind "section", its tab in "tab") and up to five rows;
    // empty when a search found nothing at all.
    Q_PROPERTY(StreamingRowModel* shownRows READ shownRows CONSTANT)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY changed)
public:
    explicit NetEaseSearchPageController(QObject* parent = nullptr);
    ~NetEaseSearchPageController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword);
    bool resultsShown() const { return m_resultsShown; }
    int currentTab() const { return m_tab; }
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool hotLoading() const { return m_hotLoading; }
    QString errorText() const { return m_error; }
    QString loadMoreErrorText() const { return m_loadMoreError; }
    QStringList recentKeywords() const { return m_recent; }
    StreamingRowModel* hotEntries() const { return m_hotRows; }
    QVariantList songs() const { return m_songs; }
    QVariantList artists() const { return m_artists; }
    QVariantList albums() const { return m_albums; }
    QVariantList playlists() const { return m_playlists; }
    StreamingRowModel* shownRows() const { return m_shownRows; }
    bool canLoadMore() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void submit(const QString& keyword);
    Q_INVOKABLE void setTab(int tab);
    Q_INVOKABLE void loadMore();
    // Leaves the results; false when the start view shows and the page should go.
    Q_INVOKABLE bool back();
    Q_INVOKABLE void clearHistory();
    // A row of `shownRows`; a section's header shows that section's tab.
    Q_INVOKABLE void openRow(int index);

signals:
    void changed();
    void keywordChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> loadTab(QString keyword, int tab, bool forceRefresh);
    QCoro::Task<> loadNextPage();
    QCoro::Task<> loadHot();
    QCoro::Task<> playSong(QVariantMap row);
    QCoro::Task<bool> ensureLogin();
    QCoro::Task<Outcome<NetEaseSearchData>> fetch(QString keyword, int tab, int limit, int offset);
    void apply(const NetEaseSearchData& data);
    QVariantList shownRowList() const;
    // The row models follow the lists; a model is handed new rows only when they differ.
    void publishRows();
    void saveRecent();
    QString texts(int which) const;

    QPointer<QObject> m_screens;
    std::unique_ptr<NetEaseOpenApiSearch> m_search;
    bool m_signedIn = false;
    QString m_localeName;
    QString m_keyword;
    QHash<QString, NetEaseSearchData> m_cache;
    QStringList m_recent;
    QVariantList m_hot, m_songs, m_artists, m_albums, m_playlists;
    bool m_resultsShown = false, m_loading = false, m_loadingMore = false, m_hotLoading = false;
    QString m_error, m_loadMoreError;
    int m_tab = 0;
    StreamingRowModel* m_hotRows = nullptr;
    StreamingRowModel* m_shownRows = nullptr;
    quint64 m_tabGeneration = 0, m_moreGeneration = 0, m_hotGeneration = 0;
};
