/*
 * Shows TimeZoneSelectorSheet at several window sizes, saves a picture of each state and checks
 * what a tap reports. The helpers build a device's settings and turn them into the variant map
 * that the sheet's show() takes. For each size one window and one sheet serve five states in turn:
 * set the theme, show, perhaps pick a group, wait until opened, measure, save, close. The sheet
 * has to be gone before the next state starts. A last round taps a row and reads the choice back
 * from the window's "chosen" property.
 */
#include "data/models/device/device_common_settings.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A player list as the device sends it: section headers, ids in a parallel list, one zone without id.
QVariantMap playerZones() {
    // Label and id side by side. Headers and the UTC row have an empty id, which keeps a place for
    // them in the id list.
    const QList<QPair<QString, QString>> rows{
        {"-- Asia --", ""},
        {"(GMT+08:00) Shanghai", "Asia/Shanghai"},
        {"(GMT+08:00) Hong Kong", "Asia/Hong_Kong"},
        {"(GMT+09:00) Tokyo", "Asia/Tokyo"},
        {"(GMT+09:00) Seoul", "Asia/Seoul"},
        {"(GMT+05:30) Kolkata", "Asia/Kolkata"},
        {"(GMT+04:00) Dubai", "Asia/Dubai"},
        {"(GMT+08:00) Singapore", "Asia/Singapore"},
        {"-- Europe --", ""},
        {"(GMT+00:00) London", "Europe/London"},
        {"(GMT+01:00) Berlin", "Europe/Berlin"},
        {"(GMT+01:00) Paris", "Europe/Paris"},
        {"(GMT+01:00) Central European Time, Amsterdam, Brussels, Copenhagen, Stockholm", "Europe/Amsterdam"},
        {"-- America --", ""},
        {"(GMT-05:00) New York", "America/New_York"},
        {"(GMT-08:00) Los Angeles", "America/Los_Angeles"},
        {"(GMT-03:00) São Paulo", "America/Sao_Paulo"},
        {"-- Pacific --", ""},
        {"(GMT+10:00) Sydney", "Australia/Sydney"},
        {"(GMT+12:00) Auckland", "Pacific/Auckland"},
        {"(GMT+02:00) Johannesburg", "Africa/Johannesburg"},
        {"<b>UTC</b>", ""},
    };
    DeviceCommonSettings s = DeviceCommonSettings::empty();
    s.language = QStringLiteral("English");
    s.timeZone = QStringLiteral("(GMT+08:00) Shanghai");
    s.timeZoneId = QStringLiteral("Asia/Shanghai");
    // Both lists are emptied first, so the sheet sees exactly the rows above.
    s.timeZoneList.clear();
    s.timeZoneIdList.clear();
    // Label and id are appended together, so index i means the same row in both lists: 0 is the
    // Asia header with "", 1 is Shanghai with "Asia/Shanghai".
    for (const auto& [label, id] : rows) {
        s.timeZoneList.append(label);
        s.timeZoneIdList.append(id);
    }
    return s.toJson().toVariantMap();
}

// Two plain labels with neither headers nor ids filled in. They fall into a single group, for
// which the sheet is expected to hide its chips.
QVariantMap onlyOtherZones() {
    DeviceCommonSettings s = DeviceCommonSettings::empty();
    s.timeZone = QStringLiteral("UTC");
    s.timeZoneList = QStringList{"GMT", "UTC"};
    return s.toJson().toVariantMap();
}

}  // namespace

// Pictures of the time-zone sheet: opening on favourites, a picked continent, one group only.
class TestScreenTimeZoneSheet : public QObject {
    Q_OBJECT
private slots:
    // The rows come from the stage, which supplies the "size" and "suffix" columns fetched below;
    // the suffix keeps the pictures of different sizes apart.
    void states_data() {
        QmlScreenStage::addWindowSizes();
    }
    void states() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        MyApp& app = stage.app();
        // The handler stores sheet.opened at the moment of the signal, which is how the test can
        // tell afterwards whether the sheet was already closing.
        auto* window = stage.show(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Vessany
            ApplicationWindow {
                id: window
                visible: true
                Material.theme: ThemeProvider.isLight ? Material.Light : Material.Dark
                color: ThemeProvider.pageBackgroundColor
                property var chosen: []
                property alias sheet: sheet
                CommonAppBar { x: 16; y: 12; width: parent.width - 32 }
                TimeZoneSelectorSheet {
                    id: sheet
                    onOptionSelected: (value, label, zoneId) => window.chosen = [value, zoneId, sheet.opened]
                }
            }
        )", size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* object = stage.window();
        auto* sheet = object->property("sheet").value<QObject*>();
        QVERIFY(sheet);
        auto* chips = sheet->findChild<QObject*>(QStringLiteral("timeZoneGroupChips"));
        auto* options = sheet->findChild<QObject*>(QStringLiteral("timeZoneOptions"));
        QVERIFY(chips && options);

        // An empty pick leaves the sheet on the group it opens with. chipsShown is false where the
        // settings give one group or none.
        const struct {
            const char* theme;
            const char* name;
            QVariantMap settings;
            QString pick;
            bool chipsShown;
        } states[] = {
            {"Dark", "favorites", playerZones(), {}, true},
            {"White", "europe", playerZones(), QStringLiteral("europe"), true},
            {"Blue", "other", playerZones(), QStringLiteral("other"), true},
            {"Blue", "single", onlyOtherZones(), {}, false},
            {"Dark", "empty", QVariantMap(), {}, false},
        };
        for (const auto& state : states) {
            app.themeProvider().setThemeByName(QString::fromLatin1(state.theme));
            // Functions written in QML take their untyped parameters as QVariant, and invokeMethod
            // matches by type, so the map and the title are both passed as QVariant.
            QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, state.settings),
                                      Q_ARG(QVariant, QStringLiteral("Select Timezone")));
            // The group is picked after show, because the controller drops an earlier pick when it
            // is opened.
            if (!state.pick.isEmpty()) {
                auto* controller = sheet->findChild<QObject*>(QStringLiteral("timeZoneSelectorController"));
                QVERIFY(controller);
                QVERIFY(QMetaObject::invokeMethod(controller, "pickGroup", Q_ARG(QString, state.pick)));
            }
            QTRY_VERIFY(sheet->property("opened").toBool());
            const qreal height = sheet->property("height").toReal();
            // The sheet may take up to 72 % of the window's height, with half a pixel allowed for
            // rounding: in a window 800 high, at most 576.5.
            QVERIFY2(height <= size.height() * 0.72 + 0.5, qPrintable(QString::number(height)));
            QCOMPARE(chips->property("visible").toBool(), state.chipsShown);
            QVERIFY(!ScreenCapture::save(window, QString("time_zone_sheet_%1_%2").arg(state.name, suffix)).isEmpty());
            QMetaObject::invokeMethod(sheet, "close");
            // Waits for the closing to end; otherwise the next round would show a sheet that is
            // still on its way out.
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }

        // A tap on a row closes the sheet before the choice is reported.
        QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, playerZones()), Q_ARG(QVariant, QStringLiteral("Select Timezone")));
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* list = qobject_cast<QQuickItem*>(options);
        // Taps the middle of the list, 26 below its top, which falls on the first row. The point
        // is mapped to the scene because mouseClick expects window coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {}, list->mapToScene(QPointF(list->width() / 2, 26)).toPoint());
        // Compared without waiting, since the click is handled before mouseClick returns. The
        // closing false is sheet.opened as the handler saw it.
        QCOMPARE(object->property("chosen").toList(), (QVariantList{"(GMT+08:00) Shanghai", "Asia/Shanghai", false}));
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }
};

QTEST_MAIN(TestScreenTimeZoneSheet)
#include "tst_screen_time_zone_sheet.moc"
