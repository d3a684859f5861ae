#include "presentation/widgets/library/song_row_item.h"
#include "presentation/widgets/library/song_row_rules.h"
#include <QTextLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTest>

// Where a song row's texts go and how they are cut to its width.
class TestSongRowLayout : public QObject {
    Q_OBJECT

private slots:
    // Which tags show, in which order, and what the album is left with.
    void tags_data() {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none: the album starts the line") << "" << "" << QStringList{};
        QTest::newRow("format only") << "" << "flac" << QStringList{"flac"};
        QTest::newRow("source only") << "未知来源" << "" << QStringList{"未知来源"};
        QTest::newRow("source before format") << "未知来源" << "dsf" << QStringList{"未知来源", "dsf"};
    }
    void tags() {
        QFETCH(QString, badge);
        QFETCH(QString, format);
        QFETCH(QStringList, shown);
        const auto l = SongRowTextLayout::compute("Naima", badge, format, "Giant Steps", 300, 48);
        QStringList got;
        qreal x = 0;
        for (const auto* tag : {&l.badge, &l.format}) {
            if (tag->text.isEmpty()) continue;
            got << tag->text;
            QCOMPARE(tag->box.x(), x);
            // The tag's box holds its text with 4 px either side.
            QCOMPARE(tag->box.width(), QFontMetricsF(SongRowTextLayout::tagFont()).horizontalAdvance(tag->text) + 8);
            x += tag->box.width() + 8;
        }
        QCOMPARE(got, shown);
        QCOMPARE(l.albumBox.x(), x);
        QCOMPARE(l.albumBox.width(), 300 - x);
        QCOMPARE(l.album, QString("Giant Steps"));
        QCOMPARE(l.title, QString("Naima"));
        // The drawn part reaches just past the album, short of the row's width.
        const qreal albumEnd = x + QFontMetricsF(SongRowTextLayout::albumFont()).horizontalAdvance("Giant Steps");
        QVERIFY(l.usedWidth() >= albumEnd);
        QVERIFY(l.usedWidth() <= albumEnd + 4);
    }

    // Each line is cut at the end to the width it has; a text with a line
    // break shows its first line and the ellipsis.
    void elision_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("expected");  // "*" : cut, ending in the ellipsis
        QTest::newRow("fits") << "Blue in Green" << 300.0 << "Blue in Green";
        QTest::newRow("too long") << "A Love Supreme, Part I: Acknowledgement (live in Antibes, 1965)" << 160.0 << "*";
        QTest::newRow("Han, too long") << "晴天晴天晴天晴天晴天晴天晴天晴天晴天晴天晴天晴天" << 120.0 << "*";
        QTest::newRow("two lines") << "Naima\nalternate take" << 300.0 << QString("Naima") + QChar(0x2026);
        QTest::newRow("no room") << "Naima" << 0.0 << "";
    }
    void elision() {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(QString, expected);
        const auto l = SongRowTextLayout::compute(text, "", "", text, width, 48);
        const QFontMetricsF titleMetrics(SongRowTextLayout::titleFont());
        const QFontMetricsF albumMetrics(SongRowTextLayout::albumFont());
        QVERIFY2(titleMetrics.horizontalAdvance(l.title) <= width + 0.5, qPrintable(l.title));
        QVERIFY2(albumMetrics.horizontalAdvance(l.album) <= width + 0.5, qPrintable(l.album));
        if (expected == "*") {
            QVERIFY(l.title.endsWith(QChar(0x2026)));
            QVERIFY(text.startsWith(l.title.chopped(1)));
            // The smaller album font keeps more of the same text.
            QVERIFY(l.album.size() >= l.title.size());
        } else if (expected.isEmpty()) {
            QCOMPARE(l.title, QString());
        } else {
            QCOMPARE(l.title, expected);
        }
    }

    // Tags wider than the row leave the album no room, never a negative width.
    void tagsWiderThanTheRow() {
        const auto l = SongRowTextLayout::compute("Naima", "未知来源", "flac", "Giant Steps", 40, 48);
        QCOMPARE(l.albumBox.width(), 0.0);
        QCOMPARE(QFontMetricsF(SongRowTextLayout::albumFont()).horizontalAdvance(l.album), 0.0);
    }

    // The two lines sit together in the middle of the row's height, the tags
    // centred on the album line.
    void verticalPlacement() {
        const auto l = SongRowTextLayout::compute("Naima", "", "flac", "Giant Steps", 300, 48);
        const qreal top = l.titleBox.top();
        const qreal bottom = std::max(l.albumBox.bottom(), l.format.box.bottom());
        QVERIFY(top > 0);
        QVERIFY(qAbs(top - (48 - bottom)) < 0.01);
        QVERIFY(l.albumBox.top() - l.titleBox.bottom() >= 4 - 0.01);
        QVERIFY(qAbs(l.albumBox.center().y() - l.format.box.center().y()) < 0.01);
    }

    // A title and its artist joined on one line read in the page's direction,
    // whatever their scripts: in Arabic the title stands at the right of the
    // artist, in English at its left.
    void joinedRunsReadInThePagesDirection_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("titleAtRight");
        const QString arabic = QStringLiteral("ليلة طويلة");
        QTest::newRow("Arabic title, Latin artist, Arabic page") << arabic << "Miles Davis" << true << true;
        QTest::newRow("Latin title, Latin artist, Arabic page") << "So What" << "Miles Davis" << true << true;
        QTest::newRow("Arabic title, Latin artist, English page") << arabic << "Miles Davis" << false << false;
        QTest::newRow("Latin title, Arabic artist, English page") << "So What" << arabic << false << false;
    }
    void joinedRunsReadInThePagesDirection() {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, titleAtRight);
        const QString line = SongRowRules::joinRuns({title, artist}, " - ", rightToLeft);
        // Drawn as a text item draws it: the line's own direction decides.
        QTextLayout layout(line, QFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto spanOf = [&](const QString& run) {
            const int from = line.indexOf(run);
            const qreal a = layout.lineAt(0).cursorToX(from), b = layout.lineAt(0).cursorToX(from + run.size());
            return std::pair{qMin(a, b), qMax(a, b)};
        };
        const auto [titleLeft, titleRight] = spanOf(title);
        const auto [artistLeft, artistRight] = spanOf(artist);
        if (titleAtRight)
            QVERIFY2(titleLeft >= artistRight, qPrintable(line));
        else
            QVERIFY2(titleRight <= artistLeft, qPrintable(line));
    }

    // A Han title is drawn by a fallback font with a taller line than the
    // primary's: it stands on the same baseline as a Latin title, which
    // stays where the primary font puts it.
    void hanAndLatinShareTheBaseline() {
        const auto latin = SongRowTextLayout::compute("Naima", "", "flac", "Giant Steps", 300, 48);
        const auto han = SongRowTextLayout::compute("晴天", "未知来源", "", "叶惠美", 300, 48);
        QCOMPARE(han.titleBaseline, latin.titleBaseline);
        QCOMPARE(han.albumBaseline, latin.albumBaseline);
        QCOMPARE(han.titleBox, latin.titleBox);
        QCOMPARE(latin.titleBaseline, latin.titleBox.top() + QFontMetricsF(SongRowTextLayout::titleFont()).ascent());
        QCOMPARE(latin.albumBaseline, latin.albumBox.top() + QFontMetricsF(SongRowTextLayout::albumFont()).ascent());
        QCOMPARE(han.badge.baseline, han.badge.box.top() + 1 + QFontMetricsF(SongRowTextLayout::tagFont()).ascent());
    }

    // A song's own cover that fails gives way to its default picture, and a
    // new cover is tried again.
    void coverFallsBackToTheDefaultPicture() {
        SongRowItem row;
        row.setTitle("Naima");
        QVERIFY(row.coverUrl().contains("icon_single_"));
        row.setCoverSource("file:///covers/naima.jpg");
        QVERIFY(row.coverUrl().contains("naima.jpg"));
        row.setCoverFailed(true);
        QTRY_VERIFY(row.coverUrl().contains("icon_single_"));
        QVERIFY(!row.coverUrl().contains("naima.jpg"));
        row.setCoverFailed(false);  // the default picture loading
        QVERIFY(row.coverUrl().contains("icon_single_"));
        row.setCoverSource("file:///covers/so-what.jpg");
        QVERIFY(row.coverUrl().contains("so-what.jpg"));
    }

    // The buttons at the end: which show, inside the row and clear of the texts.
    void buttons_data() {
        QTest::addColumn<bool>("selectionMode");
        QTest::addColumn<bool>("favoriteAction");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("more only") << false << false << QStringList{"song-row-more"};
        QTest::newRow("heart and more") << false << true << QStringList{"song-row-favorite", "song-row-more"};
        QTest::newRow("multi-select: the check alone") << true << true << QStringList{"song-row-check"};
    }
    void buttons() {
        QFETCH(bool, selectionMode);
        QFETCH(bool, favoriteAction);
        QFETCH(QStringList, shown);
        SongRowItem row;
        row.setHasFavoriteAction(favoriteAction);
        row.setHasMoreAction(true);
        row.setIsSelectionMode(selectionMode);
        row.setSize(QSizeF(420, 84));
        QStringList got;
        for (QQuickItem* child : row.childItems()) {
            if (!child->isVisible()) continue;
            got << child->objectName();
            const QRectF box(child->position(), child->size());
            QVERIFY2(box.left() >= row.textArea().right(), qPrintable(child->objectName()));
            QVERIFY2(QRectF(0, 0, 420, 84).contains(box), qPrintable(child->objectName()));
        }
        got.sort();
        shown.sort();
        QCOMPARE(got, shown);
    }

    // Right to left the row reads from its right end: the cover there, the
    // texts beside it flush to their right, the tags right of the album, the
    // buttons at the left end; every piece stands where a mirror of the
    // left-to-right row puts it.
    void rightToLeft_data() {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("selectionMode");
        QTest::addColumn<qreal>("extra");
        QTest::newRow("format tag, heart and more") << "" << false << 0.0;
        QTest::newRow("source and format tags") << "未知来源" << false << 0.0;
        QTest::newRow("a play-next button beside more") << "" << false << 32.0;
        QTest::newRow("multi-select: the check") << "未知来源" << true << 0.0;
    }
    void rightToLeft() {
        QFETCH(QString, badge);
        QFETCH(bool, selectionMode);
        QFETCH(qreal, extra);
        const QSizeF size(420, 84);
        const auto build = [&](SongRowItem& row, bool mirrored) {
            row.setTitle(QString::fromUtf8("قارئة الفنجان"));
            row.setAlbum("Giant Steps");
            row.setFormat("FLAC");
            row.setBadgeText(badge);
            row.setHasFavoriteAction(true);
            row.setHasMoreAction(true);
            row.setExtraWidth(extra);
            row.setIsSelectionMode(selectionMode);
            row.setMirrored(mirrored);
            row.setSize(size);
        };
        SongRowItem ltr, rtl;
        build(ltr, false);
        build(rtl, true);
        const auto flipped = [&](const QRectF& r) {
            return r.isNull() ? r : QRectF(size.width() - r.right(), r.y(), r.width(), r.height());
        };
        const SongRowItem::Runs a = ltr.drawnRuns(), b = rtl.drawnRuns();
        QCOMPARE(b.cover, flipped(a.cover));
        QCOMPARE(b.title, flipped(a.title));
        QCOMPARE(b.badge, flipped(a.badge));
        QCOMPARE(b.format, flipped(a.format));
        QCOMPARE(b.album, flipped(a.album));
        QCOMPARE(rtl.coverArea(), b.cover);
        QCOMPARE(rtl.textArea(), flipped(ltr.textArea()));
        QCOMPARE(rtl.paintedArea(), flipped(ltr.paintedArea()));
        QCOMPARE(rtl.extraArea(), flipped(ltr.extraArea()));
        QCOMPARE(rtl.extraArea().isEmpty(), extra == 0 || selectionMode);

        // Read from the right: cover, title flush against it, lead tag, album.
        QVERIFY(b.cover.left() > b.title.right());
        QCOMPARE(b.title.right(), rtl.textArea().right());
        const QRectF lead = badge.isEmpty() ? b.format : b.badge;
        QCOMPARE(lead.right(), rtl.textArea().right());
        if (!badge.isEmpty()) QVERIFY(b.format.right() < b.badge.left());
        QVERIFY(b.album.right() < b.format.left());

        // The buttons: each one the mirror of its left-to-right place, all left of the texts.
        QHash<QString, QRectF> buttons;
        for (QQuickItem* child : rtl.childItems())
            if (child->isVisible()) buttons.insert(child->objectName(), QRectF(child->position(), child->size()));
        QStringList seen;
        for (QQuickItem* child : ltr.childItems()) {
            if (!child->isVisible()) continue;
            seen << child->objectName();
            QVERIFY2(buttons.contains(child->objectName()), qPrintable(child->objectName()));
            const QRectF box = buttons.value(child->objectName());
            QCOMPARE(box, flipped(QRectF(child->position(), child->size())));
            QVERIFY2(box.right() <= rtl.textArea().left(), qPrintable(child->objectName()));
        }
        QCOMPARE(seen.size(), buttons.size());
        QCOMPARE(buttons.contains("song-row-check"), selectionMode);
        if (!selectionMode) {
            // The heart beside the texts, the more button at the row's far end.
            QVERIFY(buttons.value("song-row-more").right() <= buttons.value("song-row-favorite").left());
            if (extra > 0) QVERIFY(rtl.extraArea().left() >= buttons.value("song-row-more").right());
        }
    }
};

QTEST_MAIN(TestSongRowLayout)
#include "tst_song_row_layout.moc"
