#include "qq_music_section_stage.h"
#include <QQuickItem>
#include <QtTest>

// QQ Music's Mine, playlist and audiobook tabs read from the page's reading
// side: the listener's Latin name and the quality button start beside the
// avatar, the playlist chips and audiobook categories start at their bar's
// reading edge and a tile's title under its cover at the cover's start; in
// Arabic that side is the right. Tab reads a row of song columns from that
// side too.
using qq_section_test::SectionStage;

class TestScreenQqMusicReadingSide : public QObject {
    Q_OBJECT
private slots:
    void mineAndPlaylistsReadFromTheirSide_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void mineAndPlaylistsReadFromTheirSide() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SectionStage s;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // Signed in as the section's programs sign in, in their window; then at the row's size.
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openSignedIn());
        QVERIFY(s.resizeTo(size));
        const bool rightToLeft = language == u"ar";
        // The gap from `picture`'s inner edge to where `text`'s letters start, read the page's way.
        const auto gapFrom = [&](const QRectF& picture, QQuickItem* text) {
            const QRectF letters = QuickItems::drawnTextBox(text);
            return rightToLeft ? picture.left() - letters.right() : letters.left() - picture.right();
        };

        QVERIFY(s.pickTab(5));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-mine-name"), QString("QQ Listener"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* name = s.item("qq-mine-name");
        QQuickItem* avatar = s.item("qq-mine-avatar");
        QVERIFY(name && avatar);
        const QRectF avatarBox = avatar->mapRectToScene(avatar->boundingRect());
        QVERIFY2(gapFrom(avatarBox, name) >= 0 && gapFrom(avatarBox, name) <= 24,
                 qPrintable(QStringLiteral("the name stands %1 px from its avatar").arg(gapFrom(avatarBox, name))));
        QVERIFY(!s.shot("qq_reading_side_mine_" + suffix).isEmpty());

        QVERIFY(s.pickTab(2));
        QVERIFY(s.waitFor("qq-playlist-card-0", 10'000));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* chip = s.item("qq-playlist-chip-h");
        QVERIFY(chip);
        QQuickItem* chips = chip->parentItem();
        QQuickItem* bar = s.item("qq-filter-bar-playlist");
        QVERIFY(bar);
        const QRectF barBox = bar->mapRectToScene(bar->boundingRect());
        const QRectF chipsBox = chips->mapRectToScene(chips->boundingRect());
        QVERIFY2(rightToLeft ? qAbs(barBox.right() - chipsBox.right()) <= 24 : qAbs(chipsBox.left() - barBox.left()) <= 24,
                 qPrintable(QStringLiteral("the chips at %1..%2 in a bar %3..%4")
                                .arg(chipsBox.left()).arg(chipsBox.right()).arg(barBox.left()).arg(barBox.right())));
        QQuickItem* card = s.item("qq-playlist-card-0");
        QQuickItem* title = QuickItems::findVisible(card, "qq-playlist-card-title");
        QQuickItem* cover = QuickItems::findVisible(card, "qq-playlist-card-cover");
        QVERIFY(title && cover);
        const QRectF coverBox = cover->mapRectToScene(cover->boundingRect());
        const QRectF letters = QuickItems::drawnTextBox(title);
        QVERIFY2(rightToLeft ? qAbs(coverBox.right() - letters.right()) <= 1 : qAbs(letters.left() - coverBox.left()) <= 1,
                 qPrintable(QStringLiteral("the title at %1..%2 under a cover %3..%4")
                                .arg(letters.left()).arg(letters.right()).arg(coverBox.left()).arg(coverBox.right())));
        QVERIFY(!s.shot("qq_reading_side_playlists_" + suffix).isEmpty());
    }

    // The audiobook tab's categories start at the tab's reading edge, their shorter second row too, and
    // the mine tab's quality button stands under the name beside the avatar: in Arabic at the right.
    void audiobookCategoriesAndQualityStartAtTheirSide_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en 1440x900") << "en" << QSize(1440, 900);
        QTest::newRow("ar 720x900") << "ar" << QSize(720, 900);
        QTest::newRow("ar 1440x900") << "ar" << QSize(1440, 900);
    }
    void audiobookCategoriesAndQualityStartAtTheirSide() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        SectionStage s;
        QVERIFY2(s.openIn(language, size), qPrintable(s.screen.errorString()));
        const bool rightToLeft = language == u"ar";
        const QString suffix = QStringLiteral("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
        // How far `item` starts from `edge`'s reading edge.
        const auto fromReadingEdge = [&](QQuickItem* item, const QRectF& edge) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            return rightToLeft ? edge.right() - box.right() : box.left() - edge.left();
        };

        QVERIFY(s.pickTab(4));
        QVERIFY(s.waitFor("qq-category-0", 10'000) && s.waitFor("qq-category-3") && QuickItems::waitAtRest(s.window));
        QQuickItem* tab = s.item("qq-audiobook-tab");
        QVERIFY(tab);
        const QRectF tabBox = tab->mapRectToScene(tab->boundingRect());
        // The first of each row (three above, two below), 20 design units in.
        for (const char* first : {"qq-category-0", "qq-category-3"}) {
            const qreal off = fromReadingEdge(s.item(first), tabBox);
            QVERIFY2(off >= 10 && off <= 40, qPrintable(QStringLiteral("%1 starts %2 px from the tab's reading edge").arg(first).arg(off)));
        }
        QVERIFY(!s.shot("qq_reading_side_audiobooks_" + suffix).isEmpty());

        QVERIFY(s.pickTab(5));
        QVERIFY(s.waitFor("qq-mine-quality-button", 10'000) && QuickItems::waitAtRest(s.window));
        QQuickItem* name = s.item("qq-mine-name");
        QVERIFY(name);
        const qreal off = fromReadingEdge(s.item("qq-mine-quality-button"), name->mapRectToScene(name->boundingRect()));
        QVERIFY2(qAbs(off) <= 1, qPrintable(QStringLiteral("the quality button stands %1 px from the name's reading edge").arg(off)));
        QVERIFY(!s.shot("qq_reading_side_quality_" + suffix).isEmpty());
    }

    // Tab reads a row of songs in columns of three line by line across the columns, from the
    // reading side (the right in Arabic), and brings each song it rings into sight.
    void songColumnsTabInReadingOrder_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en 1440x900") << "en" << QSize(1440, 900);
        QTest::newRow("ar 720x900") << "ar" << QSize(720, 900);
    }
    void songColumnsTabInReadingOrder() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        SectionStage s;
        QVERIFY2(s.openIn(language, size), qPrintable(s.screen.errorString()));
        QVERIFY(s.waitFor("qq-section-heading-rec:songs", 10'000));
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:songs"));
        QVERIFY(s.waitFor("qq-tile-rec:songs-0") && QuickItems::waitAtRest(s.window));
        QQuickItem* columns = s.item("qq-song-columns-rec:songs");
        QVERIFY(columns);
        // Seven songs: columns 0-2, 3-5 and 6.
        const QString prefix = QStringLiteral("qq-tile-rec:songs-");
        s.item(prefix + u'0')->forceActiveFocus(Qt::TabFocusReason);
        QStringList read{QStringLiteral("0")};
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            QQuickItem* focused = s.window->activeFocusItem();
            QVERIFY(focused);
            read << (focused->objectName().startsWith(prefix) ? focused->objectName().mid(prefix.size()) : focused->objectName());
            // Drawn inside the strip, where the user sees its ring.
            const QRectF strip = columns->mapRectToScene(columns->boundingRect());
            const auto inSight = [&] {
                return strip.contains(focused->mapRectToScene(focused->boundingRect()).adjusted(1, 1, -1, -1));
            };
            QTRY_VERIFY2(inSight(), qPrintable(QStringLiteral("song %1 out of sight").arg(read.last())));
        }
        QCOMPARE(read, (QStringList{"0", "3", "6", "1", "4", "2", "5"}));
        // Shift+Tab reads the same way back.
        QTest::keyClick(s.window, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(s.window->activeFocusItem(), s.item(prefix + u'2'));
    }
};

QTEST_MAIN(TestScreenQqMusicReadingSide)
#include "tst_screen_qq_music_reading_side.moc"
