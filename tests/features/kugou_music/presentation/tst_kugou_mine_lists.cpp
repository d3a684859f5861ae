#include "qml_screen_stage.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QQmlComponent>
#include <QtTest>
#include <memory>

// The account's list pages as their QML makes them: each list route's title, tab captions and
// empty words in the user's language, counting the totals the opener handed, and the
// playlists' tab the opener names shown first.
class TestKugouMineLists : public QObject {
    Q_OBJECT

private slots:
    void theirWordsCountWhatTheOpenerHanded_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");     // blank: the page's title key
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("empty");     // blank: the page's empty key
        QTest::addColumn<int>("tab");
        const QVariantMap none;
        QTest::newRow("liked songs") << "KugouMineFavoriteSongsPage" << none << "en" << "" << QStringList{}
                                     << "No favorite songs" << 0;
        QTest::newRow("liked songs, Chinese") << "KugouMineFavoriteSongsPage" << none << "zh_CN" << "" << QStringList{}
                                              << "暂无收藏歌曲" << 0;
        QTest::newRow("albums") << "KugouMineFavoriteAlbumsPage" << QVariantMap{{"initialTotal", 5}} << "en"
                                << "Favorite Albums 5" << QStringList{} << "" << 0;
        QTest::newRow("albums, Chinese") << "KugouMineFavoriteAlbumsPage" << QVariantMap{{"initialTotal", 5}} << "zh_CN"
                                         << "收藏专辑 5" << QStringList{} << "" << 0;
        QTest::newRow("singers") << "KugouMineFavoriteSingersPage" << QVariantMap{{"initialTotal", 9}} << "en"
                                 << "Favorite Artists (9)" << QStringList{} << "No favorite artists" << 0;
        QTest::newRow("playlists") << "KugouMinePlaylistsPage" << QVariantMap{{"selfTotal", 5}, {"favoriteTotal", 7}} << "en"
                                   << "My Playlist" << QStringList{"Created Playlists 5", "Saved Playlists 7"} << "" << 0;
        QTest::newRow("playlists, Arabic, saved first")
            << "KugouMinePlaylistsPage" << QVariantMap{{"selfTotal", 5}, {"favoriteTotal", 7}, {"initialMode", "favorite"}} << "ar"
            << "قائمة التشغيل الخاصة بي" << QStringList{"قوائم التشغيل المنشأة 5", "قوائم التشغيل المحفوظة 7"} << "" << 1;
        QTest::newRow("recent plays") << "KugouRecentPlaybackPage" << QVariantMap{{"initialTotal", 120}} << "en"
                                      << "Recently Played (120)" << QStringList{} << "No recent playback" << 0;
    }
    void theirWordsCountWhatTheOpenerHanded() {
        QFETCH(QString, route);
        QFETCH(QVariantMap, given);
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QStringList, tabs);
        QFETCH(QString, empty);
        QFETCH(int, tab);
        QmlScreenStage stage;
        QQmlComponent component(&stage.engine());
        component.setData("import Vessany\nStreamingListController {}", QUrl());
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{u"route"_qs, route}, {u"given"_qs, given}, {u"localeName"_qs, locale}}));
        auto* page = qobject_cast<StreamingListController*>(made.get());
        QVERIFY2(page && page->list(), qPrintable(component.errorString()));
        QCOMPARE(page->list()->tab(), tab);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->tabTitles(), tabs);
        QCOMPARE(page->emptyText(), empty);
    }
};

QTEST_MAIN(TestKugouMineLists)
#include "tst_kugou_mine_lists.moc"
