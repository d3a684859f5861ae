/*
 * Tests three decisions about checking claimed players: whose turn comes next, whether a running
 * check may go on, and whether an announced service is a known player. The helpers turn short text
 * such as "A1 K4*" and "A=1" into real inputs, so a table row reads as one situation and its
 * result. Time comes from a FakeClock that the tests advance by hand, which puts a deadline on an
 * exact millisecond without waiting. Qt Test finds the rows of a slot by the suffix _data, so both
 * names must change together.
 */
#include "data/services/discovery/discovery_check_turns.h"
#include "fake_clock.h"
#include <QTest>

namespace {
// "A1" is a claim on host A first heard 1st; a trailing "*" marks a known player.
QList<DiscoveryTurn> turnsFrom(const QString& spec) {
    QList<DiscoveryTurn> out;
    for (QString word : spec.split(' ', Qt::SkipEmptyParts)) {
        DiscoveryTurn t;
        // The star has to go before the number is read: "K9*" becomes host "K", heard 9, while
        // "9*" would not convert and would give 0.
        t.known = word.endsWith('*');
        if (t.known) word.chop(1);
        t.host = word.left(1);
        t.heard = word.mid(1).toULongLong();
        out << t;
    }
    return out;
}

// "A=2 B=1": the checks each host had started.
QHash<QString, int> startedFrom(const QString& spec) {
    QHash<QString, int> out;
    for (const QString& pair : spec.split(' ', Qt::SkipEmptyParts)) out.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    return out;
}

ServiceInfo announced(const QString& address, std::optional<QString> sn) {
    return ServiceInfo({}, "Den", "_vsnctrl._tcp", "den.local", address, 5000, std::nullopt, std::move(sn));
}
}  // namespace

class TestDiscoveryCheckTurns : public QObject {
    Q_OBJECT
private slots:
    void theTurnGoesByKnownThenHostThenFirstHeard_data() {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("next");  // the claim whose turn it is, "" for none
        QTest::newRow("nothing waits") << "" << "" << "";
        QTest::newRow("the first heard, not the newest") << "C3 B2 A1" << "" << "A1";
        // B is missing from the started counts and so stands at zero, which puts B9 before A1 and
        // A2 although it was heard last.
        QTest::newRow("a host already checked waits behind one never checked") << "A1 A2 B9" << "A=1" << "B9";
        // A and C tie at one check and B has two, so the tie falls to the first heard: 2 before 7.
        QTest::newRow("every host once before any twice") << "A2 B5 C7" << "A=1 B=2 C=1" << "A2";
        QTest::newRow("a host of many claims gets no second turn first") << "A2 A3 A4 P9" << "A=1" << "P9";
        QTest::newRow("a known player ahead of strangers heard before it") << "A1 B2 K9*" << "" << "K9*";
        // Being known outweighs the host count: K has three checks and A none, yet K4 goes first.
        QTest::newRow("a known player on a host already checked") << "A1 K4*" << "K=3" << "K4*";
        QTest::newRow("between known players, by host, then first heard") << "K1* L2* M3*" << "K=1" << "L2*";
    }
    void theTurnGoesByKnownThenHostThenFirstHeard() {
        QFETCH(QString, waiting);
        QFETCH(QString, started);
        QFETCH(QString, next);
        const QStringList words = waiting.split(' ', Qt::SkipEmptyParts);
        // The result is an index into the list, negative when nothing waits. It can be used on
        // words because turnsFrom splits the same text in the same way and keeps the order.
        const qsizetype i = DiscoveryCheckTurns::next(turnsFrom(waiting), startedFrom(started));
        QCOMPARE(i < 0 ? QString() : words[i], next);
    }

    // A host that accepted and said nothing gives its place up at once; one
    // that answers (or refuses) may go on until the whole check's deadline.
    void aCheckGoesOnUntilSilenceOrItsWholeDeadline_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("met");  // DiscoveryProbeOutcome
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("an answer at once") << 0 << int(DiscoveryProbeOutcome::answered) << true;
        QTest::newRow("a refusal") << 30 << int(DiscoveryProbeOutcome::refused) << true;
        QTest::newRow("silent past the first-byte deadline") << DiscoveryCheckDeadline::kFirstByteMs
                                                              << int(DiscoveryProbeOutcome::silent) << false;
        // This row and the next fix the edge: one millisecond before the limit goes on, the limit
        // itself does not.
        QTest::newRow("an answer just inside the whole deadline") << DiscoveryCheckDeadline::kWholeCheckMs - 1
                                                                   << int(DiscoveryProbeOutcome::answered) << true;
        QTest::newRow("an answer at the whole deadline") << DiscoveryCheckDeadline::kWholeCheckMs
                                                          << int(DiscoveryProbeOutcome::answered) << false;
    }
    void aCheckGoesOnUntilSilenceOrItsWholeDeadline() {
        QFETCH(int, afterMs);
        QFETCH(int, met);
        QFETCH(bool, goesOn);
        FakeClock clock;
        // A deadline measured from the clock's zero instead of from its own construction would
        // already be 5 seconds old here and fail the early rows.
        clock.advance(5'000);  // a check begun in the middle of a scan
        const DiscoveryCheckDeadline deadline(clock);
        clock.advance(afterMs);
        QCOMPARE(deadline.goesOn(DiscoveryProbeOutcome(met)), goesOn);
    }

    void aKnownPlayerIsItsSerialOrItsAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("known");
        // The address is not a known one, so only the serial can match, and only if the leading
        // blank and the case are ignored.
        QTest::newRow("its serial, in another case, elsewhere") << "10.0.0.77" << " sn-real" << true;
        QTest::newRow("its address, no serial announced") << "10.0.0.20" << "" << true;
        QTest::newRow("a stranger") << "10.0.0.77" << "SN-OTHER" << false;
        QTest::newRow("a stranger without a serial") << "10.0.0.77" << "" << false;
    }
    void aKnownPlayerIsItsSerialOrItsAddress() {
        QFETCH(QString, address);
        QFETCH(QString, serial);
        QFETCH(bool, known);
        const DiscoveryKnownPlayers players{{"SN-REAL"}, {"10.0.0.20"}};
        // An empty cell becomes nullopt, so those rows test a service that announced no serial,
        // not one with a blank serial.
        QCOMPARE(players.contains(announced(address, serial.isEmpty() ? std::nullopt : std::optional(serial))), known);
    }
};

// Supplies main() with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDiscoveryCheckTurns)
#include "tst_discovery_check_turns.moc"
