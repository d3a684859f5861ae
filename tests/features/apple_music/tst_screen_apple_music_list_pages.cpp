#include "apple_music_collections_screen_stage.h"
#include "fake_search_routes.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "qml_item_search.h"
#include "streaming_list_page_contract.h"
#include <QQuickItem>
#include <QtTest>

using namespace apple_music_collections_screen;
using Contract = StreamingListPageContract::Kind;

namespace {
// One list page kind: where it opens from, what it reads, how its rows are named.
struct ListKind {
    QString entry;     // pressed on the section's library tab; empty: the search page, over a keyword
    QString pageName;
    QString path;      // its read on the catalogue
    QString rowName;   // a row's objectName, "%1" its index
    QString listName;
    bool songs = false;  // rows that play (and show the play's mark)
    QString error = "am-collection-error", retry = "am-collection-retry";
    QString preparing = "am-song-preparing-%1";
    bool search() const { return entry.isEmpty(); }
};

ListKind kindOf(const QString& name) {
    if (name == u"library songs")
        return {"am-library-entry-3", "apple-music-library-songs-page", kCollectionsSongs, "am-song-row-%1",
                "am-collection-rows", true};
    if (name == u"search")
        return {{}, "apple-music-search-page", "/v1/catalog/cn/search", "am-search-result-%1", "am-search-results", true,
                "am-search-message", "am-search-retry", "am-search-preparing-%1"};
    return {"am-library-entry-2", "apple-music-library-collection-page", "/v1/me/library/albums",
            "am-collection-card-%1", "am-collection-grid", false};
}

// 25 entries from `from` (the page at `offset`), two of one title: rows 1 and 2 are "Twin".
QByteArray pageOf(const ListKind& kind, int from, int count) {
    QJsonArray out;
    for (int i = from; i < from + count; ++i) {
        const QString id = QStringLiteral("l.%1").arg(i);
        const QString title = i == 1 || i == 2 ? QStringLiteral("Twin") : QStringLiteral("Entry %1").arg(i);
        out.append(kind.songs ? FakeAppleMusic::song(id, title, QStringLiteral("Singer"))
                              : FakeAppleMusic::resource(id, "library-albums", title));
    }
    return kind.search() ? FakeAppleMusic::searchReply(out) : FakeAppleMusic::dataReply(out);
}

// Apple Music's side of the list-page road: the catalogue's pages by offset, the player's plays
// and sign-in read, and the page's note that says what happened.
class AppleDriver : public StreamingListPageContract::Driver {
public:
    Contract kind(const QString& name) const override {
        const ListKind k = kindOf(name);
        Contract out;
        out.service = u"apple_music"_qs;
        out.name = name;
        out.rowPattern = k.rowName;
        out.retry = k.retry;
        out.message = k.error;
        out.list = k.listName;
        out.footer = u"am-collection"_qs;  // the kit's one footer, on the search's songs too
        out.firstRows = 25;
        out.failedAs = OutcomeKind::Connection;  // the catalogue's connection drops
        // The search has no pull; a full load of the library that fails empties it for its Retry.
        out.reloads = !k.search();
        out.failedReload = StreamingListPageContract::FailedReload::EmptiesForRetry;
        out.wholeRows = 49;
        out.nextPage = u"25"_qs;
        out.plays = k.songs;
        out.pendingRow = 1;
        out.reportedRow = 2;
        out.namesakeRow = 1;
        out.signedOutRow = 3;
        out.readRow = 3;
        out.silentReadRow = 4;
        return out;
    }
    bool start(QSize size, const QString& locale) override {
        m_search.keepsQueue = false;  // a search hit goes to the player on its own
        m_search.install(s.player);
        s.reportsNowPlaying = true;
        s.useLanguage(locale);
        return s.start() && s.resizeTo(size) && s.openSection();
    }
    ConnectedShellStage& shell() override { return s; }

    bool openFailing(const Contract& kind) override {
        const ListKind k = kindOf(kind.name);
        // The catalogue's pages by offset, each failing while told to.
        s.platform.setRouteHandler("GET", k.path, [this, k](const RecordedRequest& r) {
            const int offset = r.queryValue("offset").toInt();
            if ((offset > 0 && m_nextFails) || (offset == 0 && m_firstFails)) return FakeReply::drop();
            return FakeReply::json(pageOf(k, offset, offset == 0 ? 25 : 24));
        });
        if (k.search())
            return s.openAtRest("am-search", k.pageName) && s.typeText("am-search-field", "entry") && s.waitClick("am-search-submit");
        return s.waitClick("am-tab-3") && s.openAtRest(k.entry, k.pageName);
    }
    StreamingListPage* list(const Contract& kind) override {
        const ListKind k = kindOf(kind.name);
        QQuickItem* p = s.item(k.pageName);
        StreamingListPage* found = nullptr;
        if (!p) return nullptr;
        if (k.search()) {
            auto* search = qvariant_cast<AppleMusicSearchPageController*>(p->property("controller"));
            found = search ? search->list() : nullptr;
        } else if (StreamingListController* page = s.page(k.pageName)) {
            found = page->list();
        }
        if (found && !m_heard) {
            m_heard = true;
            QObject::connect(found, &StreamingListPage::said, found, [this](const QString& text) { m_said << text; });
        }
        return found;
    }
    QObject* controller(const Contract& kind) override { return s.item(kindOf(kind.name).pageName)->property("controller").value<QObject*>(); }
    // Later pages fail from the start: a window that holds the whole first page asks the next one
    // as soon as it lands, and the road's next-page step finds that failure whenever it came.
    void answerPages(const Contract& kind) override {
        m_firstFails = false;
        m_nextFails = m_nextFails && !m_nextStep;
        m_asked = int(s.offsets(kindOf(kind.name).path, "25").size());
    }
    void failFirstPage(const Contract&) override { m_firstFails = true; }
    void failNextPage(const Contract&) override { m_nextFails = m_nextStep = true; }
    int firstPageAsks(const Contract& kind) override { return int(s.offsets(kindOf(kind.name).path, "25").count("0")); }
    int nextPageAsks(const Contract& kind) override {
        const QStringList asked = s.offsets(kindOf(kind.name).path, "25");
        return int(asked.size() - asked.count("0"));
    }
    // Every page asked since the pages were last answered: the one that failed, alone.
    QString nextPageAsked(const Contract& kind) override {
        return s.offsets(kindOf(kind.name).path, "25").mid(m_asked).join(u',');
    }

    void holdPlays() override { s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold()); }
    void answerPlays() override { s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::json(R"({"code":200,"message":"ok"})")); }
    void releaseHeld() override { s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})")); }
    int playsSent() override { return s.player.requestCount(FakeAppleMusic::kPlaySingle); }
    void reportPlaying(const Contract& kind, int row) override {
        const StreamingRow played = *list(kind)->rows()->rowAt(row);
        FakeAppleMusic::reportPlaying(s.player, played.id, played.title, played.subtitle);
    }
    // The library's rows draw both marks; the search's its preparing one alone.
    QString drawnMark(const Contract& kind, int row) override {
        const ListKind k = kindOf(kind.name);
        const auto drawn = [&](const QString& name) {
            QQuickItem* it = s.item(name.arg(row));
            return it && it->isVisible();
        };
        if (drawn(k.preparing)) return u"preparing"_qs;
        if (!k.search()) return drawn(u"am-song-playing-%1"_qs) ? u"playing"_qs : u"idle"_qs;
        return StreamingListPageContract::markOf(list(kind), row) == u"preparing" ? u"idle"_qs : QString();
    }
    // The page says what happened on its note: as often as the page said it, while the note shows it.
    int told(const QString& words) override {
        const QQuickItem* note = QmlItemSearch::find(s.item(m_page), "am-outcome-text");
        return note && note->property("text").toString() == words ? int(m_said.count(words)) : 0;
    }

    void signOut() override {
        m_reads = signInReads();
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"message":"未登录","data":{"isLogin":false}})"));
    }
    void failSignInRead() override { s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::withStatus(503, "busy")); }
    void silenceSignInRead() override { s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold()); }
    int signInReads() override { return s.player.requestCount(FakeAppleMusic::kLogin); }

    void extra(Step step, const Contract& kind, const QString&) override {
        if (step == Step::FailedFirst) m_page = kindOf(kind.name).pageName;
        // The tap read the sign-in once.
        if (step == Step::SignedOut) QCOMPARE(signInReads(), m_reads + 1);
        // The play the player held named the pressed row's song.
        if (step == Step::LateAnswer)
            QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).last().queryValue("extra_song_id"), u"l.1"_qs);
    }

private:
    AppleMusicCollectionsScreenStage s;
    FakeSearchRoutes m_search;
    bool m_firstFails = false, m_nextFails = true, m_nextStep = false, m_heard = false;
    int m_asked = 0, m_reads = 0;
    QString m_page;
    QStringList m_said;
};
}  // namespace

// The Apple Music list pages on the shared list-page road, in the real shell over a loopback
// player and catalogue, at both desktop sizes in English and Arabic.
class TestScreenAppleMusicListPages : public QObject {
    Q_OBJECT
private slots:
    void roads_data() { StreamingListPageContract::addRows({"library songs", "library albums", "search"}); }
    void roads() {
        AppleDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenAppleMusicListPages)
#include "tst_screen_apple_music_list_pages.moc"
