#pragma once
#include "connected_shell_stage.h"
#include "core/result/outcome.h"
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>

class StreamingListPage;
class StreamingLoadState;
class QObject;
class ToastUtils;

// Every service's list pages over the kit's list page, as a subscriber meets them: one road of
// steps written once, run for each (service, kind) at both desktop sizes in English and Arabic.
// A service's program brings a Driver (its stage, its fakes, its pages' names) and its kinds;
// a kind says which steps its page has, never the steps which service they run for.
namespace StreamingListPageContract {

// How a reload that fails over loaded rows is met.
enum class FailedReload {
    KeepsRows,      // the rows stay where they stand, said nowhere else
    KeepsRowsToast,  // the rows stay; the failure is said once as a toast
    KeepsRowsBar,   // the rows stay; the page's error bar over them says it
    EmptiesForRetry,  // the list empties for the failure and its Retry (a full load of the library)
};

// One list page kind, as its steps meet it.
struct Kind {
    QString service;  // the service's word: the start of its screenshots' names
    QString name;     // "playlist": the row's and the screenshots' name
    // Object names; row() takes the row's index for "%1".
    QString rowPattern;      // "<service>-playlist-song-%1"
    QString retry;           // the first page's Retry
    QString message;         // the item whose text holds the first page's failure
    QString list;            // the list view the user scrolls
    QString footer;          // the failed next page's footer: "<footer>-more-message", "<footer>-more-retry"
    QString playAll;         // Play All; empty: the page has none
    QString errorBar;        // KeepsRowsBar: the bar's text item
    QString tab;             // the tab the rows stand under, chosen once the first page is in; empty: none
    int firstRows = 0;       // the rows the first page shows (the steps look at no row past them)
    // What the driver's failed page is said as (a dropped connection, a refusing server); None: any.
    OutcomeKind failedAs = OutcomeKind::None;
    // What its failed next page is said as; None: as the first page.
    OutcomeKind nextFailedAs = OutcomeKind::None;
    // The steps the page has.
    bool reloads = true;     // a reload over its rows (a pull, or what one runs)
    QByteArray reloadCall;   // the controller's slot a reload runs; empty: a pull on the list
    FailedReload failedReload = FailedReload::KeepsRows;
    bool pages = true;       // a next page under the first
    int wholeRows = 0;       // the rows once that page is in; 0: no fewer than the first page
    QString nextPage;        // what the next page's request names (its offset, page or cursor)
    bool plays = true;       // rows that play
    int pendingRow = 1;      // the row whose play the player never answers
    int reportedRow = 1;     // the row the player reports playing ...
    int namesakeRow = 0;     // ... and the row of the same title (-1: none)
    int signedOutRow = 2;    // the row tapped while signed out
    bool signsOut = true;
    bool signInRead = true;  // a play reads the sign-in first: its failed and silent reads apply
    int readRow = 3;         // the row tapped over a failed sign-in read
    int silentReadRow = 3;   // the row tapped over a silent one

    QString row(int n) const { return rowPattern.arg(n); }
};

// A service's side of the road: its stage, its fakes and its routes.
class Driver {
public:
    virtual ~Driver() { QObject::disconnect(m_toldWatch); }
    virtual Kind kind(const QString& name) const = 0;

    // The app started in `locale` at `size`, ready for a kind's page to open; false with errorString().
    virtual bool start(QSize size, const QString& locale) = 0;
    virtual QString errorString() { return shell().screen.errorString(); }
    virtual ConnectedShellStage& shell() = 0;
    // The app's clock, which the page's pending play and sign-in read wait on.
    LiveClock& clock() { return shell().screen.clock(); }

    // The kind's page opened with its first page failing, shown once its Retry is.
    virtual bool openFailing(const Kind& kind) = 0;
    virtual StreamingListPage* list(const Kind& kind) = 0;
    // The state the first page's failure shows in: the list's own, or that of a search failed as a whole.
    virtual StreamingLoadState* failedState(const Kind& kind);
    // The page's controller (a reload's slot).
    virtual QObject* controller(const Kind& kind) = 0;
    // The platform's next answers to the first page and to later pages. A page whose window holds
    // its whole first page asks the next one as soon as it lands: its driver may fail later pages
    // from the start, until the next-page step's answerPages().
    virtual void answerPages(const Kind& kind) = 0;
    virtual void failFirstPage(const Kind& kind) = 0;
    virtual void failNextPage(const Kind& kind) = 0;
    // Requests of the first page, and of a later page, so far; what the later pages asked since
    // failNextPage() (an offset, a page, a cursor; several joined by ","): the page after the
    // first rows alone, not the list from its start.
    virtual int firstPageAsks(const Kind& kind) = 0;
    virtual int nextPageAsks(const Kind& kind) = 0;
    virtual QString nextPageAsked(const Kind& kind) = 0;

    // Presses as the user does: a button, a row.
    virtual bool press(const QString& name) { return shell().waitAtRest(name) && shell().click(name); }
    virtual bool pressRow(const Kind& kind, int row) { return press(kind.row(row)); }

    // The player holds its answer to plays, or answers them; plays sent so far.
    virtual void holdPlays() = 0;
    virtual void answerPlays() = 0;
    // The held answers let go, as a refusal.
    virtual void releaseHeld() = 0;
    virtual int heldCount() { return shell().player.heldCount(); }
    virtual int playsSent() = 0;
    // The player reports the kind's row `row`'s song playing.
    virtual void reportPlaying(const Kind& kind, int row) = 0;
    // The mark a row shows ("idle", "preparing", "playing") as drawn; empty: as the kit's model holds it.
    virtual QString drawnMark(const Kind& kind, int row);
    // How often the user was told `words` (a toast, the page's note) since the page opened.
    virtual int told(const QString& words);

    // Sign-in: signed out on the player, the read refused, the read never answered; reads so far.
    virtual void signOut() {}
    virtual QString signInWords(const QString& locale);
    virtual void failSignInRead() {}
    virtual void silenceSignInRead() {}
    virtual int signInReads() { return 0; }

    // A step's own checks of one kind, after the step's own (a tab's leading edge, a sign-in page).
    enum class Step { FailedFirst, Loaded, ReloadFailed, MoreFailed, MoreRetried, LateAnswer, Namesake, SignedOut, Done };
    virtual void extra(Step, const Kind&, const QString& /*locale*/) {}
    // What every road ends with (a signature the platform refused, a fault it logged).
    virtual void end(const Kind&) {}

private:
    // Every toast shown since `told` was first asked, however short each stayed on screen.
    QPointer<ToastUtils> m_toldBy;
    QStringList m_toldSoFar;
    QMetaObject::Connection m_toldWatch;
};

// Rows of `kinds` at 1440x900 and 720x900, in English and Arabic: columns "kind", "size", "locale".
void addRows(std::initializer_list<const char*> kinds);
// The road of the current row's kind, size and locale.
void runRow(Driver& driver);
void run(Driver& driver, const QString& kind, QSize size, const QString& locale);
// A row's mark as the kit's model holds it.
QString markOf(StreamingListPage* list, int row);
}  // namespace StreamingListPageContract
