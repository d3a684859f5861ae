/*
 * Drives the source filter sheet in a real window, once per window size, and checks what it hands
 * back through its chosen signal. A small QML window hosts the sheet and records each signal in
 * two properties, which the C++ side reads back as the outcome. The tiles come from a results
 * controller over fake services, so the badges can be checked against known sources. One window
 * serves two rounds in order: a cancelled one, then a confirmed one, and the signal count carries
 * over between them.
 */
#include "data/services/search/search_state.h"
#include "fake_clock.h"
#include "fake_apple_music_search.h"
#include "fake_kugou_search.h"
#include "fake_netease_search.h"
#include "fake_qq_music_search.h"
#include "search_streaming_fakes.h"
#include "my_app.h"
#include "presentation/screens/search/search_results_controller.h"
#include "providers/search_provider.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// chosenCount tells an empty hand-out from none at all, which the value of chosen alone would
// leave unclear. open() sets the tiles and the initial choice before it opens the sheet.
const QByteArray kSheetWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        id: window
        visible: true
        Material.theme: Material.Dark
        color: ThemeProvider.pageBackgroundColor
        property var chosen: "none"
        property int chosenCount: 0
        function open(sources, tiles) { sheet.sources = tiles; sheet.initialSources = sources; sheet.open() }
        SearchSourceFilterSheet {
            id: sheet
            onChosen: sources => { window.chosen = sources; window.chosenCount++ }
        }
    }
)";

// mouseClick takes window coordinates, so the item's centre is mapped to the scene first: a 100 by
// 40 item at (20, 300) is clicked at (70, 320).
void clickFilterItem(QQuickWindow* window, QQuickItem* item) {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Searches depth first through visual children, testing an item before its descendants, and
// returns the first match or null. Names therefore need to be unique below the root given.
QQuickItem* findFilterItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findFilterItem(child, name)) return found;
    return nullptr;
}
}  // namespace

// The source filter sheet in a real window: Cancel hands out nothing, an
// all-cleared Confirm hands out an empty set; pictures of it open.
class TestScreenSearchSourceFilter : public QObject {
    Q_OBJECT
private slots:
    void filterSheet_data() {
        QmlScreenStage::addWindowSizes();
    }
    void filterSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        // The window size also picks the theme, so sizes whose suffix starts with 420 run in White
        // and the others in Blue.
        const bool narrow = suffix.startsWith("420");
        stage.app().themeProvider().setTheme(narrow ? ThemeProvider::AppTheme::White : ThemeProvider::AppTheme::Blue);
        auto* window = stage.show(kSheetWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* root = stage.window();
        auto* overlay = window->contentItem();

        // The tiles of a results page over the fake registry's four services.
        FakeClock clock;
        // Each object is built from those above it, so the declaration order also makes them go
        // away in the reverse order.
        FakeSearch::DeviceLibrary device{clock};
        FakeSearch::Streaming streaming{clock};
        SearchState state{device, streaming.registry, nullptr, clock};
        SearchProvider search{state};
        SearchResultsController results;
        results.setSearch(&search);
        const QVariant tiles = results.sourceTiles();
        // Sources are numbered as their tiles are: 0 is the library, 1 to 4 the services, 5
        // Spotify.
        const QVariant first = QVariantList{0, 2, 4};
        // Untyped QML function parameters are QVariant to the meta-object system, so both lists
        // are passed as such.
        QMetaObject::invokeMethod(root, "open", Q_ARG(QVariant, first), Q_ARG(QVariant, tiles));
        QTRY_VERIFY(findFilterItem(overlay, "searchSourceTile5"));
        // The library's and Spotify's badges are drawn from their "<colour> <glyph>"; each of the
        // four services draws its own app picture, the one its other places show.
        const QList<std::pair<QColor, QString>> badges{{QColor("#52C8FF"), u"\u266A"_qs}, {}, {}, {}, {},
                                                       {QColor("#1DB954"), "S"}};
        for (int i = 0; i < badges.size(); ++i) {
            QQuickItem* badge = findFilterItem(overlay, "searchSourceBadge" + QString::number(i));
            QVERIFY(badge);
            // An empty glyph in the table marks a service, whose badge must show an SVG picture
            // instead of a coloured letter.
            if (badges.at(i).second.isEmpty()) {
                QVERIFY2(badge->property("icon").toString().endsWith(u".svg"), qPrintable(badge->property("icon").toString()));
                QQuickItem* picture = badge->findChild<QQuickItem*>("sourceBadgePicture");
                QVERIFY(picture && picture->isVisible());
                QTRY_COMPARE(picture->property("status").toInt(), 1);  // Image.Ready
                continue;
            }
            QCOMPARE(badge->property("color").value<QColor>(), badges.at(i).first);
            QCOMPARE(badge->childItems().value(0)->property("text").toString(), badges.at(i).second);
        }
        QQuickItem* badge = findFilterItem(overlay, "searchSourceBadge4");
        // No text, a colour without a separator, and a separator without a glyph all have to fall
        // back to a grey question mark.
        for (const QString& malformed : {u""_qs, u"#31C27C"_qs, u"#31C27C "_qs}) {
            badge->setProperty("icon", malformed);
            QCOMPARE(badge->property("color").value<QColor>(), QColor("#888888"));
            QCOMPARE(badge->childItems().value(0)->property("text").toString(), u"?"_qs);
        }
        // A well-formed icon replaces the last malformed one before the picture is taken.
        badge->setProperty("icon", u"#31C27C Q"_qs);
        QVERIFY(!ScreenCapture::save(window, "search_source_filter_" + suffix, 400).isEmpty());
        // Tile 0 starts chosen and tile 5 does not, so Cancel follows clicks on one of each.
        clickFilterItem(window, findFilterItem(overlay, "searchSourceTile0"));
        clickFilterItem(window, findFilterItem(overlay, "searchSourceTile5"));
        clickFilterItem(window, findFilterItem(overlay, "searchSourceCancel"));
        // A closed sheet may either drop its items or keep them hidden; both count as closed.
        QTRY_VERIFY(!findFilterItem(overlay, "searchSourceCancel") || !findFilterItem(overlay, "searchSourceCancel")->isVisible());
        QCOMPARE(root->property("chosenCount").toInt(), 0);

        const QVariant second = QVariantList{0, 4};
        QMetaObject::invokeMethod(root, "open", Q_ARG(QVariant, second), Q_ARG(QVariant, tiles));
        QTRY_VERIFY(findFilterItem(overlay, "searchSourceTile0") && findFilterItem(overlay, "searchSourceTile0")->isVisible());
        // Laid out: the buttons sit inside the window.
        QQuickItem* confirm = findFilterItem(overlay, "searchSourceConfirm");
        // Until layout has run, the button has no width or sits near the top, and a click would
        // land in the wrong place.
        QTRY_VERIFY(confirm->width() > 0 && confirm->mapToScene(QPointF(0, 0)).y() > window->height() / 3);
        QObject* controller = qvariant_cast<QObject*>(findFilterItem(overlay, "searchSourceFilterContent")->property("controller"));
        QVERIFY(controller);
        // Toggling exactly the two sources this round opened with, 0 and 4, leaves nothing chosen.
        QMetaObject::invokeMethod(controller, "toggle", Q_ARG(int, 0));
        QMetaObject::invokeMethod(controller, "toggle", Q_ARG(int, 4));
        clickFilterItem(window, findFilterItem(overlay, "searchSourceConfirm"));
        // Still 0 after the cancelled round, so 1 means that Confirm alone signalled, and once.
        QTRY_COMPARE(root->property("chosenCount").toInt(), 1);
        QCOMPARE(root->property("chosen").toList(), QVariantList());
    }
};

QTEST_MAIN(TestScreenSearchSourceFilter)
#include "tst_screen_search_source_filter.moc"
