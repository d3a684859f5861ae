/*
 * Takes an open page through Arabic, Chinese and German, then compares its visible texts and their
 * left edges with those of the same page opened anew in German. The fake player's status, set
 * before the page opens, decides which page a card leads to. The order matters: open, choose a
 * band, switch languages, collect, leave, reopen, choose again, collect, compare. The collected
 * texts are copies, so they outlive the page they came from.
 */
#include "parametric_equalizer_stage.h"
#include "generated/l10n/message_catalogue.h"
#include "providers/locale_provider.h"
#include <QRegularExpression>

// The EQ pages left open while the language changes twice: every text they
// show, and where it stands, is what the same page opened afresh in the last
// language shows.
namespace {
struct EqShownText {
    QString text;
    int left = 0;  // from the page's left edge, to the nearest 4 px
    bool operator==(const EqShownText&) const = default;
    bool operator<(const EqShownText& o) const { return std::tie(text, left) < std::tie(o.text, o.left); }
};

void eqCollectTexts(QQuickItem* page, QQuickItem* from, QList<EqShownText>& out) {
    for (QQuickItem* child : from->childItems()) {
        // An item's opacity property does not reflect its parent's, so a child of a faded-out item
        // can still read 1. Skipping before the recursion drops the whole hidden subtree.
        if (!child->isVisible() || child->opacity() == 0) continue;
        if (child->inherits("QQuickText") || child->inherits("QQuickTextInput")) {
            const QString text = child->property("text").toString();
            // Rounding to a 4 px grid lets small shifts within a step pass: x = 13.2 gives
            // qRound(3.3) * 4 = 12. Measuring from the page keeps the page's own position in the
            // window out of the comparison.
            if (!text.isEmpty()) out.append({text, qRound(child->mapToItem(page, QPointF(0, 0)).x() / 4) * 4});
        }
        eqCollectTexts(page, child, out);
    }
}

QList<EqShownText> eqShownTexts(QQuickItem* page) {
    QList<EqShownText> out;
    eqCollectTexts(page, page, out);
    std::sort(out.begin(), out.end());
    return out;
}

QStringList eqTextDifferences(const QList<EqShownText>& shown, const QList<EqShownText>& fresh) {
    QStringList out;
    // Both directions are needed: this pass finds texts stuck in an old language or place, the
    // next finds those the open page lacks. Equality covers text and position, so a text that only
    // moved turns up in both.
    for (const EqShownText& t : shown)
        if (!fresh.contains(t)) out << QStringLiteral("shown, not on a fresh page: \"%1\" at %2").arg(t.text).arg(t.left);
    for (const EqShownText& t : fresh)
        if (!shown.contains(t)) out << QStringLiteral("on a fresh page, not shown: \"%1\" at %2").arg(t.text).arg(t.left);
    return out;
}
}  // namespace

class TestScreenEqLanguage : public EqualizerCases {
    Q_OBJECT

    // The page `card` opens from the sound overview (reached from the
    // now-playing page when not shown yet), once it shows what the player answered.
    static QQuickItem* open(EqualizerStage& s, const char* card, const char* pageName) {
        QQuickItem* overview = findVisible(s.content(), "sound-overview");
        if (!overview && !s.pressSoundButton()) return nullptr;
        if (!QTest::qWaitFor([&] { return (overview = findVisible(s.content(), "sound-overview")) && s.pageSettled(overview); }, 30'000))
            return nullptr;
        QQuickItem* entry = nullptr;
        if (!QTest::qWaitFor([&] { return (entry = findVisible(overview, card)); }, 10'000)) return nullptr;
        if (!QuickItems::waitAtRest(s.window)) return nullptr;
        s.click(entry);
        // A page counts as loaded once it has a controller whose loading flag is down. Texts
        // collected before that could belong to a waiting state.
        const auto loaded = [](QQuickItem* p) {
            auto* controller = p->property("controller").value<QObject*>();
            return controller && !controller->property("loading").toBool();
        };
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = findVisible(s.content(), pageName)) && s.pageSettled(page) && loaded(page); }, 15'000))
            return nullptr;
        return page;
    }
    // The same choices on every opening: a band other than the first, of a type other than the first.
    static void choose(EqualizerStage& s, QQuickItem* page) {
        if (page->objectName() != u"peq-editor") return;
        QObject* controller = page->property("controller").value<QObject*>();
        s.press(page, "eq_band_tile_2");
        QTRY_COMPARE(controller->property("selectedBand").toInt(), 2);
        // The type is changed in parametric mode alone; in graphic mode the selected band is the
        // whole choice. The call goes by name because the controller is held here only as a
        // QObject.
        if (!controller->property("graphic").toBool()) {
            QMetaObject::invokeMethod(controller, "setBandType", Q_ARG(QString, QStringLiteral("LS")));
            QTRY_VERIFY(findVisible(page, "eq_filter_type"));
        }
        QVERIFY(QuickItems::waitAtRest(s.window));
    }
    static void leave(EqualizerStage& s, QQuickItem* page, const char* back) {
        s.click(findVisible(page, back));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(s.content(), page->objectName()), 10'000);
    }

private slots:
    void textsFollowTheLanguage_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QByteArray>("pageName");
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            const QByteArray at = QByteArray::number(size.width());
            QTest::newRow(("parametric " + at).constData()) << QByteArray("sound-parametric-card") << QByteArray("peq-editor")
                                              << QByteArray("peq-back") << "parametric" << size;
            // The tone card serves two kinds of row: it leads to the editor in graphic mode, and
            // to the tone page when the player reports no support for the shared editor. The test
            // sets that status from the mode column.
            QTest::newRow(("graphic " + at).constData()) << QByteArray("sound-tone-card") << QByteArray("peq-editor")
                                           << QByteArray("peq-back") << "graphic" << size;
            QTest::newRow(("tone " + at).constData()) << QByteArray("sound-tone-card") << QByteArray("tone-eq")
                                        << QByteArray("tone-eq-back") << "tone" << size;
        }
    }
    void textsFollowTheLanguage() {
        QFETCH(QByteArray, card);
        QFETCH(QByteArray, pageName);
        QFETCH(QByteArray, back);
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(size));
        LocaleProvider& locale = s.app().localeProvider();
        if (mode == u"graphic") s.sound.status["eqActiveMode"] = "graphic";
        if (mode == u"tone") s.sound.status["peqSupported"] = false;

        locale.setLanguageTag(QStringLiteral("ar"));
        QQuickItem* page = open(s, card.constData(), pageName.constData());
        QVERIFY(page);
        choose(s, page);
        QVERIFY(!s.shot(mode + "_ar").isEmpty());
        // No frame is awaited between the two tags, so German arrives before the page has been
        // seen to finish with Chinese. The waits below then let it come to rest before its texts
        // are read.
        for (const char* tag : {"zh", "de"}) locale.setLanguageTag(QString::fromLatin1(tag));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QList<EqShownText> shown = eqShownTexts(page);
        QVERIFY(!s.shot(mode + "_ar_zh_de").isEmpty());
        // The ranges cover the Arabic block and the common Chinese characters. German uses
        // neither, so a match is a leftover of the first two languages.
        static const QRegularExpression arabicOrHan(QStringLiteral("[\\x{0600}-\\x{06FF}\\x{3400}-\\x{9FFF}]"));
        for (const EqShownText& t : shown) QVERIFY2(!t.text.contains(arabicOrHan), qPrintable(t.text));

        leave(s, page, back.constData());
        // The old page has been left, so the pointer must be replaced before it is read again.
        // Repeating the same choices keeps the selected band from causing differences that have
        // nothing to do with language.
        page = open(s, card.constData(), pageName.constData());
        QVERIFY(page);
        choose(s, page);
        const QList<EqShownText> fresh = eqShownTexts(page);
        const QStringList wrong = eqTextDifferences(shown, fresh);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // And that is German, not a language in between.
        const MessageCatalogue de = MessageCatalogue::lookup(QStringLiteral("de"), {});
        const QString title = de.message(mode == u"tone" ? QStringLiteral("toneEqualizer")
                                         : mode == u"graphic" ? QStringLiteral("graphicEqualizer")
                                                              : QStringLiteral("parametricEqualizer"));
        QVERIFY(std::any_of(shown.begin(), shown.end(), [&](const EqShownText& t) { return t.text == title; }));
        locale.setLanguageTag(QStringLiteral("en"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot(mode + "_en").isEmpty());
        leave(s, page, back.constData());
    }
};

QTEST_MAIN(TestScreenEqLanguage)
#include "tst_screen_eq_language.moc"
