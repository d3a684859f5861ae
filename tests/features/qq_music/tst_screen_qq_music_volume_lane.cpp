#include "drawn_pixels.h"
#include "presentation/navigation/app_navigator.h"
#include "qq_music_section_stage.h"
#include <QQuickItem>
#include <QtTest>

// QQ Music's grids and sideways rows that reach the foot of the window end
// short of the floating volume button's lane, on the side the button stands
// (the left in Arabic): no cover, singer or card lies under the button, while
// a row of them stands at the button's height. In a low window, where the
// button reaches up to the tabs' chips and the account's corner, those end
// short of it too, and the audiobook categories scroll clear of the chrome.
using qq_section_test::SectionStage;

namespace {
// The part of `item` its clipping views show.
QRectF shownPart(QQuickItem* item) {
    QRectF box = item->mapRectToScene(item->boundingRect());
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip()) box &= up->mapRectToScene(up->boundingRect());
    return box;
}
// Every shown item named `prefix` + index: the ones that lie under `button`, and whether
// any stands at the button's height (else the check says nothing).
struct AtTheButton {
    QStringList under;
    bool rowAtItsHeight = false;
};
QStringList numbered(const QString& prefix, int count = 60) {
    QStringList names;
    for (int index = 0; index < count; ++index) names << prefix + QString::number(index);
    return names;
}
AtTheButton itemsAt(SectionStage& s, const QRectF& button, const QStringList& names) {
    AtTheButton out;
    for (const QString& name : names) {
        QQuickItem* item = QuickItems::findVisible(s.window->contentItem(), name);
        if (!item) continue;
        // Only what the views it scrolls in show of it: a sideways row clips what it scrolls past its end.
        const QRectF box = shownPart(item);
        if (box.isEmpty()) continue;
        if (box.top() < button.bottom() && box.bottom() > button.top()) out.rowAtItsHeight = true;
        if (box.intersects(button))
            out.under << QStringLiteral("%1 at %2,%3 %4x%5").arg(item->objectName()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    }
    return out;
}
}  // namespace

class TestScreenQqMusicVolumeLane : public QObject {
    Q_OBJECT

    static void addRow(const char* name, const char* language, QSize size, int tab, const char* prefix) {
        QTest::newRow(name) << QString::fromLatin1(language) << size << tab << QString::fromLatin1(prefix);
    }

private slots:
    // The section's tabs, where the 1x layout sweep found them under the button.
    void sectionTabsLeaveTheLane_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("prefix");
        addRow("recommend covers, en 720x900", "en", QSize(720, 900), 0, "qq-tile-rec:treasures-");
        addRow("recommend covers, ar 720x900", "ar", QSize(720, 900), 0, "qq-tile-rec:treasures-");
        addRow("singers, en 720x900", "en", QSize(720, 900), 3, "qq-artist-card-");
        addRow("singers, ar 720x900", "ar", QSize(720, 900), 3, "qq-artist-card-");
        addRow("singers, ar 1440x900", "ar", QSize(1440, 900), 3, "qq-artist-card-");
    }
    void sectionTabsLeaveTheLane() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, prefix);
        SectionStage s;
        s.qq.home.insert("userName", "");  // a row titled after the listener, in the firmware's words
        QVERIFY2(s.openIn(language, size), qPrintable(s.screen.errorString()));
        if (tab != 0) QVERIFY(s.pickTab(tab));
        QVERIFY(s.waitFor(prefix + u'0', 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QVERIFY(!s.shot(QStringLiteral("qq_volume_lane_%1_%2_%3x%4").arg(tab).arg(language).arg(size.width()).arg(size.height())).isEmpty());
        const AtTheButton at = itemsAt(s, button, numbered(prefix));
        QVERIFY2(at.rowAtItsHeight, "no row stands at the button's height");
        QVERIFY2(at.under.isEmpty(), qPrintable(at.under.join(u", ")));
    }

    // The collected albums' grid: its trailing column leaves the lane in both directions, and
    // each card's cover and title start at the reading side (the right in Arabic).
    void collectedAlbumsLeaveTheLaneAndReadFromTheirSide_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void collectedAlbumsLeaveTheLaneAndReadFromTheirSide() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SectionStage s;
        s.qq.home.insert("userName", "");
        s.qq.albums = FakePlayerQqMusic::collection(QStringLiteral("album"), 8);
        QVERIFY2(s.openIn(language, size), qPrintable(s.screen.errorString()));
        // As the mine tab's "collected" shortcut opens it.
        QVERIFY(QTest::qWaitFor([&] { return s.screen.app().appNavigator().push(s.page(), QStringLiteral("QqMusicCollectedPage")); }, 5000));
        QVERIFY(s.pressStill(QStringLiteral("qq-library-tab-1")));
        QVERIFY(s.waitFor("qq-library-card-0", 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QVERIFY(!s.shot("qq_volume_lane_collected_albums_" + suffix).isEmpty());
        const AtTheButton at = itemsAt(s, button, numbered(QStringLiteral("qq-library-card-")));
        QVERIFY2(at.rowAtItsHeight, "no row of cards stands at the button's height");
        QVERIFY2(at.under.isEmpty(), qPrintable(at.under.join(u", ")));

        const bool rightToLeft = language == u"ar";
        QQuickItem* card = s.item("qq-library-card-0");
        QQuickItem* cover = QuickItems::findVisible(card, "qq-album-card-cover");
        QQuickItem* title = QuickItems::findVisible(card, "qq-album-card-title");
        QVERIFY(cover && title);
        const QRectF cardBox = card->mapRectToScene(card->boundingRect());
        const QRectF coverBox = cover->mapRectToScene(cover->boundingRect());
        const QRectF letters = QuickItems::drawnTextBox(title);
        const qreal coverOff = rightToLeft ? cardBox.right() - coverBox.right() : coverBox.left() - cardBox.left();
        const qreal titleOff = rightToLeft ? coverBox.right() - letters.right() : letters.left() - coverBox.left();
        QVERIFY2(qAbs(coverOff) <= 1, qPrintable(QStringLiteral("the cover stands %1 px from the card's reading edge").arg(coverOff)));
        QVERIFY2(qAbs(titleOff) <= 1, qPrintable(QStringLiteral("\"%1\" starts %2 px from its cover's reading edge")
                                                     .arg(title->property("text").toString()).arg(titleOff)));
    }

    // The laptop's window at 200 % (683 x 344), where the 2x layout sweep found them under the button
    // or the chrome; `list`, when named, is wheeled to the last of `names` first, as a user scrolls.
    void lowWindowControlsLeaveTheChrome_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("list");
        QStringList chips;
        for (const QString& letter : FakePlayerQqMusic::letters(10)) chips << QStringLiteral("qq-playlist-chip-") + letter;
        const QStringList categories = numbered(QStringLiteral("qq-category-"), 5);
        for (const char* language : {"en", "ar"}) {
            QTest::addRow("playlist chips, %s", language) << QString::fromLatin1(language) << 2 << chips << QString();
            QTest::addRow("audiobook categories, %s", language) << QString::fromLatin1(language) << 4 << categories
                                                                << QStringLiteral("qq-audiobook-list");
        }
        QTest::newRow("quality button, ar") << "ar" << 5 << QStringList{QStringLiteral("qq-mine-quality-button")} << QString();
    }
    void lowWindowControlsLeaveTheChrome() {
        RUN_AT_RATIO(2.0);
        QFETCH(QString, language);
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        QFETCH(QString, list);
        SectionStage s;
        s.qq.home.insert("userName", "");
        QVERIFY2(s.openIn(language, QSize(683, 344)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickTab(tab));
        QVERIFY(s.waitFor(names.first(), 15'000));
        if (!list.isEmpty()) QVERIFY(s.scrollTo(list, names.last()));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* chrome = s.item("bottom-chrome-combined-shell");
        QVERIFY(chrome);
        const QRectF chromeBox = chrome->mapRectToScene(chrome->boundingRect());
        QVERIFY(!s.shot(QStringLiteral("qq_volume_lane_low_%1_%2").arg(tab).arg(language)).isEmpty());
        const AtTheButton at = itemsAt(s, button, names);
        QVERIFY2(at.rowAtItsHeight, "nothing stands at the button's height");
        QVERIFY2(at.under.isEmpty(), qPrintable(at.under.join(u", ")));
        for (const QString& name : names)
            if (QQuickItem* item = QuickItems::findVisible(s.window->contentItem(), name))
                QVERIFY2(!shownPart(item).intersects(chromeBox), qPrintable(name + QStringLiteral(" lies under the chrome")));
    }
};

QTEST_MAIN(TestScreenQqMusicVolumeLane)
#include "tst_screen_qq_music_volume_lane.moc"
