/*
 * Pins down small rules behind the album, playlist and singer pages with tables of cases: quality
 * labels, the pick among search hits, totals, paging and translated sort labels. Those rules are
 * called directly on plain values. The last case is different: it drives a KugouCoverPalette
 * through a fake artwork source whose answers are coroutines waiting on promises. By finishing the
 * promises in a chosen order, the test decides which cover answers last.
 */
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_cover_palette.h"
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/music_provider.h"
#include "fake_player_controls.h"
#include <QCoroFuture>
#include <QJsonObject>
#include <QPromise>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using KugouCollectionHits = QList<QJsonObject>;
// Lets a test table carry the list as a QVariant, which addColumn and QFETCH need. The macro has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(KugouCollectionHits)
using KugouPaletteColors = QList<QColor>;
// Declared for the same reason, for the expected colours column.
Q_DECLARE_METATYPE(KugouPaletteColors)

namespace kugou_palette_rules {
// A cover's answer, held until the test opens its gate.
QCoro::Task<std::optional<QList<QColor>>> heldPaletteAnswer(QFuture<void> gate, std::optional<QList<QColor>> answer, int* done) {
    // Runs up to here at once and then suspends until the gate's promise is finished. The
    // arguments are taken by value because they must outlive the call; done is a bare pointer, so
    // the counter has to live until the last gate has opened.
    co_await gate;
    ++*done;
    co_return answer;
}
// Red offers three colours to show that only two are kept, and "one" offers too few to be used. An
// address with none of the three words gives no answer at all, as an unreadable cover would.
std::optional<QList<QColor>> paletteAnswerFor(const QString& url) {
    if (url.contains(u"red")) return QList<QColor>{QColor("#C8322D"), QColor("#5A1412"), QColor("#111111")};
    if (url.contains(u"blue")) return QList<QColor>{QColor("#2E6BD6"), QColor("#10264D")};
    if (url.contains(u"one")) return QList<QColor>{QColor("#2E7A56")};
    return std::nullopt;
}
}  // namespace kugou_palette_rules

// The album and playlist pages' quality icons and the hit a name without an id stands for.
class TestKugouCollectionPageRules : public QObject {
    Q_OBJECT
private slots:
    // Letter case and outer blanks do not matter. 192 is enough by itself for the top label, while
    // 96 also needs "tape" or 母带 beside it; a key that fits no rule is shown trimmed but otherwise
    // unchanged.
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

    // picked is a 0-based index into the hits, or -1 when none can be used. The order of
    // preference is same name and singer, then same name, then the first hit with an id.
    void nameSearchPicksTheMeantHit_data() {
        QTest::addColumn<KugouCollectionHits>("hits");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("singer");
        QTest::addColumn<int>("picked");
        const auto hit = [](const QString& id, const QString& name, const QString& singer) {
            return QJsonObject{{"albumId", id}, {"albumName", name}, {"singerName", singer}};
        };
        // Hit 1 already matches by name, but hit 2 matches by singer too and wins. Its double
        // space and the case of "Amy" are evened out before comparing.
        QTest::newRow("same name and singer wins over an earlier same name")
            << KugouCollectionHits{hit("1", "Other", "X"), hit("2", "Blue Sky", "Y"), hit("3", "blue  sky", "Amy")}
            << "Blue Sky" << "amy" << 2;
        QTest::newRow("same name, white space and case ignored")
            << KugouCollectionHits{hit("1", "Other", "X"), hit("2", " BLUE sky ", "Y")} << "Blue Sky" << "Amy" << 1;
        // Hit 0 matches both name and singer but has no id to open, so it is passed over and the
        // pick falls to index 1.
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
        // The field names are passed in, so the same pick can serve records with other keys; they
        // have to match those built by hit() above.
        QCOMPARE(KugouNameLookup::pick(hits, "albumName", "albumId", name, "singerName", singer), picked);
    }
    // Zero stands for an unknown total. The songs answer comes first, then the profile, and the
    // value already held is used only when both are zero.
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

    // loaded is the size of the page just read, not of the whole list. With 45 songs in pages of
    // 20, page 2 leaves 5 to come and page 3 ends the list. Without a total the page's fullness
    // decides: 19 is short and ends it, 20 may have more behind it.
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
        QCOMPARE(KugouCatalogueLists::songsHaveMore(page, total, loaded), more);
    }

    // Every order the sort sheet offers reads in the reader's language, and
    // two orders never read alike.
    void sortLabelsReadInEveryLanguage_data() {
        // Crosses both modes with each language, so a label missing in one language fails under a
        // row name that says which.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("locale");
        for (const char* mode : {"songs", "albums"})
            for (const char* locale : {"en", "de", "fr", "es", "ja", "ko", "ru", "ar", "pl", "pt", "pt_BR"})
                QTest::addRow("%s %s", mode, locale) << mode << locale;
    }
    // The labels are Chinese in the source and serve as lookup keys, so in zh_CN they must come
    // back unchanged and in each other language they must change.
    void sortLabelsReadInEveryLanguage() {
        QFETCH(QString, mode);
        QFETCH(QString, locale);
        const UiTextContext context = UiTextContext::forLocale(QLocale(locale));
        QStringList shown;
        for (const QString& label : KugouCatalogueLists::sortLabels(mode == u"albums")) {
            QVERIFY(!label.isEmpty());
            QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale("zh_CN")), label), label);
            const QString text = localizeHardcodedUiText(context, label);
            QVERIFY2(text != label, qPrintable(label));
            // Japanese writes Han characters of its own; the others none.
            if (locale != u"ja")
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), qPrintable(label + " -> " + text));
            // Compared within one mode and language only: the reader has to be able to tell the
            // orders on one sheet apart.
            QVERIFY2(!shown.contains(text), qPrintable(text));
            shown << text;
        }
        // Guards against an empty or shortened list, for which the loop above would pass with
        // little or nothing checked.
        QCOMPARE(shown.size(), mode == u"albums" ? 3 : 2);
    }

    // The header's colours: only a web cover is read, each once; only the
    // newest cover's answer applies; fewer than two colours, none, or no web
    // cover leave the page's own colours.
    void headerColoursFollowTheNewestWebCover_data() {
        QTest::addColumn<QStringList>("followed");  // in order, before any answer
        QTest::addColumn<QStringList>("answered");  // the reads' answers released in this order
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<KugouPaletteColors>("shown");
        // Two colours, though the fake cover offers three: only the first two are expected to be
        // kept.
        const KugouPaletteColors red{QColor("#C8322D"), QColor("#5A1412")};
        const KugouPaletteColors blue{QColor("#2E6BD6"), QColor("#10264D")};
        const QString r = "https://img.test/red.jpg", b = "http://img.test/blue.jpg";
        QTest::newRow("https cover: its first two colours") << QStringList{r} << QStringList{r} << QStringList{r} << red;
        // The address is trimmed before it is read, so the source is asked for it without the
        // blanks.
        QTest::newRow("http cover, trimmed") << QStringList{" " + b + " "} << QStringList{b} << QStringList{b} << blue;
        QTest::newRow("one colour: the page's own") << QStringList{"https://img.test/one.jpg"} << QStringList{"https://img.test/one.jpg"}
                                                    << QStringList{"https://img.test/one.jpg"} << KugouPaletteColors{};
        QTest::newRow("unreadable: the page's own") << QStringList{"https://img.test/gone.jpg"} << QStringList{"https://img.test/gone.jpg"}
                                                    << QStringList{"https://img.test/gone.jpg"} << KugouPaletteColors{};
        QTest::newRow("asset, file and blank are never read")
            << QStringList{"assets/images/red.png", "/tmp/red.png", "file:///tmp/red.png", "  "} << QStringList{} << QStringList{}
            << KugouPaletteColors{};
        // The third entry differs only by a leading blank, so the comparison with the current
        // cover has to use the trimmed address.
        QTest::newRow("the same cover again is read once") << QStringList{r, r, " " + r} << QStringList{r} << QStringList{r} << red;
        // Blue answers first and is shown; red, followed earlier, answers afterwards and must not
        // overwrite it.
        QTest::newRow("an older cover answering last is dropped") << QStringList{r, b} << QStringList{b, r} << QStringList{r, b} << blue;
        QTest::newRow("in order: the newest wins") << QStringList{r, b} << QStringList{r, b} << QStringList{r, b} << blue;
        // Following an empty address also makes the pending read out of date, although it starts
        // no new one.
        QTest::newRow("a cover then none: the older answer is dropped") << QStringList{r, ""} << QStringList{r} << QStringList{r}
                                                                        << KugouPaletteColors{};
        // Only the current cover is remembered, not each one seen, so r, b, r leads to three
        // reads.
        QTest::newRow("back to a cover read before is read again") << QStringList{r, b, r} << QStringList{r, b, r}
                                                                   << QStringList{r, b, r} << red;
    }
    void headerColoursFollowTheNewestWebCover() {
        QFETCH(QStringList, followed);
        QFETCH(QStringList, answered);
        QFETCH(QStringList, reads);
        QFETCH(KugouPaletteColors, shown);
        // Declared before the palette and so destroyed after it, because the palette is given a
        // pointer to this source.
        FakeCoverArtworkSource artwork;
        QStringList asked, keys;
        QList<std::pair<QString, std::shared_ptr<QPromise<void>>>> gates;
        int done = 0;
        artwork.palette = [&](QString reference, QString key) {
            asked << reference;
            keys << key;
            // A QPromise can be moved but not copied; the shared pointer lets the list hold it
            // while this call still uses it.
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            gates.append({reference, gate});
            return kugou_palette_rules::heldPaletteAnswer(gate->future(), kugou_palette_rules::paletteAnswerFor(reference), &done);
        };
        KugouCoverPalette palette;
        QSignalSpy changes(&palette, &KugouCoverPalette::changed);
        palette.useSource(&artwork);
        for (const QString& url : followed) palette.follow(url);
        // Checked before any gate opens, so follow() itself has to ask for the cover without
        // waiting for an earlier answer.
        QCOMPARE(asked, reads);
        for (const QString& key : keys) QVERIFY2(key.startsWith(u"kugou-detail|http"), qPrintable(key));
        for (const QString& url : answered) {
            // One address can be asked for twice, so the search skips finished gates and takes the
            // oldest open one for it.
            const auto gate = std::find_if(gates.begin(), gates.end(), [&](const auto& g) { return g.first == url && !g.second->future().isFinished(); });
            QVERIFY2(gate != gates.end(), qPrintable(url));
            // The count is taken first and waited on after, so each answer has gone through before
            // the next gate opens; otherwise the order under test would not be certain.
            const int before = done;
            gate->second->finish();
            QTRY_COMPARE(done, before + 1);
        }
        QVERIFY2(KugouCoverPalette::sameColors(palette.colors(), shown), qPrintable(QString::number(palette.colors().size())));
        // The list handed out must be as long as the expected one, hence empty when the page keeps
        // its own colours.
        QCOMPARE(palette.colorList().size(), shown.size());
        // A dropped answer changes nothing: the colours change only to what the header ends on.
        if (shown.isEmpty()) QCOMPARE(changes.count(), 0);
        // Opens any gate still closed, so no coroutine is left suspended when the test ends.
        for (auto& gate : gates) if (!gate.second->future().isFinished()) gate.second->finish();
    }
};

QTEST_MAIN(TestKugouCollectionPageRules)
#include "tst_kugou_collection_page_rules.moc"
