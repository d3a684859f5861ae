/*
 * Checks how StreamingServiceSettings finds the value of a declared key from its built-in default
 * and the store, and what callers get when it is empty. declared() sets up the same two keys over
 * a given store, and getThroughSetting() acts as a service client sending a real request to a
 * FakePlayer server. The last test leaves those sample keys aside and walks the keys of the
 * registered services, checking their naming and the masking of their secrets in logs.
 */
#include "app_streaming_services.h"
#include "fake_player.h"
#include "core/log/log_redactor.h"
#include "core/log/secret_keys.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "platform/preferences_plugin.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kHostKey = QStringLiteral("example_api_host");
const QString kTokenKey = QStringLiteral("example_anonymous_token");

// What a service client does: no request unless its host is configured.
Outcome<int> getThroughSetting(QNetworkAccessManager& network, const StreamingServiceSettings& settings) {
    // An unset host returns here, before the network is touched, and its failure is passed on as
    // it is so that the caller still sees the message naming the key.
    const Outcome<QUrl> base = settings.requireBaseUrl(kHostKey);
    if (!base) return base.failure();
    // "/ping" is an absolute path, so it replaces any path in the base URL. The reply is owned
    // here and declared before the spy, so it outlives it.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(base->resolved(QUrl("/ping")))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // QSignalSpy::wait() only notices signals that arrive while it waits, so a reply that has
    // already finished must be recognised first or it would count as a timeout.
    if (!reply->isFinished() && !finished.wait(5000)) return Failure{OutcomeKind::Timeout, {}};
    // Without an HTTP response the attribute is invalid and gives 0, so the test also counts the
    // requests that the server received.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
}  // namespace

class TestStreamingServiceSettings : public QObject {
    Q_OBJECT

    static StreamingServiceSettings declared(PreferencesPlugin& store, const QString& builtInHost) {
        // The settings work on the caller's store. Tests declare the store first, so it is
        // destroyed after them.
        StreamingServiceSettings settings(store);
        settings.declare({{kHostKey, builtInHost}, {kTokenKey, {}, true}});
        return settings;
    }

private slots:
    void storedValueReplacesBuiltIn_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("value");
        QTest::newRow("nothing stored: built-in") << QVariant() << QStringLiteral("api.example.test");
        QTest::newRow("override, trimmed") << QVariant(QStringLiteral(" other.example.test ")) << QStringLiteral("other.example.test");
        // QVariant(QString()) is a valid variant and does get stored, unlike the QVariant() of the
        // first row. An empty stored value thus switches the built-in host off instead of falling
        // back to it.
        QTest::newRow("stored empty: not configured") << QVariant(QString()) << QString();
    }
    void storedValueReplacesBuiltIn() {
        QFETCH(QVariant, stored);
        QFETCH(QString, value);
        PreferencesPlugin store;
        if (stored.isValid()) store.setValue(kHostKey, stored);
        const StreamingServiceSettings settings = declared(store, QStringLiteral("api.example.test"));
        QCOMPARE(settings.value(kHostKey), value);
        const Outcome<QString> required = settings.require(kHostKey);
        // require() must fail exactly when value() is empty, and its message must name the key.
        QCOMPARE(required.ok(), !value.isEmpty());
        if (!required) QCOMPARE(required.message(), StreamingServiceSettings::notConfiguredMessage(kHostKey));
    }

    void bareHostGoesOverHttps() {
        PreferencesPlugin store;
        const StreamingServiceSettings settings = declared(store, QStringLiteral("api.example.test"));
        // The built-in value has no scheme, so https is put in front of it.
        QCOMPARE(settings.requireBaseUrl(kHostKey).value(), QUrl(QStringLiteral("https://api.example.test")));
    }

    void undeclaredKeyIsNotConfiguredEvenWhenStored() {
        PreferencesPlugin store;
        // Declaring a key is what makes it usable; a value in the store is not enough.
        store.setValue(QStringLiteral("stray_key"), QStringLiteral("x"));
        const StreamingServiceSettings settings = declared(store, {});
        QVERIFY(!settings.require(QStringLiteral("stray_key")).ok());
    }

    void configuredHostIsCalledAndEmptyOneSendsNothing() {
        FakePlayer server;
        QVERIFY(server.start());
        QNetworkAccessManager network;
        PreferencesPlugin store;
        store.setValue(kHostKey, server.baseUrl().toString());
        const StreamingServiceSettings settings = declared(store, {});
        QVERIFY(getThroughSetting(network, settings).ok());
        QCOMPARE(server.requests(QStringLiteral("/ping")).size(), 1);

        PreferencesPlugin emptyStore;
        const StreamingServiceSettings unset = declared(emptyStore, {});
        // This has to come before the call that logs the warning, and QTest fails the test if the
        // message does not appear. The text contains the value of kHostKey, so the two must change
        // together.
        QTest::ignoreMessage(QtWarningMsg, "[StreamingServiceSettings] example_api_host is not configured; nothing sent");
        const Outcome<int> failed = getThroughSetting(network, unset);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.message(), StreamingServiceSettings::notConfiguredMessage(kHostKey));
        // Counted by its own route: the fake's loopback address may hear another test's probe.
        QCOMPARE(server.requests(QStringLiteral("/ping")).size(), 1);
    }

    // Every service's secret is masked by the one secret-key set, and every
    // key follows the store's snake_case naming.
    void servicesKeysAreSnakeCaseAndSecretsMasked() {
        const AppStreamingServices app;
        QList<StreamingSettingKey> all;
        for (const StreamingServiceProfile& profile : app.registry.profiles()) all += profile.settingsKeys;
        // Without this check an empty registry would pass, since the loop below would test
        // nothing.
        QVERIFY(!all.isEmpty());
        // At least one underscore is required: "example_api_host" matches, while a single word
        // such as "token" does not.
        static const QRegularExpression snake(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+$"));
        for (const StreamingSettingKey& k : all) {
            QVERIFY2(snake.match(k.key).hasMatch(), qPrintable(k.key));
            // Equality works both ways: a secret missing from the key set fails, and so does an
            // ordinary key that the set would mask.
            QCOMPARE(SecretKeys::isSecretKey(k.key), k.secret);
            if (!k.secret) continue;
            // The sample has the form key=value, and no part of the check depends on what the
            // redactor puts in place of the value.
            const QString line = LogRedactor::redactSensitiveLogText(k.key + QStringLiteral("=0123456789abcdef"));
            QVERIFY2(!line.contains(QStringLiteral("0123456789abcdef")), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestStreamingServiceSettings)
#include "tst_streaming_service_settings.moc"
