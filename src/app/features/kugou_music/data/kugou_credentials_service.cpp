/*
 * Trades a freshly generated RSA key pair for the partner id and key: the public half goes out
 * with the request, the reply comes back encrypted, and the private half opens it before the
 * values reach the runtime config. ensureLoaded is the gate in front of load: unless forced, it
 * returns at once on valid credentials or joins an exchange already running. Both coroutines copy
 * the m_alive pointer, because the service may be destroyed while they are suspended.
 */
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_rsa_key_pair.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QJsonDocument>
#include <QRandomGenerator>

// Shared by the coroutine that runs the exchange and those waiting for it. Each holds its own
// shared_ptr, so the outcome stays readable after m_inFlight is reset or the service is gone.
struct KugouCredentialsService::Flight {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    Outcome<> outcome;
};

KugouCredentialsService::KugouCredentialsService(KugouMusicApi& api, KugouRuntimeConfig& config)
    : m_api(api), m_config(config) {}

KugouCredentialsService::~KugouCredentialsService() { *m_alive = false; }

// A forced call skips both shortcuts: it starts its own exchange even while another is running,
// and takes over m_inFlight.
QCoro::Task<Outcome<>> KugouCredentialsService::ensureLoaded(bool forceRefresh) {
    if (!forceRefresh && m_config.hasValidRuntimeCredentials()) co_return Outcome<>();
    if (!forceRefresh && m_inFlight) {
        const std::shared_ptr<Flight> flight = m_inFlight;
        co_await AsyncLatch::wait(flight->done, m_config.clock(), -1);
        // A copy: every waiter gets the same outcome.
        const Outcome<> outcome = flight->outcome;
        co_return outcome;
    }
    auto flight = std::make_shared<Flight>();
    m_inFlight = flight;
    const std::shared_ptr<bool> alive = m_alive;
    Outcome<> outcome = co_await load();
    // The outcome must be written before the latch opens, since waiters read it as soon as they
    // resume.
    flight->outcome = outcome;
    flight->done->open();
    // A forced refresh may have installed a newer flight meanwhile; the comparison keeps this one
    // from removing it.
    if (*alive && m_inFlight == flight) m_inFlight.reset();
    co_return outcome;
}

QCoro::Task<Outcome<>> KugouCredentialsService::load() {
    using R = KugouValueReaders;
    const std::shared_ptr<bool> alive = m_alive;
    // Key generation is slow, so it runs on another thread. The pair then stays in this frame
    // across the request, as its private half is needed to open the reply.
    const std::optional<KugouRsaKeyPair> pair = co_await Async::offThread([] { return KugouRsaKeyPair::generate(); });
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, kLoadFailed};
    if (!pair) co_return Failure{OutcomeKind::Failed, kLoadFailed};
    const QString requestId = QStringLiteral("kugou_credentials_") +
                              QString::number(m_config.clock().now().toMSecsSinceEpoch()) + u'_' +
                              QString::number(QRandomGenerator::system()->bounded(2147483647), 16);
    const auto result = co_await m_api.kugouMusicCredentials(pair->exponentHex(), pair->modulusHex(), requestId);
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, kLoadFailed};
    if (!result.ok()) co_return Failure{OutcomeKind::Failed, kLoadFailed};
    const QJsonObject reply = result->raw;
    if (R::asInt(reply.value("code")) != 200) {
        const QString message = R::asString(reply.value("message"));
        co_return Failure{OutcomeKind::Refused, message.isEmpty() ? kLoadFailed : message};
    }
    const QJsonObject data = R::asMap(reply.value("data"));
    const QString cipher = R::asString(data.value("encryptedPayload"));
    if (cipher.isEmpty()) co_return Failure{OutcomeKind::BadReply, kNoCipher};
    // Strict decoding: a stray character fails here instead of being skipped and surfacing later
    // as a decryption error.
    const auto decoded = QByteArray::fromBase64Encoding(cipher.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) co_return Failure{OutcomeKind::BadReply, QStringLiteral("invalid base64 payload")};
    const std::optional<QByteArray> plain = pair->decrypt(*decoded);
    if (!plain) co_return Failure{OutcomeKind::BadReply, QStringLiteral("rsa decryption failed")};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*plain, &error);
    if (error.error != QJsonParseError::NoError) co_return Failure{OutcomeKind::BadReply, error.errorString()};
    const QJsonObject payload = doc.object();
    const QString pid = R::asString(payload.value("pid"));
    const QString pkey = R::asString(payload.value("pkey"));
    if (pid.isEmpty() || pkey.isEmpty()) co_return Failure{OutcomeKind::BadReply, kIncomplete};
    qint64 expiresAt = R::asInt(payload.value("expiresAt"));
    // The decrypted expiry wins; a value of zero or less falls back to the one sent beside the
    // cipher text.
    if (expiresAt < 1) expiresAt = R::asInt(data.value("expiresAt"));
    const QString profile = R::asString(payload.value("profile"));
    m_config.setRuntimeCredentials(expiresAt, pid, pkey, profile);
    // The partner id is the platform's public app id; the key never reaches the log.
    qCInfo(lcData).noquote() << QStringLiteral("[KugouCredentialsService] credentials loaded profile=") + profile +
                                    QStringLiteral(" expiresAt=") + QString::number(expiresAt);
    co_return Outcome<>();
}
