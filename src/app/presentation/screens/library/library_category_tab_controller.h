#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/common/lru_map.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qqmlregistration.h>
#include <memory>

class Clock;

class ArtistPhotoLoader;
class ClockTimer;

// The player's albums or artists, a page at a time: 200 a page with the
// letter-paging protocol, 500 without it. The next page only when the view
// nears its end; a name already listed (any case) is not listed again. A
// failed reload keeps the entries on screen.
// The alphabet bar scrolls to a letter already listed; on a letter-paging
// player a letter not listed yet replaces the list by the player's entries
// from that letter onward, asked for once the finger rests 120 ms, and the
// last eight such views are kept to be shown again at once. Scrolling back
// up such a view puts the earlier letters' entries above it a letter at a
// time, without moving the rows in view; the next one's first page is fetched
// ahead with one request, so a jump costs two requests at most, and the rest
// of that letter is fetched before the letter is shown.
class APP_EXPORT LibraryCategoryTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    // The last failed load: a catalogue key when errorIsKey, else the device's or transport's text.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool errorIsKey READ errorIsKey NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    // The letter of the centre bubble; empty while none is shown.
    Q_PROPERTY(QString highlightedLetter READ highlightedLetter NOTIFY letterChanged)
    // The letter the list starts at after a jump; empty for the list from its top.
    Q_PROPERTY(QString anchorLetter READ anchorLetter NOTIFY letterChanged)
    // Pull to refresh only for the list from its top, or once the earlier letters reach "A".
    Q_PROPERTY(bool canPullToRefresh READ canPullToRefresh NOTIFY letterChanged)

public:
    enum class Kind { Albums, Artists };
    Q_ENUM(Kind)
    enum class ContentState { Loading, Content, Empty, Error };
    Q_ENUM(ContentState)
    static constexpr int kLetterPageSize = 200;
    static constexpr int kLegacyPageSize = 500;
    static constexpr int kLetterRestMs = 120;
    static constexpr int kHighlightMs = 2'000;
    static constexpr int kCachedLetterViews = 8;

    explicit LibraryCategoryTabController(QObject* parent = nullptr);
    explicit LibraryCategoryTabController(Clock& clock, QObject* parent = nullptr);
    ~LibraryCategoryTabController() override;

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    PagedListModel* model() const { return m_model; }
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    bool active() const { return m_active; }
    void setActive(bool active);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    ContentState contentState() const;
    QString errorText() const { return m_errorText; }
    bool errorIsKey() const { return m_errorIsKey; }
    bool isLoadingMore() const { return m_model->loading() && m_model->rowCount() > 0; }
    bool hasMore() const { return m_model->hasMore(); }
    int pageSize() const { return m_pageSize; }
    QString highlightedLetter() const { return m_highlighted; }
    QString anchorLetter() const { return m_anchor; }
    // Whether a view of `letter` is kept (and makes it the most recent).
    bool hasCachedLetterView(const QString& letter) { return m_letterViews.get(letter).has_value(); }
    bool canPullToRefresh() const { return m_anchor.isEmpty() || m_reachedFirst; }
    // The rows above the letter the view starts at.
    int earlierRowCount() const { return m_previousCount; }
    QString earliestLetter() const { return m_earliest; }
    bool reachedFirstLetter() const { return m_reachedFirst; }
    // The letter of the group fetched ahead and not shown yet; empty without one.
    QString prefetchedLetter() const { return m_prefetched ? m_prefetched->letter : QString(); }
    int prefetchedCount() const { return m_prefetched ? int(m_prefetched->rows.size()) : 0; }

    // Whether a reply of `count` entries asked with `pageSize` has pages after it:
    // the device's hasMore, else offset + count < total, else a full page.
    static bool replyHasMore(std::optional<bool> hasMore, std::optional<qint64> total, std::optional<qint64> offset,
                             int count, int pageSize);

    // Loads the first page once the tab is shown.
    Q_INVOKABLE void start();
    // The view is within 360 px of its end.
    Q_INVOKABLE void nearEnd();
    // Pull to refresh and the error view's retry.
    Q_INVOKABLE void refresh();
    // The bar: a finger came down on or moved onto `letter`, or left the bar on it.
    Q_INVOKABLE void letterSelected(const QString& letter);
    Q_INVOKABLE void letterReleased(const QString& letter);
    // The list nears its top while scrolled up, or is pulled past it, in a letter view.
    Q_INVOKABLE void requestEarlierLetter();
    // A user drag starts: it may ask for one earlier letter.
    Q_INVOKABLE void dragStarted();
    // The artist card of `row` was built: it shows the kept photo, or the photo is asked for.
    Q_INVOKABLE void artistCardBuilt(int row);
    // The heart of the artist card of `row`: follows or unfollows at once, back when the player refuses.
    Q_INVOKABLE void toggleFollow(int row);
    // The actions sheet opened on `sn`'s `name` applied a change. Dropped once the
    // tab shows another player; else the follow (favourite) flag the player now
    // reports is shown, the page hears of the change, and the list is read again
    // when `reload`.
    Q_INVOKABLE void collectionActionApplied(const QString& sn, const QString& name, bool selectedKnown, bool selected,
                                             bool reload);
    // The artists tab's photos; none on the albums tab.
    ArtistPhotoLoader* photos() const { return m_photos.get(); }

signals:
    void servicesChanged();
    void kindChanged();
    void deviceSnChanged();
    void activeChanged();
    void refreshCounterChanged();
    void stateChanged();
    // A reload the user asked for ended with the list read.
    void libraryChanged();
    void letterChanged();
    // A text of the device or the app for a 2 s toast; `key` a catalogue key instead when set.
    void messageRequested(const QString& text, const QString& key, const QVariantList& args);
    // The view shows `row` at its top, without animation.
    void scrollToRow(int row);

private:
    struct Page {
        bool ok = false;
        qint64 code = 0;
        QString message;
        QList<QVariantMap> rows;
        std::optional<bool> hasMore;
        std::optional<qint64> total;
        std::optional<qint64> offset;
        QString letter;  // the letter the player says the page starts at
    };
    QString tag() const;
    void loadFirstPage();
    void onPageRequested(int offset, int limit, quint64 generation);
    QCoro::Task<> loadPage(int offset, quint64 generation, CancelToken token);
    QCoro::Task<Page> fetch(int page, CancelToken token, QString letter = {});
    void cancelRunning(const QString& reason);
    void setErrorText(const QString& text, bool isKey = false);
    struct LetterView {
        QList<QVariantMap> rows;
        int nextPage = 1;
        bool hasMore = false;
        QString anchor;
        int scrollIndex = 0;
    };
    Clock& letterClock() const;
    std::unique_ptr<ClockTimer> makeTimer(void (LibraryCategoryTabController::*fired)());
    void setHighlighted(const QString& letter);
    void onRestTimer();
    void onClearTimer();
    void cacheCurrentView(const QString& letter);
    void applyLetterView(const QString& letter, const LetterView& view);
    QCoro::Task<> loadFromLetter(QString letter);
    void resetLetterNavigation();
    struct EarlierBatch {
        QString anchor;  // the view letter it was fetched for
        QString letter;  // the earliest letter in it
        QList<QVariantMap> rows;
        bool reachedFirst = false;
        int nextPage = -1;  // where the letter goes on past the page fetched ahead, or -1
    };
    struct LetterRows {
        QList<QVariantMap> rows;
        int nextPage = -1;  // where the letter goes on past the pages asked, or -1
    };
    // The rows of `letter` not in `seen` (which takes them), from `fromPage` for at most `pages` pages
    // or to the letter's end; none on a failure or a cancel.
    QCoro::Task<std::optional<LetterRows>> letterRows(QString letter, int fromPage, int pages, CancelToken token,
                                                      QSet<QString>* seen);
    QString viewLetter() const { return m_earliest.isEmpty() ? m_anchor : m_earliest; }
    int mainIndexOf(const QString& letter) const;
    void cancelNextPage(const QString& reason);
    void cancelEarlierLoad(const QString& reason);
    void setReachedFirst(bool reached);
    QCoro::Task<> loadEarlier(bool prefetchOnly);
    QCoro::Task<> loadEarlierSteps(QString view, int position, quint64 generation, CancelToken token,
                                   bool prefetchOnly);
    void prependEarlier(bool reachedFirst, const QList<QVariantMap>& rows, const QString& letter, quint64 generation);
    ArtistPhotoLoader& photoLoader();
    void prunePhotos(const QList<QVariantMap>& shown);
    void onPhotosChanged(const QStringList& names);
    void setFollowState(const QString& name, bool followed);
    QCoro::Task<> runFollow(QString name, bool follow);

    QPointer<LibraryPageServices> m_services;
    Kind m_kind = Kind::Albums;
    PagedListModel* m_model;
    QString m_deviceSn;
    bool m_active = false;
    bool m_started = false;
    bool m_pendingReload = false;
    bool m_notifyAfterReload = false;
    int m_refreshCounter = 0;
    QString m_errorText;
    bool m_errorIsKey = false;
    bool m_hasAnswered = false;
    bool m_usesCategoryPaging = false;
    int m_pageSize = kLetterPageSize;
    int m_nextPage = 0;
    // Lower-cased names listed in the current load.
    QSet<QString> m_names;
    CancelToken m_activeRequest;

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_restTimer;
    std::unique_ptr<ClockTimer> m_clearTimer;
    QString m_highlighted;
    QString m_selected;  // the letter the bar last reported
    QString m_pending;   // the letter waiting for its rest
    QString m_anchor;
    CancelToken m_letterToken;
    quint64 m_letterGeneration = 0;
    bool m_letterInFlight = false;
    QSet<QString> m_emptyLetters;  // the player listed nothing from them
    LruMap<QString, LetterView> m_letterViews{kCachedLetterViews};
    std::optional<LetterView> m_viewToApply;

    // Superseded by every letter view, reload and earlier-letter load.
    quint64 m_viewGeneration = 0;
    int m_previousCount = 0;
    QString m_earliest;
    bool m_reachedFirst = false;
    bool m_loadingEarlier = false;
    bool m_earlierQueued = false;
    bool m_requestedThisDrag = false;
    CancelToken m_earlierToken;
    quint64 m_earlierSequence = 0;
    std::optional<EarlierBatch> m_prefetched;
    // The list's first page as it was loaded: the letter "A" reads its entries there.
    QList<QVariantMap> m_topRows;
    std::unique_ptr<ArtistPhotoLoader> m_photos;
};
