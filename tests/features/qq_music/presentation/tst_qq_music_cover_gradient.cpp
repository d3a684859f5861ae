#include "fake_player_controls.h"
#include "features/qq_music/presentation/qq_music_cover_gradient.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QtTest>

// A QQ Music page's background colours from its cover: the key a cover is
// cached under, what an answer becomes, one read per cover, the newest cover
// winning over a slower older one, and a cover that gives nothing clearing
// what an older one gave.
namespace qq_gradient_test {
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// Covers answered from a table; an address holding "slow" waits for the gate.
struct GradientStage {
    FakeCoverArtworkSource artwork;
    Gate gate;
    QHash<QString, QList<QColor>> answers;
    QStringList asked;
    QStringList keys;
    QqMusicCoverGradient gradient;

    GradientStage() {
        artwork.palette = [this](QString url, QString key) { return answer(url, key); };
        gradient.useArtwork(&artwork);
    }
    QCoro::Task<std::optional<QList<QColor>>> answer(QString url, QString key) {
        asked << url;
        keys << key;
        if (url.contains(u"slow")) co_await qCoro(&gate, &Gate::opened);
        if (!answers.contains(url)) co_return std::nullopt;
        co_return answers.value(url);
    }
};
const QColor kLight("#7A5230"), kDark("#2B1C10"), kOther("#204060");
}  // namespace qq_gradient_test

using qq_gradient_test::GradientStage;

class TestQqMusicCoverGradient : public QObject {
    Q_OBJECT

private slots:
    void keyFor_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("trimmed") << "  https://y.gtimg.cn/a.jpg " << "qqmusic:https://y.gtimg.cn/a.jpg";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void keyFor() {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(QqMusicCoverGradient::keyFor(url), key);
    }

    // An answer is its first two colours; fewer than two (or none) is no gradient.
    void gradientOf_data() {
        using qq_gradient_test::kDark;
        using qq_gradient_test::kLight;
        using qq_gradient_test::kOther;
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<QColor>>("answer");
        QTest::addColumn<QList<QColor>>("gradient");
        QTest::newRow("two") << true << QList<QColor>{kLight, kDark} << QList<QColor>{kLight, kDark};
        QTest::newRow("three, two kept") << true << QList<QColor>{kLight, kDark, kOther} << QList<QColor>{kLight, kDark};
        QTest::newRow("one is none") << true << QList<QColor>{kLight} << QList<QColor>{};
        QTest::newRow("no answer") << false << QList<QColor>{} << QList<QColor>{};
    }
    void gradientOf() {
        QFETCH(bool, answered);
        QFETCH(QList<QColor>, answer);
        QFETCH(QList<QColor>, gradient);
        const std::optional<QList<QColor>> given = answered ? std::optional(answer) : std::nullopt;
        QCOMPARE(QqMusicCoverGradient::gradientOf(given), gradient);
    }

    // One read per cover under its key; a cover that gives nothing and a blank one clear the colours.
    void followsTheCover() {
        using namespace qq_gradient_test;
        GradientStage s;
        QSignalSpy changes(&s.gradient, &QqMusicCoverGradient::changed);
        s.answers.insert("https://img/a.jpg", {kLight, kDark});
        s.gradient.follow(" https://img/a.jpg ");
        QTRY_COMPARE(s.gradient.colors(), (QList<QColor>{kLight, kDark}));
        QCOMPARE(s.keys, QStringList{"qqmusic:https://img/a.jpg"});
        QCOMPARE(s.gradient.primary(), std::optional(kLight));
        QCOMPARE(s.gradient.colorNames(), (QStringList{kLight.name(QColor::HexArgb), kDark.name(QColor::HexArgb)}));
        s.gradient.follow("https://img/a.jpg");  // shown already: not read again
        QCOMPARE(s.asked.size(), 1);
        QCOMPARE(changes.count(), 1);

        s.gradient.follow("https://img/none.jpg");  // gives nothing: back to the fallback
        QTRY_VERIFY(s.gradient.colors().isEmpty());
        QCOMPARE(changes.count(), 2);
        s.gradient.follow("https://img/a.jpg");
        QTRY_COMPARE(s.gradient.colors().size(), 2);
        s.gradient.follow("  ");
        QVERIFY(s.gradient.colors().isEmpty());
        QCOMPARE(s.asked.size(), 3);
        QCOMPARE(changes.count(), 4);
    }

    // A slow older cover answers after the newer one: only the newer cover's colours stand.
    void newestCoverWins() {
        using namespace qq_gradient_test;
        GradientStage s;
        s.answers.insert("https://img/slow.jpg", {kOther, kDark});
        s.answers.insert("https://img/b.jpg", {kLight, kDark});
        s.gradient.follow("https://img/slow.jpg");
        s.gradient.follow("https://img/b.jpg");
        QTRY_COMPARE(s.gradient.colors(), (QList<QColor>{kLight, kDark}));
        emit s.gate.opened();
        QCoreApplication::processEvents();
        QCOMPARE(s.gradient.colors(), (QList<QColor>{kLight, kDark}));
        // Forgotten (the page went or started over): a running read applies nothing.
        s.gradient.follow("https://img/slow.jpg");
        s.gradient.forget();
        emit s.gate.opened();
        QCoreApplication::processEvents();
        QCOMPARE(s.gradient.colors(), (QList<QColor>{kLight, kDark}));
    }

    // Only web addresses are fetched: anything else the player names gives no colours.
    void onlyWebAddressesAreRead_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("read");
        QTest::newRow("https") << "https://img/c.jpg" << true;
        QTest::newRow("http, upper case") << "HTTP://img/c.jpg" << true;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("an asset path") << "assets/images/cover.png" << false;
    }
    void onlyWebAddressesAreRead() {
        using namespace qq_gradient_test;
        QFETCH(QString, url);
        QFETCH(bool, read);
        GradientStage s;
        s.answers.insert(url, {kLight, kDark});
        s.gradient.follow(url);
        if (read) QTRY_COMPARE(s.gradient.colors().size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(s.asked.size(), read ? 1 : 0);
        QCOMPARE(s.gradient.colors().isEmpty(), !read);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicCoverGradient)
#include "tst_qq_music_cover_gradient.moc"
