/*
 * Pins down the plain functions that turn qualities, memberships, play state and window width into
 * what the QQ Music screens show. Most checks come in pairs: a slot ending in _data builds a
 * table, and the slot of the same name runs once for each row, fetching its columns by name.
 * Times, locales and widths are passed in as arguments, so the expected values don't depend on the
 * clock or the screen. The slots share no state and may run in any order. They run without a GUI
 * application, so the functions called here must not need a window.
 */
#include "app_localizations.h"
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include "features/qq_music/presentation/qq_music_display.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_quality_sheet_controller.h"
#include <QTest>
#include <QtMath>

// What the QQ Music screens show of qualities, memberships and the playing mark.
class TestQqMusicDisplayRules : public QObject {
    Q_OBJECT
    using R = QqMusicDisplayRules::Membership;

private slots:
    void qqMembership_data() {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        const QLocale zh(QLocale::Chinese, QLocale::China);
        const QString march4 = zh.toString(QDate(2025, 3, 4), QStringLiteral("yyyy年M月d日"));
        // The tier is matched after trimming and whatever its case. Level 0 adds no number to the
        // label, and the clock part of the end time is dropped from the caption.
        QTest::newRow("svip spaced, time after the date") << " SVIP " << 0 << "2025-03-04 10:00" << "svip" << "SVIP"
                                                          << march4 + QStringLiteral(" 到期");
        // A paying tier with an empty end time still gets a caption, the one saying that the
        // membership is in force. A level above 0 follows the label: 7 gives VIP 7.
        QTest::newRow("green with level, no end") << "green" << 7 << "" << "vip" << "VIP 7" << "会员权益生效中";
        QTest::newRow("written with 年月日") << "vip" << 1 << "2025年3月4日" << "vip" << "VIP 1" << march4 + " 到期";
        // A date that can't be read gives the same caption as no date at all, rather than a guess
        // between 4 March and 3 April.
        QTest::newRow("day first is not read") << "super" << 0 << "04/03/2025" << "svip" << "SVIP" << "会员权益生效中";
        // A standard user gets neither level nor end date in the texts, although both are given
        // here.
        QTest::newRow("standard") << "standard" << 3 << "2025-03-04" << "standard" << "普通用户" << "";
        // An unknown word counts as standard, while none and blank text give an empty kind. That
        // keeps an ordinary user apart from no membership being told at all.
        QTest::newRow("unknown word") << "gold" << 0 << "" << "standard" << "普通用户" << "";
        QTest::newRow("none") << "none" << 0 << "" << "" << "" << "";
        QTest::newRow("empty") << "  " << 0 << "" << "" << "" << "";
    }
    void qqMembership() {
        QFETCH(QString, tier);
        QFETCH(int, level);
        QFETCH(QString, endTime);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        const R m = QqMusicDisplayRules::membership(tier, level, endTime, QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(m.kind, kind);
        QCOMPARE(m.label, label);
        QCOMPARE(m.caption, caption);
    }

    void qqEndDateInTheLocalesMediumForm() {
        QCOMPARE(QqMusicDisplayRules::membershipEndDate("2025/3/4 08:00", QLocale(QLocale::English, QLocale::UnitedStates)),
                 QString("Mar 4, 2025"));
        // An impossible day gives an empty string; it is not rolled over into March.
        QCOMPARE(QqMusicDisplayRules::membershipEndDate("2025-02-30", QLocale::c()), QString());  // no such day
        // The mine tab's card: each language its own order, never the English one.
        const QString fr = QqMusicPageRules::membershipEndDate("2027-12-31", "fr_FR");
        // Only both ends of the text are compared, because the short month name comes from Qt's
        // locale data and may be spelled differently from one Qt version to another.
        QVERIFY2(fr.startsWith(u"31 ") && fr.endsWith(u"2027"), qPrintable(fr));
        QCOMPARE(QqMusicPageRules::membershipEndDate("2027-12-31", "en_US"), QString("Dec 31, 2027"));
        QCOMPARE(QqMusicPageRules::membershipEndDate("2027-12-31", "zh_CN"), QString("2027年12月31日"));
    }

    void qqStillEqualizer() {
        // The bars come out at their four resting heights although a time is given: when nothing
        // plays, the time must not reach the curve.
        const std::array<double, 4> still = QqMusicDisplayRules::equalizerBars(false, 12'345);
        QCOMPARE(still, (std::array<double, 4>{0.35, 0.8, 0.5, 0.65}));
    }

    // 100 ms in: bar 0 has risen a seventh of its period, bars 1 and 2 wait out their delays, bar 3 starts low.
    void qqPlayingEqualizerFollowsTime() {
        // A playing bar stands at 0.2 + 0.8 * (1 - cos(2πt/T)) / 2, so it moves between 0.2 and
        // 1.0. For bar 0, 100 ms is a seventh of the period, which makes T 700 ms and the height
        // about 0.351.
        const std::array<double, 4> at100 = QqMusicDisplayRules::equalizerBars(true, 100);
        QVERIFY(qAbs(at100[0] - (0.2 + 0.8 * (1 - qCos(2 * M_PI / 7)) / 2)) < 1e-9);
        // A bar still waiting out its delay stands at full height, not at the bottom of the curve.
        // No cosine is involved, so the value can be compared exactly.
        QCOMPARE(at100[1], 1.0);
        QCOMPARE(at100[2], 1.0);
        QVERIFY(qAbs(at100[3] - 0.2) < 1e-9);
        // Half a period after its delay a bar stands full; a whole period later it is back at the bottom.
        QVERIFY(qAbs(QqMusicDisplayRules::equalizerBar(1, true, 200 + 250) - 1.0) < 1e-9);
        // Bar 1 has a delay of 200 ms and a period of 500 ms. At 450 ms the cosine is -1 and the
        // height 0.2 + 0.8 = 1.0; at 700 ms the cosine is 1 again and the height 0.2.
        QVERIFY(qAbs(QqMusicDisplayRules::equalizerBar(1, true, 200 + 500) - 0.2) < 1e-9);
    }

    void qqSheetRows_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("rows");
        // The rows follow the sheet's own order and not the offered one: standard, hq, sq goes in
        // and sq, hq, standard comes out.
        QTest::newRow("excellent left out, fixed order") << QStringList{"standard", "hq", "sq", "excellent"}
                                                         << QStringList{"sq", "hq", "standard"};
        QTest::newRow("only hq of excellent and hq") << QStringList{"excellent", "hq"} << QStringList{"hq"};
        QTest::newRow("twice shown once") << QStringList{"dolby", "master_tape", "dolby"} << QStringList{"master_tape", "dolby"};
        // Unknown keys are skipped without a placeholder, so an offer of nothing else gives an
        // empty sheet.
        QTest::newRow("unknown keys") << QStringList{"hires", "flac"} << QStringList{};
    }
    void qqSheetRows() {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, rows);
        // The first offered key goes in ahead of the whole list. It need not be among the rows: in
        // the second case it is excellent, which the sheet leaves out. value(0) also copes with an
        // empty list, where at(0) would assert.
        QqMusicPlaybackQualityState state{offered.value(0), offered};
        QCOMPARE(QqMusicDisplayRules::sheetRows(state), rows);
    }

    void qqQualityVocabulary_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("subtitleKey");
        QTest::addColumn<QString>("membership");
        QTest::addColumn<QString>("badge");
        QTest::newRow("master tape") << "master_tape" << "qqMusicQualityMasterTape" << "qqMusicQualityMasterTapeDescription"
                                     << "svip" << "masterTape";
        // Excellent keeps its title, membership and badge here although the sheet has no row for
        // it, so it can still be named elsewhere.
        QTest::newRow("excellent") << "excellent" << "qqMusicQualityExcellent" << "qqMusicQualityExcellentDescription"
                                   << "svip" << "excellent";
        QTest::newRow("hq") << "hq" << "qqMusicQualityHq" << "qqMusicQualityHqDescription" << "vip" << "hq";
        QTest::newRow("standard") << "standard" << "qqMusicQualityStandard" << "" << "" << "standard";
        // A key outside the table gives empty strings and not the entry of some default quality.
        QTest::newRow("outside the table") << "hires" << "" << "" << "" << "";
    }
    void qqQualityVocabulary() {
        QFETCH(QString, key);
        QFETCH(QString, titleKey);
        QFETCH(QString, subtitleKey);
        QFETCH(QString, membership);
        QFETCH(QString, badge);
        QCOMPARE(QqMusicDisplayRules::qualityTitleKey(key), titleKey);
        QCOMPARE(QqMusicDisplayRules::qualitySubtitleKey(key), subtitleKey);
        QCOMPARE(QqMusicDisplayRules::qualityMembership(key), membership);
        QCOMPARE(QqMusicDisplayRules::qualityBadgeName(key), badge);
        // The fallback is the key in upper case, so even a key without a title gets a name: hires
        // becomes HIRES.
        QCOMPARE(QqMusicDisplayRules::qualityFallbackTitle(key), key.toUpper());
    }

    // The now-playing badge of a key the player reports: its kind and its words as the English
    // and the Chinese UI show them; Dolby shows its logo in their place.
    void qqBadgeWords_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        const S en = lookupS(QStringLiteral("en"));
        // The key is normalised before the lookup, so upper case and a hyphen lead to the same
        // badge as master_tape. The English words are taken from the localization itself, so
        // rewording them there does not break this table.
        QTest::newRow("master tape") << "MASTER-TAPE" << "masterTape" << en.uiQqMasterTape() << "臻品母带";
        QTest::newRow("dolby") << "dolby" << "dolby" << en.qqMusicQualityDolby() << "杜比全景声";
        QTest::newRow("excellent") << "excellent" << "excellent" << en.qqMusicQualityExcellent() << "臻品音质";
        QTest::newRow("sq") << "sq" << "sq" << "SQ" << "SQ";
        QTest::newRow("hq") << "hq" << "hq" << "HQ" << "HQ";
        QTest::newRow("standard") << "standard" << "standard" << en.neteasePlaybackQualityStandard() << "标准";
        QTest::newRow("hi-res earns none") << "hires" << "" << "" << "";
    }
    void qqBadgeWords() {
        QFETCH(QString, key);
        QFETCH(QString, badge);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // No badge is a valid answer, so the type is dereferenced only when there is one; an empty
        // name stands for none and must also give empty words in both languages.
        const auto type = QqMusicQualityBadgePolicy::resolve({key});
        QCOMPARE(type ? QqMusicQualityBadgePolicy::name(*type) : QString(), badge);
        const QString words = QqMusicDisplay::badgeText(badge);
        // badgeText knows no language. Its words are translated afterwards, once for each locale,
        // so whatever it returns has to come out right from localizeHardcodedUiText in both.
        QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(QStringLiteral("en_US"))), words), english);
        QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(QStringLiteral("zh_CN"))), words), chinese);
    }

    void qqRefusalTexts_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        using F = QqMusicPlaybackQualityFailure;
        // The failure travels as an int and is cast back in the test, so the enum needs no
        // meta-type registration for the table.
        QTest::newRow("song") << int(F::unsupportedForCurrentSong) << "qqMusicQualityUnsupportedForCurrentSong";
        QTest::newRow("device") << int(F::deviceUnsupported) << "qqMusicQualityDeviceUnsupported";
        QTest::newRow("vip") << int(F::requiresVip) << "qqMusicQualityRequiresVip";
        QTest::newRow("super vip") << int(F::requiresSuperVip) << "qqMusicQualityRequiresSuperVip";
        QTest::newRow("permission") << int(F::permissionUnavailable) << "qqMusicQualityPermissionUnavailable";
        QTest::newRow("failed") << int(F::failed) << "qqMusicQualityChangeFailed";
    }
    void qqRefusalTexts() {
        QFETCH(int, failure);
        QFETCH(QString, message);
        QCOMPARE(QqMusicQualityRows::failureMessageKey(QqMusicPlaybackQualityFailure(failure)), message);
    }

    void qqArtistPickerHeight_data() {
        QTest::addColumn<int>("singers");
        QTest::addColumn<int>("height");
        // The heights fit 120 plus 64 for each singer, held between 220 and 460: one singer gives
        // 184, raised to 220; two give 248; five give 440; six give 504, cut to 460.
        QTest::newRow("1") << 1 << 220;
        QTest::newRow("2") << 2 << 248;
        QTest::newRow("5") << 5 << 440;
        QTest::newRow("6") << 6 << 460;
    }
    void qqArtistPickerHeight() {
        QFETCH(int, singers);
        QFETCH(int, height);
        QCOMPARE(QqMusicDisplayRules::artistPickerHeight(singers), height);
    }

    // Album grids: two cards at a phone's width; a desktop window more cards, none
    // wider than the design lets one grow.
    void qqAlbumCardWidth_data() {
        QTest::addColumn<double>("window");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone") << 402.0 << 2;
        QTest::newRow("narrowest desktop") << 720.0 << 3;
        QTest::newRow("wide desktop") << 1440.0 << 5;
    }
    void qqAlbumCardWidth() {
        QFETCH(double, window);
        QFETCH(int, columns);
        const double sc = QqMusicDisplay::designScale(window);
        // The room is the window less a margin of 20 design units on either side. At a scale of 1,
        // a width of 402 leaves 362, and two cards with a gap of 16 are 173 wide each.
        const double room = window - 2 * 20 * sc, gap = 16 * sc;
        const double card = QqMusicDisplay::albumCardWidth(room, gap, sc);
        // The cards and the gaps between them must fill the room exactly. A width worked out for
        // another number of columns would miss by far more than the tolerance.
        QVERIFY(qAbs(columns * card + (columns - 1) * gap - room) < 1e-6);
        // The limit is in design units, so it grows with the scale of the window.
        QVERIFY(card <= 220 * sc);
    }
};

// The class is declared in a .cpp, so its generated meta-object code has to be included after it;
// without that the slots would not link.
QTEST_GUILESS_MAIN(TestQqMusicDisplayRules)
#include "tst_qq_music_display_rules.moc"
