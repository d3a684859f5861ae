#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>
#include <qqmlregistration.h>

class Clock;
class StreamingLoadState;
class StreamingPlayFeedback;
class StreamingRowModel;

// What a service hands its list pages: the sign-in check every play asks
// first, a row's play and the whole list's, and the row's song sheet.
class APP_EXPORT StreamingListRoad {
public:
    virtual ~StreamingListRoad();
    // The service's sign-in read before a play. Only NotSignedIn or LoginExpired (the
    // player's or the account's own answer) keeps the play back; any other failure lets it go.
    virtual QCoro::Task<Outcome<>> checkSignIn();
    // Whether a sign-in read's answer keeps a play back.
    static bool keepsPlayBack(const Outcome<>& check);
    // Hands `row` (at `index` of the shown list) to the player; its answer.
    virtual QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) = 0;
    virtual QCoro::Task<Outcome<>> playList() = 0;
    // The service's song actions; null: its rows have no sheet.
    virtual StreamingSongActions* songActions() const { return nullptr; }
    // The row the sheet opens over (a page may add what it knows of the row's album or singer).
    virtual StreamingRow sheetRow(StreamingRow row) const { return row; }
    virtual StreamingSongSheetPlace sheetPlace() const { return {}; }
    // The sheet's choice, for the page to follow (another page, a removal).
    virtual QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer);
};

// One list page of a streaming service: its rows (one list per tab, each
// with its own load state, Retry and footer retry), the registry's playing
// marks, one pending play with its one failure message, the sign-in check
// before any play, and the row's sheet. A service's controller keeps only
// what its page adds (a header, a collect button).
class APP_EXPORT StreamingListPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its service's page controller")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    // The shown tab's list and its state.
    Q_PROPERTY(StreamingRowModel* rows READ rows NOTIFY tabChanged)
    Q_PROPERTY(StreamingLoadState* state READ state NOTIFY tabChanged)
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback NOTIFY feedbackChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int tabCount READ tabCount CONSTANT)
    // Play All needs rows to play: never over a list that failed, is empty or still loads.
    Q_PROPERTY(bool canPlayAll READ canPlayAll NOTIFY canPlayAllChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)

public:
    // How long a play waits for the sign-in read before it goes out anyway.
    static constexpr qint64 kSignInLimitMs = 3'000;
    // A sign-in read as a play takes it, within the limit on `clock`: Ok unless its answer keeps
    // the play back (`StreamingListRoad::keepsPlayBack`) or the page went (Cancelled).
    static QCoro::Task<Outcome<>> signInWithin(QCoro::Task<Outcome<>> check, Clock& clock);

    // One list per source; a page without tabs has one.
    StreamingListPage(Clock& clock, StreamingListRoad& road, std::vector<std::unique_ptr<StreamingPageSource>> sources,
                      QObject* parent = nullptr);
    StreamingListPage(Clock& clock, StreamingListRoad& road, std::unique_ptr<StreamingPageSource> source,
                      QObject* parent = nullptr);
    ~StreamingListPage() override;

    StreamingRowModel* rows() const { return rowsOf(m_tab); }
    StreamingRowModel* rowsOf(int tab) const;
    StreamingLoadState* state() const;
    StreamingPlayFeedback* feedback() const { return m_feedback; }
    // The service's one pending play, on the app's clock: the page's taps pend there, so its other
    // places (the hub, the search results) mark them too, and the page says their failures.
    // Null: the page's own, on the clock it was built with.
    void shareFeedback(StreamingPlayFeedback* service);
    int tab() const { return m_tab; }
    // Shows `tab`: one never loaded loads, one that failed loads again; a list that
    // loaded keeps its rows and its footer's retry.
    void setTab(int tab);
    int tabCount() const { return int(m_tabs.size()); }
    bool canPlayAll() const;
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    // `tab`'s rows are opened, never played: no marks or pending play over them; Play All
    // from it plays the first tab.
    void openOnly(int tab);
    // The registry's marks over every played tab, following this page's pending play. Null: nothing is marked.
    void useMarks(RegistryRowMarks* marks);
    RegistryRowMarks* marks() const { return m_marks; }
    // The clock the page was built on: what its service's waits after a play run on.
    Clock& clock() const { return m_clock; }

    // The shown tab from its first page (a pull, Retry).
    Q_INVOKABLE void reload();
    // The shown tab's pages read again where it stands (back from a page that may have changed it).
    Q_INVOKABLE void reloadInPlace();
    // The shown tab's next page, once its end is near; never again after it failed (its footer retries).
    Q_INVOKABLE void loadMore();
    // The footer's Retry of a next page that failed.
    Q_INVOKABLE void retryMore();
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void openMore(int row);

signals:
    void tabChanged();
    void feedbackChanged();
    void canPlayAllChanged();
    void localeNameChanged();
    // A failure to tell, once, in the user's language.
    void said(const QString& text);
    // A play found the service signed out: nothing was sent.
    void signInAsked();

private:
    QCoro::Task<> runPlay(StreamingRow row, int index);
    QCoro::Task<> runPlayAll();
    QCoro::Task<> runMore(StreamingRow row, QPointer<StreamingRowModel> model);
    // The rows Play All plays: the shown tab's, or the first tab's beside an open-only one.
    StreamingRowModel* playedRows() const;
    // Whether a play may go out: the road's sign-in read within its limit; says a sign-in it lacks.
    QCoro::Task<bool> mayPlay();

    StreamingListRoad& m_road;
    Clock& m_clock;
    StreamingPlayFeedback* m_own;
    StreamingPlayFeedback* m_feedback;
    QList<StreamingRowModel*> m_tabs;
    QList<int> m_openOnly;
    QPointer<RegistryRowMarks> m_marks;
    int m_tab = 0;
    QString m_localeName;
    quint64 m_playAllSerial = 0;
};
