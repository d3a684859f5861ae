#include "../screens/library/library_tabs_stage.h"
#include "drawn_pixels.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QTest>

// What a tint, a mask or a shadow draws, read from the window's pixels under
// the renderer the program was started with: it runs once with OpenGL and
// once as `_software`, as a machine without a GPU draws (skipped where the
// renderer asked for is not there). The pictures and raised surfaces are read
// at device pixel ratios 1, 1.5 and 2, as desktops scaled to 100, 150 and 200
// percent draw them.
using DrawnPixels::meanGray;
using QuickItems::findVisible;

namespace {
constexpr const char* kSvg = "qrc:/Vessany/assets/images/svg/";

// The device pixel ratios the pictures are read at.
constexpr double kRatios[] = {1, 1.5, 2};

// A 400 x 400 window on a dark ground holding `content`.
QByteArray windowWith(const QString& content) {
    return QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        import Vessany
        import VessanyWindow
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
QQuickItem* shownAlone(QmlScreenStage& stage, const QString& content, const QString& name, QString& why, bool& skip,
                       QSize size = QSize(400, 400)) {
    QQuickWindow* window = stage.show(windowWith(content), size);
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

// The rows of drawsItsPicture at one device pixel ratio: each component that
// draws a tinted icon, a masked picture or a glow.
void pictureRows(double ratio) {
    struct Row {
        const char* name;
        QString content;
        const char* area;
        bool iconBox;
        double minLit;
        QColor wanted;
    };
    const QColor red("#FF4D4F");
    const QColor blue("#2A73FF");
    const QList<Row> rows = {
        {"tinted icon", QStringLiteral(R"(TintedIcon { objectName: "area"; x: 20; y: 20; width: 48; height: 48
                                          iconSource: "%1icon_delete.svg"; tint: "#FF4D4F" })").arg(kSvg),
         "area", false, 0.05, red},
        {"batch sheet's Delete", "SongBatchActionsSheet { Component.onCompleted: show(3) }", "song-batch-delete",
         true, 0.05, red},
        {"scan-folder sheet, white theme",
         "ScanFolderOptionsBottomSheet { Component.onCompleted: { ThemeProvider.setThemeByName(\"White\"); show({}) } }",
         "scan-folder-option-scan", true, 0.05, QColor(Qt::black)},
        {"favourite outline", R"(FavoriteStateIcon { objectName: "area"; x: 20; y: 20; size: 48; color: "#52C8FF" })",
         "area", false, 0.05, QColor("#52C8FF")},
        {"multi-room icon", QStringLiteral(R"(MultiRoomTintedIcon { objectName: "area"; x: 20; y: 20; width: 48; height: 48
                                              source: "%1icon_multi_room_link.svg"; tint: "#2A73FF" })").arg(kSvg),
         "area", false, 0.05, blue},
        {"sound navigation card",
         QStringLiteral(R"(SoundNavigationCard { x: 20; y: 20; width: 360; iconName: "area"; active: true; text: "Room"
                               iconSource: "%1prototype_room_calibration.svg" })").arg(kSvg),
         "area", false, 0.05, blue},
        {"measurement failure", "MeasurementStageVisual { x: 20; y: 20; width: 200 }", "measurement-failure-picture",
         false, 0.05, QColor("#E45B65")},
        {"rounded picture", QStringLiteral(R"(Item { objectName: "area"; x: 20; y: 20; width: 120; height: 80
                              Image { id: p; anchors.fill: parent; visible: false; source: "%1icon_delete.svg"
                                      sourceSize: Qt.size(120, 80); fillMode: Image.PreserveAspectCrop }
                              RoundedLayerMask { anchors.fill: parent; source: p; radius: 12; cropsToFill: true } })").arg(kSvg),
         "area", false, 0.05, QColor(Qt::white)},
        // A layer of anything but a picture, cut round: a page sliding in, a generated cover.
        {"rounded layer", R"(Item { objectName: "area"; x: 20; y: 20; width: 200; height: 160
                              Rectangle { x: 20; y: 20; width: 121; height: 81; color: "#2A73FF"
                                          layer.enabled: true; layer.effect: RoundedLayerMask { radius: 12 } } })",
         "area", false, 0.25, blue},
        // A layer drawn through the mask with nothing to cut: the splash's glow, a lyric line.
        {"plain layer", R"(Item { objectName: "area"; x: 20; y: 20; width: 200; height: 160
                            Rectangle { x: 20; y: 20; width: 121; height: 81; color: "#2A73FF"
                                        layer.enabled: true; layer.effect: RoundedLayerMask {} } })",
         "area", false, 0.25, blue},
        // Its ellipse, a quarter of the area, lit all over.
        {"glow", R"(Item { objectName: "area"; x: 20; y: 20; width: 320; height: 240
                     EllipticalGlow { x: 60; y: 60; width: 200; height: 120
                                      gradient: Gradient { GradientStop { position: 0; color: "#52C8FF" }
                                                           GradientStop { position: 1; color: "#8052C8FF" } } } })",
         "area", false, 0.2, QColor("#52C8FF")},
    };
    for (const Row& row : rows)
        QTest::addRow("%s, %gx", row.name, ratio) << row.content << QString::fromLatin1(row.area) << row.iconBox
                                                  << row.minLit << row.wanted << ratio;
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
        QTest::addColumn<double>("ratio");
        for (const double ratio : kRatios) pictureRows(ratio);
    }
    void drawsItsPicture() {
        QFETCH(QString, content);
        QFETCH(QString, area);
        QFETCH(bool, iconBox);
        QFETCH(double, minLit);
        QFETCH(QColor, wanted);
        QFETCH(double, ratio);
        RUN_AT_RATIO(ratio);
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
        const auto shows = [&] { return DrawnPixels::notLit(DrawnPixels::grab(window), DrawnPixels::areaOf(window, item), minLit, wanted); };
        QTRY_VERIFY2_WITH_TIMEOUT(shows().isEmpty(), qPrintable(DrawnPixels::rendererName(window) + ": " + shows()), 10'000);
    }

    // A raised surface (the style's button, the first run's NEXT, the privacy
    // notice's two answers) is filled over the whole of its face at every
    // ratio: its upper and its lower half each show the face's colour.
    void raisedSurfacesDrawWhole_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("ratio");
        const QList<std::pair<const char*, QString>> pieces = {
            {"raised button", R"(Button { objectName: "area"; x: 40; y: 40; width: 200; text: "Play" })"},
            {"accent button", R"(Button { objectName: "area"; x: 40; y: 40; width: 200; text: "NEXT"; highlighted: true })"},
            {"first run's NEXT", "DeviceAddInitialPage { anchors.fill: parent }"},
            {"privacy notice's Decline", "property QtObject dialog: PrivacyConsentDialog {}\nComponent.onCompleted: dialog.open()"},
            {"privacy notice's Agree", "property QtObject dialog: PrivacyConsentDialog {}\nComponent.onCompleted: dialog.open()"},
        };
        const QHash<QString, QString> controls = {{"first run's NEXT", "nextButton"},
                                                  {"privacy notice's Decline", "privacyConsentDecline"},
                                                  {"privacy notice's Agree", "privacyConsentAgree"}};
        for (const double ratio : kRatios)
            for (const auto& [name, content] : pieces)
                QTest::addRow("%s, %gx", name, ratio)
                    << QStringLiteral("Material.theme: Material.Dark\n") + content
                    << controls.value(QString::fromLatin1(name), QStringLiteral("area")) << ratio;
    }
    void raisedSurfacesDrawWhole() {
        QFETCH(QString, content);
        QFETCH(QString, control);
        QFETCH(double, ratio);
        RUN_AT_RATIO(ratio);
        QmlScreenStage stage;
        QString why;
        bool skip = false;
        // The app's smallest window.
        QQuickItem* item = shownAlone(stage, content, control, why, skip, QSize(720, 520));
        if (skip) QSKIP(qPrintable(why));
        QVERIFY2(item, qPrintable(why));
        QQuickWindow* window = item->window();
        QVERIFY(QuickItems::waitAtRest(window));
        // The first run's NEXT takes the keys as its page opens, and the style lights (and pulses) a
        // face the keys are on: moved on by Tab, as a user does, it shows its plain face, and keeps it.
        const bool movedOn = item->hasActiveFocus();
        if (movedOn) {
            QTest::keyClick(window, Qt::Key_Tab);
            QTRY_VERIFY2(!item->hasActiveFocus(), "Tab leaves the keys on it");
            QVERIFY(QuickItems::waitAtRest(window));
        }
        auto* face = item->property("background").value<QQuickItem*>();
        QVERIFY(face);
        const QColor fill = face->property("color").value<QColor>();
        QVERIFY2(fill.alpha() > 0, "the face is not filled");
        // Each half, a few points in from the rounded edge, and what the face
        // stands on: a strip beside it, outside its shadow.
        const QRectF whole = DrawnPixels::areaOf(window, face).adjusted(4, 3, -4, -3);
        const QRectF halves[] = {QRectF(whole.x(), whole.y(), whole.width(), whole.height() / 2),
                                 QRectF(whole.x(), whole.center().y(), whole.width(), whole.height() / 2)};
        const QRectF beside(whole.left() - 14, whole.top(), 4, whole.height());
        const auto unfilled = [&] {
            const QImage shot = DrawnPixels::grab(window);
            // The face's colour laid over what it stands on.
            const QColor under = DrawnPixels::read(shot, beside).ground;
            // The face as it is now: one the keys just left still fades to its plain colour.
            const QColor paint = face->property("color").value<QColor>();
            const double a = paint.alphaF();
            const QColor seen = QColor::fromRgbF(paint.redF() * a + under.redF() * (1 - a), paint.greenF() * a + under.greenF() * (1 - a),
                                                 paint.blueF() * a + under.blueF() * (1 - a));
            QStringList off;
            for (int i = 0; i < 2; ++i) {
                const QColor ground = DrawnPixels::read(shot, halves[i]).ground;
                const int apart = std::max({std::abs(ground.red() - seen.red()), std::abs(ground.green() - seen.green()),
                                            std::abs(ground.blue() - seen.blue())});
                if (apart > 16)
                    off << QStringLiteral("the %1 half shows %2, not its face's %3 over %4")
                               .arg(i == 0 ? "upper" : "lower", ground.name(), paint.name(QColor::HexArgb), under.name());
            }
            return off.join(QStringLiteral("; "));
        };
        // The style's fade from a face the keys left starts with the next drawn frame, so one plain
        // picture may come before it: the face is plain over several drawn frames in a row.
        const auto plainAcrossFrames = [&] {
            for (int frame = 0; frame < 4; ++frame)
                if (!unfilled().isEmpty() || !QuickItems::waitForFrame(window)) return false;
            return unfilled().isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(plainAcrossFrames, 15'000), qPrintable(DrawnPixels::rendererName(window) + ": " + unfilled()));
        if (movedOn) QVERIFY2(!item->hasActiveFocus(), "it took the keys back");
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9.]+"), "_");
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("drawn_raised_") + name, 0).isEmpty());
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
