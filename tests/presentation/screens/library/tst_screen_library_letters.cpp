#include "connected_shell_stage.h"
#include "fake_clock.h"
#include "fake_device_routes.h"
#include "fake_letter_artists.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "presentation/screens/library/library_category_tab_controller.h"
#include "presentation/widgets/library/alphabet_index.h"
#include "presentation/widgets/app_clock.h"
#include "quick_items.h"
#include <QJsonArray>
#include <algorithm>
#include <optional>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The artists tab's alphabet bar pressed in QML over a loopback player with
// 27,000 artists in name order: a letter costs one page request
// once the finger rests 120 ms (on the test's clock), the list then starts at
// that letter, its bubble goes 2 s after the release, and scrolling back up
// puts the earlier letter's artists above without moving the rows in view.
namespace {
constexpr int kPerLetter = 1'000;
}  // namespace

class TestScreenLibraryLetters : public QObject {
    Q_OBJECT

    // The tab's clock outlives the window that holds the tab.
    struct TestClock {
        FakeClock fakeClock;
    };
    struct Stage : TestClock, ConnectedShellStage {
        FakeMusicLibrary library{200};

        ~Stage() { player.stop(); }
        bool start(const QString& language = QStringLiteral("en")) {
            useLanguage(language);
            if (!serveHandshake("SN-AZ", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            player.setRouteHandler("GET", "/music/artistsagg",
                                   [](const RecordedRequest& r) { return FakeReply::json(FakeLetterArtists::reply(r, kPerLetter, 4)); });
            return showAndConnect();
        }
        LibraryCategoryTabController* artists() const {
            return qobject_cast<LibraryCategoryTabController*>(
                item("library-artists-tab")->property("category").value<QObject*>());
        }
        QList<RecordedRequest> letterRequests() const {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : player.requests("/music/artistsagg"))
                if (!r.queryValue("letter").isEmpty()) out << r;
            return out;
        }
        QString nameAt(int row) const { return artists()->model()->rowAt(row).value("name").toString(); }
        // The row drawn at the top of the list.
        int topRow() const {
            QQuickItem* list = item("artists-list");
            int row = -1;
            QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list->width() / 2),
                                      Q_ARG(qreal, list->property("contentY").toReal() + 12));
            return row;
        }
    };

private slots:
    void lettersOverALargeLibrary() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        std::optional<AppClock> served(std::in_place, s.fakeClock);  // the library's tabs on the test's clock
        QVERIFY(s.waitFor("home_music_library_card") && s.click("home_music_library_card"));
        QVERIFY(s.waitFor("music-management-page"));
        QVERIFY(s.open("music-library-tab-3", "artists-list"));
        served.reset();
        QTRY_VERIFY(s.item("artists-row-0"));
        LibraryCategoryTabController* tab = s.artists();
        QCOMPARE(tab->model()->rowCount(), 200);
        s.player.clearLog();

        // "M" is far beyond the first page: one request, only after the rest.
        QVERIFY(s.click("alphabet-letter-M"));
        QCOMPARE(tab->highlightedLetter(), QString("M"));
        s.fakeClock.advance(LibraryCategoryTabController::kLetterRestMs - 1);
        QVERIFY(s.letterRequests().isEmpty());
        s.fakeClock.advance(1);
        QTRY_COMPARE(s.nameAt(0), QString("M Artist 0000"));
        const RecordedRequest jump = s.letterRequests().first();
        QCOMPARE(jump.queryValue("letter"), QString("M"));
        QCOMPARE(jump.queryValue("page"), QString("0"));
        QCOMPARE(jump.queryValue("pageSize"), QString("200"));
        QCOMPARE(jump.queryValue("pagingVersion"), QString("1"));
        QCOMPARE(tab->model()->rowCount(), 200);
        QTRY_VERIFY(s.item("artists-letter-bubble"));
        QVERIFY(!s.shot("music_library_artists_letter_1180x820").isEmpty());

        // The earlier letter's first page is fetched ahead, so the jump cost two
        // requests, and nothing of it shows yet.
        QTRY_COMPARE(tab->prefetchedLetter(), QString("L"));
        QCOMPARE(tab->prefetchedCount(), 200);
        const QList<RecordedRequest> asked = s.letterRequests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).queryValue("letter"), QString("L"));
        QCOMPARE(asked.at(1).queryValue("page"), QString("0"));
        QCOMPARE(tab->earlierRowCount(), 0);
        s.fakeClock.advance(LibraryCategoryTabController::kHighlightMs);
        QTRY_VERIFY(!s.item("artists-letter-bubble"));

        // Scrolling down and back up toward the top fetches the rest of L and
        // puts all of its artists above; the row at the top stays where it was.
        QQuickItem* list = s.item("artists-list");
        const qreal originY = list->property("originY").toReal();
        list->setProperty("contentY", originY + 2'000);
        list->setProperty("contentY", originY + 500);  // up, but not near the top yet
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(tab->earlierRowCount(), 0);
        list->setProperty("contentY", originY + 300);
        QTRY_COMPARE(tab->earlierRowCount(), kPerLetter);
        QCOMPARE(tab->earliestLetter(), QString("L"));
        for (int row = 0; row < kPerLetter; ++row)
            QCOMPARE(s.nameAt(row), QStringLiteral("L Artist %1").arg(row, 4, 10, QChar('0')));
        QCOMPARE(s.nameAt(kPerLetter), QString("M Artist 0000"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.nameAt(s.topRow()), QString("M Artist 0004"));
        // Each of L's pages once: the last one already starts at "M".
        QStringList pagesOfL;
        for (const RecordedRequest& r : s.letterRequests())
            if (r.queryValue("letter") == u"L") pagesOfL << r.queryValue("page");
        QCOMPARE(pagesOfL, (QStringList{"0", "1", "2", "3", "4", "5"}));

        // "#" goes out escaped.
        s.player.clearLog();
        QVERIFY(s.click("alphabet-letter-#"));
        s.fakeClock.advance(LibraryCategoryTabController::kLetterRestMs);
        // A prefetch of the earlier letters may still be answered first: find the one for "#".
        const auto hashRequest = [&s]() -> std::optional<RecordedRequest> {
            for (const RecordedRequest& r : s.letterRequests())
                if (r.queryValue("letter") == u"#") return r;
            return std::nullopt;
        };
        QTRY_VERIFY(hashRequest().has_value());
        QVERIFY(hashRequest()->rawTarget.contains("letter=%23"));
        QTRY_COMPARE(s.nameAt(0), QString("0 Ensemble"));
    }

    // In a low window the bar has less height than 27 letters take: the letters it shows stand
    // clear of each other, and a press on one shows that letter's artists.
    void aLowBarsLettersStandApartAndTakePresses_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void aLowBarsLettersStandApartAndTakePresses() {
        QFETCH(QString, language);
        Stage s;
        QVERIFY2(s.start(language), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 480)));
        std::optional<AppClock> served(std::in_place, s.fakeClock);
        QVERIFY(s.waitFor("home_music_library_card") && s.click("home_music_library_card"));
        QVERIFY(s.waitFor("music-management-page"));
        QVERIFY(s.open("music-library-tab-3", "artists-list"));
        served.reset();
        QTRY_VERIFY(s.item("artists-row-0"));
        QVERIFY(s.waitAtRest("artists-alphabet"));
        QQuickItem* bar = s.item("artists-alphabet");
        // The letters drawn, top to bottom, where their glyphs draw.
        QList<QPair<QRectF, QString>> drawn;
        for (const QString& name : AlphabetIndex::letters()) {
            QQuickItem* box = QuickItems::findVisible(bar, "alphabet-letter-" + name);
            if (!box) continue;
            for (QQuickItem* text : box->childItems())
                if (text->isVisible() && text->inherits("QQuickText"))
                    drawn.append({text->mapRectToScene(text->boundingRect()), text->property("text").toString()});
        }
        std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
        QVERIFY2(drawn.size() >= 5, qPrintable(QString::number(drawn.size())));
        QCOMPARE(drawn.first().second, QString("A"));
        QCOMPARE(drawn.last().second, QString("#"));
        for (int i = 1; i < drawn.size(); ++i)
            QVERIFY2(drawn[i].first.top() >= drawn[i - 1].first.bottom(),
                     qPrintable(drawn[i - 1].second + " over " + drawn[i].second));
        QVERIFY(!s.shot("music_library_artists_low_letters_" + language).isEmpty());

        // A letter in the strip's middle, far beyond the first page.
        const QString letter = drawn.at(drawn.size() / 2).second;
        QVERIFY(letter > QString("C"));
        LibraryCategoryTabController* tab = s.artists();
        s.player.clearLog();
        QVERIFY(s.click("alphabet-letter-" + letter));
        QTRY_COMPARE(tab->highlightedLetter(), letter);
        s.fakeClock.advance(LibraryCategoryTabController::kLetterRestMs);
        QTRY_COMPARE(s.nameAt(0), letter + " Artist 0000");
        QTRY_COMPARE(s.nameAt(s.topRow()), letter + " Artist 0000");
    }
};

QTEST_MAIN(TestScreenLibraryLetters)
#include "tst_screen_library_letters.moc"
