/*
 * Boots the real shell against a fake Kugou platform and checks the badge on Discover's Kugou row,
 * first by its text and the request behind it, then by its place and its drawn pixels. Each test
 * builds its own Stage, whose start puts the platform's answer in place before the shell comes up,
 * then walks to the Discover tab and waits for the row. The text depends on an answer from the
 * platform, so it is polled before anything about the badge is measured.
 */
#include "kugou_shell_stage.h"
#include "quick_items.h"
#include <QImage>
#include <QJsonDocument>
#include <QLineF>
#include <QQuickItem>
#include <QTest>
#include <algorithm>

// Kugou's row in Discover over the real root: its note is the text the open
// platform serves for the entry, asked with the player's device id.
class TestScreenKugouDiscover : public QObject {
    Q_OBJECT

    struct Stage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            // The served text has a space at each end and the tests expect it without them, so the
            // comparison also covers the trimming.
            platform.answerData("/config/entry_content", QJsonObject{{"content", QStringLiteral(" 新人领7天VIP ")}});
            return startKugou(QStringLiteral("SN-KD"), QStringLiteral("酷狗HIFI"));
        }
        // The service's own badge drawn on the row (Discover's plain tag stays hidden).
        QString badgeText() const {
            // Gives an empty string when the plain tag shows, or when the label is missing or
            // hidden. A polled comparison therefore keeps failing while both badges are visible at
            // once.
            QQuickItem* plain = item(QStringLiteral("discoverAppBadge-酷狗HIFI"));
            QQuickItem* label = item(QStringLiteral("kugou-entry-badge-text"));
            if ((plain && plain->isVisible()) || !label || !label->isVisible()) return {};
            return label->property("text").toString();
        }
    };

private slots:
    void rowShowsThePlatformsEntryText() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        QVERIFY(s.waitFor(QStringLiteral("discoverApp-酷狗HIFI")));
        QTRY_COMPARE_WITH_TIMEOUT(s.badgeText(), QStringLiteral("新人领7天VIP"), 10'000);
        QCOMPARE(s.platform.faults, QStringList());
        const QList<QJsonObject> sent = s.platform.bodies("/config/entry_content");
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().value("device_id").toString(), QStringLiteral("dev-kg-1"));
        QCOMPARE(sent.first().value("client_ip").toString(), QStringLiteral("127.0.0.1"));
        // The entry text is asked without a login token; the device id and the client address are
        // what this request must carry.
        QVERIFY(!sent.first().contains("token"));
        QVERIFY(!s.shot("kugou_discover_entry_1180x820").isEmpty());
        QVERIFY(s.item("kugou-entry-badge")->width() <= 120);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QTRY_COMPARE_WITH_TIMEOUT(s.badgeText(), QStringLiteral("新人领7天VIP"), 10'000);
        QVERIFY(!s.shot("kugou_discover_entry_420x860").isEmpty());
    }

    // The note stands at the entry's top leading corner (the top right in Arabic), inside the
    // row's rounded card and the window, above the icon and clear of the row's name.
    void theNoteStandsAtTheTopLeadingCorner_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theNoteStandsAtTheTopLeadingCorner() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        // Set before start, so the shell comes up in this language rather than being switched
        // while it runs.
        s.useLanguage(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        const QString rowName = QStringLiteral("discoverApp-酷狗HIFI");
        QVERIFY(s.waitFor(rowName));
        QTRY_COMPARE_WITH_TIMEOUT(s.badgeText(), QStringLiteral("新人领7天VIP"), 10'000);
        // Item rectangles are compared with a grabbed frame further down, so the row and the
        // window must have stopped moving or the two would disagree.
        QVERIFY(s.waitAtRest(rowName) && QuickItems::waitAtRest(s.window));
        const auto scene = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        const QRectF row = scene(s.item(rowName));
        const QRectF badge = scene(s.item("kugou-entry-badge"));
        const QRectF name = QuickItems::drawnTextBox(s.item(QStringLiteral("discoverAppName-酷狗HIFI")));
        const QString where = QStringLiteral("row %1,%2 %3x%4; note %5,%6 %7x%8")
                                  .arg(row.x()).arg(row.y()).arg(row.width()).arg(row.height())
                                  .arg(badge.x()).arg(badge.y()).arg(badge.width()).arg(badge.height());
        QVERIFY2(row.contains(badge) && QRectF(QPointF(0, 0), QSizeF(size)).contains(badge), qPrintable(where));
        QVERIFY2(badge.top() - row.top() <= 8, qPrintable(where));
        // The gap is measured from the right edge in Arabic: a row ending at 700 with the badge
        // ending at 692 gives 8 and passes. A negative gap means the badge sticks out of the row.
        const double fromLeadingEdge = language == u"ar" ? row.right() - badge.right() : badge.left() - row.left();
        QVERIFY2(fromLeadingEdge >= 0 && fromLeadingEdge <= 12, qPrintable(where));
        QVERIFY2(!badge.intersects(name), qPrintable(where + QStringLiteral("; name %1..%2").arg(name.left()).arg(name.right())));
        // Above the icon, none of it over the icon's top.
        const QRectF icon = scene(s.item(QStringLiteral("discoverAppIcon-酷狗HIFI")));
        QVERIFY2(badge.bottom() <= icon.top(),
                 qPrintable(where + QStringLiteral("; icon %1,%2 %3x%4").arg(icon.x()).arg(icon.y()).arg(icon.width()).arg(icon.height())));
        // As drawn: no gold of the note outside the card's rounded outline (radius 12).
        const QImage drawn = s.window->grabWindow();
        // The grabbed image can have more pixels than the window has units. An image 2880 wide for
        // a window 1440 wide gives 2, so scene point (100, 50) is read at pixel (200, 100).
        const qreal scale = drawn.width() / qreal(s.window->width());
        const auto gold = [](QColor c) { return c.red() > 200 && c.green() > 150 && c.red() - c.blue() > 40; };
        const auto onCard = [&](QPointF p) {
            if (!row.contains(p)) return false;
            const qreal r = 12;
            // Clamping finds the nearest point of the row inset by the radius, and a point is on
            // the card when it lies within 12.5 of that. With the row at (0, 0), point (1, 1)
            // clamps to (12, 12), about 15.6 away, so it is outside; (100, 1) clamps to (100, 12),
            // 11 away, so it is on the card.
            const qreal cx = std::clamp(p.x(), row.left() + r, row.right() - r);
            const qreal cy = std::clamp(p.y(), row.top() + r, row.bottom() - r);
            return QLineF(p, QPointF(cx, cy)).length() <= r + 0.5;
        };
        int outside = 0;
        // Only the top band is scanned, from 6 above the row to 30 below its top, with 6 more on
        // either side to catch paint that spills past the edges.
        for (qreal y = row.top() - 6; y < row.top() + 30; y += 1)
            for (qreal x = row.left() - 6; x < row.right() + 6; x += 1) {
                const QPoint px((QPointF(x, y) * scale).toPoint());
                if (drawn.rect().contains(px) && gold(drawn.pixelColor(px)) && !onCard(QPointF(x + 0.5, y + 0.5))) ++outside;
            }
        QVERIFY2(outside == 0, qPrintable(where + QStringLiteral("; %1 gold pixels outside the card").arg(outside)));
        QVERIFY(!s.shot("kugou_discover_note_" + suffix).isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouDiscover)
#include "tst_screen_kugou_discover.moc"
