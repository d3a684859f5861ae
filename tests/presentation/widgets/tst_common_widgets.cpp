/*
 * Checks three separate things: the geometry of the loading wave's bars, the choice of names in
 * the shell's app bar, and the QML state views loaded into a real engine. The first two call
 * static functions with table rows, so a `_data` slot fills the columns its test slot fetches. The
 * last builds an app with a Chinese locale, creates a scene from inline QML, reads its items by
 * object name, then switches the language and reads them again.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/shell/shell_services.h"
#include "presentation/widgets/audio_wave_loading_painter.h"
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// The shared header, state views and loading wave.
class TestCommonWidgets : public QObject {
    Q_OBJECT
private slots:
    void waveCrestTravelsRightToLeft_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QList<double>>("heights");  // fractions of the canvas height
        // A bar d places from the crest, counted round the ring of four, is 0.2 + 0.5 × exp(-0.8 ×
        // d²) high. That gives 0.7 at the crest, about 0.425 beside it and about 0.220 two places
        // away.
        const double crest = 0.7, near = 0.2 + std::exp(-0.8) * 0.5, far = 0.2 + std::exp(-3.2) * 0.5;
        // The leftmost bar is near, not far: the distance wraps, so bar 0 is one place from a
        // crest on bar 3.
        QTest::newRow("start: crest on the right") << 0.0 << QList<double>{near, far, near, crest};
        QTest::newRow("a quarter: one bar left") << 0.25 << QList<double>{far, near, crest, near};
        QTest::newRow("three quarters: leftmost") << 0.75 << QList<double>{crest, near, far, near};
        QTest::newRow("a full cycle wraps") << 1.0 << QList<double>{near, far, near, crest};
    }
    void waveCrestTravelsRightToLeft() {
        QFETCH(double, progress);
        QFETCH(QList<double>, heights);
        const auto bars = AudioWaveLoadingPainter::bars(100, 100, progress);
        for (int i = 0; i < 4; ++i) {
            // The index is the failure message, as the loop would otherwise hide which bar was
            // wrong.
            QVERIFY2(qAbs(bars[i].height() / 100 - heights[i]) < 1e-9, qPrintable(QString::number(i)));
            QCOMPARE(bars[i].width(), 10.0);
            QCOMPARE(bars[i].center().y(), 50.0);
        }
        // The outer centres are 20 and 80 on a canvas 100 wide, so the row is centred.
        QCOMPARE(bars[0].center().x(), 20.0);
        QCOMPARE(bars[3].center().x(), 80.0);
    }

    void appBarTitle_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("dacConnected");
        QTest::addColumn<bool>("configuredDacs");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("title");
        // Both devices are present here, so this row fixes the order: a ready player's name goes
        // before the DAC's.
        QTest::newRow("ready player") << true << true << true << "Saved" << "Player";
        QTest::newRow("player offline, DAC connected") << false << true << true << "Saved" << "DAC";
        // A configured DAC blocks the saved name even while it is away; the next row differs in
        // that flag alone and shows "Saved".
        QTest::newRow("configured DAC not connected hides the saved name") << false << false << true << "Saved" << "";
        QTest::newRow("nothing: saved name") << false << false << false << "Saved" << "Saved";
        QTest::newRow("nothing saved") << false << false << false << "" << "";
    }
    void appBarTitle() {
        QFETCH(bool, ready);
        QFETCH(bool, dacConnected);
        QFETCH(bool, configuredDacs);
        QFETCH(QString, saved);
        QFETCH(QString, title);
        QCOMPARE(ShellServices::appBarTitle(ready, "Player", dacConnected, "DAC", configuredDacs, saved), title);
    }

    void savedDeviceName_data() {
        QTest::addColumn<QVariant>("last");  // invalid: none saved
        QTest::addColumn<QList<QJsonObject>>("recent");
        QTest::addColumn<QString>("name");
        QTest::newRow("last connected") << QVariant(QJsonObject{{"name", "Den"}})
                                        << QList<QJsonObject>{{{"name", "Hall"}}} << "Den";
        QTest::newRow("last unnamed: first remembered") << QVariant(QJsonObject{{"name", ""}})
                                                        << QList<QJsonObject>{{{"name", "Hall"}}} << "Hall";
        // A name that is a number counts as no name, and with no remembered devices the result is
        // empty.
        QTest::newRow("name not text") << QVariant(QJsonObject{{"name", 3}}) << QList<QJsonObject>{} << "";
        QTest::newRow("nothing") << QVariant() << QList<QJsonObject>{} << "";
    }
    void savedDeviceName() {
        QFETCH(QVariant, last);
        QFETCH(QList<QJsonObject>, recent);
        QFETCH(QString, name);
        // The invalid QVariant becomes nullopt, so the "nothing" row passes no object at all,
        // which is different from passing an object without a name.
        const auto lastObject = last.isValid() ? std::optional(last.toJsonObject()) : std::nullopt;
        QCOMPARE(ShellServices::savedDeviceNameFrom(lastObject, recent), name);
    }

    void stateViewsShowWhatTheyAreGiven() {
        PluginRegistry registry;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
        // Locals are destroyed in reverse order, so the scene and engine go before the app, and
        // the app before the registry it was given.
        MyApp app(registry, {"zh", "CN"});
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Vessany
            Item {
                width: 400; height: 600
                ErrorStateView { objectName: "blank"; anchors.fill: parent; title: "加载失败"; message: "  " }
                ErrorStateView { objectName: "said"; anchors.fill: parent; title: "x"; message: "Disk busy" }
                EmptyStateView { objectName: "albums"; anchors.fill: parent; preset: "album" }
                LoadingStateView { objectName: "quiet"; anchors.fill: parent }
                CommonAppBar { objectName: "bar"; width: parent.width }
            }
        )", QUrl());
        // The caller owns what create() returns; it is null when the QML fails to load, and
        // errorString() then says why.
        std::unique_ptr<QObject> scene(component.create());
        QVERIFY2(scene, qPrintable(component.errorString()));
        // Looks up the view first and the item inside it second, because item names such as
        // errorStateMessage occur in more than one view.
        auto child = [&](const char* view, const char* item) {
            QObject* v = scene->findChild<QObject*>(view);
            return v ? v->findChild<QQuickItem*>(item) : nullptr;
        };
        // A message of blanks counts as none, so its item is hidden; "Disk busy" in the other view
        // shows.
        QVERIFY(!child("blank", "errorStateMessage")->isVisible());
        QCOMPARE(child("blank", "errorStateTitle")->property("text").toString(), QString("加载失败"));
        QVERIFY(child("said", "errorStateMessage")->isVisible());
        QCOMPARE(child("albums", "emptyStateTitle")->property("text").toString(), QString("暂无专辑"));
        QVERIFY(!child("quiet", "loadingStateMessage")->isVisible());
        // The wave is there even when no message was given.
        QVERIFY(child("quiet", "loadingStateWave"));
        // No device and nothing saved: an empty title, the buttons still there.
        QCOMPARE(child("bar", "commonAppBarTitle")->property("text").toString(), QString());
        QVERIFY(child("bar", "commonAppBarManual"));

        // The items are read again without rebuilding the scene, so their texts must follow the
        // language live. Even the title passed in as Chinese text comes out in English.
        app.localeProvider().setLanguageTag("en");
        QCOMPARE(child("blank", "errorStateTitle")->property("text").toString(), QString("Load failed"));
        QCOMPARE(child("albums", "emptyStateMessage")->property("text").toString(), QString("No albums found"));
    }
};

QTEST_MAIN(TestCommonWidgets)
#include "tst_common_widgets.moc"
