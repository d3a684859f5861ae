/*
 * Runs the paper service's song list page through the shared list-page contract, on a connected
 * shell stage. The driver supplies the contract's steps: start builds the stage and the song list,
 * openFailing pushes the page, and the answer and fail methods change what the paper platform
 * returns. Counters kept by the platform are read back through the driver to tell how often and
 * for which page it was asked. Driver and QML share one StreamingListPage, owned by
 * PaperSongsController and published as a context property, so start has to run before the page is
 * pushed.
 */
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_service_routes.h"
#include "my_app.h"
#include "paper_music/paper_music_service.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "streaming_list_page_contract.h"
#include <QQmlContext>
#include <QQuickWindow>
#include <QtTest>

// The tests' fifth service's list page through the list-page contract, as every service's runs:
// its page is the kit's, its folder lists it and the registry the table loops over holds it.
namespace {
// Its page, listed as a service's folder lists its pages.
const QByteArray kPage = "file://" VSN_TEST_SOURCE_DIR "/features/paper_music/PaperMusicSongsPage.qml";
// Runs during static initialisation, before main. kPage must stay above it, because
// namespace-scope objects of one file are initialised from top to bottom and this line reads
// kPage's characters.
[[maybe_unused]] const bool kRoutes =
    StreamingServiceRoutes::add("com.vessany.papermusic", {{"PaperMusicSongsPage", kPage.constData()}});
}  // namespace

// What the page's QML reads: the kit's list page of the paper service's songs.
class PaperSongsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)

public:
    explicit PaperSongsController(std::unique_ptr<StreamingListPage> list) : m_list(std::move(list)) {}
    StreamingListPage* list() const { return m_list.get(); }

private:
    // Sole owner of the list page. The list property is CONSTANT and has no change signal, so QML
    // bindings would not notice if this pointer were replaced after construction.
    std::unique_ptr<StreamingListPage> m_list;
};

class PaperMusicDriver final : public StreamingListPageContract::Driver {
public:
    // The root builds the tests' table, the paper service after the app's, by its own loop.
    ConnectedShellStage s{&PaperStreamingServiceTable::addTo};
    PaperMusicService* paper = nullptr;
    // Declared after s and so destroyed before it, while the stage whose clock was passed to the
    // list still exists.
    std::unique_ptr<PaperSongsController> songs;

    StreamingListPageContract::Kind kind(const QString& name) const override {
        StreamingListPageContract::Kind kind;
        kind.service = u"paperMusic"_qs;
        kind.name = name;
        kind.rowPattern = u"paperMusic-song-%1"_qs;
        kind.retry = u"streamingStateRetry"_qs;
        kind.message = u"streamingStateMessage"_qs;
        kind.list = u"paperMusic-songs-list"_qs;
        kind.footer = u"paperMusic-songs"_qs;
        kind.firstRows = 3;
        kind.failedAs = OutcomeKind::Connection;
        kind.reloads = false;
        kind.wholeRows = 6;
        kind.nextPage = u"1"_qs;
        kind.plays = false;
        kind.signsOut = false;
        kind.signInRead = false;
        return kind;
    }
    bool start(QSize size, const QString& locale) override {
        s.useLanguage(locale);
        paper = s.screen.app().streamingServices().service<PaperMusicService>();
        if (!paper) return false;
        // Its next page fails from the start, until the next-page step answers it.
        paper->platform().nextFails = Failure{OutcomeKind::Connection, {}};
        if (!s.serveHandshake(u"SN-PAPER"_qs)) return false;
        songs = std::make_unique<PaperSongsController>(paper->songListPage(s.screen.clock()));
        s.screen.engine().rootContext()->setContextProperty(u"paperMusicSongs"_qs, songs.get());
        return s.showAndConnect() && s.resizeTo(size);
    }
    ConnectedShellStage& shell() override { return s; }

    bool openFailing(const StreamingListPageContract::Kind& kind) override {
        // Retries the push for up to 10 s, until the window has a content item and push returns
        // non-null. The first success ends the wait, so the page is not pushed twice.
        const bool pushed = QTest::qWaitFor(
            [&] {
                QQuickItem* top = s.window ? s.window->contentItem() : nullptr;
                return top && s.screen.app().appNavigator().push(top->childItems().value(0), u"PaperMusicSongsPage"_qs,
                                                                 {{"rootNavigator", true}}) != nullptr;
            },
            10'000);
        if (!pushed || !s.waitFor(u"paperMusicSongsPage"_qs, 15'000)) return false;
        songs->list()->setTab(0);
        // The step succeeds only once the retry item shows, so the first load has to end in
        // failure.
        return s.waitFor(kind.retry, 15'000);
    }
    StreamingListPage* list(const StreamingListPageContract::Kind&) override { return songs ? songs->list() : nullptr; }
    QObject* controller(const StreamingListPageContract::Kind&) override { return songs.get(); }

    void answerPages(const StreamingListPageContract::Kind&) override {
        paper->platform().firstFails = Failure{OutcomeKind::None, {}};
        // The next-page failure set in start outlives the first call: start sets nextFails to
        // Connection, answerPages then clears firstFails alone. Only after failNextPage has set
        // m_nextFailed does answerPages clear both.
        if (m_nextFailed) paper->platform().nextFails = Failure{OutcomeKind::None, {}};
    }
    void failFirstPage(const StreamingListPageContract::Kind&) override {
        paper->platform().firstFails = Failure{OutcomeKind::Connection, {}};
    }
    void failNextPage(const StreamingListPageContract::Kind&) override {
        m_nextFailed = true;
        paper->platform().nextFails = Failure{OutcomeKind::Connection, {}};
        // Clearing the list restarts the next-page count at 0, while firstAsks keeps counting from
        // the start of the test.
        paper->platform().nextAsked.clear();
    }
    int firstPageAsks(const StreamingListPageContract::Kind&) override { return paper->platform().firstAsks; }
    int nextPageAsks(const StreamingListPageContract::Kind&) override { return int(paper->platform().nextAsked.size()); }
    // Joins the requested page indexes in order: one request for page 1 gives "1", the form of
    // kind.nextPage, and a repeated request would give "1,1".
    QString nextPageAsked(const StreamingListPageContract::Kind&) override {
        QStringList asked;
        for (int index : paper->platform().nextAsked) asked << QString::number(index);
        return asked.join(u',');
    }

    // Its kind plays nothing: the plays' steps do not run.
    void holdPlays() override {}
    void answerPlays() override {}
    void releaseHeld() override {}
    int playsSent() override { return int(paper->platform().played.size()); }
    void reportPlaying(const StreamingListPageContract::Kind&, int) override {}

private:
    bool m_nextFailed = false;
};

class TestScreenPaperMusicListPages : public QObject {
    Q_OBJECT
private slots:
    void songs_data() { StreamingListPageContract::addRows({"songs"}); }
    // Each row gets its own driver, so the stage and m_nextFailed start afresh.
    void songs() {
        PaperMusicDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenPaperMusicListPages)
#include "tst_screen_paper_music_list_pages.moc"
