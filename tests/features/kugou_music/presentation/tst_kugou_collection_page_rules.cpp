#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/music_provider.h"
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using KugouCollectionHits = QList<QJsonObject>;
Q_DECLARE_METATYPE(KugouCollectionHits)

// The album and playlist pages' quality icons and the hit a name without an id stands for.
class TestKugouCollectionPageRules : public QObject {
    Q_OBJECT
private slots:
    void qualityKeysAsTheIconsReadThem_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tape 192") << "TAPE_192KHZ" << "超母带";
        QTest::newRow("any 192") << "flac_192" << "超母带";
        QTest::newRow("tape 96") << "tape_96khz" << "母带";
        QTest::newRow("96 with master") << "96k母带" << "母带";
        QTest::newRow("96 alone stays") << "96k" << "96k";
        QTest::newRow("super") << "super" << "DSD";
        QTest::newRow("dsd") << "DSD" << "DSD";
        QTest::newRow("hires") << "HiRes" << "Hi-Res";
        QTest::newRow("hires2") << "hires2" << "Hi-Res";
        QTest::newRow("unknown trimmed") << "  flac  " << "flac";
        QTest::newRow("blank") << "   " << "";
    }
    void qualityKeysAsTheIconsReadThem() {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(KugouCollectionPageController::albumQualityLabel(raw), shown);
    }

    void nameSearchPicksTheMeantHit_data() {
        QTest::addColumn<KugouCollectionHits>("hits");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("singer");
        QTest::addColumn<int>("picked");
        const auto hit = [](const QString& id, const QString& name, const QString& singer) {
            return QJsonObject{{"albumId", id}, {"albumName", name}, {"singerName", singer}};
        };
        QTest::newRow("same name and singer wins over an earlier same name")
            << KugouCollectionHits{hit("1", "Other", "X"), hit("2", "Blue Sky", "Y"), hit("3", "blue  sky", "Amy")}
            << "Blue Sky" << "amy" << 2;
        QTest::newRow("same name, white space and case ignored")
            << KugouCollectionHits{hit("1", "Other", "X"), hit("2", " BLUE sky ", "Y")} << "Blue Sky" << "Amy" << 1;
        QTest::newRow("no same name: the first with an id")
            << KugouCollectionHits{hit("", "Blue Sky", "Amy"), hit("5", "Other", "X")} << "Blue Sky" << "Amy" << 1;
        QTest::newRow("no hit with an id") << KugouCollectionHits{hit("", "Blue Sky", "Amy")} << "Blue Sky" << "" << -1;
        QTest::newRow("nothing found") << KugouCollectionHits{} << "Blue Sky" << "" << -1;
    }
    void nameSearchPicksTheMeantHit() {
        QFETCH(KugouCollectionHits, hits);
        QFETCH(QString, name);
        QFETCH(QString, singer);
        QFETCH(int, picked);
        QCOMPARE(KugouNameLookup::pick(hits, "albumName", "albumId", name, "singerName", singer), picked);
    }
    void singerTotalShown_data() {
        QTest::addColumn<qint64>("info");
        QTest::addColumn<qint64>("songs");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("profile only") << qint64(57) << qint64(0) << qint64(0) << qint64(57);
        QTest::newRow("songs total wins") << qint64(57) << qint64(60) << qint64(0) << qint64(60);
        QTest::newRow("neither: the one held") << qint64(0) << qint64(0) << qint64(12) << qint64(12);
        QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    }
    void singerTotalShown() {
        QFETCH(qint64, info);
        QFETCH(qint64, songs);
        QFETCH(qint64, held);
        QFETCH(qint64, shown);
        QCOMPARE(KugouSingerPageController::displayTotal(info, songs, held), shown);
    }

    void singerSongsPaging_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("more");
        QTest::newRow("45: page 1") << 1 << qint64(45) << 20 << true;
        QTest::newRow("45: page 2") << 2 << qint64(45) << 20 << true;
        QTest::newRow("45: page 3") << 3 << qint64(45) << 5 << false;
        QTest::newRow("no total, 19") << 1 << qint64(0) << 19 << false;
        QTest::newRow("no total, 20") << 1 << qint64(0) << 20 << true;
    }
    void singerSongsPaging() {
        QFETCH(int, page);
        QFETCH(qint64, total);
        QFETCH(int, loaded);
        QFETCH(bool, more);
        QCOMPARE(KugouSingerPageController::songsHaveMore(page, total, loaded), more);
    }

    // Every order the sort sheet offers reads in the reader's language, and
    // two orders never read alike.
    void sortLabelsReadInEveryLanguage_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("locale");
        for (const char* mode : {"songs", "albums"})
            for (const char* locale : {"en", "de", "fr", "es", "ja", "ko", "ru", "ar", "pl", "pt", "pt_BR"})
                QTest::addRow("%s %s", mode, locale) << mode << locale;
    }
    void sortLabelsReadInEveryLanguage() {
        QFETCH(QString, mode);
        QFETCH(QString, locale);
        KugouSingerPageController page;
        page.setProperty("mode", mode);
        const UiTextContext context = UiTextContext::forLocale(QLocale(locale));
        QStringList shown;
        for (const QVariant& option : page.sortOptions()) {
            const QString label = option.toMap().value("label").toString();
            QVERIFY(!label.isEmpty());
            QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale("zh_CN")), label), label);
            const QString text = localizeHardcodedUiText(context, label);
            QVERIFY2(text != label, qPrintable(label));
            // Japanese writes Han characters of its own; the others none.
            if (locale != u"ja")
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), qPrintable(label + " -> " + text));
            QVERIFY2(!shown.contains(text), qPrintable(text));
            shown << text;
        }
        QCOMPARE(shown.size(), mode == u"albums" ? 3 : 2);
    }
};

QTEST_MAIN(TestKugouCollectionPageRules)
#include "tst_kugou_collection_page_rules.moc"
