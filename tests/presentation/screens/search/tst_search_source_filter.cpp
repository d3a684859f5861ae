/*
 * Checks the label QqMusicSearch gives its source for a locale, and the working selection kept by
 * SearchSourceFilterController, which starts from the caller's set and changes by toggles until
 * confirmed() reads it.
 */
#include "features/qq_music/application/qq_music_search.h"
#include "presentation/screens/search/search_source_filter_controller.h"
#include <QTest>

class TestSearchSourceFilter : public QObject {
    Q_OBJECT
private slots:
    // Chinese is recognised with either separator, "_" or "-", and whatever script or region
    // follows; "zu" shows that sharing the first letter is not enough.
    void qqMusicLabelFollowsTheLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("zh") << "zh" << "QQ音乐";
        QTest::newRow("zh_TW") << "zh_TW" << "QQ音乐";
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << "QQ音乐";
        QTest::newRow("en_US") << "en_US" << "QQ Music";
        QTest::newRow("ja") << "ja" << "QQ Music";
        QTest::newRow("zu (starts like zh)") << "zu" << "QQ Music";
    }
    void qqMusicLabelFollowsTheLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QCOMPARE(QqMusicSearch().sourceLabel(locale), label);
    }

    void workingSelectionIsACopyAndMayEndEmpty() {
        SearchSourceFilterController controller;
        QVariantList sources;
        for (int n = 0; n < 6; ++n) sources.append(QVariantMap{{"value", n}, {"label", QString()}, {"labelKey", QString()}, {"icon", QString()}});
        controller.setSources(sources);
        const QVariantList given{0, 4};
        controller.setInitialSources(given);
        // From {0, 4}, toggling 4 removes it and toggling 5 adds it, giving {0, 5}. Toggling 0 and
        // 5 then leaves an empty set, which confirmed() returns as it is.
        controller.toggle(4);
        controller.toggle(5);
        QCOMPARE(controller.confirmed(), QVariantList({0, 5}));
        QCOMPARE(controller.initialSources(), given);  // the caller's set stays as it was
        controller.toggle(0);
        controller.toggle(5);
        QCOMPARE(controller.confirmed(), QVariantList());
        controller.toggle(42);  // not a source
        QCOMPARE(controller.confirmed(), QVariantList());
        QCOMPARE(controller.tiles().size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestSearchSourceFilter)
#include "tst_search_source_filter.moc"
