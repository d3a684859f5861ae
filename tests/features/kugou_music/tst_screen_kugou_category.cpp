#include "grid_columns.h"
#include "kugou_shell_stage.h"
#include "layout_at_rest.h"
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_category_page_controller.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "features/kugou_music/presentation/kugou_free_songs.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace kugou_category_screen {
QJsonArray categorySongs(int page, int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        const int n = (page - 1) * 20 + i;
        QJsonObject s = FakeKugouPlatform::songRecord(QStringLiteral("cs%1").arg(n), QStringLiteral("Category Song %1").arg(n), "Cat Singer");
        s.insert("album_id", "ca1");
        out.append(s);
    }
    return out;
}
QJsonArray categoryAlbums(int page, int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        const int n = (page - 1) * 20 + i;
        QJsonObject a = FakeKugouPlatform::albumRecord(QStringLiteral("ca%1").arg(n), QStringLiteral("Category Album %1").arg(n), "Cat Singer");
        a.insert("publish_year", "2019");
        out.append(a);
    }
    return out;
}
// A zone song free for a day from now (on the app's real clock), or one whose window has ended.
QJsonObject zoneSong(const QString& id, bool free, const QJsonArray& qualities = {"flac", "hires"}) {
    QJsonObject s = FakeKugouPlatform::songRecord(id, "Zone " + id, "Zone Singer");
    s.insert("ticket", "tk-" + id);
    s.insert("open_time", free ? QDateTime::currentSecsSinceEpoch() + 86'400 : 1'000);
    s.insert("support_quality", qualities);
    return s;
}
QJsonObject categoryPlayBody(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
QStringList categoryTrackIds(const QJsonObject& body) {
    QStringList ids;
    for (const QJsonValue& t : body.value("tracks").toArray()) ids << t.toObject().value("id").toString();
    return ids;
}
}  // namespace kugou_category_screen
using namespace kugou_category_screen;

// A category's pages and the free-songs zone over the real root, the fake
// player and the fake open platform: the category tab's card opens the
// detail, its rows play, its headers open the paged songs and albums lists;
// the recommend tab's free-songs card opens the zone, whose songs play.
class TestScreenKugouCategory : public QObject {
    Q_OBJECT

    struct CategoryPagesStage : KugouShellStage {
        QString categoryName = QStringLiteral("Jazz");  // the first category's name on the platform
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/recommend/home", QJsonObject{{"hot_albums", QJsonArray{FakeKugouPlatform::albumRecord("h1", "Hot One")}}});
            platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", "c1"}, {"name", categoryName}},
                                                                                   QJsonObject{{"id", "c2"}, {"name", "Pop"}},
                                                                                   // Long enough to fill the name's lane.
                                                                                   QJsonObject{{"id", "c3"}, {"name", "Late Night Jazz Standards"}}}}});
            // Four hot songs on the detail; the full list 20 + 20, then none.
            platform.answerBy("/category/songs", [](const QJsonObject& body) {
                const int page = body.value("page").toInt();
                const int count = body.value("size").toInt() == 6 ? 4 : page <= 2 ? 20 : 0;
                return FakeKugouPlatform::success(QJsonObject{{"songs", categorySongs(page, count)}});
            });
            // Three albums on the detail; the full list 20 + 3.
            platform.answerBy("/category/albums", [](const QJsonObject& body) {
                const int page = body.value("page").toInt();
                const int count = body.value("size").toInt() == 12 ? 3 : page == 1 ? 20 : page == 2 ? 3 : 0;
                return FakeKugouPlatform::success(QJsonObject{{"albums", categoryAlbums(page, count)}});
            });
            platform.answerData("/album/songs", QJsonObject{{"album_name", "Category Album 2"}, {"songs", FakeKugouPlatform::songRecords(3)}});
            platform.answerData("/recommend/freesongs",
                                QJsonObject{{"title", "Free zone"}, {"intro", "Free for newcomers"},
                                            {"songs", QJsonArray{zoneSong("f1", true), zoneSong("f2", true),
                                                                 // A label no badge stands for: its own chip.
                                                                 zoneSong("f3", false, {"dolby"})}}});
            platform.answerData("/perfection_album/search", QJsonObject{{"list", QJsonArray{}}, {"total", 0}});
            platform.answerData("/perfection_album/tags", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/playlist/songs", QJsonObject{{"songs", QJsonArray{}}});
            answerEmptyAccount();
            platform.serve("/favorite/oper/album");
            return startKugou(QStringLiteral("SN-KC"), QStringLiteral("酷狗HIFI"));
        }
        // Opens the section from Discover's row, as a user does.
        // The account's followed singers opened and left: the player's login taken over, as a user's visit does.
        bool signIn() {
            QQuickItem* anchor = nullptr;
            if (!QTest::qWaitFor([&] { return (anchor = item("home-feature-favorite")); }, 10'000))
                return false;
            screen.app().appNavigator().push(anchor, QStringLiteral("KugouMineFavoriteSingersPage"), {{"properties", QVariantMap{}}});
            return waitFor("kugou-mine-list-status", 20'000) && leave("kugou-mine-back", "kugou-mine-favorite-singers-page");
        }
        bool signedIn = false;
        bool openSection(QSize size) {
            if (!start()) {
                qWarning().noquote() << screen.errorString();
                return false;
            }
            if (!resizeTo(size) || (signedIn && !signIn())) return false;
            if (!waitAndClick("bottom-chrome-tab-1") || !waitAndClick("discoverTab0")) return false;
            const QString row = QStringLiteral("discoverApp-酷狗HIFI");
            return waitFor(row) && waitAtRest(row) && click(row) && waitFor("kugou-music-page");
        }
        QList<QJsonObject> plays() const {
            QList<QJsonObject> out;
            for (const RecordedRequest& r : player.requests(QStringLiteral("/kugou/music/single"))) out << categoryPlayBody(r);
            return out;
        }
        template <class C>
        C* controllerOf(const QString& page) const {
            QQuickItem* it = item(page);
            return it ? it->property("controller").value<C*>() : nullptr;
        }
        // Brings row `index` of a list into view and lets it come to rest.
        bool showRow(const QString& list, int index, const QString& row) {
            QQuickItem* view = item(list);
            if (!view) return false;
            QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* centre */));
            return waitFor(row) && waitAtRest(row);
        }
        // Scrolls a list to its end until it holds `rows` and no load runs.
        bool pageTo(const QString& list, StreamingRowModel* model, int rows) {
            return QTest::qWaitFor([&] {
                if (QQuickItem* view = item(list)) QMetaObject::invokeMethod(view, "positionViewAtEnd");
                return model->rowCount() == rows && !model->loadingMore() && model->state()->loaded();
            }, 20'000);
        }
        QString shotAt(QSize size, const QString& name, const QString& rest) {
            if (!resizeTo(size) || !waitAtRest(rest)) return {};
            return shot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    };

private slots:
    // A category page whose platform is down, silent or cut off shows that
    // failure's words with Retry, never the empty sections' "No hot songs" nor a
    // spinner past the request's limit; Retry pressed once the platform is well
    // again loads the page.
    void aFailingPlatformShowsItsFailureWithRetry() {
        CategoryPagesStage s;
        QVERIFY(s.start());
        FakeCuttingHost cutting;
        QVERIFY(cutting.start());
        QVERIFY(s.resizeTo({1440, 900}));
        const QString songs = QStringLiteral("/category/songs");
        s.platform.queue(songs, FakeReply::withStatus(503));
        QVERIFY(s.push(QStringLiteral("KugouCategoryDetailPage"), {{"categoryId", "c1"}, {"categoryName", "Jazz"}}));
        auto* page = s.controllerOf<KugouCategoryPageController>("kugou-category-detail-page");
        QVERIFY(page);
        StreamingLoadState* state = page->detailState();
        auto shows = [&](OutcomeKind kind) {
            return QTest::qWaitFor([&] {
                QQuickItem* message = s.item("streamingStateMessage");
                return message && s.item("streamingStateRetry") && state->failed() && state->failure().kind == kind &&
                       message->property("text").toString() == StreamingFailureText::message(Failure{kind}, state->localeName());
            }, 30'000);
        };
        auto noEmptySections = [&] { return !s.item("kugou-category-songs-empty") && !s.item("kugou-category-albums-empty"); };

        QVERIFY(shows(OutcomeKind::ServerError));
        QVERIFY(noEmptySections());
        QVERIFY(!s.item("streamingStateSpinner"));
        QVERIFY(!s.shot("kugou_category_failed_1440x900").isEmpty());
        QVERIFY(s.resizeTo({720, 900}) && s.waitAtRest("streamingStateRetry"));
        QVERIFY(!s.shot("kugou_category_failed_720x900").isEmpty());
        QCOMPARE(s.platform.count(songs), 1);

        // Silent: the spinner, then the time-out's words when the request's limit ends it.
        s.platform.queue(songs, FakeReply::hang());
        QVERIFY(s.waitAtRest("streamingStateRetry") && s.click("streamingStateRetry"));
        QVERIFY(s.waitFor("streamingStateSpinner"));
        QVERIFY(shows(OutcomeKind::Timeout));
        QVERIFY(noEmptySections());
        QCOMPARE(s.platform.count(songs), 2);

        // Cut off before any answer.
        s.screen.app().preferenceStore().setValue(KugouMusicSettings::kApiHost, cutting.hostAndPort());
        QVERIFY(s.waitAtRest("streamingStateRetry") && s.click("streamingStateRetry"));
        QVERIFY(shows(OutcomeKind::Connection));
        QCOMPARE(cutting.accepted(), 1);

        // Well again: Retry loads the page.
        s.screen.app().preferenceStore().setValue(KugouMusicSettings::kApiHost, s.platform.host());
        QVERIFY(s.waitAtRest("streamingStateRetry") && s.click("streamingStateRetry"));
        QVERIFY(s.waitFor("kugou-category-hot-3", 20'000));
        QVERIFY(s.waitFor("kugou-category-album-2"));
        QVERIFY(!s.item("streamingStateMessage") && !s.item("streamingStateRetry"));
        QCOMPARE(s.platform.count(songs), 3);
    }

    // The category's full lists over a cut connection: the kit's words for it (never the page's
    // own "加载失败") with Retry, which loads the list once the platform answers.
    void aListOverACutConnectionSaysSo_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::newRow("songs") << "KugouCategorySongsPage" << "/category/songs" << "kugou-category-row-0";
        QTest::newRow("albums") << "KugouCategoryAlbumsPage" << "/category/albums" << "kugou-category-row-0";
    }
    void aListOverACutConnectionSaysSo() {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, row);
        CategoryPagesStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo({1440, 900}));
        s.platform.queue(path, FakeReply::drop());
        QVERIFY(s.push(route, {{"categoryId", "c1"}, {"categoryName", "Jazz"}}));
        QVERIFY(s.waitFor("kugou-category-list-retry", 20'000) && s.waitAtRest("kugou-category-list-retry"));
        const QString words = StreamingFailureText::message(Failure{OutcomeKind::Connection}, QStringLiteral("en"));
        QTRY_COMPARE(s.item("kugou-category-list-status")->property("text").toString(), words);
        const int asked = s.platform.count(path);
        QVERIFY(s.click("kugou-category-list-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count(path) > asked, 10'000);
        QVERIFY(s.waitFor(row, 20'000));
        QVERIFY(!s.item("kugou-category-list-retry"));
    }

    // A category's full list is titled with the name its tile shows, in the window's language,
    // never the platform's raw name glued to the list's words ("母带 Hot Songs").
    void aCategoryListIsTitledAsItsTileReads_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("words");
        QTest::newRow("songs, English") << "en" << "kugou-category-songs-header" << "kugou-category-songs-page" << " Hot Songs";
        QTest::newRow("albums, English") << "en" << "kugou-category-albums-header" << "kugou-category-albums-page"
                                         << " Featured Albums";
        QTest::newRow("songs, Chinese") << "zh" << "kugou-category-songs-header" << "kugou-category-songs-page" << "热门歌曲";
    }
    void aCategoryListIsTitledAsItsTileReads() {
        QFETCH(QString, language);
        QFETCH(QString, header);
        QFETCH(QString, page);
        QFETCH(QString, words);
        CategoryPagesStage s;
        s.categoryName = QStringLiteral("母带");
        s.useLanguage(language);
        QVERIFY(s.openSection({1440, 900}));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-0") && s.waitAtRest("kugou-category-0"));
        QQuickItem* tileName = QuickItems::findVisible(s.item("kugou-category-0"), "kugou-category-title");
        QVERIFY(tileName);
        const QString tile = tileName->property("text").toString();
        QCOMPARE(tile, language == u"en" ? u"Master"_qs : u"母带"_qs);
        QVERIFY(s.open("kugou-category-0", "kugou-category-detail-page"));
        QVERIFY(s.waitFor(header, 20'000) && s.waitAtRest(header));
        QVERIFY(s.open(header, page));
        QTRY_COMPARE(s.item("kugou-category-list-title")->property("text").toString(), tile + words);
    }

    // A category card's name stands at its leading bottom corner and its tilted picture at the
    // other side, in either direction of writing: never the name drawn over the picture.
    void categoryNamesStandClearOfTheirArt_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void categoryNamesStandClearOfTheirArt() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CategoryPagesStage s;
        s.useLanguage(language);
        QVERIFY(s.openSection(size));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-2") && s.waitAtRest("kugou-category-2"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const bool rightToLeft = language == u"ar";
        for (const QString& name : {QStringLiteral("kugou-category-0"), QStringLiteral("kugou-category-2")}) {
            QQuickItem* card = s.item(name);
            QQuickItem* title = QuickItems::findVisible(card, "kugou-category-title");
            QQuickItem* art = QuickItems::findVisible(card, "kugou-category-art");
            QVERIFY(title && art);
            const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            const QRectF text = QuickItems::drawnTextBox(title);
            // The tilted square's extent across the card.
            const QRectF picture = art->mapRectToScene(QRectF(0, 0, art->width(), art->height()));
            const QString where = QStringLiteral("%1: card %2..%3, name %4..%5, picture %6..%7")
                                      .arg(name).arg(box.left()).arg(box.right()).arg(text.left()).arg(text.right())
                                      .arg(picture.left()).arg(picture.right());
            QVERIFY2(text.width() > 0 && box.contains(text), qPrintable(where));
            QVERIFY2(rightToLeft ? text.right() > box.center().x() : text.left() < box.center().x(), qPrintable(where));
            QVERIFY2(rightToLeft ? picture.right() < text.left() : picture.left() > text.right(), qPrintable(where));
        }
        // The first row's two cards keep the same gap between them in either direction.
        const auto scene = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        const QRectF first = scene(s.item("kugou-category-0"));
        const QRectF second = scene(s.item("kugou-category-1"));
        const double gap = rightToLeft ? first.left() - second.right() : second.left() - first.right();
        QVERIFY2(gap >= 8, qPrintable(QStringLiteral("%1 px between the first two cards").arg(gap)));
        QVERIFY(!s.shot("kugou_category_cards_" + suffix).isEmpty());
    }

    // A desktop window: both hot song columns side by side across the width, whole in the
    // window, and the hero at most a third of its height. Loaded, the section's category tab and
    // the page come to rest: no polish loop is reported and two frames drawn one after the other
    // show them in the same place.
    void categoryDetailUsesTheWidth_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("en_1440x900") << "en" << QSize(1440, 900) << "en_1440x900";
        QTest::newRow("en_720x900") << "en" << QSize(720, 900) << "en_720x900";
        // Right to left the columns start at the right, 16 in.
        QTest::newRow("ar_1440x900") << "ar" << QSize(1440, 900) << "ar_1440x900";
        QTest::newRow("ar_720x900") << "ar" << QSize(720, 900) << "ar_720x900";
    }
    void categoryDetailUsesTheWidth() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        LayoutAtRest::PolishLoopWatch polishLoops;
        CategoryPagesStage s;
        s.useLanguage(language);
        QVERIFY(s.openSection(size));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        // The pressed tab's page slides into place, not crawls there across the other tabs.
        QVERIFY(LayoutAtRest::reachesEdgeWithin(s.window, [&] { return s.item("kugouCategoryTab"); },
                                                [&] { return s.item("kugou-tab-pages"); }));
        auto comesToRest = [&](const QString& page) {
            const QStringList moved = LayoutAtRest::movedUntilStill(s.window, s.item(page));
            if (!moved.isEmpty()) qWarning().noquote() << page << "still moving:" << moved.join(QStringLiteral(", "));
            return moved.isEmpty() && polishLoops.count() == 0;
        };
        QVERIFY(s.waitFor("kugou-category-0") && comesToRest("kugou-music-page") && s.waitAtRest("kugou-category-0"));
        QVERIFY(s.open("kugou-category-0", "kugou-category-detail-page"));
        QVERIFY(s.waitFor("kugou-category-hot-3", 20'000) && s.waitAtRest("kugou-category-hot-3"));
        QVERIFY(s.waitFor("kugou-category-album-2") && comesToRest("kugou-category-detail-page"));
        QQuickItem* first = s.item("kugou-category-hot-0");
        QQuickItem* second = s.item("kugou-category-hot-3");
        QVERIFY(insideWindowAcross(first) && insideWindowAcross(second));
        QCOMPARE(second->mapToScene({0, 0}).y(), first->mapToScene({0, 0}).y());
        // Together the columns span the page, less its margins, in either direction of writing.
        const QRectF both = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()))
                                .united(second->mapRectToScene(QRectF(0, 0, second->width(), second->height())));
        QVERIFY2(both.left() <= 24 && both.right() >= size.width() - 24,
                 qPrintable(QStringLiteral("%1..%2").arg(both.left()).arg(both.right())));
        QQuickItem* name = s.item("kugou-category-name");
        QVERIFY(name->mapToScene({0, name->height()}).y() <= size.height() / 3.0 + 1);
        QVERIFY(!s.shot("kugou_category_detail_wide_" + suffix).isEmpty());
    }

    // Tab reads the hot songs line by line across both columns from the reading side (the right in
    // Arabic), each song's more button after it, as the user reads them: not down one column first.
    void hotSongsTabInReadingOrder_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en 1440x900") << "en" << QSize(1440, 900);
        QTest::newRow("ar 720x900") << "ar" << QSize(720, 900);
    }
    void hotSongsTabInReadingOrder() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        CategoryPagesStage s;
        s.useLanguage(language);
        QVERIFY(s.openSection(size));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-0") && s.waitAtRest("kugou-category-0"));
        QVERIFY(s.open("kugou-category-0", "kugou-category-detail-page"));
        QVERIFY(s.waitFor("kugou-category-hot-3", 20'000) && s.waitAtRest("kugou-category-hot-3"));
        // The song a stop stands in, and "more" for its more button.
        const QString prefix = QStringLiteral("kugou-category-hot-");
        const auto songOf = [&](const QQuickItem* stop) {
            const bool more = stop && stop->objectName() == prefix + QStringLiteral("more");
            for (const QQuickItem* at = stop; at; at = at->parentItem())
                if (at->objectName().startsWith(prefix) && at->objectName() != prefix + QStringLiteral("more"))
                    return at->objectName().mid(prefix.size()) + (more ? QStringLiteral(" more") : QString());
            return stop ? stop->objectName() : QStringLiteral("nothing");
        };
        // Four songs: the first column 0-2, the second 3.
        s.item(prefix + u'0')->forceActiveFocus(Qt::TabFocusReason);
        QStringList read{songOf(s.window->activeFocusItem())};
        for (int press = 0; press < 7; ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            read << songOf(s.window->activeFocusItem());
        }
        QCOMPARE(read, (QStringList{"0", "0 more", "3", "3 more", "1", "1 more", "2", "2 more"}));
        QTest::keyClick(s.window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(songOf(s.window->activeFocusItem()), QStringLiteral("2"));
    }

    // The tab's card opens the detail (four hot songs in two columns, three albums); a hot song
    // plays alone in the category's card; the songs list pages 20 + 20 and stops, its 25th row plays
    // all 40 from index 24; the albums list pages 20 + 3 and a row opens its album.
    void categoryDetailSongsAndAlbums() {
        CategoryPagesStage s;
        s.signedIn = true;
        QVERIFY(s.openSection({1180, 820}));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-0") && s.waitAtRest("kugou-category-0"));
        QVERIFY(s.open("kugou-category-0", "kugou-category-detail-page"));
        QVERIFY(s.waitFor("kugou-category-hot-3", 20'000));
        QVERIFY(s.waitFor("kugou-category-album-2"));
        auto* detail = s.controllerOf<KugouCategoryPageController>("kugou-category-detail-page");
        QVERIFY(detail);
        QCOMPARE(detail->property("categoryId").toString(), QStringLiteral("c1"));
        QCOMPARE(s.item("kugou-category-name")->property("text").toString(), QStringLiteral("Jazz"));
        QCOMPARE(s.item("kugou-category-song-columns")->property("count").toInt(), 2);
        const QList<QJsonObject> firstAsks = s.platform.bodies("/category/songs");
        QCOMPARE(firstAsks.last().value("size").toInt(), 6);
        QVERIFY(!s.shotAt({1180, 820}, "kugou_category_detail", "kugou-category-album-2").isEmpty());
        QVERIFY(!s.shotAt({420, 860}, "kugou_category_detail", "kugou-category-hot-1").isEmpty());

        QVERIFY(s.click("kugou-category-hot-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.plays().size(), 1, 10'000);
        QJsonObject played = s.plays().last();
        QCOMPARE(categoryTrackIds(played), QStringList{"cs2"});
        QCOMPARE(played.value("card").toObject().value("resourceType").toString(), QStringLiteral("category"));
        QCOMPARE(played.value("card").toObject().value("extCategoryId").toString(), QStringLiteral("c1"));
        QCOMPARE(played.value("card").toObject().value("extSongId").toString(), QStringLiteral("cs2"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("category"));
        QCOMPARE(played.value("source").toObject().value("name").toString(), QStringLiteral("Jazz"));
        // The row prepares until the player itself reports the song, then plays.
        QTRY_VERIFY(s.item("kugou-category-hot-preparing-1"));
        QVERIFY(!s.item("kugou-category-hot-playing"));
        s.playerReports(u"cs2"_qs, u"Hot Song"_qs, u"Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-category-hot-playing"), 20'000);
        QVERIFY(!s.item("kugou-category-hot-preparing-1"));

        // A hot song's sheet: its album row opens the song's album.
        QVERIFY(s.clickIn("kugou-category-hot-0", "kugou-category-hot-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-album") && s.waitAtRest("kugou-song-sheet-row-album"));
        QVERIFY(s.open("kugou-song-sheet-row-album", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/album/songs") > 0, 10'000);
        QCOMPARE(s.platform.bodies("/album/songs").last().value("album_id").toString(), QStringLiteral("ca1"));
        QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));
        QVERIFY(s.waitFor("kugou-category-detail-page"));

        // The pinned bar once the name scrolls under the top.
        QVERIFY(!s.item("kugou-category-pinned-bar"));
        s.item("kugou-category-detail-scroll")->setProperty("contentY", 420);
        QTRY_VERIFY(s.item("kugou-category-pinned-bar") && s.item("kugou-category-pinned-bar")->opacity() == 1.0);
        QVERIFY(!s.shotAt({420, 860}, "kugou_category_detail_pinned", "kugou-category-pinned-title").isEmpty());
        s.item("kugou-category-detail-scroll")->setProperty("contentY", 0);
        QTRY_VERIFY(!s.item("kugou-category-pinned-bar"));

        // The full songs list.
        QVERIFY(s.waitAtRest("kugou-category-songs-header"));
        QVERIFY(s.open("kugou-category-songs-header", "kugou-category-songs-page"));
        QVERIFY(s.waitFor("kugou-category-row-0", 20'000));
        auto* songsPage = s.controllerOf<StreamingListController>("kugou-category-songs-page");
        QVERIFY(songsPage && songsPage->list());
        StreamingListPage* songs = songsPage->list();
        QCOMPARE(KugouCatalogueLists::categoryListTitle(songsPage->given().value("categoryName").toString(), false),
                 QStringLiteral("Jazz热门歌曲"));
        QVERIFY(!s.item("kugou-category-list-sort"));
        QVERIFY(s.pageTo("kugou-category-list", songs->rows(), 40));
        QVERIFY(!songs->rows()->hasMore());  // the third page came back empty
        const QList<QJsonObject> pages = s.platform.bodies("/category/songs");
        QCOMPARE(pages.last().value("page").toInt(), 3);
        QCOMPARE(pages.last().value("size").toInt(), 20);
        QMetaObject::invokeMethod(s.item("kugou-category-list"), "positionViewAtEnd");
        QCOMPARE(s.platform.count("/category/songs"), pages.size());
        QVERIFY(s.showRow("kugou-category-list", 24, "kugou-category-row-24"));
        QVERIFY(s.click("kugou-category-row-24"));
        QTRY_COMPARE_WITH_TIMEOUT(s.plays().size(), 2, 10'000);
        played = s.plays().last();
        QCOMPARE(categoryTrackIds(played).size(), 40);
        QCOMPARE(played.value("currentIndex").toInt(), 24);
        QCOMPARE(categoryTrackIds(played).at(24), QStringLiteral("cs25"));
        QCOMPARE(played.value("card").toObject().value("extSongId").toString(), QStringLiteral("cs25"));
        QCOMPARE(played.value("card").toObject().value("extCategoryId").toString(), QStringLiteral("c1"));
        // Preparing until the player itself reports the song, then playing.
        QTRY_COMPARE(songs->rows()->data(songs->rows()->index(24), StreamingRowModel::MarkRole).toString(), u"preparing"_qs);
        s.playerReports(u"cs25"_qs, u"Category Song"_qs, u"Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(songs->rows()->data(songs->rows()->index(24), StreamingRowModel::MarkRole) == u"playing"_qs, 20'000);
        QVERIFY(!s.shotAt({420, 860}, "kugou_category_songs", "kugou-category-row-24").isEmpty());
        QVERIFY(!s.shotAt({1180, 820}, "kugou_category_songs", "kugou-category-list-title").isEmpty());
        // A pull at the top starts over from page one.
        QMetaObject::invokeMethod(s.item("kugou-category-list"), "positionViewAtBeginning");
        const int asked = s.platform.count("/category/songs");
        QVERIFY(s.pull("kugou-category-list"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/category/songs") > asked, 10'000);
        QCOMPARE(s.platform.bodies("/category/songs").at(asked).value("page").toInt(), 1);
        // The rows stay until page one lands, then page one stands alone; the end asks for page two again.
        QTRY_VERIFY_WITH_TIMEOUT(!songs->rows()->loadingMore() && songs->rows()->hasMore(), 10'000);
        QCOMPARE(songs->rows()->rowCount(), 20);
        QCOMPARE(songs->rows()->rowAt(0)->id, QStringLiteral("cs1"));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            QMetaObject::invokeMethod(s.item("kugou-category-list"), "positionViewAtEnd");
            return s.platform.count("/category/songs") > asked + 1;
        }()), 10'000);
        QCOMPARE(s.platform.bodies("/category/songs").at(asked + 1).value("page").toInt(), 2);
        QVERIFY(s.leave("kugou-category-list-back", "kugou-category-songs-page"));

        // The full albums list: a row opens its album.
        s.item("kugou-category-detail-scroll")->setProperty("contentY", 400);  // where a user's scroll leaves it
        QVERIFY(s.waitAtRest("kugou-category-albums-header"));
        QVERIFY(s.open("kugou-category-albums-header", "kugou-category-albums-page"));
        QVERIFY(s.waitFor("kugou-category-row-0", 20'000));
        auto* albumsPage = s.controllerOf<StreamingListController>("kugou-category-albums-page");
        QVERIFY(albumsPage && albumsPage->list());
        StreamingListPage* albums = albumsPage->list();
        QCOMPARE(KugouCatalogueLists::categoryListTitle(albumsPage->given().value("categoryName").toString(), true),
                 QStringLiteral("Jazz专辑精选"));
        QVERIFY(s.pageTo("kugou-category-list", albums->rows(), 23));
        QVERIFY(!albums->rows()->hasMore());
        QCOMPARE(s.platform.bodies("/category/albums").last().value("page").toInt(), 2);
        QCOMPARE(albums->rows()->rowAt(0)->subtitle, QStringLiteral("Cat Singer · 2019"));
        QVERIFY(s.showRow("kugou-category-list", 1, "kugou-category-row-1"));
        QVERIFY(!s.shotAt({1180, 820}, "kugou_category_albums", "kugou-category-row-1").isEmpty());
        // A row's sheet: its two rows queue the album on the player and favourite it.
        QVERIFY(s.clickIn("kugou-category-row-1", "kugou-category-row-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-queue") && s.waitAtRest("kugou-song-sheet-row-queue"));
        QVERIFY(s.item("kugou-song-sheet-row-collect"));
        QVERIFY(!s.shot("kugou_category_album_sheet_1180x820").isEmpty());
        QVERIFY(s.click("kugou-song-sheet-row-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/list/add").size(), 1, 10'000);
        const QJsonObject queued = categoryPlayBody(s.player.requests("/kugou/music/list/add").last());
        QCOMPARE(queued.value("card").toObject().value("extAlbumId").toString(), QStringLiteral("ca2"));
        QCOMPARE(queued.value("source").toObject().value("type").toString(), QStringLiteral("category_album"));
        QCOMPARE(queued.value("source").toObject().value("name").toString(), QStringLiteral("Jazz专辑精选"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.service->songSheet().open() && !s.item("kugou-song-sheet-row-queue"), 10'000);
        // "收藏" held by the platform: a second one meanwhile sends nothing.
        s.platform.queue("/favorite/oper/album", FakeReply::hang());
        for (int press = 0; press < 2; ++press) {
            QVERIFY(s.clickIn("kugou-category-row-1", "kugou-category-row-more"));
            QVERIFY(s.waitFor("kugou-song-sheet-row-collect") && s.waitAtRest("kugou-song-sheet-row-collect"));
            QVERIFY(s.click("kugou-song-sheet-row-collect"));
            QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.service->songSheet().open() && !s.item("kugou-song-sheet-row-collect"), 10'000);
        }
        QCOMPARE(s.platform.count("/favorite/oper/album"), 1);
        QCOMPARE(s.platform.bodies("/favorite/oper/album").last().value("album_id").toString(), QStringLiteral("ca2"));
        s.platform.tls.releaseHeld(FakeKugouPlatform::success(QJsonObject{}));
        const QString favorited = localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), QStringLiteral("已收藏"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(favorited), 10'000);
        QVERIFY(!s.shotAt({420, 860}, "kugou_category_albums", "kugou-category-row-1").isEmpty());
        const int albumReads = s.platform.count("/album/songs");
        QVERIFY(s.open("kugou-category-row-1", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/album/songs") > albumReads, 10'000);
        QCOMPARE(s.platform.bodies("/album/songs").last().value("album_id").toString(), QStringLiteral("ca2"));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The recommend tab's free-songs card opens the zone; a song plays with the other free ones
    // from its place; the ended one reloads once and says so, playing nothing; the card's
    // play-all opens the zone playing its first song.
    void freeSongsZone() {
        CategoryPagesStage s;
        QVERIFY(s.openSection({420, 860}));
        QVERIFY(s.waitFor("kugou-free-songs-card", 20'000) && s.waitAtRest("kugou-free-songs-card"));
        QVERIFY(s.open("kugou-free-songs-card", "kugou-free-songs-page"));
        QVERIFY(s.waitFor("kugou_free_song_f2", 20'000));
        auto* page = s.controllerOf<StreamingListController>("kugou-free-songs-page");
        auto* zone = page ? qobject_cast<KugouFreeSongsZone*>(page->aside()) : nullptr;
        QVERIFY(zone);
        QTRY_VERIFY_WITH_TIMEOUT(!page->list()->state()->loading(), 10'000);
        QCOMPARE(zone->title(), QStringLiteral("Free zone"));
        QVERIFY(s.waitFor("kugou_free_songs_master_panel"));
        QVERIFY(!s.shotAt({420, 860}, "kugou_free_songs", "kugou_free_song_f2").isEmpty());
        QVERIFY(!s.shotAt({1180, 820}, "kugou_free_songs", "kugou_free_song_f2").isEmpty());
        // The panel on master audio, where a user's scroll brings it.
        QVERIFY(s.resizeTo({420, 860}));
        s.item("kugou-free-songs-scroll")->setProperty("contentY", 520);
        QVERIFY(!s.shotAt({420, 860}, "kugou_free_songs_panel", "kugou_free_songs_master_panel").isEmpty());
        s.item("kugou-free-songs-scroll")->setProperty("contentY", 0);
        QVERIFY(s.resizeTo({1180, 820}));

        const auto lit = [&](const QString& name) { return s.item(name) && s.item(name)->isVisible(); };
        // The player takes the play and reports the song: its card plays, no other.
        QVERIFY(s.click("kugou_free_song_play_f2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.plays().size(), 1, 10'000);
        QJsonObject played = s.plays().last();
        QCOMPARE(categoryTrackIds(played), (QStringList{"f1", "f2"}));
        QCOMPARE(played.value("currentIndex").toInt(), 1);
        QCOMPARE(played.value("card").toObject().value("id").toString(), QStringLiteral("free_songs"));
        QCOMPARE(played.value("source").toObject().value("name").toString(), QStringLiteral("Free zone"));
        QTRY_VERIFY(lit("kugou_free_song_preparing_f2"));
        s.playerReports(u"f2"_qs, u"Zone f2"_qs, u"Zone Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(lit("kugou_free_song_playing_f2"), 15'000);
        QVERIFY(!lit("kugou_free_song_playing_f1") && !lit("kugou_free_song_preparing_f2"));
        QVERIFY(!s.shotAt({1180, 820}, "kugou_free_songs_playing", "kugou_free_song_f2").isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!zone->busy(), 10'000);

        // A play the player takes but never starts: the card prepares through the 30 s on the
        // page's clock, then one word and the mark goes; nothing marks it current meanwhile.
        LiveClock& clock = s.screen.clock();
        QSignalSpy hinted(page, &StreamingListController::toast);
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.click("kugou_free_song_play_f1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(lit("kugou_free_song_preparing_f1"));
        QVERIFY(!lit("kugou_free_song_preparing_f2") && !lit("kugou_free_song_playing_f1"));
        QVERIFY(!s.shotAt({420, 860}, "kugou_free_songs_preparing", "kugou_free_song_f1").isEmpty());
        QVERIFY(!s.shotAt({1180, 820}, "kugou_free_songs_preparing", "kugou_free_song_f1").isEmpty());
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(lit("kugou_free_song_preparing_f1"));
        QCOMPARE(hinted.size(), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(hinted.size(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(hinted.first().first().toString(), StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, page->localeName()));
        QTRY_VERIFY(!lit("kugou_free_song_preparing_f1"));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!zone->busy(), 10'000);
        QCOMPARE(hinted.size(), 1);  // the late answer says nothing more

        // The ended song: one reload, the message, nothing played.
        const int loads = s.platform.count("/recommend/freesongs");
        QVERIFY(s.showRow("kugou_free_songs_carousel", 2, "kugou_free_song_f3"));
        QTRY_COMPARE(s.item("kugou_free_song_quality_f3")->property("text").toString(), QStringLiteral("Dolby"));
        QVERIFY(s.click("kugou_free_song_f3"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(QStringLiteral("Free access has ended. Refresh and try again.")), 10'000);
        QCOMPARE(s.platform.count("/recommend/freesongs"), loads + 1);
        QCOMPARE(s.plays().size(), 2);
        QVERIFY(s.leave("kugou_free_songs_back", "kugou-free-songs-page"));

        // Play-all on the card: the zone opens and plays its first free song.
        QVERIFY(s.waitFor("kugou-free-songs-play-all") && s.waitAtRest("kugou-free-songs-play-all"));
        QVERIFY(s.open("kugou-free-songs-play-all", "kugou-free-songs-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.plays().size(), 3, 20'000);
        played = s.plays().last();
        QCOMPARE(categoryTrackIds(played), (QStringList{"f1", "f2"}));
        QCOMPARE(played.value("currentIndex").toInt(), 0);
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouCategory)
#include "tst_screen_kugou_category.moc"
