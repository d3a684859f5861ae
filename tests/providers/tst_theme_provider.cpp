/*
 * Checks how the theme provider turns the stored integer app_theme into a theme and its colours,
 * and when it writes and signals. The load tests put a value in the store first, then build a
 * provider, which starts dark, and call loadTheme. The restart test runs the other way, from
 * setTheme through the file on disk to a second provider.
 */
#include "platform/preferences_plugin.h"
#include "providers/theme_provider.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using AppTheme = ThemeProvider::AppTheme;

class TestThemeProvider : public QObject {
    Q_OBJECT
private slots:
    void loadsStoredTheme_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<quint32>("background");
        QTest::newRow("first run stays dark") << QVariant() << AppTheme::Dark << 0xFF030305u;
        QTest::newRow("0 is blue") << QVariant(qint64(0)) << AppTheme::Blue << 0xFF081721u;
        QTest::newRow("1 is white") << QVariant(qint64(1)) << AppTheme::White << 0xFFF4F6FAu;
        // An integer outside the known themes is no failure: the theme stays dark, yet
        // themeChanged still fires once.
        QTest::newRow("5 keeps the current") << QVariant(qint64(5)) << AppTheme::Dark << 0xFF030305u;
        QTest::newRow("negative keeps the current") << QVariant(qint64(-1)) << AppTheme::Dark << 0xFF030305u;
        // The type decides, not the content: the text "1" is refused although it would convert to
        // 1, and nothing is signalled.
        QTest::newRow("damaged text keeps the current") << QVariant(QString("1")) << AppTheme::Dark << 0xFF030305u;
    }
    void loadsStoredTheme() {
        QFETCH(QVariant, stored);
        QFETCH(AppTheme, theme);
        QFETCH(quint32, background);
        PreferencesPlugin store;
        // An invalid QVariant stands for a key that was never written, the first run.
        if (stored.isValid()) store.setValue("app_theme", stored);
        ThemeProvider provider(store);
        QSignalSpy changed(&provider, &ThemeProvider::themeChanged);
        provider.loadTheme();
        QCOMPARE(provider.theme(), theme);
        QCOMPARE(provider.pageBackgroundColor().rgba(), background);
        // Listeners hear about every load that did not fail.
        const bool failed = stored.isValid() && (stored.typeId() != QMetaType::LongLong || stored.toLongLong() < 0);
        QCOMPARE(changed.count(), failed ? 0 : 1);
    }

    void lightThemeHasDarkText() {
        PreferencesPlugin store;
        ThemeProvider provider(store);
        QCOMPARE(provider.primaryTextColor().rgba(), 0xFFFFFFFFu);
        QVERIFY(provider.switchThumbColor(true).isValid());
        provider.setTheme(AppTheme::White);
        QCOMPARE(provider.primaryTextColor().rgba(), 0xFF000000u);
        // The value is AARRGGBB, so 0x19 is an alpha of 25 out of 255, black at about a tenth.
        QCOMPARE(provider.dividerColor().rgba(), 0x19000000u);
        QVERIFY(!provider.switchThumbColor(true).isValid());
    }

    void setThemeStoresAcrossRestartAndSkipsTheActiveOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.json");
        {
            // This store is destroyed at the closing brace, so the value read below can only have
            // come from the file.
            PreferencesPlugin store(path);
            ThemeProvider provider(store);
            QSignalSpy changed(&provider, &ThemeProvider::themeChanged);
            QSignalSpy written(&store, &PreferencesPlugin::valueChanged);
            provider.setTheme(AppTheme::Dark);  // already active
            QCOMPARE(changed.count(), 0);
            QCOMPARE(written.count(), 0);
            QVERIFY(!store.contains("app_theme"));
            provider.setTheme(AppTheme::Blue);
            QCOMPARE(changed.count(), 1);
        }
        PreferencesPlugin reopened(path);
        QCOMPARE(reopened.value("app_theme"), QVariant(qint64(0)));
        ThemeProvider provider(reopened);
        provider.loadTheme();
        QCOMPARE(provider.theme(), AppTheme::Blue);
    }

    void choosesThemeByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<AppTheme>("theme");
        QTest::newRow("Blue") << "Blue" << AppTheme::Blue;
        QTest::newRow("蓝色") << "蓝色" << AppTheme::Blue;
        QTest::newRow("白色") << "白色" << AppTheme::White;
        QTest::newRow("unknown is dark") << "Night" << AppTheme::Dark;
    }
    void choosesThemeByName() {
        QFETCH(QString, name);
        QFETCH(AppTheme, theme);
        PreferencesPlugin store;
        ThemeProvider provider(store);
        // Starting from white shows that an unknown name moves to dark and does not just keep the
        // current theme.
        provider.setTheme(AppTheme::White);
        provider.setThemeByName(name);
        QCOMPARE(provider.theme(), theme);
    }
};

QTEST_GUILESS_MAIN(TestThemeProvider)
#include "tst_theme_provider.moc"
