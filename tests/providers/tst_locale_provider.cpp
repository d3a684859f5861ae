/*
 * Checks how LocaleProvider narrows a requested locale to one of its 13 options and how that
 * choice is loaded, stored and signalled. Constructor, setters and stored text all end in the same
 * resolution, so the tests compare resolved tags instead of the input. A signal spy and the
 * preferences show whether a step changed the language, and a null store stands for one that
 * fails.
 */
#include "providers/locale_provider.h"
#include "platform/preferences_plugin.h"
#include <QSignalSpy>
#include <QTest>

using Locale = LocaleProvider::Locale;
// Lets the locale type be held in a QVariant, which the data table and QFETCH rely on.
Q_DECLARE_METATYPE(LocaleProvider::Locale)

class TestLocaleProvider : public QObject {
    Q_OBJECT
private slots:
    void resolvesToAnOption_data() {
        QTest::addColumn<Locale>("locale");
        QTest::addColumn<QString>("tag");
        QTest::newRow("zh TW") << Locale{"zh", "TW"} << "zh-TW";
        // TW and HK have options of their own; a Chinese region without one, such as SG or MO,
        // falls back to plain zh.
        QTest::newRow("zh SG") << Locale{"zh", "SG"} << "zh";
        QTest::newRow("zh MO") << Locale{"zh", "MO"} << "zh";
        QTest::newRow("zh hk lower case") << Locale{"ZH", "hk"} << "zh-HK";
        // Portuguese has a single option, pt-BR, so another region and a missing region both end
        // there.
        QTest::newRow("pt PT") << Locale{"pt", "PT"} << "pt-BR";
        QTest::newRow("pt") << Locale{"pt", {}} << "pt-BR";
        QTest::newRow("en GB") << Locale{"en", "GB"} << "en";
        QTest::newRow("it IT") << Locale{"it", "IT"} << "en";
        QTest::newRow("ar EG") << Locale{"ar", "EG"} << "ar";
        QTest::newRow("de AT") << Locale{"de", "AT"} << "de";
    }
    void resolvesToAnOption() {
        QFETCH(Locale, locale);
        QFETCH(QString, tag);
        QCOMPARE(LocaleProvider::languageTag(LocaleProvider::resolveSupportedLocale(locale)), tag);
        // The same locale is also given to the constructor, which must resolve it just as the
        // static function does, without any load.
        LocaleProvider provider(nullptr, locale);
        QCOMPARE(provider.currentLanguageTag(), tag);
    }

    void readsStoredChoice_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("localeName");
        QTest::newRow("zh_TW") << "zh_TW" << "zh-TW" << "zh_TW";
        QTest::newRow("ZH-tw") << "ZH-tw" << "zh-TW" << "zh_TW";
        // Only the script part is lost: the region after it still selects zh-HK instead of plain
        // zh.
        QTest::newRow("script dropped") << "zh-Hant-HK" << "zh-HK" << "zh_HK";
        QTest::newRow("pt") << "pt" << "pt-BR" << "pt_BR";
        QTest::newRow("fr-CA") << "fr-CA" << "fr" << "fr";
        QTest::newRow("xx") << "xx" << "en" << "en";
    }
    void readsStoredChoice() {
        QFETCH(QString, stored);
        QFETCH(QString, tag);
        QFETCH(QString, localeName);
        PreferencesPlugin preferences;
        preferences.setValue("language_code", stored);
        // The start language de is the result of no row, so each row must bring exactly one change
        // signal.
        LocaleProvider provider(&preferences, {"de", {}});
        QSignalSpy changed(&provider, &LocaleProvider::localeChanged);
        provider.loadLocale();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(provider.currentLanguageTag(), tag);
        QCOMPARE(provider.localeName(), localeName);
        QCOMPARE(preferences.value("language_code").toString(), stored);  // never rewritten
    }

    void keepsDesktopLanguageWithoutChoice() {
        PreferencesPlugin preferences;
        LocaleProvider provider(&preferences, {"ja", "JP"});
        QSignalSpy changed(&provider, &LocaleProvider::localeChanged);
        provider.loadLocale();
        // The first load found no entry at all; this one finds an entry without text. Neither
        // counts as a choice, so the desktop language stays.
        preferences.setValue("language_code", QString());
        provider.loadLocale();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(provider.currentLanguageTag(), QString("ja"));
    }

    void storesNewChoiceAndLogs() {
        PreferencesPlugin preferences;
        LocaleProvider provider(&preferences, {"en", {}});
        QSignalSpy changed(&provider, &LocaleProvider::localeChanged);
        // The expectation has to be set before the call that logs, and the test fails if the
        // message never comes.
        QTest::ignoreMessage(QtDebugMsg, "[LocaleProvider] 语言已切换: de");
        provider.setLocale({"de", "AT"});
        QCOMPARE(changed.count(), 1);
        // The resolved tag is stored, not the request: de with region AT is saved as de.
        QCOMPARE(preferences.value("language_code").toString(), QString("de"));

        provider.setLanguageTag("zh-HK");
        QCOMPARE(preferences.value("language_code").toString(), QString("zh-HK"));
        QCOMPARE(provider.getLanguageDisplayName(), QString("繁體中文（香港）"));
    }

    void sameResolvedChoiceDoesNothing() {
        PreferencesPlugin preferences;
        LocaleProvider provider(&preferences, {"pt", "BR"});
        QSignalSpy changed(&provider, &LocaleProvider::localeChanged);
        // Without a region this resolves to pt-BR, which is already current. The comparison is
        // made after resolving, so there is neither a signal nor a write.
        provider.setLocale({"pt", {}});
        QCOMPARE(changed.count(), 0);
        QVERIFY(!preferences.contains("language_code"));
    }

    void failingStoreKeepsNewLanguage() {
        // With no store both saving and loading fail. Each failure is logged, and the language in
        // memory stays as last set.
        LocaleProvider provider(nullptr, {"en", {}});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\[LocaleProvider\\] 保存语言设置失败: "));
        provider.setLanguageTag("ko");
        QCOMPARE(provider.currentLanguageTag(), QString("ko"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\[LocaleProvider\\] 加载语言设置失败: "));
        provider.loadLocale();
        QCOMPARE(provider.currentLanguageTag(), QString("ko"));
    }

    void selectionAndOptions() {
        LocaleProvider provider(nullptr, {"zh", {}});
        // The asked locale is resolved before it is compared: zh with MO becomes zh and counts as
        // selected, while zh-TW is an option of its own.
        QVERIFY(provider.isSelected(Locale{"zh", "MO"}));
        QVERIFY(!provider.isSelected(QString("zh-TW")));
        QCOMPARE(provider.getLanguageDisplayName(), QString("简体中文"));
        QCOMPARE(LocaleProvider::languageOptions().size(), 13);
        QStringList tags;
        for (const auto& o : LocaleProvider::languageOptions()) tags << LocaleProvider::languageTag({o.language, o.region});
        // The order is part of the check, so inserting or moving an option means changing this
        // list and the count above.
        QCOMPARE(tags, QStringList({"zh", "zh-TW", "zh-HK", "en", "ja", "ko", "de", "fr", "es", "pl", "ru", "ar", "pt-BR"}));
    }
};

QTEST_GUILESS_MAIN(TestLocaleProvider)
#include "tst_locale_provider.moc"
