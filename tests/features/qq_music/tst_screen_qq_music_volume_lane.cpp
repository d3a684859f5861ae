#include "presentation/navigation/app_navigator.h"
#include "qq_music_section_stage.h"
#include <QQuickItem>
#include <QtTest>

// QQ Music's grids and sideways rows that reach the foot of the window end
// short of the floating volume button's lane, on the side the button stands
// (the left in Arabic): no cover, singer or card lies under the button, while
// a row of them stands at the button's height.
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
AtTheButton itemsAt(SectionStage& s, const QRectF& button, const QString& prefix) {
    AtTheButton out;
    for (int index = 0; index < 60; ++index) {
        QQuickItem* item = QuickItems::findVisible(s.window->contentItem(), prefix + QString::number(index));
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
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        s.qq.home.insert("userName", "");  // a row titled after the listener, in the firmware's words
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection() && s.waitFor("qq-tab-0", 15'000));
        if (tab != 0) QVERIFY(s.pickTab(tab));
        QVERIFY(s.waitFor(prefix + u'0', 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QVERIFY(!s.shot(QStringLiteral("qq_volume_lane_%1_%2_%3x%4").arg(tab).arg(language).arg(size.width()).arg(size.height())).isEmpty());
        const AtTheButton at = itemsAt(s, button, prefix);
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
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        s.qq.home.insert("userName", "");
        s.qq.albums = FakePlayerQqMusic::collection(QStringLiteral("album"), 8);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection() && s.waitFor("qq-tab-0", 15'000));
        // As the mine tab's "collected" shortcut opens it.
        QVERIFY(QTest::qWaitFor([&] { return s.screen.app().appNavigator().push(s.page(), QStringLiteral("QqMusicCollectedPage")); }, 5000));
        QVERIFY(s.pressStill(QStringLiteral("qq-library-tab-1")));
        QVERIFY(s.waitFor("qq-library-card-0", 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QVERIFY(!s.shot("qq_volume_lane_collected_albums_" + suffix).isEmpty());
        const AtTheButton at = itemsAt(s, button, QStringLiteral("qq-library-card-"));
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
};

QTEST_MAIN(TestScreenQqMusicVolumeLane)
#include "tst_screen_qq_music_volume_lane.moc"
