#include "features/kugou_music/data/kugou_entry_content_service.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"

namespace {
using R = KugouValueReaders;
const QString kEntryContentTag = QStringLiteral("[KugouEntryContent] ");

Outcome<QString> failed(const QString& message, OutcomeKind kind = OutcomeKind::Failed) {
    qCWarning(lcData).noquote() << kEntryContentTag + QStringLiteral("获取失败: ") + message;
    return Failure{kind, message};
}
}  // namespace

KugouEntryContentService::KugouEntryContentService(KugouPlatformClient& platform, KugouCredentialsService& credentials,
                                                   KugouRuntimeConfig& config, KugouAuthService& auth,
                                                   ClientIpLookup clientIp)
    : m_platform(platform), m_credentials(credentials), m_config(config), m_auth(auth), m_clientIp(std::move(clientIp)) {}

QString KugouEntryContentService::maskDeviceId(const QString& deviceId) {
    if (deviceId.size() <= 8) return QStringLiteral("***");
    return deviceId.left(4) + QStringLiteral("***") + deviceId.right(4);
}

QCoro::Task<Outcome<QString>> KugouEntryContentService::fetchEntryContent() {
    // An empty host asks neither the player nor the platform anything.
    const Outcome<QUrl> base = m_platform.baseUrl();
    if (!base) co_return Failure{OutcomeKind::Unsupported, base.message()};
    qCInfo(lcData).noquote() << kEntryContentTag + QStringLiteral("开始获取入口文案: POST ") + base->toString() + kPath;

    const Outcome<> loaded = co_await m_credentials.ensureLoaded();
    if (!loaded) co_return failed(loaded.message(), loaded.kind());
    if (!m_config.canUseVipApi()) co_return failed(kIncompleteConfig);

    const Outcome<QString> identity = co_await m_auth.ensureSharedDeviceIdentity();
    if (!identity) co_return failed(identity.message(), identity.kind());
    const std::optional<QString> ip = m_clientIp ? m_clientIp() : std::nullopt;
    if (!ip) co_return failed(kNoClientIp, OutcomeKind::NotConnected);
    const QString deviceId = identity.value().trimmed();
    const QString clientIp = ip->trimmed();
    if (deviceId.isEmpty() || clientIp.isEmpty()) co_return failed(kMissingIdentity);

    // Only these fields: the common login and device fields would be refused here.
    OrderedJson body;
    body.set("pid", m_config.pid());
    body.set("device_id", deviceId);
    body.set("client_ip", clientIp);
    body.set("timestamp", m_config.nowSeconds());
    body.set("nonce", KugouPlatformClient::buildNonce(16));
    body.set("sdk_ver", "3.31.0");
    body.set("apk_ver", "1.0.19");
    qCInfo(lcData).noquote() << kEntryContentTag + QStringLiteral("参数已准备: pid=") + m_config.pid() + QStringLiteral(", client_ip=") +
                                    clientIp + QStringLiteral(", device_id=") + maskDeviceId(deviceId);

    const KugouPlatformClient::Result<KugouPlatformClient::Raw> sent =
        co_await m_platform.postSigned(kPath, std::move(body), kTimeoutMs);
    if (!sent) co_return failed(sent.message(), sent.kind());
    const KugouPlatformClient::Raw& raw = *sent;
    if (raw.transportFailed) {
        // The reply body is not logged: the platform may echo the request.
        qCWarning(lcStreaming).noquote() << kEntryContentTag + QStringLiteral("HTTP 请求失败: http=") + QString::number(raw.status);
        co_return KugouPlatformClient::httpFailureOf(raw, kFailed);
    }
    const qint64 code = R::asInt(raw.body.value("error_code"));
    const qint64 status = R::asInt(raw.body.value("status"));
    const QString content = R::asString(R::asMap(raw.body.value("data")).value("content")).trimmed();
    qCInfo(lcData).noquote() << kEntryContentTag + QStringLiteral("收到响应: http=") + QString::number(raw.status) +
                                    QStringLiteral(", error_code=") + QString::number(code) + QStringLiteral(", status=") +
                                    QString::number(status) + QStringLiteral(", content=") +
                                    (content.isEmpty() ? QStringLiteral("<empty>") : u'"' + content + u'"');
    if (code == 0 && status == 1) co_return content;
    const Failure refusal = KugouPlatformClient::refusalOf(code, R::asString(raw.body.value("error_msg")), kFailed);
    co_return failed(refusal.message, refusal.kind);
}
