#include "../screens/library/library_tabs_stage.h"
#include "drawn_pixels.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// What a tint, a mask or a shadow draws, read from the window's pixels under
// the renderer the program was started with: it runs once with OpenGL and
// once as `_software`, as a machine without a GPU draws (skipped where the
// renderer asked for is not there).
using DrawnPixels::meanGray;
using QuickItems::findVisible;

namespace {
constexpr const char* kSvg = "qrc:/Vessany/assets/images/svg/";

// A 400 x 400 window on a dark ground holding `content`.
QByteArray windowWith(const QString& content) {
    return QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        import Vessany
        ApplicationWindow {
            visible: true
            color: "#1C1C1E"
            %1
        }
    )").arg(content).toUtf8();
}

// The first visible square item of `side` points below `from`: a sheet row's icon box.
QQuickItem* squareBelow(QQuickItem* from, qreal side) {
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (qFuzzyCompare(child->width(), side) && qFuzzyCompare(child->height(), side)) return child;
        if (QQuickItem* hit = squareBelow(child, side)) return hit;
    }
    return nullptr;
}

// Empty when `window` draws as the program was started for; else why not, to skip.
QString skipReason(QQuickWindow* window) { return DrawnPixels::rendererMismatch(window); }

// `content` alone in a 400-point window, and its item named `name` once shown;
// else null with why not in `why` (and `skip` set when the window draws with
// another renderer than the test is for).
QQuickItem* shownAlone(QmlScreenStage& stage, const QString& content, const QString& name, QString& why, bool& skip) {
    QQuickWindow* window = stage.show(windowWith(content), QSize(400, 400));
    if (!window) {
        why = stage.errorString();
        return nullptr;
    }
    if (why = skipReason(window); !why.isEmpty()) {
        skip = true;
        return nullptr;
    }
    QQuickItem* item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = findVisible(window->contentItem(), name)) != nullptr; }, 10'000))
        why = name + QStringLiteral(" is not shown");
    return item;
}

}  // namespace

class TestScreenDrawnPictures : public QObject {
    Q_OBJECT

private slots:
    // Each component that draws a tinted icon or a masked picture, alone in a
    // window: the area named (or the row's 24-point icon box below it) is lit,
    // and in the asked colour.
    void drawsItsPicture_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("iconBox");
        QTest::addColumn<double>("minLit");
        QTest::addColumn<QColor>("wanted");
        const QColor red("#FF4D4F");
        QTest::newRow("tinted icon") << QStringLiteral(R"(TintedIcon { objectName: "area"; x: 20; y: 20; width: 48; height: 48
                                                           iconSource: "%1icon_delete.svg"; tint: "#FF4D4F" })").arg(kSvg)
                                     << "area" << false << 0.05 << red;
        QTest::newRow("batch sheet's Delete") << "SongBatchActionsSheet { Component.onCompleted: show(3) }"
                                              << "song-batch-delete" << true << 0.05 << red;
        QTest::newRow("scan-folder sheet, white theme")
            << "ScanFolderOptionsBottomSheet { Component.onCompleted: { ThemeProvider.setThemeByName(\"White\"); show({}) } }"
            << "scan-folder-option-scan" << true << 0.05 << QColor(Qt::black);
        QTest::newRow("favourite outline") << R"(FavoriteStateIcon { objectName: "area"; x: 20; y: 20; size: 48; color: "#52C8FF" })"
                                           << "area" << false << 0.05 << QColor("#52C8FF");
        QTest::newRow("multi-room icon")
            << QStringLiteral(R"(MultiRoomTintedIcon { objectName: "area"; x: 20; y: 20; width: 48; height: 48
                                     source: "%1icon_multi_room_link.svg"; tint: "#2A73FF" })").arg(kSvg)
            << "area" << false << 0.05 << QColor("#2A73FF");
        QTest::newRow("sound navigation card")
            << QStringLiteral(R"(SoundNavigationCard { x: 20; y: 20; width: 360; iconName: "area"; active: true; text: "Room"
                                     iconSource: "%1prototype_room_calibration.svg" })").arg(kSvg)
            << "area" << false << 0.05 << QColor("#2A73FF");
        QTest::newRow("measurement failure") << "MeasurementStageVisual { x: 20; y: 20; width: 200 }"
                                             << "measurement-failure-picture" << false << 0.05 << QColor("#E45B65");
        QTest::newRow("rounded picture") << QStringLiteral(R"(Item { objectName: "area"; x: 20; y: 20; width: 120; height: 80
                                              Image { id: p; anchors.fill: parent; visible: false; source: "%1icon_delete.svg"
                                                      sourceSize: Qt.size(120, 80); fillMode: Image.PreserveAspectCrop }
                                              RoundedLayerMask { anchors.fill: parent; source: p; radius: 12; cropsToFill: true } })").arg(kSvg)
                                         << "area" << false << 0.05 << QColor(Qt::white);
    }
    void drawsItsPicture() {
        QFETCH(QString, content);
        QFETCH(QString, area);
        QFETCH(bool, iconBox);
        QFETCH(double, minLit);
        QFETCH(QColor, wanted);
        QmlScreenStage stage;
        QString why;
        bool skip = false;
        QQuickItem* item = shownAlone(stage, content, area, why, skip);
        if (skip) QSKIP(qPrintable(why));
        QVERIFY2(item, qPrintable(why));
        QQuickWindow* window = item->window();
        if (iconBox) {
            // A sheet rises into place first.
            QVERIFY(QuickItems::waitAtRest(window));
            item = squareBelow(item, 24);
            QVERIFY2(item, "no 24-point icon box in the row");
        }
        const auto shows = [&] { return DrawnPixels::notLit(window->grabWindow(), DrawnPixels::areaOf(window, item), minLit, wanted); };
        QTRY_VERIFY2_WITH_TIMEOUT(shows().isEmpty(), qPrintable(DrawnPixels::rendererName(window) + ": " + shows()), 10'000);
    }

    // The style's highlight of a control the pointer is on, pressed or focused
    // by the keyboard lights the control itself, and nothing lights the
    // window's far corner (the software renderer once drew it there).
    void controlsLightWhereTheyStand_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("byKeyboard");
        // In the style's dark theme, as the app's window draws on its dark pages.
        const QList<std::pair<const char*, QString>> controls = {
            {"icon button", "ToolButton { width: 48; height: 48; text: \"…\" }"},
            {"row", "ItemDelegate { x: -80; width: 200; text: \"Living Room\" }"},
            {"raised button", "Button { text: \"Play\" }"},
            {"check box", "CheckBox { text: \"Shuffle\" }"},
            {"switch", "Switch {}"},
        };
        for (const auto& [name, control] : controls) {
            const QString content = QStringLiteral("Item { x: 240; y: 240; Material.theme: Material.Dark; %1 }")
                                        .arg(QString(control).replace(u'{', QStringLiteral("{ objectName: \"area\"; ")));
            QTest::addRow("%s, pointer", name) << content << false;
            // A row takes no focus from Tab; the others do.
            if (qstrcmp(name, "row") != 0) QTest::addRow("%s, keyboard", name) << content << true;
        }
    }
    void controlsLightWhereTheyStand() {
        QFETCH(QString, content);
        QFETCH(bool, byKeyboard);
        QmlScreenStage stage;
        QString why;
        bool skip = false;
        QQuickItem* control = shownAlone(stage, content, QStringLiteral("area"), why, skip);
        if (skip) QSKIP(qPrintable(why));
        QVERIFY2(control, qPrintable(why));
        QQuickWindow* window = control->window();
        QVERIFY(QuickItems::waitAtRest(window));
        const QRectF area = DrawnPixels::areaOf(window, control);
        const QRectF corner(0, 0, 64, 64);
        const double unlit = meanGray(window->grabWindow(), area);
        QVERIFY(DrawnPixels::blank(window->grabWindow(), corner));
        // Lit by at least `lift` grey levels over `from` on the control, with the corner as it was;
        // `now` is then what the control reads.
        double now = 0;
        const auto lightsInPlace = [&](double from, double lift, const char* step) {
            const auto lit = [&] { return (now = meanGray(window->grabWindow(), area)) >= from + lift; };
            QTRY_VERIFY2_WITH_TIMEOUT(lit(), qPrintable(QStringLiteral("%1, %2: the control reads %3 over %4 before; the corner reads %5")
                                                           .arg(DrawnPixels::rendererName(window), step).arg(now, 0, 'f', 1)
                                                           .arg(from, 0, 'f', 1)
                                                           .arg(meanGray(window->grabWindow(), corner), 0, 'f', 1)), 5'000);
            QVERIFY2(DrawnPixels::blank(window->grabWindow(), corner), step);
        };
        const QPoint centre = QuickItems::sceneCentre(control).toPoint();
        if (byKeyboard) {
            window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Tab);
            QTRY_VERIFY(control->property("visualFocus").toBool());
            lightsInPlace(unlit, 2, "focused");
            return;
        }
        QTest::mouseMove(window, centre);
        lightsInPlace(unlit, 2, "hovered");
        if (QTest::currentTestFailed()) return;
        // Held down, the wave spreads over the hover highlight.
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        lightsInPlace(now, 1, "held down");
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
    }

    // The genre tab's tiles show their pictures and names, and a genre page
    // its header picture, as the player lists them (both window sizes).
    void genresShowTheirPictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void genresShowTheirPictures() {
        QFETCH(QString, language);
        LibraryTabsStage s;
        s.useLanguage(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        if (const QString why = skipReason(s.window); !why.isEmpty()) QSKIP(qPrintable(why));
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            const QString suffix = QStringLiteral("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
            QVERIFY(s.openLibraryTab(size, 4, "genre-card-0"));
            QVERIFY(s.waitAtRest("genre-card-0"));
            for (int i = 0; i < 4; ++i) {
                QQuickItem* card = s.item("genre-card-" + QString::number(i));
                QVERIFY(card);
                // The lower half of the face: the picture under its darkening gradient.
                QRectF face = DrawnPixels::areaOf(s.window, card);
                face.setTop(face.top() + face.height() / 2);
                const auto shows = [&] { return DrawnPixels::notLit(s.window->grabWindow(), face, 0.2); };
                QTRY_VERIFY2_WITH_TIMEOUT(shows().isEmpty(), qPrintable(suffix + QString::number(i) + ": " + shows()), 10'000);
                QVERIFY(!findVisible(card, "genre-card-name")->property("text").toString().isEmpty());
                // The name and the count start at one edge of the card, the one the page reads from.
                const auto startOf = [&](const char* name) {
                    QQuickItem* text = findVisible(card, name);
                    const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
                    const qreal drawn = text->property("contentWidth").toReal();
                    const bool right = text->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight;
                    if (language == u"ar") return right ? box.right() : box.left() + drawn;
                    return right ? box.right() - drawn : box.left();
                };
                QVERIFY2(qAbs(startOf("genre-card-name") - startOf("genre-card-count")) < 2,
                         qPrintable(suffix + QString::number(i)));
            }
            QVERIFY(!s.shot("drawn_genres_" + suffix).isEmpty());

            QVERIFY(s.openSettled("genre-card-1", "genre-songs-page"));
            QQuickItem* cover = nullptr;
            QTRY_VERIFY((cover = QuickItems::findAny(s.window->contentItem(), "genre-cover")) != nullptr);
            const QRectF header = DrawnPixels::areaOf(s.window, cover->parentItem());
            const auto shows = [&] { return DrawnPixels::notLit(s.window->grabWindow(), header, 0.2); };
            QTRY_VERIFY2_WITH_TIMEOUT(shows().isEmpty(), qPrintable(suffix + ": " + shows()), 10'000);
            QVERIFY(!s.shot("drawn_genre_page_" + suffix).isEmpty());
            QVERIFY(s.leaveAtRest("genre-back", "genre-songs-page"));
            QVERIFY(s.leaveLibrary());
        }
    }
};

QTEST_MAIN(TestScreenDrawnPictures)
#include "tst_screen_drawn_pictures.moc"
