/*
 * Checks the link's transition function with tables: each row gives a starting link and one event,
 * and the test compares the link that comes back. The first table follows state and reason, the
 * second the identity check carried beside them, and the last test covers the predicates derived
 * from the state. No session, clock or network takes part, so a failing row points at the
 * transition rules themselves.
 */
#include "data/services/session/device_link.h"
#include <QTest>

// QTest keeps column values by meta type, so the enums are registered here to be usable in
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(DeviceLinkState)
Q_DECLARE_METATYPE(DeviceLinkEvent)
Q_DECLARE_METATYPE(DeviceIdentityCheck)

// The link's transitions: state × event → state, reason.
class TestDeviceLink : public QObject {
    Q_OBJECT
private slots:
    void transitions_data() {
        using S = DeviceLinkState;
        using E = DeviceLinkEvent;
        QTest::addColumn<DeviceLinkState>("from");
        QTest::addColumn<QString>("fromReason");
        QTest::addColumn<DeviceLinkEvent>("event");
        QTest::addColumn<QString>("eventReason");
        QTest::addColumn<DeviceLinkState>("to");
        QTest::addColumn<QString>("toReason");
        const QString hb = QStringLiteral("heartbeat_failed");
        QTest::newRow("nothing current, attempt begins") << S::none << "" << E::connectStarted << "" << S::connecting << "";
        QTest::newRow("online, attempt at another player") << S::online << "" << E::connectStarted << "" << S::connecting << "";
        // The reason outlives the start of an attempt and goes away with the commit in the next
        // row. A reader of the link may therefore find heartbeat_failed while the state is
        // connecting.
        QTest::newRow("attempt keeps the old reason") << S::unavailable << hb << E::connectStarted << "" << S::connecting << hb;
        QTest::newRow("commit clears the reason") << S::connecting << hb << E::connectCommitted << "" << S::online << "";
        QTest::newRow("heartbeat fails while online") << S::online << "" << E::httpFailed << hb << S::unavailable << hb;
        // The newest failure replaces the stored reason: "x" becomes heartbeat_failed while the
        // state stays unavailable.
        QTest::newRow("fails again, reason follows") << S::unavailable << "x" << E::httpFailed << hb << S::unavailable << hb;
        // A failed request must not lift unreachable to unavailable, because that state says the
        // path exists. The reason is still recorded.
        QTest::newRow("fails off the path: still unreachable") << S::unreachable << "" << E::httpFailed << hb << S::unreachable << hb;
        QTest::newRow("a failure never ends an attempt") << S::connecting << "" << E::httpFailed << hb << S::connecting << hb;
        QTest::newRow("reply brings it back") << S::unavailable << hb << E::httpSucceeded << "" << S::online << "";
        // A success may belong to the player being left, so it must not turn an attempt into
        // online; the commit row above does that.
        QTest::newRow("old player's reply during an attempt") << S::connecting << "" << E::httpSucceeded << "" << S::connecting << "";
        QTest::newRow("reply without a player") << S::none << "" << E::httpSucceeded << "" << S::none << "";
        QTest::newRow("subnet lost while online") << S::online << "" << E::pathLost << "" << S::unreachable << "";
        QTest::newRow("subnet lost while unavailable") << S::unavailable << hb << E::pathLost << "" << S::unreachable << hb;
        QTest::newRow("path lost during an attempt") << S::connecting << "" << E::pathLost << "" << S::connecting << "";
        // Coming back takes two events. From unreachable with heartbeat_failed, pathConfirmed
        // gives unavailable with the same reason, and a later httpSucceeded gives online with the
        // reason cleared.
        QTest::newRow("path back: reachable, not yet answering") << S::unreachable << hb << E::pathConfirmed << "" << S::unavailable << hb;
        QTest::newRow("path confirmed while online") << S::online << "" << E::pathConfirmed << "" << S::online << "";
        QTest::newRow("cleared") << S::unavailable << hb << E::cleared << "" << S::none << "";
        QTest::newRow("cleared during an attempt") << S::connecting << "" << E::cleared << "" << S::none << "";
        QTest::newRow("another player picked") << S::online << "" << E::switchStarted << "" << S::switching << "";
        QTest::newRow("picked while unavailable") << S::unavailable << hb << E::switchStarted << "" << S::switching << hb;
        // Letting the old player go is a step inside a switch, so cleared drops the reason but
        // keeps switching. During a plain attempt the same event ends in none, as in the row
        // "cleared during an attempt".
        QTest::newRow("old player let go mid-switch") << S::switching << hb << E::cleared << "" << S::switching << "";
        QTest::newRow("old player's reply mid-switch") << S::switching << "" << E::httpSucceeded << "" << S::switching << "";
        QTest::newRow("old player's failure mid-switch") << S::switching << "" << E::httpFailed << hb << S::switching << hb;
        QTest::newRow("path lost mid-switch") << S::switching << "" << E::pathLost << "" << S::switching << "";
        QTest::newRow("attempt at the new player") << S::switching << "" << E::connectStarted << "" << S::connecting << "";
        // By the time a switch ends, the attempt has normally moved the state on. The event then
        // changes nothing, so the result of the attempt, online or unavailable, stands.
        QTest::newRow("switch ends on the new player") << S::online << "" << E::switchEnded << "" << S::online << "";
        QTest::newRow("switch ends after a failed attempt") << S::unavailable << hb << E::switchEnded << "" << S::unavailable << hb;
        // Still reading switching at the end means no attempt took over, so the link falls back to
        // none instead of staying stuck.
        QTest::newRow("switch ends with no attempt") << S::switching << hb << E::switchEnded << "" << S::none << "";
        QTest::newRow("switch end outside a switch") << S::none << "" << E::switchEnded << "" << S::none << "";
    }
    void transitions() {
        QFETCH(DeviceLinkState, from);
        QFETCH(QString, fromReason);
        QFETCH(DeviceLinkEvent, event);
        QFETCH(QString, eventReason);
        QFETCH(DeviceLinkState, to);
        QFETCH(QString, toReason);
        const DeviceLink next = DeviceLink::next(DeviceLink{from, fromReason}, event, eventReason);
        // Comparing names instead of enum values makes a mismatch print readable states.
        QCOMPARE(linkStateName(next.state), linkStateName(to));
        QCOMPARE(next.reason, toReason);
    }

    // The identity check rides along: doubted and settled by its own events,
    // settled by a commit or a clear, kept through everything else; the
    // identity events leave the state and the reason alone.
    void identityCheck_data() {
        using S = DeviceLinkState;
        using E = DeviceLinkEvent;
        using I = DeviceIdentityCheck;
        QTest::addColumn<DeviceLinkState>("from");
        QTest::addColumn<DeviceIdentityCheck>("fromIdentity");
        QTest::addColumn<DeviceLinkEvent>("event");
        QTest::addColumn<DeviceLinkState>("to");
        QTest::addColumn<DeviceIdentityCheck>("toIdentity");
        QTest::newRow("doubted while online") << S::online << I::settled << E::identityDoubted << S::online << I::recheckDue;
        QTest::newRow("doubted while unreachable") << S::unreachable << I::settled << E::identityDoubted << S::unreachable << I::recheckDue;
        QTest::newRow("check passes") << S::unavailable << I::recheckDue << E::identitySettled << S::unavailable << I::settled;
        QTest::newRow("a new commit settles it") << S::connecting << I::recheckDue << E::connectCommitted << S::online << I::settled;
        QTest::newRow("a clear settles it") << S::unavailable << I::recheckDue << E::cleared << S::none << I::settled;
        // An HTTP reply shows that something answers, not that it is the same device. The link
        // goes online while the recheck stays due.
        QTest::newRow("a reply alone does not") << S::unavailable << I::recheckDue << E::httpSucceeded << S::online << I::recheckDue;
        QTest::newRow("kept through a failure") << S::online << I::recheckDue << E::httpFailed << S::unavailable << I::recheckDue;
        QTest::newRow("kept through an attempt") << S::online << I::recheckDue << E::connectStarted << S::connecting << I::recheckDue;
        QTest::newRow("kept when the path returns") << S::unreachable << I::recheckDue << E::pathConfirmed << S::unavailable << I::recheckDue;
    }
    void identityCheck() {
        QFETCH(DeviceLinkState, from);
        QFETCH(DeviceIdentityCheck, fromIdentity);
        QFETCH(DeviceLinkEvent, event);
        QFETCH(DeviceLinkState, to);
        QFETCH(DeviceIdentityCheck, toIdentity);
        const QString reason = QStringLiteral("heartbeat_failed");
        const DeviceLink next = DeviceLink::next(DeviceLink{from, reason, fromIdentity}, event, reason);
        QCOMPARE(linkStateName(next.state), linkStateName(to));
        // Compared as int, so a mismatch prints the two numbers.
        QCOMPARE(int(next.identity), int(toIdentity));
        QCOMPARE(next.identityRecheckDue(), toIdentity == DeviceIdentityCheck::recheckDue);
        // The reason is checked for the two identity events alone, since others may change it; a
        // commit, for one, clears it.
        if (event == DeviceLinkEvent::identityDoubted || event == DeviceLinkEvent::identitySettled)
            QCOMPARE(next.reason, reason);
    }

    // Usable means online and nothing else; reachable includes unavailable.
    void usableAndReachable() {
        using S = DeviceLinkState;
        // The flags after the state are online, reachable and connecting, in that order. The
        // unavailable row is the one that separates reachable from online.
        const QList<std::tuple<S, bool, bool, bool>> rows = {
            {S::none, false, false, false},        {S::connecting, false, false, true},
            {S::online, true, true, false},        {S::unavailable, false, true, false},
            {S::unreachable, false, false, false}, {S::switching, false, false, false},
        };
        for (const auto& [state, online, reachable, connecting] : rows) {
            const DeviceLink link{state, {}};
            QCOMPARE(link.isOnline(), online);
            QCOMPARE(link.isReachable(), reachable);
            QCOMPARE(link.isConnecting(), connecting);
        }
    }
};

// Runs without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestDeviceLink)
#include "tst_device_link.moc"
