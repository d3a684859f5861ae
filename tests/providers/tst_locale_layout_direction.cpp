/*
 * Checks that one language choice reaches three places together: the provider's layoutDirection,
 * the process-wide direction of QGuiApplication and the mirrored property of the real window's
 * navigator. The first test covers the mapping by constructing a provider for each tag; the second
 * loads the app window and changes the language by setter and by stored preference.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "providers/locale_provider.h"
#include <QGuiApplication>
#include "app_window_stage.h"
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The window's layout direction follows the language: the application's
// direction, the provider's property and the mirroring of the real window.
class TestLocaleLayoutDirection : public QObject {
    Q_OBJECT
private slots:
    void directionOfEachLanguage_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ar") << "ar" << Qt::RightToLeft;
        QTest::newRow("ar-EG resolves to ar") << "ar-EG" << Qt::RightToLeft;
        QTest::newRow("en") << "en" << Qt::LeftToRight;
        QTest::newRow("de") << "de" << Qt::LeftToRight;
        QTest::newRow("zh-HK") << "zh-HK" << Qt::LeftToRight;
        // Hebrew is itself written right to left, so this row shows that the direction follows the
        // resolved language, en, and not the requested one.
        QTest::newRow("unsupported he falls back to en") << "he" << Qt::LeftToRight;
    }
    void directionOfEachLanguage() {
        QFETCH(QString, tag);
        QFETCH(Qt::LayoutDirection, direction);
        LocaleProvider provider(nullptr, LocaleProvider::localeFromLanguageTag(tag));
        QCOMPARE(provider.layoutDirection(), direction);
        // The application direction outlives each provider. The en row starts with the
        // right-to-left value left by ar-EG, so constructing a provider has to set left to right
        // actively.
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
    }

    // Switching to Arabic and back, and a stored Arabic choice read at start.
    void windowMirrorsWithTheLanguage() {
        PluginRegistry registry;
        auto store = std::make_unique<PreferencesPlugin>();
        // Taken before the move below: ownership passes to the registrar, but the object stays
        // where it is, so the reference remains usable.
        PreferencesPlugin& preferences = *store;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        MyApp app(registry, {"en", "US"});
        LocaleProvider& provider = app.localeProvider();

        QQmlApplicationEngine engine;
        auto* window = loadAppWindow(engine);
        QVERIFY(window);
        QVERIFY(window);
        auto* navigator = window->findChild<QQuickItem*>(QStringLiteral("rootNavigator"));
        QVERIFY(navigator);
        const auto windowLocale = [&] { return window->property("locale").value<QLocale>().name(); };
        QCOMPARE(navigator->property("mirrored").toBool(), false);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

        provider.setLanguageTag(QStringLiteral("ar"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(navigator->property("mirrored").toBool(), true);
        // The name of a QLocale can carry a territory after the language, so the prefix alone is
        // compared.
        QVERIFY2(windowLocale().startsWith("ar"), qPrintable(windowLocale()));

        provider.setLanguageTag(QStringLiteral("en"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(navigator->property("mirrored").toBool(), false);
        QVERIFY2(windowLocale().startsWith("en"), qPrintable(windowLocale()));

        preferences.setValue(QStringLiteral("language_code"), QStringLiteral("ar"));
        // The tag was written straight to the store, past the provider's setter; this load has to
        // pick it up and mirror the window again from left to right.
        provider.loadLocale();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(navigator->property("mirrored").toBool(), true);
    }
};

// A GUI application is needed here, both for the window and for QGuiApplication's layout
// direction.
QTEST_MAIN(TestLocaleLayoutDirection)
#include "tst_locale_layout_direction.moc"
