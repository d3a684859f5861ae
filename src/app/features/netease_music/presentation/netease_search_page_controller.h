#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QSet>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class NetEaseOpenApiSearch;
class NetEaseMusicScreens;
class S;

// A search hit as its row keeps it (a row's `record`): its kind ("section"
// for a header of the all tab, "song", "artist", "album" or "playlist"), the
// tab a header shows, the song a song row plays and the platform's card an
// artist, album or playlist row opens.
struct NetEaseSearchHit {
    Q_GADGET
    QML_VALUE_TYPE(neteaseSearchHit)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(int tab MEMBER tab)

public:
    bool operator==(const NetEaseSearchHit&) const = default;

    QString kind;
    int tab = 0;
    NetEaseSongRecord song;
    QVariantMap card;
};

// An entry of the hot chart (a row's `record`; the keyword is the row's title).
struct NetEaseHotKeyword {
    Q_GADGET
    QML_VALUE_TYPE(neteaseHotKeyword)
    Q_PROPERTY(int rank MEMBER rank)
    Q_PROPERTY(bool hot MEMBER hot)

public:
    bool operator==(const NetEaseHotKeyword&) const = default;

    int rank = 0;
    bool hot = false;  // one of the top three
};

// The pure rules of the search page: row mapping, merges, the recent list.
struct APP_EXPORT NetEaseSearchPageRules {
    enum Tab { All = 0, Song = 1, Artist = 2, Album = 3, Playlist = 4 };
    static constexpr int kTabCount = 5;
    static constexpr int kAllLimit = 5;
    static constexpr int kPageSize = 20;
    static constexpr int kRecentMax = 12;
    // A hit's key: a song's id; another hit's id, else its title and subtitle (case and blanks aside).
    static QString hitKey(const StreamingRow& row);
    // Rows of `incoming` whose key is empty or not in `seen` (which takes in the new keys).
    static QList<StreamingRow> unseen(const QList<StreamingRow>& incoming, QSet<QString>& seen);
    static QList<StreamingRow> songRows(const QList<QJsonObject>& cards, const QString& unknownSinger);
    static QList<StreamingRow> textRows(const QList<QJsonObject>& cards, const QString& fallbackSubtitle);
    // The all tab: the four sections in order, each its header row and up to five hits; nothing
    // when a search found nothing at all.
    static QList<StreamingRow> allRows(const S& s, const QList<StreamingRow> (&sections)[4]);
    // The keyword first, its repeats gone, at most twelve.
    static QStringList withRecent(QStringList recent, const QString& keyword);
    // A tab's label, and the title of its section on "all".
    static QString tabLabel(const S& s, int tab);
};

// NetEase's search page: the recent keywords and hot chart before a search,
// five result tabs after it. The tabs are the kit's list page: each its own
// list, load state with Retry and footer retry (the single-kind tabs page on
// by twenty), the registry's marks on the songs, the pending play and the
// player's login before it. A new search starts every tab afresh; the hot
// chart comes whole.
class APP_EXPORT NetEaseSearchPageController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(QStringList recentKeywords READ recentKeywords NOTIFY changed)
    // The hot chart: the keyword as title, its rank and whether it is one of the top three in the record.
    Q_PROPERTY(StreamingRowModel* hotEntries READ hotEntries CONSTANT)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // The rows the current tab draws: its own list, or on "all" the four sections (songs, artists,
    // albums, playlists), each a header row (kind "section", its tab in "tab") and up to five rows;
    // empty when a search found nothing at all.
    Q_PROPERTY(StreamingRowModel* shownRows READ shownRows NOTIFY changed)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY changed)
public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEaseSearchPageController(QObject* parent = nullptr);
    explicit NetEaseSearchPageController(Clock& clock, QObject* parent = nullptr);
    ~NetEaseSearchPageController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword);
    bool resultsShown() const { return m_resultsShown; }
    int currentTab() const;
    QStringList recentKeywords() const { return m_recent; }
    StreamingRowModel* hotEntries() const { return m_hotRows; }
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* shownRows() const;
    // One tab's rows: each tab draws its own list, which keeps its own scroll place.
    Q_INVOKABLE StreamingRowModel* rowsOf(int tab) const;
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
    std::unique_ptr<StreamingPageSource> makeSource(QString keyword, int tab);
    QCoro::Task<Outcome<StreamingPage>> fetchAll(QString keyword);
    QCoro::Task<Outcome<StreamingPage>> fetchTab(QString keyword, int tab, int index, std::shared_ptr<QSet<QString>> seen);
    QCoro::Task<Outcome<StreamingPage>> fetchHot();
    QCoro::Task<bool> ensureLogin();
    // The kit's road: a song hit to the player (no Play All here).
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    NetEaseMusicScreens* roadScreens() const override;
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    void saveRecent();
    QString texts(int which) const;

    Clock& m_clock;
    QPointer<QObject> m_screens;
    std::unique_ptr<NetEaseOpenApiSearch> m_search;
    bool m_signedIn = false;
    QString m_localeName;
    QString m_keyword;
    QStringList m_recent;
    bool m_resultsShown = false;
    StreamingRowModel* m_hotRows = nullptr;
    StreamingListPage* m_list = nullptr;
};
