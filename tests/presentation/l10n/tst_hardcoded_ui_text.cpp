/*
 * Runs texts through the gate for hard-coded UI text, through the stricter path for error messages
 * and through the rendering into English. A helper builds the context from a locale name, with or
 * without a catalogue, and passes it in explicitly. The rows fix which source answers first, what
 * happens to white space at the edges and when a general failure message replaces the text. The
 * last test limits the CPU time spent on long, repetitive input.
 */
#include "app_localizations.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/l10n/ui_text_rules.h"
#include "thread_cpu_time.h"
#include <QTest>

namespace {
// "en", "zh_TW", ...; "-" for no locale. withCatalogue=false drops the catalogue.
UiTextContext gateContext(const QString& locale, bool withCatalogue = true) {
    std::optional<QLocale> l;
    // For "-" the locale stays unset, which is a different case from any named locale.
    if (locale != u"-") l = QLocale(locale);
    std::optional<S> catalogue;
    // A catalogue wanted without a locale is a default-constructed S.
    if (withCatalogue) catalogue = l ? lookupS(*l) : S();
    return UiTextContext(catalogue, l);
}
}  // namespace

class TestHardcodedUiText : public QObject {
    Q_OBJECT
private slots:
    void gate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withCatalogue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The text is found without its outer blanks, and they are put back around the answer.
        QTest::newRow("fixed text keeps edges") << "en" << true << u" 已连接 "_qs << u" Connected "_qs;
        QTest::newRow("nested rendering") << "en" << true << u"播放失败: 连接失败"_qs << u"Play failed: Connection Failed"_qs;
        // The rendering gets as far as "Network error: Load failed: 超时". Chinese is left over and
        // the text speaks of a failure, so the general message is shown instead of a mixture.
        QTest::newRow("failure text still Chinese") << "en" << true << u"HttpException: 加载失败: 超时"_qs
                                                    << u"Operation failed, please retry"_qs;
        QTest::newRow("unrendered failure word") << "en" << true << u"客厅音箱异常"_qs << u"Operation failed, please retry"_qs;
        // Without a failure word, a text that cannot be rendered is shown as it is; it may well be
        // a name, like this one for a speaker.
        QTest::newRow("unrendered, no failure word") << "en" << true << u"客厅音箱"_qs << u"客厅音箱"_qs;
        QTest::newRow("parameterized zh wording") << "en" << true << u"抖动 12.5ms"_qs << u"Jitter 12.5ms"_qs;
        QTest::newRow("parameterized en wording in zh") << "zh_CN" << true << u"Jitter 5ms"_qs << u"抖动 5ms"_qs;
        QTest::newRow("rendering pattern") << "en" << true << u"12 首歌曲"_qs << u"12 songs"_qs;
        QTest::newRow("unknown English text") << "en" << true << u"Hello"_qs << u"Hello"_qs;
        QTest::newRow("unknown English text, zh") << "zh_CN" << true << u" Hello "_qs << u" Hello "_qs;
        QTest::newRow("fixed text in zh") << "zh_CN" << true << u"正在连接中"_qs << u"连接中..."_qs;
        QTest::newRow("fixed text before index") << "zh_CN" << true << u"WiFi连接"_qs << u"Wi-Fi"_qs;
        QTest::newRow("catalogue text in zh_TW") << "zh_TW" << true << u"关闭"_qs << u"關閉"_qs;
        // Taiwan swaps the whole phrase, 在线 becoming 線上. Hong Kong, in the next row, gets 在線 with
        // only the characters changed, and Singapore keeps the simplified text.
        QTest::newRow("Taiwan wording") << "zh_TW" << true << u"在线网盘"_qs << u"線上網盤"_qs;
        QTest::newRow("Hong Kong wording") << "zh_HK" << true << u"在线网盘"_qs << u"在線網盤"_qs;
        QTest::newRow("Singapore as written") << "zh_SG" << true << u" 在线网盘"_qs << u" 在线网盘"_qs;
        // The English rendering "Home" leads on to the catalogue. In zh_CN, in the next row, the
        // same literal stays as written.
        QTest::newRow("rendering found in catalogue") << "en" << true << u" 主页 "_qs << u" Home "_qs;
        QTest::newRow("zh keeps a rendering-only literal") << "zh_CN" << true << u"主页"_qs << u"主页"_qs;
        QTest::newRow("no catalogue, zh") << "zh_CN" << false << u"已连接"_qs << u"已连接"_qs;
        QTest::newRow("no catalogue, en") << "en" << false << u"已连接"_qs << u"Connected"_qs;
        QTest::newRow("no locale renders English") << "-" << false << u"确定"_qs << u"Confirm"_qs;
        // The text takes two steps: Chinese to "Failed to launch A: B: C", then through the German
        // table. Italian, two rows down, has no table and stops at the English.
        QTest::newRow("German table, two groups") << "de_DE" << true << u"启动 A 失败: B: C"_qs
                                                  << u"Fehler beim Starten von A: B: C"_qs;
        QTest::newRow("German table keeps edges") << "de" << true << u" 启动 A 失败: B "_qs << u" Fehler beim Starten von A: B "_qs;
        QTest::newRow("language without table") << "it" << true << u"启动 A 失败: B"_qs << u"Failed to launch A: B"_qs;
        // The room name inside the text stays Chinese without bringing up the general failure
        // message.
        QTest::newRow("Polish table") << "pl" << true << u"正在连接到 客厅..."_qs << u"Łączę z 客厅..."_qs;
        // Both halves are rendered: the part after the colon is a failure text of its own and is
        // not inserted raw.
        QTest::newRow("artist page, favourites refused") << "en" << true << u"加载艺人信息失败: 获取收藏单曲失败"_qs
                                                         << u"Failed to load artist info: Failed to load favorite songs"_qs;
        QTest::newRow("artist page, favourites refused, Arabic") << "ar" << true << u"加载艺人信息失败: 获取收藏单曲失败"_qs
                                                                 << u"تعذّر تحميل معلومات الفنان: تعذّر تحميل الأغاني المفضلة"_qs;
        QTest::newRow("artist page, the player's words") << "en" << true << u"加载艺人信息失败: busy"_qs
                                                         << u"Failed to load artist info: busy"_qs;
        QTest::newRow("empty") << "en" << true << QString() << QString();
        // The ideographic space U+3000 counts as white space too, so nothing is left to look up
        // and the input comes back whole.
        QTest::newRow("white space only") << "zh_CN" << true << u" \u3000"_qs << u" \u3000"_qs;
    }
    void gate() {
        QFETCH(QString, locale);
        QFETCH(bool, withCatalogue);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(localizeHardcodedUiText(gateContext(locale, withCatalogue), text), shown);
    }

    // Unlike the gate, this path does not show a text it cannot localize: "Socket closed" gives
    // way to the fallback or, without one, to the general message in the user's language.
    void errorText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fallback");  // empty: none
        QTest::addColumn<QString>("shown");
        QTest::newRow("English exception") << "en" << u"Socket closed"_qs << QString() << u"Operation failed, please retry"_qs;
        QTest::newRow("English exception, fallback") << "en" << u"Socket closed"_qs << u"Load failed"_qs << u"Load failed"_qs;
        QTest::newRow("English exception in zh") << "zh_CN" << u"Socket closed"_qs << QString() << u"操作失败，请重试"_qs;
        // The outer blanks are dropped here, where the gate would keep them.
        QTest::newRow("catalogue text loses edges") << "en" << u" 重试 "_qs << QString() << u"Retry"_qs;
        QTest::newRow("complete rendering") << "en" << u"播放失败: 连接失败"_qs << QString() << u"Play failed: Connection Failed"_qs;
        QTest::newRow("Chinese text in zh") << "zh_CN" << u"客厅音箱离线"_qs << QString() << u"客厅音箱离线"_qs;
        // The gate shows "Connecting..." here, but the rendering alone would still be Chinese.
        QTest::newRow("fixed text without rendering") << "en" << u"重连中"_qs << u"Try later"_qs << u"Try later"_qs;
    }
    void errorText() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, fallback);
        QFETCH(QString, shown);
        // An empty cell means that no fallback is passed, which is not the same as passing an
        // empty one.
        const std::optional<QString> f = fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback);
        QCOMPARE(localizeUiError(gateContext(locale), text, f), shown);
    }

    void errorTextWithoutScopeUsesEnglish() {
        // A default context has neither catalogue nor locale, and the general message then comes
        // in English.
        QCOMPARE(localizeUiError(UiTextContext(), u"Socket closed"_qs), u"Operation failed, please retry"_qs);
    }

    void englishRendering_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::newRow("edges kept") << u"  确定 "_qs << u"  Confirm "_qs;
        QTest::newRow("white space only") << u" \n"_qs << u" \n"_qs;
        QTest::newRow("group as matched") << u"正在连接到 客厅..."_qs << u"Connecting to 客厅..."_qs;
        QTest::newRow("first pattern wins") << u"12首歌曲"_qs << u"12 songs"_qs;
        // The English wording sets its own two blanks between the groups, whatever single
        // white-space character stood in the source.
        QTest::newRow("two groups, two blanks") << u"精选 30首"_qs << u"精选  30 songs"_qs;
        QTest::newRow("ideographic space is white space") << u"精选\u300030首"_qs << u"精选  30 songs"_qs;
        // Here the blank belongs to the only group, "30 ", and the wording adds another, hence two
        // before "songs".
        QTest::newRow("group keeps its blank") << u"30 首"_qs << u"30  songs"_qs;
        // The first group runs to the last " 失败: ", so the groups are "甲 失败: 乙" and "丙".
        QTest::newRow("greedy first group") << u"启动 甲 失败: 乙 失败: 丙"_qs << u"Failed to launch 甲 失败: 乙: 丙"_qs;
        // The pattern uses up one blank after the colon and the group keeps the other. The nested
        // rendering has to restore that edge.
        QTest::newRow("nested keeps group edge") << u"播放失败:  连接失败"_qs << u"Play failed:  Connection Failed"_qs;
        // The prefix and the text behind it are both rendered, but 超时 one level deeper stays
        // Chinese.
        QTest::newRow("two levels") << u"HttpException: 加载失败: 超时"_qs << u"Network error: Load failed: 超时"_qs;
        QTest::newRow("nested before suffix") << u"连接（不可用）"_qs << u"Connect (unavailable)"_qs;
        // Not every group is rendered: the artist name is inserted as matched, even where it reads
        // "unknown artist".
        QTest::newRow("group not rendered") << u"歌手 · 未知歌手"_qs << u"Artist · 未知歌手"_qs;
        QTest::newRow("exact beats pattern") << u"每周热门100首"_qs << u"Weekly Top 100"_qs;
        QTest::newRow("exact beats pattern 2") << u"暂无热门歌曲"_qs << u"No hot songs"_qs;
        // A line feed, a carriage return and U+2028 each stop a group, so the pattern fails and
        // the text is returned unchanged.
        QTest::newRow("line feed stops dot") << u"播放失败: 甲\n乙"_qs << u"播放失败: 甲\n乙"_qs;
        QTest::newRow("carriage return stops dot") << u"播放失败: 甲\r乙"_qs << u"播放失败: 甲\r乙"_qs;
        QTest::newRow("line separator stops dot") << u"播放失败: 甲\u2028乙"_qs << u"播放失败: 甲\u2028乙"_qs;
        QTest::newRow("unknown") << u" Hello "_qs << u" Hello "_qs;
    }
    void englishRendering() {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QCOMPARE(translateHardcodedUiTextToEnglish(text), english);
    }

    void edgesAndChineseAreCodeUnitRules() {
        using namespace UiTextRules;
        QCOMPARE(trimmed(u"\uFEFF\u0085 a b\u3000"), u"a b");
        QCOMPARE(preserveEdgeWhitespace(u"\u0085x\u00A0", u"y"), u"y\u00A0"_qs);  // U+0085 is trimmed, not an edge
        // In a text of blanks only, the same two blanks serve as leading and as trailing edge, so
        // they appear on both sides.
        QCOMPARE(preserveEdgeWhitespace(u"  ", u"y"), u"  y  "_qs);
        // A high surrogate without its partner must not swallow the next code unit, or 中 would be
        // missed.
        QVERIFY(containsChinese(u"\xD800中"));
        QVERIFY(!containsChinese(u"\xD800\x3000" u"abc"));  // split: "abc" would extend the hex escape
        const QString lone = QString(QChar(0xD800)) + u"已连接"_qs;
        // The stray surrogate is part of the text, so 已连接 is not matched behind it and the string
        // passes through unharmed.
        QCOMPARE(localizeHardcodedUiText(gateContext(u"zh_CN"_qs), lone), lone);
    }

    void hostileTextReturnsQuickly_data() {
        QTest::addColumn<QString>("text");
        // This makes 6,000 × 5 = 30,000 code units, and the next row 10,000 × 3, also 30,000.
        QTest::newRow("long, nested suffixes") << QString(u"（不可用）"_qs).repeated(6000);
        QTest::newRow("long, blanks and counts") << QString(u"a 首"_qs).repeated(10000);
        QTest::newRow("under the cap") << QString(u"a 首"_qs).repeated(600) + u"歌曲"_qs;
        // With 1 + 399 × 5 = 1,996 code units, this text is short enough to be worked on, yet
        // every suffix could open another level of nesting.
        QTest::newRow("under the cap, deep nesting") << u"x"_qs + QString(u"（不可用）"_qs).repeated(399);
    }
    void hostileTextReturnsQuickly() {
        QFETCH(QString, text);
        const UiTextContext en = gateContext(u"en"_qs);
        localizeHardcodedUiText(en, u"x"_qs);  // patterns compiled outside the measurement
        // This thread's CPU time: a loaded machine stretches the wall clock, not the work.
        const qint64 start = threadCpuNanoseconds();
        localizeHardcodedUiText(en, text);
        localizeUiError(en, text);
        // The limit covers both calls together. The division drops fractions, so 199.9 ms still
        // counts as 199.
        const qint64 cpuMs = (threadCpuNanoseconds() - start) / 1'000'000;
        QVERIFY2(cpuMs < 200, qPrintable(QString::number(cpuMs) + " ms of CPU"));
    }
};

QTEST_GUILESS_MAIN(TestHardcodedUiText)
#include "tst_hardcoded_ui_text.moc"
