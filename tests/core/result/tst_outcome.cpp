/*
 * Checks that a result keeps its kind, message and value through the conversions a caller puts it
 * through: handed on as a failure of another value type, awaited from a coroutine, or translated
 * by ApiOutcome::of from a device reply. The two small coroutines at the top stand in for
 * operations, one refused and one returning 7. The mapping test is driven by a table of rows, and
 * no test leaves state for another.
 */
#include "core/result/outcome.h"
#include "data/services/device_api/api_outcome.h"
#include <QtTest>

// Lets the kind travel inside a QVariant, which is how Qt Test stores a data column; addColumn and
// QFETCH on OutcomeKind need it.
Q_DECLARE_METATYPE(OutcomeKind)

namespace {
QCoro::Task<Outcome<>> refused() { co_return Failure{OutcomeKind::Refused, QStringLiteral("device busy")}; }
QCoro::Task<Outcome<int>> seven() { co_return 7; }
}  // namespace

class TestOutcome : public QObject {
    Q_OBJECT
private slots:
    void aFailureKeepsItsKindAndMessageAcrossValueTypes() {
        const Outcome<> command = Failure{OutcomeKind::Refused, QStringLiteral("device busy")};
        QVERIFY(!command);
        QCOMPARE(command.kind(), OutcomeKind::Refused);
        QCOMPARE(command.message(), QStringLiteral("device busy"));
        // Handed on as another operation's failure, nothing is lost.
        const Outcome<QString> read = command.failure();
        QVERIFY(!read.ok());
        QCOMPARE(read.kind(), OutcomeKind::Refused);
        QCOMPARE(read.message(), QStringLiteral("device busy"));
        QCOMPARE(read.valueOr(QStringLiteral("fallback")), QStringLiteral("fallback"));
    }

    void aFailureWithoutAKindStillFails() {
        QVERIFY(!Outcome<>(Failure{OutcomeKind::None, {}}).ok());
        // None is the kind of a success, so a failure given it is turned into Failed; otherwise
        // kind() would contradict ok().
        QCOMPARE(Outcome<int>::failure(OutcomeKind::None).kind(), OutcomeKind::Failed);
    }

    void successCarriesTheValue() {
        QVERIFY(Outcome<>().ok());
        const Outcome<QString> read = QStringLiteral("x");
        QVERIFY(read);
        QCOMPARE(read.kind(), OutcomeKind::None);
        QCOMPARE(read.value(), QStringLiteral("x"));
        QVERIFY(read.message().isEmpty());
    }

    void awaitedOutcomesConvert() {
        std::optional<bool> refusedWent;
        std::optional<Outcome<int>> value;
        // Neither awaited coroutine suspends on anything, so this one runs to its end inside the
        // call and both results can be compared right after it.
        [](std::optional<bool>& a, std::optional<Outcome<int>>& b) -> QCoro::Task<> {
            a = co_await wentThrough(refused());
            b = co_await seven();
        }(refusedWent, value);
        QCOMPARE(refusedWent, std::optional<bool>(false));
        QVERIFY(value && value->ok());
        QCOMPARE(value->value(), 7);
    }

    void deviceApiFailuresMapOntoOutcomeKinds_data() {
        // The API kind travels as int and is cast back in the test, so ApiError::Kind needs no
        // metatype of its own.
        QTest::addColumn<int>("apiKind");
        QTest::addColumn<OutcomeKind>("kind");
        QTest::newRow("receive time-out") << int(ApiError::Kind::ReceiveTimeout) << OutcomeKind::Timeout;
        QTest::newRow("no endpoint") << int(ApiError::Kind::EndpointUnavailable) << OutcomeKind::NotConnected;
        QTest::newRow("device changed") << int(ApiError::Kind::StaleEndpoint) << OutcomeKind::Cancelled;
        QTest::newRow("unreadable reply") << int(ApiError::Kind::Format) << OutcomeKind::BadReply;
        QTest::newRow("connection") << int(ApiError::Kind::Connection) << OutcomeKind::Connection;
    }
    void deviceApiFailuresMapOntoOutcomeKinds() {
        QFETCH(int, apiKind);
        QFETCH(OutcomeKind, kind);
        const auto api = ApiResult<int>::failure(ApiError::make(ApiError::Kind(apiKind), QStringLiteral("why")));
        const Outcome<int> outcome = ApiOutcome::of(api);
        QCOMPARE(outcome.kind(), kind);
        QCOMPARE(outcome.message(), QStringLiteral("why"));
        QCOMPARE(ApiOutcome::of(ApiResult<int>::success(3)).value(), 3);
    }

    void aRefusedMusicCommandCarriesTheDevicesText() {
        const Outcome<> o = ApiOutcome::of(MusicCommandResult::failed(MusicCommandFailure::rejected, "device busy"));
        QCOMPARE(o.kind(), OutcomeKind::Refused);
        QCOMPARE(o.message(), QStringLiteral("device busy"));
        QVERIFY(ApiOutcome::of(MusicCommandResult::ok()).ok());
    }
};

QTEST_GUILESS_MAIN(TestOutcome)
#include "tst_outcome.moc"
