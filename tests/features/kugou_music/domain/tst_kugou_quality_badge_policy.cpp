/*
 * Checks how quality words turn into at most one badge and how a quality key gets a display name.
 * resolve() takes a list of texts and yields an optional value, which name() turns into the badge
 * id compared here. keyName() answers separately, so a key can have a name without earning a
 * badge. Those names are localized for en_US before they are compared.
 */
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QTest>

// Which Kugou badge a track's quality words earn.
class TestKugouQualityBadgePolicy : public QObject {
    Q_OBJECT
    using P = KugouQualityBadgePolicy;

private slots:
    void kugouJoinsTheTexts_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::newRow("192 kHz key") << QStringList{"tape-192khz"} << "superMaster";
        // The order of the texts does not decide: flac comes first and would give lossless, but
        // the higher badge wins.
        QTest::newRow("label beats flac") << QStringList{"flac", "超母带"} << "superMaster";
        QTest::newRow("dsd word") << QStringList{"", "DSD64"} << "dsd";
        QTest::newRow("super alone is dsd") << QStringList{" Super "} << "dsd";
        // A lone super means dsd; with x beside it, it earns nothing.
        QTest::newRow("super beside another text") << QStringList{"super", "x"} << "";
        QTest::newRow("hi-res before flac") << QStringList{"Hi-Res", "flac"} << "hiRes";
        QTest::newRow("lossless") << QStringList{"无损"} << "lossless";
        QTest::newRow("96 kHz master") << QStringList{"tape_96khz"} << "master";
        QTest::newRow("master alone") << QStringList{"master"} << "master";
        QTest::newRow("blank texts") << QStringList{"", "  "} << "";
        QTest::newRow("mp3") << QStringList{"mp3", "320k"} << "";
    }
    void kugouJoinsTheTexts() {
        QFETCH(QStringList, values);
        QFETCH(QString, badge);
        const auto t = P::resolve(values);
        // No result becomes a null QString, which compares equal to the empty badge in the table.
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }

    // A quality key as the player reports it: the badge it earns and, badge or not, the name the
    // English UI shows for it (never the raw key).
    void kugouKeysBadgeAndName_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::addColumn<QString>("english");  // empty: not a key of Kugou's
        QTest::newRow("dsd") << "dsd" << "dsd" << "DSD";
        QTest::newRow("192 kHz") << "tape_192khz" << "superMaster" << "192 kHz Ultra Master";
        QTest::newRow("96 kHz") << "TAPE-96KHZ" << "master" << "96 kHz Master";
        QTest::newRow("hires2") << "hires2" << "hiRes" << "Hi-Res";
        QTest::newRow("flac") << "FLAC" << "lossless" << "Lossless (FLAC)";
        // resolve() gives nothing for this key, while keyName() still gives a name.
        QTest::newRow("high") << "high" << "" << "High Quality";
        QTest::newRow("standard") << "standard" << "" << "Standard Quality";
        QTest::newRow("dolby") << "dolby" << "" << "Dolby";
        QTest::newRow("a key not Kugou's") << "vinyl" << "" << "";
    }
    void kugouKeysBadgeAndName() {
        QFETCH(QString, key);
        QFETCH(QString, badge);
        QFETCH(QString, english);
        const auto t = P::resolve({key});
        QCOMPARE(t ? P::name(*t) : QString(), badge);
        const auto name = P::keyName(key);
        // An empty english column stands for no name at all, so a foreign key such as vinyl must
        // yield nullopt and not an empty text; the comparison below is then skipped.
        QCOMPARE(name.has_value(), !english.isEmpty());
        if (name) QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(QStringLiteral("en_US"))), *name), english);
    }
};

QTEST_GUILESS_MAIN(TestKugouQualityBadgePolicy)
#include "tst_kugou_quality_badge_policy.moc"
