/*
 * Reads the ARB files and gate tables as JSON and checks them in data-driven tests, mostly one row
 * per locale or language. Catalogue lookups go through textIn, which climbs from a regional locale
 * to its parent but never to English, so a gap stays visible. Gate tables are first merged with
 * their parent's, then compared with the list of texts that gateKeys builds from the English
 * rendering file. Most tests gather their findings in a list and fail once at the end, so one run
 * shows them together.
 */
#include "app_localizations.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <optional>

// Checks the translators' data as it stands in the source tree: the catalogue's
// ARB files and the gate's per-language tables. A locale with a key missing, or
// a missing table, fails with the first missing name: nothing is skipped.
namespace {

const QString kArbDir = QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/generated/l10n/data");
const QString kGateDir = QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/presentation/l10n/data");
const QStringList kLocales = {u"ar"_qs, u"de"_qs, u"es"_qs, u"fr"_qs, u"ja"_qs, u"ko"_qs, u"pl"_qs,
                              u"pt"_qs, u"pt_BR"_qs, u"ru"_qs, u"zh"_qs, u"zh_HK"_qs, u"zh_TW"_qs};
// The zh locales are not listed, so no gate table is demanded of them; allTexts still reads one
// for any locale whose file exists.
const QStringList kGateLanguages = {u"ar"_qs, u"de"_qs, u"es"_qs, u"fr"_qs, u"ja"_qs,
                                    u"ko"_qs, u"pt"_qs, u"pt_BR"_qs, u"ru"_qs, u"pl"_qs};

// A file that cannot be opened and one that is not a JSON object both give an empty object, so
// callers have to test for emptiness or check that the file exists.
QJsonObject readObject(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Each locale's file is parsed once and kept for the whole run. A failed read is kept as well, as
// an empty object.
QJsonObject arb(const QString& locale) {
    static QHash<QString, QJsonObject> read;
    if (!read.contains(locale)) read.insert(locale, readObject(kArbDir + u"/app_"_qs + locale + u".arb"_qs));
    return read.value(locale);
}

// Names starting with '@' hold metadata about a key or the file, not texts to translate.
QStringList catalogueKeys(const QJsonObject& en) {
    QStringList keys;
    for (auto it = en.begin(); it != en.end(); ++it)
        if (!it.key().startsWith(u'@')) keys << it.key();
    return keys;
}

// Gives one step of the fallback; the empty string for a locale without a parent is what ends the
// loop in textIn.
QString parentOf(const QString& locale) {
    if (locale == u"pt_BR") return u"pt"_qs;
    if (locale == u"zh_HK" || locale == u"zh_TW") return u"zh"_qs;
    return {};
}

// The locale's text of a key after the parent fallback; none when missing.
std::optional<QString> textIn(const QString& locale, const QString& key) {
    // For zh_TW this asks app_zh_TW.arb and then app_zh.arb. The nearest file that has the key
    // wins, even if its text is empty, so an empty regional text is not hidden by the parent's.
    for (QString l = locale; !l.isEmpty(); l = parentOf(l)) {
        const QJsonObject o = arb(l);
        if (o.contains(key)) return o.value(key).toString();
    }
    return std::nullopt;
}

// Sorting makes word order irrelevant while repeats still count: "{2} von {1}" gives {1}, {2}, but
// "{1} Songs {1}" gives {1} twice. Only digits directly between braces match, so the head of a
// plural, "{1, plural, ", adds nothing.
QStringList placeholdersOf(const QString& text) {
    QStringList out;
    static const QRegularExpression re(QStringLiteral("\\{\\d+\\}"));
    for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured(0);
    out.sort();
    return out;
}

// "{n, plural, one{..} other{..}}": n and the forms, or an error text.
struct PluralParse {
    // The number of the argument that selects the form, not how many forms there are.
    int count = 0;
    QMap<QString, QString> forms;
    // Empty for a sound text. When it is set, forms may hold only what was read before the fault.
    QString error;
};

// Strips the outer head and brace with one pattern, then walks the body form by form, counting
// braces because a form may hold placeholders of its own. Only the six named categories are taken;
// an exact selector such as "=0{" is a bad form.
PluralParse parsePlural(const QString& text) {
    PluralParse p;
    // The dot has to match line breaks too, or a plural whose forms span lines would be reported
    // as having no head.
    static const QRegularExpression head(QStringLiteral("^\\{(\\d+), plural, (.*)\\}$"), QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(text);
    if (!m.hasMatch()) {
        p.error = u"no plural head"_qs;
        return p;
    }
    p.count = m.captured(1).toInt();
    const QString body = m.captured(2);
    static const QRegularExpression formName(QStringLiteral("^(zero|one|two|few|many|other)\\{"));
    qsizetype i = 0;
    while (i < body.size()) {
        if (body[i] == u' ') {
            ++i;
            continue;
        }
        // The pattern's ^ anchors to the start of the view, so a form name must stand exactly at
        // i; stray text between forms is an error.
        const auto fm = formName.match(QStringView(body).mid(i));
        if (!fm.hasMatch()) {
            p.error = u"bad form at "_qs + body.mid(i, 20);
            return p;
        }
        // The match includes the form's opening brace, which is why depth starts at 1 below.
        i += fm.capturedLength(0);
        const qsizetype start = i;
        int depth = 1;
        while (depth > 0) {
            // "{1, plural, one{x} other{{1} y}" ends here: the head pattern takes the last brace,
            // leaving "other{{1} y", whose depth is still 1 when the body runs out.
            if (i >= body.size()) {
                p.error = u"unclosed form "_qs + fm.captured(1);
                return p;
            }
            depth += body[i] == u'{' ? 1 : body[i] == u'}' ? -1 : 0;
            ++i;
        }
        // Parsing goes on after a repeated form, whose later text replaces the earlier one; a
        // fault found afterwards takes the place of this message.
        if (p.forms.contains(fm.captured(1))) p.error = u"form twice: "_qs + fm.captured(1);
        // i already stands one past the closing brace. For "one{x}" start is 4 and i is 6, so the
        // length is 1 and the form is "x".
        p.forms.insert(fm.captured(1), body.mid(start, i - 1 - start));
    }
    if (!p.forms.contains(u"other"_qs)) p.error = u"no other form"_qs;
    return p;
}

// Looks for the marker anywhere in the text. A plural that begins in mid-sentence therefore counts
// as one and is then refused by parsePlural for lack of a head.
bool isPluralText(const QString& text) { return text.contains(u", plural, "_qs); }

// A translation's placeholders against the English text's: each once, in
// every plural form (a form may leave out the count it is chosen by).
QString placeholderProblem(const QString& english, const QString& text) {
    // Returns an empty string when the translation is sound, otherwise a short description of the
    // first fault.
    QStringList wanted = placeholdersOf(english);
    // A plural English text is measured by its "other" form, since counting over the whole text
    // would add up the placeholders of all its forms.
    if (isPluralText(english)) wanted = placeholdersOf(parsePlural(english).forms.value(u"other"_qs));
    // A plain translation of a plural English text is accepted as long as it carries the same
    // placeholders.
    if (!isPluralText(text)) return placeholdersOf(text) == wanted ? QString() : u"placeholders differ"_qs;
    const PluralParse p = parsePlural(text);
    if (!p.error.isEmpty()) return p.error;
    const QString count = u"{%1}"_qs.arg(p.count);
    if (!wanted.contains(count)) return u"counts a value the English lacks"_qs;
    for (auto it = p.forms.begin(); it != p.forms.end(); ++it) {
        // Each form may carry the full set or the set without its own count. For "{1} of {2}"
        // counted by 1, a form with only {2} passes and one with only {1} does not.
        QStringList without = wanted;
        without.removeOne(count);
        const QStringList found = placeholdersOf(it.value());
        if (found != wanted && found != without) return u"form "_qs + it.key() + u" has placeholders "_qs + found.join(u',');
    }
    return {};
}

// Words of a text outside the names of services and products, which stay as given.
int wordCount(const QString& text) {
    static const QStringList names = {u"NetEase Cloud Music"_qs, u"Baidu Cloud Drive"_qs, u"Audio Vivid"_qs,
                                      u"Apple Music"_qs, u"QQ Music"_qs, u"RODAZ OvAv"_qs, u"Spotify Connect"_qs,
                                      u"Dolby Atmos"_qs, u"Vessany Home"_qs};
    QString rest = text;
    for (const QString& name : names) rest.remove(name);
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    int n = 0;
    for (auto it = word.globalMatch(rest); it.hasNext(); it.next()) ++n;
    return n;
}

// A language's gate table; a regional one holds only the rows that differ
// from its parent's table and takes the rest from there.
QJsonObject mergedGateTable(const QString& language) {
    // A missing file gives an empty table, which has no parent and is returned as it is. Only one
    // level is followed; a parent named inside the parent's table is not looked up.
    QJsonObject table = readObject(kGateDir + u"/gate_table_"_qs + language + u".json"_qs);
    const QString parent = table.value(u"parent"_qs).toString();
    if (parent.isEmpty()) return table;
    QJsonObject merged = readObject(kGateDir + u"/gate_table_"_qs + parent + u".json"_qs);
    QJsonObject exact = merged.value(u"exact"_qs).toObject();
    const QJsonObject own = table.value(u"exact"_qs).toObject();
    // A regional row has to replace a row of the parent. One that does not is entered with a
    // marker in place of its text.
    for (auto it = own.begin(); it != own.end(); ++it)
        exact.insert(it.key(), exact.contains(it.key()) ? QJsonValue(it.value()) : QJsonValue(u"<no row of the parent>"_qs));
    merged.insert(u"exact"_qs, exact);
    // Templates are replaced where they stand, matched by their English side, so the parent's
    // order survives; gateTable compares templates by position.
    QJsonArray templates = merged.value(u"templates"_qs).toArray();
    for (const QJsonValue& pair : table.value(u"templates"_qs).toArray())
        for (int i = 0; i < templates.size(); ++i)
            if (templates.at(i).toArray().at(0) == pair.toArray().at(0)) templates.replace(i, pair);
    merged.insert(u"templates"_qs, templates);
    return merged;
}

// A locale's every text: the catalogue after the parent fallback and, where
// the language has one, its gate table; each with where it comes from.
QList<QPair<QString, QString>> allTexts(const QString& locale) {
    QList<QPair<QString, QString>> out;
    // Walks the English keys, not the locale's own file, so texts inherited from the parent are
    // included and missing ones are left out.
    for (const QString& key : catalogueKeys(arb(u"en"_qs)))
        if (const auto t = textIn(locale, key)) out.append({key, *t});
    if (!QFile::exists(kGateDir + u"/gate_table_"_qs + locale + u".json"_qs)) return out;
    const QJsonObject table = mergedGateTable(locale);
    const QJsonObject exact = table.value(u"exact"_qs).toObject();
    // The "gate: " prefix marks texts that do not come from the catalogue; a pattern in
    // struckWords relies on it to leave them out.
    for (auto it = exact.begin(); it != exact.end(); ++it) out.append({u"gate: "_qs + it.key(), it.value().toString()});
    for (const QJsonValue& pair : table.value(u"templates"_qs).toArray())
        out.append({u"gate: "_qs + pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return out;
}

// Returns the distinct English texts of the exact rows and appends the templates to the caller's
// list, which must not be null and should start empty.
QStringList gateKeys(QStringList* templates) {
    // English texts left out of the expected rows. gateTable demands as many rows as there are
    // keys, so a table may not carry them either.
    static const QSet<QString> untranslated = {
        u"Switch to landscape"_qs, u"Switch to portrait"_qs, u"No editable playlists available"_qs,
        u"There is no Kugou song whose quality can be changed."_qs,
        u"The quality change is not confirmed yet. Please check the current quality shortly."_qs,
        u"Kugou is not ready. Please try again later."_qs};
    const QJsonObject rendering = readObject(kGateDir + u"/english_rendering.json"_qs);
    QStringList keys;
    for (const QJsonValue& row : rendering.value(u"exact"_qs).toArray()) {
        const QString english = row.toArray().at(1).toString();
        // Several rows may render to the same English text, which needs only one translation.
        if (!keys.contains(english) && !untranslated.contains(english)) keys << english;
    }
    for (const QJsonValue& p : rendering.value(u"patterns"_qs).toArray()) {
        QString t;
        // A number among the parts stands for an argument: "Added ", 1, " songs" becomes "Added
        // {1} songs".
        for (const QJsonValue& part : p.toObject().value(u"english"_qs).toArray())
            t += part.isDouble() ? u"{%1}"_qs.arg(part.toInt()) : part.toString();
        *templates << t;
    }
    return keys;
}

}  // namespace

class TestLocaleIntegrity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(kArbDir + u"/app_en.arb"_qs));
        // Pins the size of the English catalogue, so adding or removing a key means changing this
        // number. When initTestCase fails, QTest runs none of the other tests.
        QCOMPARE(catalogueKeys(arb(u"en"_qs)).size(), 2363);
    }

    void locale_data() {
        QTest::addColumn<QString>("locale");
        for (const QString& l : kLocales) QTest::newRow(qPrintable(l)) << l;
    }

    // Every text present is sound, and the locale holds every key.
    void locale() {
        QFETCH(QString, locale);
        const QJsonObject en = arb(u"en"_qs);
        const QJsonObject own = arb(locale);
        QVERIFY2(!own.isEmpty(), "no ARB file");
        const bool chinese = locale.startsWith(u"zh"_qs);
        QStringList problems;
        // Walks only the locale's own file; inherited texts are checked in the parent's row.
        for (auto it = own.begin(); it != own.end(); ++it) {
            const QString key = it.key();
            if (key.startsWith(u'@')) continue;
            if (!en.contains(key)) {
                problems << key + u": no such key"_qs;
                continue;
            }
            const QString english = en.value(key).toString();
            const QString text = it.value().toString();
            if (text.trimmed().isEmpty()) problems << key + u": empty"_qs;
            if (const QString p = placeholderProblem(english, text); !p.isEmpty()) problems << key + u": "_qs + p;
            // Chinese keeps the original's own ellipses.
            const QString original = chinese ? arb(u"zh"_qs).value(key).toString() : english;
            // Fires only where the original uses three dots throughout and the translation brings
            // in the single character. For zh the original is its own text, so only the regional
            // Chinese files can fail here.
            if (original.contains(u"..."_qs) && !original.contains(u'…') && text.contains(u'…'))
                problems << key + u": … for ..."_qs;
            // Plural texts are exempt because each form repeats the line breaks: three forms of a
            // two-line message hold three breaks against one in the English.
            if (english.count(u'\n') != text.count(u'\n') && !isPluralText(text)) problems << key + u": line breaks differ"_qs;
            const QJsonObject meta = en.value(u"@"_qs + key).toObject();
            // Missing metadata reads as 0, so a key without the mark gets no exemption below.
            const bool sameEverywhere = meta.value(u"x-sameInLocales"_qs).toInt() == 14;
            // Match words compared with what the service sends back stay as the service writes them.
            static const QSet<QString> matchWords = {u"neteaseAccessTokenExpiredKeyword"_qs,
                                                     u"neteaseTokenExpiredKeyword"_qs,
                                                     u"neteaseReauthorizeLoginKeyword"_qs};
            // An untranslated text is reported only with three or more words outside the known
            // names, and only if zh differs from the English as well; a short label like "Hi-Res"
            // may stay the same.
            if (!chinese && text == english && !sameEverywhere && wordCount(english) >= 3 && !matchWords.contains(key) &&
                arb(u"zh"_qs).value(key).toString() != english)
                problems << key + u": still English"_qs;
        }
        // A key with no text is passed over here, as the count of missing keys further down
        // reports it.
        const auto expectText = [&](const QString& key, const QString& wanted) {
            if (const auto t = textIn(locale, key); t && *t != wanted) problems << key + u": must read "_qs + wanted;
        };
        expectText(u"appTitle"_qs, u"Vessany Home"_qs);
        expectText(u"threeHyphens"_qs, u"---"_qs);
        if (locale != u"pl") expectText(u"neteaseHifiHiResTab"_qs, u"Hi-Res"_qs);
        if (!chinese) {
            expectText(u"libraryBatchProgress"_qs, en.value(u"libraryBatchProgress"_qs).toString());
            expectText(u"unifiedFavoritesTitleWithCount"_qs, en.value(u"unifiedFavoritesTitleWithCount"_qs).toString());
        }
        // A key that repeats another everywhere reads as that key does.
        for (auto it = en.begin(); it != en.end(); ++it) {
            // Goes through the "@key" metadata entries; those starting with "@@" describe the file
            // as a whole and belong to no key.
            if (!it.key().startsWith(u'@') || it.key().startsWith(u"@@"_qs)) continue;
            const QJsonObject meta = it.value().toObject();
            if (meta.value(u"x-sameInLocales"_qs).toInt() != 14) continue;
            const QString key = it.key().mid(1), target = meta.value(u"x-sameAs"_qs).toString();
            // The pair is compared only when both texts exist, after the parent fallback, so a
            // regional override of just one of them shows up here.
            const auto a = textIn(locale, key), b = textIn(locale, target);
            if (a && b && *a != *b) problems << key + u": differs from "_qs + target;
        }
        // A failed check leaves the function, so missing keys are reported only once the texts
        // that are present have no problems.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        QStringList missing;
        // Inherited texts count as present, so a regional file needs to hold only what differs
        // from its parent.
        for (const QString& key : catalogueKeys(en))
            if (!textIn(locale, key)) missing << key;
        // The message may be built even when the check holds, and first() must not be called on an
        // empty list, hence the second isEmpty test.
        QVERIFY2(missing.isEmpty(),
                 qPrintable(missing.isEmpty() ? QString()
                                              : u"%1: %2 of %3 keys missing (first: %4)"_qs.arg(locale).arg(missing.size())
                                                    .arg(catalogueKeys(en).size()).arg(missing.first())));
    }

    void gateTable_data() {
        QTest::addColumn<QString>("language");
        for (const QString& l : kGateLanguages) QTest::newRow(qPrintable(l)) << l;
    }

    // A table present holds every rendered text and template, each template
    // each placeholder once, and a text the catalogue also has as that catalogue text.
    void gateTable() {
        QFETCH(QString, language);
        // The file itself is checked first because mergedGateTable would turn a missing one into
        // an empty table.
        const QString path = kGateDir + u"/gate_table_"_qs + language + u".json"_qs;
        QVERIFY2(QFile::exists(path), qPrintable(language + u" gate table is missing"_qs));
        const QJsonObject table = mergedGateTable(language);
        QStringList templates;
        const QStringList keys = gateKeys(&templates);
        QCOMPARE(keys.size(), 455);
        QCOMPARE(templates.size(), 70);

        const QJsonObject exact = table.value(u"exact"_qs).toObject();
        // Together with the search for missing rows below, the equal count leaves no room for rows
        // that the rendering file does not have.
        QCOMPARE(exact.size(), 455);
        const QJsonObject en = arb(u"en"_qs);
        // Several catalogue keys can share one English text, so each text maps to a list of keys.
        QMultiHash<QString, QString> keysByEnglish;
        for (const QString& k : catalogueKeys(en)) keysByEnglish.insert(en.value(k).toString(), k);
        QStringList problems;
        for (const QString& key : keys) {
            if (!exact.contains(key)) {
                problems << u"missing row: "_qs + key;
                continue;
            }
            const QString text = exact.value(key).toString();
            if (text.trimmed().isEmpty()) problems << key + u": empty"_qs;
            if (text.count(u'\n') != key.count(u'\n')) problems << key + u": line breaks differ"_qs;
            if (key.contains(u"..."_qs) && text.contains(u'…')) problems << key + u": … for ..."_qs;
            if (text.contains(u"lib/"_qs) || text.contains(u"Token"_qs)) problems << key + u": shows a path or token"_qs;
            QStringList catalogueTexts;
            for (const QString& k : keysByEnglish.values(key))
                if (const auto t = textIn(language, k)) catalogueTexts << *t;
            // Where those keys are translated differently, matching any one of their texts is
            // enough.
            if (!catalogueTexts.isEmpty() && !catalogueTexts.contains(text))
                problems << key + u": catalogue has "_qs + catalogueTexts.join(u" | "_qs) + u", table "_qs + text;
        }
        const QJsonArray pairs = table.value(u"templates"_qs).toArray();
        QCOMPARE(pairs.size(), 70);
        // Pairs and templates are matched by position, so a table in another order fails even if
        // its texts are right. The counts checked above keep both indexes in range.
        for (int i = 0; i < pairs.size(); ++i) {
            const QJsonArray pair = pairs.at(i).toArray();
            if (pair.at(0).toString() != templates.at(i))
                problems << u"template %1 is for %2"_qs.arg(i + 1).arg(pair.at(0).toString());
            else if (const QString p = placeholderProblem(templates.at(i), pair.at(1).toString()); !p.isEmpty())
                problems << u"template %1: %2"_qs.arg(i + 1).arg(p);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }


    // The current play list and saved playlists are two things: every key
    // about the player's now-playing list takes the language's queue term and
    // never its playlist term (docs/glossary).
    void queueTerm_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("queue");     // pattern the text must hold (the short form counts)
        QTest::addColumn<QString>("playlist");  // pattern it must not
        QTest::newRow("ar") << u"ar"_qs << u"قائمة (انتظار التشغيل|الانتظار)"_qs << u"قائمة التشغيل|قوائم التشغيل"_qs;
        QTest::newRow("de") << u"de"_qs << u"Warteschlange"_qs << u"Playlist"_qs;
        // The word boundaries keep "cola" from being found inside longer words such as
        // "colaborar".
        QTest::newRow("es") << u"es"_qs << u"(?i)\\bcola\\b"_qs << u"(?i)lista de reproducción"_qs;
        QTest::newRow("fr") << u"fr"_qs << u"(?i)file d'attente"_qs << u"(?i)playlist"_qs;
        QTest::newRow("ja") << u"ja"_qs << u"再生キュー"_qs << u"プレイリスト"_qs;
        QTest::newRow("ko") << u"ko"_qs << u"대기열"_qs << u"재생목록"_qs;
        // The endings cover the inflected forms, from "kolejka" to "kolejce", which a search for
        // the base form would miss.
        QTest::newRow("pl") << u"pl"_qs << u"(?i)kolej(ka|ki|kę|ce)"_qs << u"(?i)playlist|lista odtwarzania|listy odtwarzania"_qs;
        QTest::newRow("pt") << u"pt"_qs << u"(?i)\\bfila\\b"_qs << u"(?i)lista de reprodução|playlist"_qs;
        QTest::newRow("pt_BR") << u"pt_BR"_qs << u"(?i)\\bfila\\b"_qs << u"(?i)lista de reprodução|playlist"_qs;
        // Only the stem is searched for, as its ending changes with the case.
        QTest::newRow("ru") << u"ru"_qs << u"(?i)очеред"_qs << u"(?i)плейлист"_qs;
    }
    void queueTerm() {
        QFETCH(QString, locale);
        QFETCH(QString, queue);
        QFETCH(QString, playlist);
        static const QStringList queueKeys = {
            u"playlist"_qs, u"playlistEmptyHint"_qs, u"clearPlaylist"_qs, u"clearPlaylistConfirm"_qs, u"playlistCleared"_qs,
            u"clearPlaylistFailed"_qs, u"removedFromPlayQueue"_qs, u"addToCurrentPlaylist"_qs, u"addAllToCurrentPlaylist"_qs,
            u"addedSongsToCurrentPlaylist"_qs, u"addedToPlayQueue"_qs, u"addToCurrentPlayQueue"_qs, u"uiAddedToPlayQueue"_qs,
            u"uiAddedToQueue"_qs, u"uiAddToQueueFailed"_qs, u"uiAllAddedToQueue"_qs, u"uiLocalQueueAddFailed"_qs,
            u"uiLocalQueueReplaceFailed"_qs, u"uiLocalSongStartFailed"_qs, u"albumActionNoChange"_qs, u"playlistCount"_qs,
            u"playlistCountDesc"_qs, u"addOnlyToPlaylist"_qs, u"addOnlyToPlaylistDesc"_qs, u"addToPlaylistFailed"_qs};
        // Saved playlists, which must not take the queue term.
        static const QStringList savedKeys = {u"addToPlaylistAction"_qs, u"favoriteSectionPlaylists"_qs, u"newPlaylist"_qs,
                                              u"noPlaylists"_qs, u"addToPlaylistException"_qs, u"playlistSongs"_qs};
        const QRegularExpression queueRe(queue), playlistRe(playlist);
        QStringList problems;
        for (const QString& key : queueKeys) {
            // A missing text becomes empty, fails the queue pattern and is reported. For the saved
            // playlists below, an empty text passes instead.
            const QString text = textIn(locale, key).value_or(QString());
            if (!queueRe.match(text).hasMatch() || playlistRe.match(text).hasMatch()) problems << key + u": "_qs + text;
        }
        for (const QString& key : savedKeys) {
            const QString text = textIn(locale, key).value_or(QString());
            if (queueRe.match(text).hasMatch()) problems << key + u" (saved playlist): "_qs + text;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Words a fluent reader struck out, in the catalogue and the gate table of
    // the locale: converter wording in Taiwan, European forms in Brazil, and
    // the terms the glossaries settled.
    void struckWords_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("zh_TW permission") << u"zh_TW"_qs << u"許可權"_qs;
        QTest::newRow("zh_TW type") << u"zh_TW"_qs << u"型別"_qs;
        QTest::newRow("zh_TW parameter") << u"zh_TW"_qs << u"引數"_qs;
        QTest::newRow("pt_BR screen") << u"pt_BR"_qs << u"(?i)ecrã"_qs;
        QTest::newRow("pt_BR contractions") << u"pt_BR"_qs << u"(?i)\\bnuma?\\b"_qs;
        QTest::newRow("pt_BR progressive") << u"pt_BR"_qs << u"\\b(A|a) (carregar|procurar|guardar|aguardar|iniciar|adicionar)\\b"_qs;
        QTest::newRow("pt_BR sign-in") << u"pt_BR"_qs << u"(?i)(iniciar|inicie|terminar) (primeiro )?sessão"_qs;
        QTest::newRow("pt_BR app and phone") << u"pt_BR"_qs << u"(?i)aplicaç|telemóvel|ficheiro|utilizador"_qs;
        QTest::newRow("es steep filter") << u"es"_qs << u"\\(nítido\\)"_qs;
        QTest::newRow("ko favourites") << u"ko"_qs << u"좋아하는 (노래|아티스트|앨범)"_qs;
        // The lookbehind lets the word stand when it directly follows "사진 ".
        QTest::newRow("ko library") << u"ko"_qs << u"(?<!사진 )보관함"_qs;
        // The player's own library; a streaming account's (gate texts) is the Mediathek.
        QTest::newRow("de library") << u"de"_qs << u"^(?!gate: )[^\\t]*\t.*Mediathek"_qs;
        QTest::newRow("de file favourites") << u"de"_qs << u"Lieblings(ordner|dateien)"_qs;
        QTest::newRow("ru EQ readiness") << u"ru"_qs << u"Готово к включению"_qs;
    }
    void struckWords() {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        const QRegularExpression re(pattern);
        // An invalid pattern matches nothing, so without this check a mistyped row would pass
        // unnoticed.
        QVERIFY(re.isValid());
        // An unanchored pattern also searches the part before the tab, which is the key's name or
        // the English gate text. The German library row uses that part to turn away entries
        // starting with "gate: ".
        QStringList problems;
        // Matched as "where<TAB>text", so a row can keep to the catalogue.
        for (const auto& [where, text] : allTexts(locale))
            if (re.match(where + u'\t' + text).hasMatch()) problems << where + u": "_qs + text;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Arabic nouns change with the count: a count followed by its noun chooses
    // the wording by that count, also in a message with other arguments.
    void arabicCountsUsePluralForms() {
        static const QRegularExpression countedNoun(QStringLiteral(
            "\\{(\\d+)\\} (أغنية|أغانٍ|ملف|ملفات|مقطع|صورة|جهاز|معامل|ألبوم|فنان|نتيجة|موضع|نقطة)"));
        const QJsonObject en = arb(u"en"_qs);
        QStringList problems;
        for (const QString& key : catalogueKeys(en)) {
            const QString text = textIn(u"ar"_qs, key).value_or(QString());
            const QJsonObject placeholders = en.value(u"@"_qs + key).toObject().value(u"placeholders"_qs).toObject();
            // Looks at every counted noun, inside plural forms too. A text that counts two things
            // can open with only one of the numbers, so the other is reported.
            for (auto it = countedNoun.globalMatch(text); it.hasNext();) {
                const QString n = it.next().captured(1);
                // Arguments not declared as int are skipped.
                if (placeholders.value(n).toObject().value(u"type"_qs).toString() != u"int") continue;
                if (!text.startsWith(u"{"_qs + n + u", plural, "_qs)) problems << key + u": "_qs + text;
            }
        }
        // A text with the noun in several places is added once for each, with the same wording.
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The adjective agrees with the files it describes.
        const QString deleted = textIn(u"ar"_qs, u"albumMenuDeletedFiles"_qs).value_or(QString());
        QVERIFY2(!deleted.contains(u"ملف محلية"_qs) && !deleted.contains(u"ملفين محلية"_qs), qPrintable(deleted));
    }

    // Brazil reads its own gate table, not the European one.
    void brazilHasItsOwnGateTable_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt_BR") << u"pt_BR"_qs << u"Procurando dispositivos..."_qs;
        QTest::newRow("pt_PT") << u"pt_PT"_qs << u"A procurar dispositivos..."_qs;
    }
    void brazilHasItsOwnGateTable() {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // Goes through the gate's own lookup rather than the table reader above. The Chinese
        // source and its English rendering must both arrive at the same translation.
        const UiTextContext context = UiTextContext::forLocale(QLocale(locale));
        QCOMPARE(localizeHardcodedUiText(context, u"正在搜索设备..."_qs), expected);
        QCOMPARE(localizeHardcodedUiText(context, u"Searching devices..."_qs), expected);
    }

    // The checker itself: a faulty text must be caught.
    void placeholderCheck_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sound");
        // Both sides sort to {1}, {2}, so the changed order is no fault.
        QTest::newRow("moved") << u"{1} of {2}"_qs << u"{2} von {1}"_qs << true;
        QTest::newRow("lost") << u"{1} of {2}"_qs << u"{1} von"_qs << false;
        QTest::newRow("twice") << u"{1} songs"_qs << u"{1} Songs {1}"_qs << false;
        QTest::newRow("foreign") << u"{1} songs"_qs << u"{2} Songs"_qs << false;
        // "one" leaves out the count and the other two carry it; all three are allowed.
        QTest::newRow("plural") << u"{1} songs"_qs << u"{1, plural, one{eine Datei} few{{1} pliki} other{{1} plików}}"_qs << true;
        QTest::newRow("plural unclosed") << u"{1} songs"_qs << u"{1, plural, one{x} other{{1} y}"_qs << false;
        QTest::newRow("plural without other") << u"{1} songs"_qs << u"{1, plural, one{x}}"_qs << false;
        QTest::newRow("plural bad form") << u"{1} songs"_qs << u"{1, plural, lots{x} other{{1}}}"_qs << false;
        // The count is {2}, which the English text does not have, so the check stops before it
        // looks at the forms.
        QTest::newRow("plural on a missing value") << u"{1} songs"_qs << u"{2, plural, other{{1}}}"_qs << false;
    }
    void placeholderCheck() {
        QFETCH(QString, english);
        QFETCH(QString, text);
        QFETCH(bool, sound);
        // Only whether a fault is found is compared, so the wording of the messages can change
        // freely.
        QCOMPARE(placeholderProblem(english, text).isEmpty(), sound);
    }
};

QTEST_GUILESS_MAIN(TestLocaleIntegrity)
#include "tst_locale_integrity.moc"
