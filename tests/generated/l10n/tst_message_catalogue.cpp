/*
 * Checks the message catalogue from two sides: its English data file is read as raw text and
 * compared with what MessageCatalogue reports about its keys, and finished messages are compared
 * with texts written out here. Messages are reached by key name through message() and through the
 * typed accessors of the object lookupS returns, and several tests hold the two routes equal.
 * Locale fallback, placeholder substitution, number formatting and plural choice each have their
 * own tests. Qt Test runs the slots in declaration order, which matters for the warnings about
 * unknown locales, since such a warning is expected once per name in the whole process.
 */
#include "app_localizations.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
QByteArray englishData() {
    // The path starts at the test source directory set by the build, so the data file is read from
    // the source tree and the result does not depend on the working directory.
    QFile f(QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/generated/l10n/data/app_en.arb"));
    // A file that cannot be opened yields no bytes instead of a failure here. The callers notice
    // it later: the regular expressions find nothing, and the counts they compare come out as 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestMessageCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Each group of the data files holds the number of keys its source states.
    void groupCountsMatch_data() {
        // The group text must equal the quoted string in the metadata character for character, so
        // rewording a group in the data file means rewording its row too.
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("keys");     // -1: not stated
        // Counts the entries of the group whose metadata declares placeholders, so it is a part of
        // the keys column and not an addition to it.
        QTest::addColumn<int>("methods");  // -1: not stated
        QTest::newRow("room correction") << "room correction, equaliser and sound processing" << 72 << -1;
        QTest::newRow("settings") << "settings, device, connection and common dialogs" << 76 << -1;
        QTest::newRow("library") << "music library, storage, favourites and search" << 31 << -1;
        QTest::newRow("streaming sections") << "streaming-service sections" << 58 << -1;
        QTest::newRow("streaming pages") << "streaming-service pages and actions" << 60 << -1;
        QTest::newRow("search plays") << "music library, search plays and storage browsing" << 60 << -1;
        QTest::newRow("permissions") << "device connection, permissions, notifications and screen mirroring" << 49 << -1;
        // 28 listed and the slogan, whose text is ours.
        QTest::newRow("about") << "device settings, audio ports, home controls and about" << 29 << 0;
        QTest::newRow("connection") << "Messages of connection state, diagnostics and shared texts" << 68 << 1;
        QTest::newRow("devices tab") << "Messages of the devices tab, device search, pairing and connection" << 93 << 0;
        QTest::newRow("players") << "Messages of the players and the now-playing screen" << 71 << 1;
        QTest::newRow("library pages") << "Messages of the music library and its detail pages" << 96 << 3;
        QTest::newRow("tab shell") << "Messages of the tab shell, home and discover screens" << 101 << 0;
        QTest::newRow("audio io") << "Messages of the audio input/output sheet and the format notes" << 48 << 0;
        QTest::newRow("scanning") << "Messages of scanning, folders and storage browsing" << 68 << 2;
        QTest::newRow("search") << "Messages of search, favourites and playlists" << 72 << 3;
        // Only the messages with arguments are counted exactly for this group; for the keys
        // themselves it is enough that one is found.
        QTest::newRow("repeating") << "Messages that repeat the texts of other keys" << -1 << 7;
        QTest::newRow("device settings") << "Messages of the device settings screens and power actions" << 70 << 0;
        QTest::newRow("multi-room") << "Messages of multi-room grouping" << 27 << 0;
        QTest::newRow("privacy") << "Messages of the privacy, feedback and settings screens" << 82 << 1;
        QTest::newRow("sound") << "Messages of sound processing and equalisers" << -1 << 0;
        QTest::newRow("wizard") << "Messages of the room measurement wizard" << -1 << 0;
        QTest::newRow("microphones") << "Messages of measurement microphones and calibration files" << -1 << 0;
        QTest::newRow("acoustics") << "Messages of room acoustics information and room profiles" << 64 << 0;
        QTest::newRow("lyrics") << "Messages of lyrics, karaoke and the AI encyclopedia" << 63 << 0;
        QTest::newRow("remote") << "Messages of remote screen control" << 40 << 5;
        QTest::newRow("dac") << "Messages of DAC setup" << 40 << 0;
        QTest::newRow("netease") << "Messages of NetEase Cloud Music pages" << 72 << 3;
        QTest::newRow("quality") << "Messages of streaming playback quality" << 55 << 0;
        QTest::newRow("kugou qq apple") << "Messages of Kugou, QQ Music and Apple Music pages" << 52 << 5;
        QTest::newRow("streaming shared") << "Messages shared by the streaming-service pages" << 35 << 0;
    }
    void groupCountsMatch() {
        QFETCH(QString, group);
        QFETCH(int, keys);
        QFETCH(int, methods);
        // One line per entry and one per entry's metadata: "@key": {...}.
        static const QRegularExpression meta(QString::fromLatin1("^  \"@(\\w+)\": (\\{.*\\}),?$"),
                                             QRegularExpression::MultilineOption);
        // Both counters start again for each row, because the whole file is scanned once per
        // group.
        int found = 0, withArguments = 0;
        // The dot in the pattern does not cross a line break, so metadata has to stay on a single
        // line to be counted. An entry spread over several lines would lower its group's number.
        auto it = meta.globalMatch(QString::fromUtf8(englishData()));
        while (it.hasNext()) {
            const auto m = it.next();
            const QString json = m.captured(2);
            // The quotes on both sides make this a match of the whole string: a group whose name
            // merely begins with the wanted text does not count.
            if (!json.contains(u'"' + group + u'"')) continue;
            ++found;
            if (json.contains(u"\"placeholders\"")) ++withArguments;
        }
        // A negative number means there is nothing to compare with, yet an empty group must still
        // fail, or a renamed group would go unnoticed in those rows.
        if (keys >= 0) QCOMPARE(found, keys);
        else QVERIFY(found > 0);
        if (methods >= 0) QCOMPARE(withArguments, methods);
    }

    void keysAreUniqueAndAllGenerated() {
        // Metadata lines start with @ inside the quotes, which \w does not match, so only the
        // message entries are collected. The two leading spaces keep out anything nested deeper.
        static const QRegularExpression entry(QString::fromLatin1("^  \"(\\w+)\": \""), QRegularExpression::MultilineOption);
        QStringList inFile;
        auto it = entry.globalMatch(QString::fromUtf8(englishData()));
        while (it.hasNext()) inFile << it.next().captured(1);
        // The list keeps repeated names and the set folds them. If one of three entries repeated
        // another, the sizes would be 2 and 3 and the next check would fail. A JSON parser would
        // hide this, as an object keeps one value per name.
        const QSet<QString> unique(inFile.begin(), inFile.end());
        QCOMPARE(unique.size(), inFile.size());
        QCOMPARE(MessageCatalogue::keyCount(), inFile.size());
        // Equal totals would still allow one missing key and one surplus key to cancel out, so the
        // names are compared as sets as well. Their order is not checked.
        QSet<QString> generated;
        for (int k = 0; k < MessageCatalogue::keyCount(); ++k) generated << MessageCatalogue::keyName(k);
        QCOMPARE(generated, unique);
    }

    // 160 keys name their twin; two more take the toolkit's own labels.
    void repeatingKeysAreMarked() {
        // The marks are counted in the raw bytes, so the number changes with every alias added to
        // or taken from the data file.
        const QByteArray data = englishData();
        QCOMPARE(data.count("\"x-sameAs\""), 162);
        QVERIFY(data.contains("\"dialogClose\": \"Close\""));
        QVERIFY(data.contains("\"uiCopy\": \"Copy\""));
    }

    // Placeholders are numbered from 1 and may not exceed the argument count of their key. With
    // two arguments {1} and {2} pass, while {0} and {3} fail, and the failure names the locale and
    // the key.
    void placeholdersAreAmongArguments() {
        static const QRegularExpression placeholder(QString::fromLatin1("\\{(\\d+)\\}"));
        QStringList unused;
        for (const QString& locale : MessageCatalogue::supportedLocales()) {
            for (int k = 0; k < MessageCatalogue::keyCount(); ++k) {
                const QString text = MessageCatalogue::ownText(locale, k);
                // A set, since a text may use the same argument twice: {1} … {1} counts as one
                // argument used, not two.
                QSet<int> used;
                auto it = placeholder.globalMatch(text);
                while (it.hasNext()) used << it.next().captured(1).toInt();
                for (int n : used)
                    QVERIFY2(n >= 1 && n <= MessageCatalogue::argumentCount(k),
                             qPrintable(locale + u':' + MessageCatalogue::keyName(k)));
                // The loop above has proved the numbers to lie within range, so fewer distinct
                // numbers than arguments means that one is left out: two arguments and only {1} in
                // the text give 1 < 2. English alone is held to this; the other languages are
                // checked for the range only.
                if (locale == u"en" && used.size() < MessageCatalogue::argumentCount(k))
                    unused << MessageCatalogue::keyName(k);
            }
        }
        // Two messages carry their limit in the text and ignore the argument that repeats it.
        unused.sort();
        // The exact list is compared, so a new message that forgets an argument fails here, and so
        // does one of these two once it starts using its argument.
        QCOMPARE(unused, QStringList({"maxTotalImages", "retryCount"}));
    }

    // The rows cover both separators, script subtags and POSIX names with an encoding. A region
    // with a catalogue of its own keeps it, as zh-HK does; otherwise the language alone decides,
    // so zh-SG becomes zh. The script does not choose: zh-Hant without a region is plain zh.
    void resolvesLocaleTags_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unsupported");
        QTest::newRow("pt-BR") << "pt-BR" << "pt_BR" << false;
        QTest::newRow("pt-PT") << "pt-PT" << "pt" << false;
        QTest::newRow("zh-HK") << "zh-HK" << "zh_HK" << false;
        QTest::newRow("zh_TW") << "zh_TW" << "zh_TW" << false;
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW" << "zh_TW" << false;
        QTest::newRow("zh-Hant without region") << "zh-Hant" << "zh" << false;
        QTest::newRow("zh-SG") << "zh-SG" << "zh" << false;
        QTest::newRow("zh-MO") << "zh-MO" << "zh" << false;
        QTest::newRow("en-GB") << "en-GB" << "en" << false;
        // Two things are dropped here, the encoding after the dot and a region that has no
        // catalogue, which leaves de.
        QTest::newRow("posix") << "de_AT.UTF-8" << "de" << false;
        // Each row marked unsupported needs a tag not looked up before it: the warning is expected
        // once per name, and a row waiting for a second one would fail.
        QTest::newRow("unsupported it-IT") << "it-IT" << "en" << true;
        QTest::newRow("unsupported he") << "he" << "en" << true;
        QTest::newRow("empty") << "" << "en" << true;
    }
    void resolvesLocaleTags() {
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QFETCH(bool, unsupported);
        // An unsupported locale is mended to English with a warning instead of an error.
        if (unsupported) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[S\\] no catalogue for locale"));
        // The expected warning is registered before this call, since Qt Test can only match
        // messages that come after it. A row whose warning never arrives fails.
        const QString resolved = MessageCatalogue::resolveLocaleTag(tag);
        QCOMPARE(resolved, name);
        // The resolved name must lead back to itself. It is split at the first underscore, so
        // pt_BR is looked up as language pt and region BR, and a name without an underscore gives
        // no region.
        QCOMPARE(lookupS(resolved.section(u'_', 0, 0), resolved.section(u'_', 1)).localeName(), name);
    }

    // Pages look their catalogue up for every text they build: an unknown
    // locale, or none yet, is reported once, not at every text.
    void reportsAnUnknownLocaleOnce() {
        // Static, because a message handler is a plain function pointer: a lambda that captured a
        // local list could not be converted to one.
        static QStringList lines;
        lines.clear();
        // While this handler is installed, messages go to it alone; those without the phrase are
        // dropped and not printed.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(u"no catalogue for locale")) lines << m;
        });
        // Fifteen lookups of three names. Reporting at every lookup would collect fifteen lines
        // instead of three at most.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(lookupS(QString(), QString()).localeName(), QString("en"));
            QCOMPARE(lookupS("xq", "").localeName(), QString("en"));
            QCOMPARE(lookupS("xq", "YY").localeName(), QString("en"));
        }
        // Restored before the lines are counted, because a failing check returns from the function
        // at once and the tests after it need the former handler.
        qInstallMessageHandler(previous);
        // The words on both sides of the name keep the two names apart: xq_YY does not contain
        // "locale xq - using en".
        QCOMPARE(lines.filter("locale xq - using en").size(), 1);
        QCOMPARE(lines.filter("locale xq_YY - using en").size(), 1);
        // The empty name was reported already when the tags above ran first.
        QVERIFY(lines.filter("locale  - using en").size() <= 1);
        // One line for each of the two made-up names and at most one for the empty name; a fourth
        // would mean that something was reported again.
        QVERIFY2(lines.size() <= 3, qPrintable(lines.join(u'\n')));
    }

    void looksUpQLocales() {
        // The QLocale overload has to end at the same names as the text tags above: Hong Kong has
        // a catalogue of its own, while Portugal and the United States share that of their
        // language.
        QCOMPARE(lookupS(QLocale(QLocale::Chinese, QLocale::HongKong)).localeName(), QString("zh_HK"));
        QCOMPARE(lookupS(QLocale(QLocale::Portuguese, QLocale::Portugal)).localeName(), QString("pt"));
        QCOMPARE(lookupS(QLocale(QLocale::English, QLocale::UnitedStates)).localeName(), QString("en"));
        // Compared as a list, so a new language has to be added here in the order in which the
        // catalogue returns it.
        QCOMPARE(MessageCatalogue::supportedLocales(),
                 QStringList({"ar", "de", "en", "es", "fr", "ja", "ko", "pl", "pt", "pt_BR", "ru", "zh", "zh_HK", "zh_TW"}));
    }

    // Each row gives a key with its arguments and the finished text down to spaces, quotes and
    // line breaks. The pairs in two languages show that punctuation belongs to each translation:
    // the same message has straight quotes in English and curly ones in Chinese.
    void exactTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en fixed") << "en" << "deviceNotConnected" << QVariantList() << "Not connected";
        QTest::newRow("zh fixed") << "zh" << "deviceNotConnected" << QVariantList() << "未连接";
        QTest::newRow("en three stops") << "en" << "deviceReconnecting" << QVariantList() << "Reconnecting...";
        QTest::newRow("zh no stops") << "zh" << "deviceVolumeLoading" << QVariantList() << "设备音量加载中";
        // The argument picks the form as well as filling the gap: 1 gives "song", not "songs".
        QTest::newRow("en singular") << "en" << "songCount" << QVariantList{1} << "1 song";
        QTest::newRow("zh count") << "zh" << "songCount" << QVariantList{0} << "0首歌曲";
        QTest::newRow("en two spaces") << "en" << "songsCountWithPath" << QVariantList{12, "/m/a"} << "12 songs  /m/a";
        QTest::newRow("zh full-width") << "zh" << "deviceTargetDeviceSearchingWithTime"
                                       << QVariantList{"目标设备：搜索中", 8} << "目标设备：搜索中（剩余8s）";
        QTest::newRow("en straight quotes") << "en" << "artistMenuDeleteConfirm" << QVariantList{"Abba"}
                                            << "Delete all songs by \"Abba\" from the local music library?";
        QTest::newRow("zh curly quotes") << "zh" << "artistMenuDeleteConfirm" << QVariantList{"Abba"}
                                         << "将从本地音乐库删除“Abba”的全部歌曲，是否继续？";
        QTest::newRow("zh straight quotes") << "zh" << "addedToPlaylist" << QVariantList{"夜"} << "已添加 \"夜\" 到播放列表";
        QTest::newRow("en four lines") << "en" << "localLibraryDeleteFileConfirmation" << QVariantList{"a.flac", "/m", "3 MB"}
                                       << "Permanently delete “a.flac”?\n/m\n3 MB\nThis cannot be undone.";
        QTest::newRow("en words in quotes") << "en" << "aiEncyclopediaNoCacheClickExplore" << QVariantList()
                                            << "No encyclopedia cache found. Tap \"Explore Now\" to fetch AI content";
        // Seven digits show that no thousands separator is put in, which a locale-aware formatter
        // would add in English.
        QTest::newRow("no grouping") << "en" << "feedbackRetryAfter" << QVariantList{1234567} << "Try again in 1234567s";
        QTest::newRow("zh number first") << "zh" << "feedbackRetryAfter" << QVariantList{30} << "30 秒后可重试";
        // The count arrives as text here and must read as the number 12 would, since callers may
        // hand over either.
        QTest::newRow("number or text alike") << "en" << "uiEpisodeCount" << QVariantList{"12"} << "12 episodes";
        QTest::newRow("alias en") << "en" << "aboutRestoreFactoryItem" << QVariantList() << "Factory Reset";
        QTest::newRow("alias zh") << "zh" << "aboutRestoreFactoryItem" << QVariantList() << "恢复出厂";
        // Regional Chinese takes the text of zh where the row expects no wording of its own; the
        // next row shows a key for which Hong Kong differs.
        QTest::newRow("hk falls back to zh") << "zh_HK" << "myFavoritesLabel" << QVariantList() << "我的收藏";
        QTest::newRow("hk shows its own text") << "zh_HK" << "deviceNotConnected" << QVariantList() << "未連接";
        QTest::newRow("de shows its own text") << "de" << "deviceNotConnected" << QVariantList() << "Nicht verbunden";
        QTest::newRow("unknown key") << "en" << "noSuchKey" << QVariantList() << "";
        // Labels whose words the product fixes (kept as data beside this test).
        QFile verbatim(QStringLiteral(VSN_TEST_SOURCE_DIR "/generated/l10n/verbatim_texts.json"));
        QVERIFY(verbatim.open(QIODevice::ReadOnly));
        // Unreadable JSON parses to a null document, whose object has no rows, so the check below
        // catches a damaged file as well as an empty one.
        const QJsonArray rows = QJsonDocument::fromJson(verbatim.readAll()).object().value("rows").toArray();
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue& row : rows) {
            const QJsonArray r = row.toArray();
            // Locale and key together name the row, so a failure in the output points straight to
            // the entry in the data file. Each entry is an array of locale, key and expected text,
            // in that order, and its message takes no arguments.
            const QString name = r.at(0).toString() + u' ' + r.at(1).toString();
            QTest::newRow(qPrintable(name)) << r.at(0).toString() << r.at(1).toString() << QVariantList()
                                            << r.at(2).toString();
        }
    }
    void exactTexts() {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        // Looked up by key name with a list of arguments, without the typed accessors, so rows can
        // come from a data file.
        QCOMPARE(MessageCatalogue::lookup(locale.section(u'_', 0, 0), locale.section(u'_', 1)).message(key, arguments),
                 expected);
    }

    void typedAccessors() {
        const S en = lookupS("en");
        const S zh = lookupS("zh");
        // The order of the arguments is not the order in the text: the sample rate comes last in
        // the call but opens the third line. It keeps its decimal, so 48.0 does not shrink to 48.
        QCOMPARE(en.roomAcousticsInfoSummary(3, "UMIK-1", 4096, 20, 500, 48.0),
                 QString("3 positions\nUMIK-1\n48.0 kHz · 4096 taps · 20–500 Hz"));
        QCOMPARE(zh.roomAcousticsInfoSummary(1, "内置麦克风", 1024, 30, 300, 44.1),
                 QString("1 个测量位置\n内置麦克风\n44.1 kHz · 1024 taps · 30–300 Hz"));
        // The accessor ends in an underscore because delete is a C++ keyword.
        QCOMPARE(en.delete_(), QString("Delete"));
        QCOMPARE(zh.unfollowArtist("A"), QString("已取消关注 \"A\""));
        // Two keys with the same words, one given a string and the other a QVariant, have to
        // produce the same text.
        QCOMPARE(en.initializationFailed("boom"), en.libraryInitializationFailed(QVariant("boom")));
    }

    // Words named after one service that every service's pages share answer to their shared name
    // too: the same words in every language, and the key itself for code that hands keys on.
    void sharedNamesSpeakTheirKeysWords_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("signIn");
        QTest::newRow("en") << "en" << "Sound Quality" << "Please authorize login on the device";
        // The Chinese expectation is read from the service-named accessors, so this row proves
        // that both names give the same text, while the English row pins the words themselves.
        QTest::newRow("zh") << "zh" << lookupS("zh").qqMusicQualityTitle() << lookupS("zh").neteaseAuthorizeOnDevice();
    }
    void sharedNamesSpeakTheirKeysWords() {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, signIn);
        const S s = lookupS(locale);
        QCOMPARE(s.streamingQualityTitle(), title);
        // The key function is static and returns the key's name, which message() must turn into
        // the same text as the accessor.
        QCOMPARE(s.message(S::streamingQualityTitleKey()), title);
        QCOMPARE(s.streamingAuthorizeOnDevice(), signIn);
        // The shared name hands out the existing key, not a key of its own. Code that stores or
        // compares keys will therefore see the service's name.
        QCOMPARE(S::streamingAuthorizeOnDeviceKey(), QString("neteaseAuthorizeOnDevice"));
        QCOMPARE(S::favoritesSectionLikedSongsKey(), QString("unifiedFavoritesSectionNetEaseLikedSongs"));
        QVERIFY(s.message(S::streamingSongIdMissingCannotPlayKey()) != S::streamingSongIdMissingCannotPlayKey());
    }

    // Inserted text is never read again.
    void substitutesInOnePass() {
        // The {2} that came in with the first argument stays as it is. Replacing the placeholders
        // one after the other would turn it into "x and x".
        QCOMPARE(MessageCatalogue::substitute("{1} and {2}", {"{2}", "x"}), QString("{2} and x"));
        // Anything that cannot be filled is left in place: {3} has no argument, {x} is not a
        // number and the last brace is never closed.
        QCOMPARE(MessageCatalogue::substitute("{1}{3}{x}{", {"a"}), QString("a{3}{x}{"));
        QCOMPARE(lookupS("en").playModeSwitchError("{1}"), QString("Play mode error: {1}"));
    }

    void formatsNumbers() {
        // decimal() keeps one digit even for a whole number, whereas textOf() below drops it, so
        // 12.0 reads "12". A sample rate and a count therefore need different functions.
        QCOMPARE(MessageCatalogue::decimal(48000 / 1000.0), QString("48.0"));
        QCOMPARE(MessageCatalogue::decimal(44.1), QString("44.1"));
        QCOMPARE(MessageCatalogue::integer(-1234567), QString("-1234567"));
        QCOMPARE(MessageCatalogue::textOf(QVariant(12.0)), QString("12"));
        QCOMPARE(MessageCatalogue::textOf(QVariant(0.5)), QString("0.5"));
    }

    // Names of products, connectors and protocols must not be translated, so each supported locale
    // has to return the same text. Looking every locale up by its own name also shows that none of
    // them falls back to another.
    void sameTextInEveryLocale() {
        for (const QString& name : MessageCatalogue::supportedLocales()) {
            const S s = lookupS(name.section(u'_', 0, 0), name.section(u'_', 1));
            QCOMPARE(s.localeName(), name);
            QCOMPARE(s.appTitle(), QString("Vessany Home"));
            QCOMPARE(s.threeHyphens(), QString("---"));
            QCOMPARE(s.audioPortXlrRcaShort(), QString("XLR/RCA"));
            QCOMPARE(s.favoriteSourceWebDav(), QString("WebDAV"));
        }
    }

    // The counts are chosen where a simple test for 1 goes wrong. French takes the singular for 0,
    // Russian does so for 21 but not for 12, Polish has another form for 21, and Arabic goes by
    // the last two digits, so 103 is treated like 3.
    void pluralForms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en 0") << "en" << qint64(0) << "0 songs";
        QTest::newRow("en 1") << "en" << qint64(1) << "1 song";
        QTest::newRow("en 2") << "en" << qint64(2) << "2 songs";
        QTest::newRow("fr 0 singular") << "fr" << qint64(0) << "0 titre";
        QTest::newRow("fr 7") << "fr" << qint64(7) << "7 titres";
        QTest::newRow("ru 21 one") << "ru" << qint64(21) << "21 песня";
        QTest::newRow("ru 12 many") << "ru" << qint64(12) << "12 песен";
        QTest::newRow("ru 22 few") << "ru" << qint64(22) << "22 песни";
        QTest::newRow("pl 22 few") << "pl" << qint64(22) << "22 utwory";
        QTest::newRow("pl 21 many") << "pl" << qint64(21) << "21 utworów";
        QTest::newRow("ar 2 two") << "ar" << qint64(2) << "2 أغنيتان";
        QTest::newRow("ar 103 few") << "ar" << qint64(103) << "103 أغانٍ";
        QTest::newRow("ar 11 many") << "ar" << qint64(11) << "11 أغنية";
        QTest::newRow("pt_BR uses pt") << "pt_BR" << qint64(1) << "1 música";
        QTest::newRow("zh 1") << "zh" << qint64(1) << "1首歌曲";
        QTest::newRow("zh_TW 0") << "zh_TW" << qint64(0) << "0首歌曲";
        // Japanese has a single form, so the number changes and the word does not.
        QTest::newRow("ja untranslated plural") << "ja" << qint64(5) << "5曲";
        QTest::newRow("ko 1") << "ko" << qint64(1) << "1곡";
    }
    void pluralForms() {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        // Goes through the typed accessor with a 64-bit count.
        QCOMPARE(lookupS(locale.section(u'_', 0, 0), locale.section(u'_', 1)).kugouSongsCount(count), expected);
    }

    // English counts its nouns too: no message reads "1 songs".
    void englishCountAgreesWithItsNoun() {
        // The lookbehind skips a 1 that follows a slash or a digit, so a fraction such as "1/1
        // songs" is not taken for a count of one.
        static const QRegularExpression wrong(QStringLiteral("(?<![/\\d])\\b1 (songs|albums|artists)\\b"));
        const S en = lookupS(u"en"_qs);
        QStringList problems;
        for (int k = 0; k < MessageCatalogue::keyCount(); ++k) {
            // Every argument of every message is set to 1, as many times as the key has arguments,
            // so whichever of them is the count, it is one. A key without arguments gets an empty
            // list.
            const QString text = en.message(MessageCatalogue::keyName(k), QVariantList(MessageCatalogue::argumentCount(k), 1));
            if (wrong.match(text).hasMatch()) problems << MessageCatalogue::keyName(k) + u": "_qs + text;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The search above would also pass if counts were ignored, so the plural and the singular
        // are checked once each.
        QCOMPARE(en.message(u"songCount"_qs, {2}), u"2 songs"_qs);
        QCOMPARE(en.message(u"songsCountWithPath"_qs, {1, u"/music"_qs}), u"1 song  /music"_qs);
    }

    // The count that chooses the noun's form is not always the first argument;
    // the accessor and the name lookup QML uses must agree.
    void pluralByLaterArgument_data() {
        // The first argument stays 1 in all rows and only the total changes. If the first argument
        // chose the form, the noun would be the same in all three.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << qint64(2) << u"تمت إضافة 1 من 2 أغنيتين."_qs;
        QTest::newRow("few") << qint64(7) << u"تمت إضافة 1 من 7 أغانٍ."_qs;
        QTest::newRow("many") << qint64(11) << u"تمت إضافة 1 من 11 أغنية."_qs;
    }
    void pluralByLaterArgument() {
        QFETCH(qint64, total);
        QFETCH(QString, expected);
        const S ar = lookupS(u"ar"_qs);
        const QString text = ar.albumMenuAddedSongsPartial(1, total);
        // Only the opening sentence is compared; the rest of the message may be reworded without
        // touching the rows.
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        // A brace or the word "plural" in the result would mean that part of the message pattern
        // was shown instead of being resolved.
        QVERIFY2(!text.contains(u"plural"_qs) && !text.contains(u'{'), qPrintable(text));
        QCOMPARE(ar.message(u"albumMenuAddedSongsPartial"_qs, {1, total}), text);
        // Both arguments in place, also where the count is not the first.
        const QString assigned = ar.libraryBatchAssignPlaylistSuccess(u"Mix"_qs, total);
        QVERIFY2(assigned.contains(u"«Mix»"_qs) && assigned.contains(QString::number(total)), qPrintable(assigned));
        // English, counting more than one, reads as before.
        QCOMPARE(lookupS(u"en"_qs).albumMenuAddedSongsPartial(1, total),
                 u"Added 1 of %1 songs. The remaining songs could not be added."_qs.arg(total));
    }

    // Tests the category alone, apart from any wording, so a failure here points to the rules and
    // not to a translation. Arabic 111 counts by its last two digits, 11, hence many; Russian 101
    // ends in 1 but not in 11, hence one.
    void pluralCategoriesComeFromIcu_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("category");
        QTest::newRow("en 5") << "en" << qint64(5) << "other";
        QTest::newRow("ru 101") << "ru" << qint64(101) << "one";
        QTest::newRow("ru 14") << "ru" << qint64(14) << "many";
        QTest::newRow("pl 24") << "pl" << qint64(24) << "few";
        QTest::newRow("ar 0") << "ar" << qint64(0) << "zero";
        QTest::newRow("ar 111") << "ar" << qint64(111) << "many";
        QTest::newRow("pt_BR 0") << "pt_BR" << qint64(0) << "one";
    }
    void pluralCategoriesComeFromIcu() {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, category);
        QCOMPARE(MessageCatalogue::pluralCategory(locale, count), category);
    }
};

// No window system is needed, as nothing here creates GUI objects.
QTEST_GUILESS_MAIN(TestMessageCatalogue)
#include "tst_message_catalogue.moc"
