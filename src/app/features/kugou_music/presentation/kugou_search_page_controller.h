#pragma once
#include "app_export.h"
#include "data/models/playback/search_play_result.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class StreamingPlayFeedback;
class KugouAccountCheck;
class KugouMineServices;
class MusicProvider;
class PreferencesPlugin;

// The Kugou search page: the history before a search, suggestions while
// typing, the composite result and a tab per kind paged twenty at a time,
// and the rows' plays, pages and "more" sheets. One serial, shared by the
// suggestion and search requests, retires every older answer; the newest
// request owns the tabs' loads, so a superseded one never leaves a spinner.
// The tabs are the kit's list page, one list each with its own state
// (loading, empty, failed with Retry): Retry reloads the tab it is on, a tab
// shown again keeps what it loaded or loads once more if it failed; a later
// page that fails keeps the rows and its footer's Retry. A song's play, its
// pending mark and the account asked first are the kit's too.
class APP_EXPORT KugouSearchPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY changed REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed)
    // The shown tab's rows, and the list page over every tab.
    Q_PROPERTY(StreamingRowModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // The language the failure words are in (the page binds the app's).
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY stateChanged)
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY fieldTextChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY stateChanged)
    Q_PROPERTY(int tab READ tab NOTIFY stateChanged)
    Q_PROPERTY(bool hasSearched READ hasSearched NOTIFY stateChanged)
    Q_PROPERTY(bool showHints READ showHints NOTIFY stateChanged)
    Q_PROPERTY(QStringList hints READ hints NOTIFY stateChanged)
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    // The longest keyword the field takes.
    Q_PROPERTY(int keywordMax READ keywordMax CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The bar's words over the rows kept: a failed pull's; empty: no bar.
    Q_PROPERTY(QString barText READ barText NOTIFY stateChanged)
    // The no-results text of the keyword; empty without one (the page shows its catalogue hint).
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)

public:
    using Rules = KugouSearchPageRules;
    // The player's play of one hit that keeps its queue.
    using KeepQueuePlay = std::function<QCoro::Task<SearchPlayResult>(QJsonObject item, QString requestId, QString source)>;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouSearchPageController(QObject* parent = nullptr);
    explicit KugouSearchPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouSearchPageController() override;

    // The root's pieces; start() takes the app's own for any not given.
    void useRootPieces(PreferencesPlugin* preferences, KeepQueuePlay keepQueuePlay);

    KugouMineServices* services() const;
    void setServices(KugouMineServices* services);
    MusicProvider* music() const;
    void setMusic(MusicProvider* music);
    StreamingRowModel* model() const;
    StreamingRowModel* modelOf(int tab) const;
    StreamingListPage* list() const { return m_page; }
    QString localeName() const;
    void setLocaleName(const QString& name);
    QString fieldText() const { return m_fieldText; }
    QString keyword() const { return m_keyword; }
    int tab() const { return m_page->tab(); }
    bool hasSearched() const { return m_hasSearched; }
    bool showHints() const { return m_showHints; }
    QStringList hints() const { return m_hints; }
    QStringList history() const { return m_history; }
    int keywordMax() const;
    bool hasMore() const;
    // The failure's words: the first page's, else a later page's; empty while none failed.
    QString errorText() const;
    QString barText() const;
    // A song's pending mark and its end.
    StreamingPlayFeedback* feedback() const;
    int loadMoreDistance() const { return Rules::kLoadMoreDistance; }
    QString emptyText() const {
        return m_keyword.isEmpty() ? QString() : QStringLiteral("未找到“") + m_keyword + QStringLiteral("”相关结果");
    }
    QString searchRequestId() const { return m_requestId; }

    // The history, the page's exposure.
    Q_INVOKABLE void start();
    // The field's text after a user's edit (never after the page's own).
    Q_INVOKABLE void inputChanged(const QString& text);
    Q_INVOKABLE void clearInput();
    // The field's text, or a suggestion's or a chip's, with its usage element.
    Q_INVOKABLE void submitField();
    Q_INVOKABLE void submitHint(int index);
    Q_INVOKABLE void submitHistory(int index);
    void submit(const QString& text, const KugouBiElement& element);
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void openMoreTab(const QString& kind);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    // The suggestion's spans of the field's text.
    Q_INVOKABLE QVariantList highlightSpans(const QString& suggestion) const;

    // The rows' actions.
    Q_INVOKABLE void openItem(int row);
    Q_INVOKABLE void openItemMore(int row);
    // A favourite change of an album, playlist or singer row from its sheet; one at a time.
    void toggleFavorite(const StreamingRow& row, const KugouFavoriteState& state);

signals:
    void changed();
    void modelChanged();
    void stateChanged();
    void historyChanged();
    void fieldTextChanged();
    // The page puts text into the field (a chip's, a suggestion's) or clears it.
    void fieldTextAsked(const QString& text);
    void focusFieldAsked();
    void keyboardDismissAsked();
    // A 2-second snack bar with a text of the service.
    void hint(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    using Request = QCoro::Task<>;
    void setState(const std::function<void()>& change);
    quint64 bumpSerial();
    void cancelHints();
    // Every tab a new list of the keyword, none loaded yet.
    void newLists();
    // The shown tab from its first page; a pull keeps its rows until the answer lands.
    void reloadShown();
    // Page `index` of a tab's list; an answer a newer request retired is called off.
    QCoro::Task<Outcome<StreamingPage>> loadPage(Rules::Tab tab, int index, QString keyword, QString requestId);
    struct PageAnswer {
        QList<StreamingRow> rows;
        bool hasMore = false;
        qint64 total = 0;
        int rawReturned = 0;
    };
    QCoro::Task<Outcome<PageAnswer>> fetchPage(Rules::Tab tab, int page, QString keyword, QString requestId);
    Request runHints(QString text);
    static QCoro::Task<Outcome<StreamingPage>> readyPage(Outcome<StreamingPage> outcome);
    void saveHistory(const QString& keyword);
    void reportClick(const KugouBiPage& page, const KugouBiElement& element) const;
    // The kit's road: the account before a play, a song's play (keeping the player's queue where
    // it can, else the loaded songs as its list), the song's sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<Outcome<>> runListPlay(StreamingRow row);
    Request runCollectionSheet(StreamingRow row);
    Request runFavorite(StreamingRow row, KugouFavoriteState state);
    Request runAddToQueue(StreamingRow row);
    Request openSongSinger(StreamingRow row, KugouSongSingerDto chosen);
    void openCollection(const StreamingRow& row);
    void openSongAlbum(const StreamingRow& row);

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    Clock& m_clock;
    PreferencesPlugin* m_preferences = nullptr;
    KeepQueuePlay m_keepQueuePlay;
    std::unique_ptr<ClockTimer> m_hintTimer;
    QString m_pendingHint;
    StreamingListPage* m_page = nullptr;
    KugouAccountCheck* m_account = nullptr;
    QString m_fieldText;
    QString m_keyword;
    QString m_requestId;
    quint64 m_serial = 0;  // the suggestions' and searches' newest request
    quint64 m_searchSerial = 0;  // bumped by a new search or typing over one: every tab's older answers go
    bool m_hasSearched = false;
    bool m_showHints = false;
    QStringList m_hints;
    QStringList m_history;
    bool m_favoriteBusy = false;
};
