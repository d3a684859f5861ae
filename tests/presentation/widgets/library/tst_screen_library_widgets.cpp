/*
 * Shows library rows, cards and a folder preview footer in a real window and checks them through
 * what the QML items expose: colours, texts, visible children and a log of tapped signals. Each
 * scene is a QML string loaded by a QmlScreenStage, and the tests reach its parts by objectName
 * through galleryFind and galleryTexts. Both functional tests take their window size from data
 * rows, drive the scene through window properties or synthetic input, and save a capture. An
 * optional benchmark times full rows against bare ones.
 */
#include "quick_items.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {
// The tap handlers append a word and a semicolon to tapLog, so one string comparison checks which
// signals fired, how often and in what order. row-forced-off leaves hasMoreAction unset yet still
// logs onMoreTapped, so a stray signal would show up as "unexpected more;". The grid cell width
// takes off 40 for the side margins and 36 for three gaps of 12: a 420 px parent gives (420 - 76)
// / 4 = 86, and the cap of 140 is reached at 636 px.
const QByteArray kGalleryScene = R"(
import QtQuick
import QtQuick.Controls
import Vessany

ApplicationWindow {
    visible: true
    color: "#101214"
    property string tapLog: ""
    Flickable {
        anchors.fill: parent
        contentHeight: content.height
        Column {
            id: content
            width: parent.width
            MusicItemWidget { width: parent.width; objectName: "row-current"; title: "Naima"; album: "Giant Steps"; format: "FLAC"; isCurrent: true; isFavorite: 1; hasFavoriteAction: true; hasMoreAction: true
                              onFavoriteTapped: tapLog += "favorite;"; onMoreTapped: tapLog += "more;"
                              onClicked: tapLog += "row;"; onLongPressed: tapLog += "hold;" }
            MusicItemWidget { width: parent.width; objectName: "row-preparing"; title: "So What"; album: ""; format: "DSF"; isPreparing: true; hasFavoriteAction: true; hasMoreAction: true; badgeText: "  未知来源 " }
            MusicItemWidget { width: parent.width; objectName: "row-forced-off"; title: "Blue in Green"; album: "Kind of Blue"; isCurrent: true; isPlaying: false; isFavorite: 0; hasFavoriteAction: true
                              onMoreTapped: tapLog += "unexpected more;" }
            MusicItemWidget { width: parent.width; objectName: "row-selected"; title: "晴天"; album: "叶惠美"; format: "mp3"; isSelectionMode: true; isSelected: true; hasFavoriteAction: true; hasMoreAction: true }
            MusicItemWidget { width: parent.width; objectName: "row-unselected"; title: "Footprints"; album: "Speak No Evil"; isSelectionMode: true; hasFavoriteAction: true }
            AlbumCardWidget { width: parent.width; album: "Kind of Blue"; artist: "Miles Davis"; songCount: 5 }
            AlbumCardWidget { width: parent.width; album: "未知专辑"; artist: "未知艺术家"; songCount: 12 }
            ArtistCardWidget { width: parent.width; name: "John Coltrane"; songCount: 42; isFollowed: true; hasFollowAction: true }
            ArtistCardWidget { width: parent.width; name: "周杰伦"; songCount: 7; hasFollowAction: true }
            Column {
                x: 16
                width: parent.width - 32
                spacing: 8
                ScanFolderCardWidget { width: parent.width; objectName: "scan-scanned"; folder: ({ folderName: "Music", folderPath: "/storage/emulated/0/Music", folderScanStatus: "已扫描", songCount: 1204 }) }
                ScanFolderCardWidget { width: parent.width; objectName: "scan-scanning"; progress: 40; folder: ({ folderName: "USB", folderPath: "/mnt/usb/Jazz", folderScanStatus: "扫描中", songCount: 87 }) }
                ScanFolderCardWidget { width: parent.width; objectName: "scan-interrupted"; folder: ({ folderName: "NAS", folderPath: "/storage/smb/share/Classical", folderScanStatus: "扫描中断", songCount: 0 }) }
                ScanFolderCardWidget { width: parent.width; objectName: "scan-translated"; progress: 100; folder: ({ folderName: "Old card", folderPath: "/mnt/media_rw/X", folderScanStatus: "Scanning", songCount: 3 }) }
            }
            Grid {
                columns: 4
                spacing: 12
                x: 20
                readonly property real cell: Math.min(140, (parent.width - 40 - 36) / 4)
                AlbumCardWidget { width: parent.cell; isGridMode: true; album: "Giant Steps"; artist: "John Coltrane"; songCount: 7 }
                AlbumCardWidget { width: parent.cell; isGridMode: true; album: "A Love Supreme"; artist: "John Coltrane"; songCount: 4 }
                ArtistCardWidget { width: parent.cell; isGridMode: true; name: "Miles Davis"; songCount: 18; hasFollowAction: true }
                ArtistCardWidget { width: parent.cell; isGridMode: true; name: "Bill Evans"; songCount: 9 }
            }
        }
    }
}
)";

// The footer's data is bound to the window's `preview` property, so a test swaps it by setting
// that property as a whole. Changing a field inside the existing map would not notify the binding.
const QByteArray kFooterScene = R"(
import QtQuick
import QtQuick.Controls
import Vessany

ApplicationWindow {
    id: win
    visible: true
    color: "#101214"
    property var preview: ({ files: [], total_count: 0, folder_path: "" })
    Flickable {
        anchors.fill: parent
        contentHeight: footer.height + 40
        FolderContinuationPreviewFooter {
            id: footer
            objectName: "footer"
            x: 20; y: 20
            width: parent.width - 40
            preview: win.preview
            title: S.folderContinuationPreviewTitle
            expandLabel: S.folderContinuationPreviewMore
            collapseLabel: S.folderContinuationPreviewCollapse
            truncatedNote: S.folderContinuationPreviewTruncated
            countLabel: (n) => S.message("folderContinuationPreviewCount", [n], S.localeName)
        }
    }
}
)";

// Depth-first search through the visual children, where the first match in tree order wins; `from`
// itself is not tested. It walks childItems() rather than QObject children, because delegates and
// Flickable content hang in the visual tree.
QQuickItem* galleryFind(QQuickItem* from, const QString& name) {
    // Lets calls nest: when the outer lookup finds no row, the inner one returns null too instead
    // of crashing.
    if (!from) return nullptr;
    for (auto* child : from->childItems()) {
        // A hidden item is skipped with its whole subtree, so a null result means absent or not
        // visible. The negative checks in the tests rely on this.
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = galleryFind(child, name)) return found;
    }
    return nullptr;
}

// The texts of the visible items called `name` below `from`, in tree order.
QStringList galleryTexts(QQuickItem* from, const QString& name) {
    // `from` must not be null here, unlike in galleryFind.
    QStringList out;
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) out << child->property("text").toString();
        // The search goes on below a match as well, so nested items of the same name are also
        // collected.
        out << galleryTexts(child, name);
    }
    return out;
}

// HexRgb drops the alpha and yields lower-case "#rrggbb", so colours compared with this result
// must be written in that form. `row` must not be null.
QString titleColour(QQuickItem* row) {
    return row->property("titleColor").value<QColor>().name(QColor::HexRgb);
}

// The content varies by index: rows 0, 3, 6 and so on have no format, the favourite state
// alternates, and 37 album names repeat.
const QByteArray kBenchRows = R"(
import QtQuick
import Vessany
Column {
    width: 420
    Repeater {
        model: 1000
        MusicItemWidget { width: 420; title: "Song " + index; album: "Album " + (index % 37); format: index % 3 ? "flac" : "";
                          isFavorite: index % 2; hasFavoriteAction: true; hasMoreAction: true }
    }
}
)";
// The baseline for kBenchRows: the same number of rows, width and text pattern, but just an image
// and two texts per row, without the row widget's states and actions.
const QByteArray kBenchBare = R"(
import QtQuick
Column {
    width: 420
    Repeater {
        model: 1000
        Item {
            width: 420; height: 84
            Image { x: 20; y: 8; width: 48; height: 48; source: "qrc:/Vessany/assets/images/icon_single_one.svg"; sourceSize: Qt.size(48, 48) }
            Text { x: 80; y: 10; text: "Song " + index; color: "white"; font.pixelSize: 16 }
            Text { x: 80; y: 34; text: "Album " + (index % 37); color: "#BDBDBD"; font.pixelSize: 14 }
        }
    }
}
)";

// Returns the milliseconds from compiling the QML to the first frame that holds it, or -1 when the
// item can't be created or the window isn't exposed.
qint64 benchCreate(QmlScreenStage& stage, QQuickWindow* window, const QByteArray& qml) {
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&stage.engine());
    component.setData(qml, QUrl("qrc:/bench.qml"));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) {
        qWarning() << component.errors();
        return -1;
    }
    // Without a visual parent in the window the item would never be rendered, and the frame waited
    // for below would not contain it.
    item->setParentItem(window->contentItem());
    window->update();
    if (!QTest::qWaitForWindowExposed(window)) return -1;
    // The first frame with the rows: the scene graph has synced them.
    QuickItems::waitForFrame(window, 5000);
    // Read before the delete, so tearing down the rows is not part of the figure.
    const qint64 ms = timer.elapsed();
    // create() leaves ownership with the caller. Deleting the item also takes it out of the
    // window, so the next measurement doesn't render these rows too.
    delete item;
    return ms;
}
}  // namespace

// The library rows and cards in a real window: the current, preparing,
// favourite and multi-select rows, album and artist cards as list rows and
// grid cells, at the default and the narrow size.
class TestScreenLibraryWidgets : public QObject {
    Q_OBJECT

private slots:
    void gallery_data() { QmlScreenStage::addWindowSizes(); }
    // Runs once per data row with a stage of its own, so the log, focus and pressed state start
    // fresh for each size.
    void gallery() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kGalleryScene, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* root = window->contentItem();
        const QString accent = "#52c8ff";
        QCOMPARE(titleColour(galleryFind(root, "row-current")), accent);
        QCOMPARE(titleColour(galleryFind(root, "row-preparing")), accent);
        QVERIFY(galleryFind(galleryFind(root, "row-preparing"), "song-preparing-overlay"));
        // `isPlaying` false wins over the playback state's verdict.
        QVERIFY(titleColour(galleryFind(root, "row-forced-off")) != accent);
        // Multi-select: the check, and neither the heart nor the more button.
        auto* selected = galleryFind(root, "row-selected");
        // This positive check comes first: it proves the row was found, so the two null results
        // after it speak about the buttons and not about a missing row.
        QVERIFY(galleryFind(selected, "song-row-check"));
        QVERIFY(!galleryFind(selected, "song-row-favorite"));
        QVERIFY(!galleryFind(selected, "song-row-more"));
        QVERIFY(galleryFind(galleryFind(root, "row-current"), "song-row-favorite"));
        // The scene passes "FLAC"; the tag is expected in lower case.
        QCOMPARE(galleryFind(root, "row-current")->property("shownFormatTag").toString(), QString("flac"));
        QCOMPARE(galleryFind(root, "row-current")->property("shownBadgeTag").toString(), QString());
        // The scene's badge text has spaces around it, and the tag is expected without them.
        QCOMPARE(galleryFind(root, "row-preparing")->property("shownBadgeTag").toString(), QString("未知来源"));
        // Scan cards: the device's literal reads as the catalogue's red text;
        // a translated value stays as it came, in grey; 0 shows no strip.
        const auto badge = [&](const char* card) { return galleryFind(galleryFind(root, card), "scan-folder-status"); };
        QCOMPARE(badge("scan-interrupted")->property("text").toString(), QString("Scan Failed"));
        // rgba() packs the colour as 0xAARRGGBB, so the leading FF also checks that the text is
        // opaque.
        QCOMPARE(badge("scan-interrupted")->property("textColor").value<QColor>().rgba(), 0xFFEF5350u);
        QCOMPARE(badge("scan-translated")->property("text").toString(), QString("Scanning"));
        QCOMPARE(badge("scan-translated")->property("textColor").value<QColor>().rgba(), 0xFFBDBDBDu);
        QVERIFY(!galleryFind(galleryFind(root, "scan-scanned"), "scan-folder-progress"));
        auto* full = galleryFind(galleryFind(root, "scan-translated"), "scan-folder-progress");
        QVERIFY(full);
        // This card's progress is 100, so the strip must span the whole card.
        QCOMPARE(full->width(), galleryFind(root, "scan-translated")->width());
        // The heart and more buttons answer a click; a row without a more action does not.
        const auto press = [&](const char* rowName, const char* button) {
            auto* item = galleryFind(galleryFind(root, rowName), button);
            // A failure here returns from the lambda only. The test is marked failed but carries
            // on with the next press.
            QVERIFY(item);
            // mouseClick takes window coordinates, so the button's centre is mapped from the item
            // to the scene first.
            QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
        };
        press("row-current", "song-row-favorite");
        press("row-current", "song-row-more");
        // The button must be present for press() to pass, but its click must add nothing: the log
        // below stays at two entries.
        press("row-forced-off", "song-row-more");
        QTRY_COMPARE(window->property("tapLog").toString(), QString("favorite;more;"));
        // The row itself: a click, a press held (no click on release), and the keyboard.
        auto* current = galleryFind(root, "row-current");
        // Halfway across and 20 px down must land on the row itself and not on a button, as the
        // log then expects "row;".
        const QPoint onText = current->mapToScene({current->width() / 2, 20}).toPoint();
        // Cleared once here; from now on the log accumulates, so each later comparison repeats the
        // whole history.
        window->setProperty("tapLog", QString());
        QTest::mouseClick(window, Qt::LeftButton, {}, onText);
        QTRY_COMPARE(window->property("tapLog").toString(), QString("row;"));
        // Press and release are sent separately because the long press has to fire while the
        // button is still held.
        QTest::mousePress(window, Qt::LeftButton, {}, onText);
        QVERIFY(current->property("down").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(window->property("tapLog").toString(), QString("row;hold;"), 15000);
        // The hold itself ends the pressed look, before the release is sent.
        QVERIFY(!current->property("down").toBool());
        QTest::mouseRelease(window, Qt::LeftButton, {}, onText);
        current->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Return);
        // Space and Return each add one "row;". Had the release after the hold counted as a click,
        // there would be three after "hold;" instead of two.
        QTRY_COMPARE(window->property("tapLog").toString(), QString("row;hold;row;row;"));
        // The heart from the keyboard; it shows its focus ring.
        auto* heart = galleryFind(current, "song-row-favorite");
        heart->forceActiveFocus(Qt::TabFocusReason);
        // tipButton names the button that has the focus, and must be empty again once the focus
        // goes.
        QCOMPARE(current->property("tipButton").value<QQuickItem*>(), heart);
        QTest::keyClick(window, Qt::Key_Space);
        // One "favorite;" and no further "row;": the key is handled by the heart and does not
        // reach the row as well.
        QTRY_COMPARE(window->property("tapLog").toString(), QString("row;hold;row;row;favorite;"));
        heart->setFocus(false);
        QTRY_VERIFY(!current->property("tipButton").value<QQuickItem*>());
        // Heart and row have both lost focus by now, so the capture shows the rows in their
        // resting state.
        current->setFocus(false);
        QVERIFY(!ScreenCapture::save(window, "library_rows_cards_" + suffix, 600).isEmpty());
    }

    // The folder continuation footer: the first three files, all that were
    // sent once expanded (numbered "01" on), the note while fewer than the total.
    void folderPreviewFooter_data() { QmlScreenStage::addWindowSizes(); }
    void folderPreviewFooter() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kFooterScene, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* root = window->contentItem();
        // A lambda, not a stored list: QTRY_COMPARE evaluates its expression again on each try, so
        // it sees rows created after the data changed.
        const auto rows = [&] { return galleryTexts(galleryFind(root, "footer"), "folder-preview-position"); };
        const auto setPreview = [&](int files, int total) {
            QStringList names;
            // Pads to two digits: 1 gives "01 - Track 1.flac" and 100 gives "100 - Track
            // 100.flac".
            for (int i = 1; i <= files; ++i) names << QString("%1 - Track %2.flac").arg(i, 2, 10, QChar('0')).arg(i);
            // `files` and `total` are independent, so a list cut short by its sender can be
            // imitated, such as 100 names out of 250.
            window->setProperty("preview", QVariantMap{{"files", names}, {"total_count", total},
                                                        {"folder_path", "/storage/emulated/0/Music/Coltrane/Giant Steps"}});
        };

        setPreview(3, 3);
        QTRY_COMPARE(rows(), (QStringList{"01", "02", "03"}));
        // Three files out of three: nothing is cut off and nothing is left to expand, so neither
        // the note nor the toggle shows.
        QVERIFY(!galleryFind(root, "folder-preview-truncated"));
        QVERIFY(!galleryFind(root, "folder-preview-toggle"));

        setPreview(100, 250);
        QTRY_COMPARE(rows().size(), 3);
        QVERIFY(galleryFind(root, "folder-preview-truncated"));
        // The count shows the total of 250, not the 100 names that were sent.
        QCOMPARE(galleryFind(root, "folder-preview-count")->property("text").toString(), QString("250 songs"));
        QVERIFY(!ScreenCapture::save(window, "folder_preview_footer_" + suffix).isEmpty());
        auto* toggle = galleryFind(root, "folder-preview-toggle");
        QVERIFY(toggle);
        QTest::mouseClick(window, Qt::LeftButton, {}, toggle->mapToScene({toggle->width() / 2, toggle->height() / 2}).toPoint());
        QTRY_COMPARE(rows().size(), 100);
        QCOMPARE(rows().first(), QString("01"));
        QCOMPARE(rows().at(9), QString("10"));
        QCOMPARE(rows().last(), QString("100"));
        // Expanding shows the 100 files sent, still fewer than 250, so the note stays.
        QVERIFY(galleryFind(root, "folder-preview-truncated"));
        // New data keeps the footer expanded.
        setPreview(5, 5);
        // Five rows prove the expanded state survived; a collapsed footer would show three.
        QTRY_COMPARE(rows().size(), 5);
        QVERIFY(!galleryFind(root, "folder-preview-truncated"));
    }

#ifdef VSN_BENCHMARKS
    // Figures only, on demand: VSN_ROW_BENCH=<runs>.
    void rowBenchmark() {
        // An unset or non-numeric variable reads as 0, which skips the benchmark.
        const int runs = qEnvironmentVariableIntValue("VSN_ROW_BENCH");
        if (runs <= 0) QSKIP("set VSN_ROW_BENCH=<runs> to measure");
        QmlScreenStage stage;
        QQuickWindow* window = stage.show("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { visible: true; color: \"#101214\" }",
                                          QSize(420, 860));
        QVERIFY(window);
        QList<qint64> rows, bare;
        // Bare and full rows alternate within each run, so a gradual change in machine load
        // touches both series alike.
        for (int i = 0; i < runs; ++i) {
            bare << benchCreate(stage, window, kBenchBare);
            rows << benchCreate(stage, window, kBenchRows);
        }
        std::sort(rows.begin(), rows.end());
        std::sort(bare.begin(), bare.end());
        // The median, which a single slow run hardly moves: 5 runs take the third value, 4 runs
        // the upper of the two middle ones.
        const qint64 r = rows.at(rows.size() / 2), b = bare.at(bare.size() / 2);
        // The divisor is at least 1, so a 0 ms baseline can't divide by zero. For example, 300 ms
        // against 120 ms prints ratio 2.50.
        const QString line = QString("[RowBench] 1000 song rows %1 ms, 1000 bare rows %2 ms, ratio %3 (median of %4)")
                                 .arg(r).arg(b).arg(double(r) / double(qMax<qint64>(1, b)), 0, 'f', 2).arg(runs);
        qInfo().noquote() << line;
        // Kept beside the screenshots too: ctest shows a passing test's output only when asked.
        if (const QString dir = qEnvironmentVariable("VSN_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QFile out(dir + "/row_benchmark.txt");
            // Appends, so figures from successive runs collect in one file. A file that can't be
            // opened is passed over, since the line has already been logged.
            if (out.open(QIODevice::Append | QIODevice::Text)) out.write((line + '\n').toUtf8());
        }
    }
#endif
};

// The test class is defined in a .cpp file, so its moc output has to be included here, after the
// class, for the slots to be found and the program to link.
QTEST_MAIN(TestScreenLibraryWidgets)
#include "tst_screen_library_widgets.moc"
