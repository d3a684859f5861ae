/*
 * Sends feedback and diagnostic logs to the support platform over HTTPS, accepting a pinned
 * certificate where the system's check fails. Both submissions collect metadata, load the pin with
 * ensureTlsTrust(), post to a path under baseUrl(), attach applyPinning() to the reply and await
 * finish(). There the reply becomes either a receipt from parseResult() or a user-facing error
 * from mapFailure(). Logs take an extra step: a callback builds an archive around a manifest,
 * sendArchive() streams it, and another callback may delete it.
 */
#include "data/services/support/mobile_support_service.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "core/net/normalize_device_identifier.h"
#include "platform/package_info_plugin.h"
#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSysInfo>
#include <QTimeZone>
#include <limits>
#include "core/log/log_categories.h"

namespace {

// The name goes into the quoted header as it is, so it must not contain a quote or line break; the
// value travels in the body as UTF-8 and has no such limit.
QHttpPart textPart(const QString& name, const QString& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

}  // namespace

MobileSupportService::MobileSupportService(Options options, Clock& clock)
    : m_options(std::move(options)), m_clock(clock) {
    // submitFeedback() and sendArchive() post through this pointer without testing it, so it must
    // be set and must outlive the requests.
    Q_ASSERT_X(m_options.network, "MobileSupportService", "the caller passes its web client");
}

MobileSupportService::~MobileSupportService() = default;

void MobileSupportService::setEndpoint(const QString& host, int port, const QString& certificateAssetPath) {
    m_options.host = host;
    m_options.port = port;
    m_options.certificateAssetPath = certificateAssetPath;
    // The cached pin belongs to the old asset; dropping it makes the next ensureTlsTrust() read
    // the new one. Requests already sent keep the pin, host and port that applyPinning() copied
    // for them.
    m_pinnedDer.reset();
}

QUrl MobileSupportService::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_options.host);
    // The default port stays out of the URL; applyPinning() puts it back with
    // url.port(kDefaultPort) when it compares.
    if (m_options.port != kDefaultPort) url.setPort(m_options.port);
    url.setPath(QString::fromLatin1(kBasePath));
    return url;
}

QCoro::Task<MobileSupportService::Outcome<MobileDeviceIdentity>> MobileSupportService::loadDeviceIdentity(
    const QString& currentSerial, bool hasCurrentDevice) {
    using Result = Outcome<MobileDeviceIdentity>;
    // The connected player's serial comes first. The stored one is used only when no player is
    // connected: falling back while one is connected but has no usable serial could file the
    // report under a different player.
    if (const auto id = normalizeDeviceIdentifier(currentSerial)) {
        qCInfo(lcSupport).noquote() << "[MobileSupport] device identity resolved source=current_device";
        co_return Result::success(MobileDeviceIdentity{*id});
    }
    if (!hasCurrentDevice && m_options.storedDeviceSn) {
        if (const auto id = normalizeDeviceIdentifier(m_options.storedDeviceSn())) {
            qCInfo(lcSupport).noquote() << "[MobileSupport] device identity resolved source=stored_cache";
            co_return Result::success(MobileDeviceIdentity{*id});
        }
    }
    co_return Result::failure(MobileSupportError(QStringLiteral("请先连接支持问题反馈的维珊尼设备"),
                                                 QStringLiteral("missing_device_identity")));
}

bool MobileSupportService::matchesPinnedCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                                    const QByteArray& pinnedDer, const QString& pinnedHost,
                                                    int pinnedPort) {
    // The empty-pin test matters because a reply without a certificate chain yields an empty leaf,
    // which would otherwise equal an empty pin. Host case is ignored, but the certificate must
    // match byte for byte, so a renewed certificate needs a new asset.
    return !pinnedDer.isEmpty() && host.toLower() == pinnedHost.toLower() && port == pinnedPort &&
           certificateDer == pinnedDer;
}

bool MobileSupportService::matchesPinnedOtaCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                                       const QByteArray& pinnedDer) {
    // Compares against the built-in default host and port, not those given to setEndpoint().
    return matchesPinnedCertificate(certificateDer, host, port, pinnedDer, QString::fromLatin1(kDefaultHost),
                                    kDefaultPort);
}

std::optional<MobileSupportError> MobileSupportService::ensureTlsTrust() {
    // An empty return means the pin is ready, and a returned error means nothing may be sent. The
    // asset is read once and then kept until setEndpoint() drops it; a failed read is not
    // remembered, so the next submission tries again.
    if (m_pinnedDer) return std::nullopt;
    QFile asset(m_options.certificateAssetPath);
    if (!asset.open(QIODevice::ReadOnly))
        return MobileSupportError(QStringLiteral("support certificate asset unreadable: ") + m_options.certificateAssetPath);
    // The asset holds the DER bytes as Base64 text. Decoding stops at any foreign character, so
    // the trim is what lets a file ending in a newline pass.
    const auto der = QByteArray::fromBase64Encoding(asset.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!der || (*der).isEmpty()) return MobileSupportError(QStringLiteral("support certificate asset is not valid Base64"));
    m_pinnedDer = *der;
    qCInfo(lcSupport).noquote() << "[MobileSupport] OTA trust configured mode=certificate-pinning";
    return std::nullopt;
}

// Dereferences m_pinnedDer, so ensureTlsTrust() must have succeeded before. Call it right after
// post(), before control returns to the event loop, or sslErrors could fire with no handler
// connected. The lambda captures values rather than the service.
void MobileSupportService::applyPinning(QNetworkReply* reply) {
    // The system's roots decide first; only what they reject is compared with the pin.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply, pinned = *m_pinnedDer, host = m_options.host, port = m_options.port](
                         const QList<QSslError>& errors) {
                         const QList<QSslCertificate> chain = reply->sslConfiguration().peerCertificateChain();
                         // The first certificate in the chain is the server's own, the one
                         // compared with the pin. Unless it, the host and the port all match, the
                         // errors stand and the request fails.
                         const QByteArray leaf = chain.isEmpty() ? QByteArray() : chain.first().toDer();
                         const QUrl url = reply->url();
                         if (matchesPinnedCertificate(leaf, url.host(), url.port(kDefaultPort), pinned, host, port))
                             reply->ignoreSslErrors(errors);
                     });
}

QList<QPair<QString, QString>> MobileSupportService::collectMetadata(
    const std::optional<MobileSupportDeviceInfo>& deviceInfo) const {
    const PackageInfoPlugin* info = m_options.packageInfo;
    // The app's own facts are always listed, with empty version strings when there is no package
    // info, whereas unknown device facts are left out by toMetadata().
    QList<QPair<QString, QString>> metadata{
        {QStringLiteral("app_version"), info ? info->version() : QString()},
        {QStringLiteral("build_number"), info ? info->buildNumber() : QString()},
        {QStringLiteral("platform"), QStringLiteral("macos")},
        {QStringLiteral("os_version"), QSysInfo::prettyProductName()},
    };
    if (deviceInfo) metadata += deviceInfo->toMetadata();
    return metadata;
}

MobileSupportService::Outcome<MobileSupportResult> MobileSupportService::parseResult(const QJsonObject& reply) {
    const QJsonValue id = reply.value(QStringLiteral("feedback_id"));
    const QJsonValue ticket = reply.value(QStringLiteral("ticket_no"));
    // Accepts an id sent as text or as a number: 12345 becomes "12345". Seventeen significant
    // digits keep a long whole number from being rounded to the usual six or turned into exponent
    // form. Other JSON types give an empty string, which the check below refuses.
    const auto text = [](const QJsonValue& v) {
        if (v.isString()) return v.toString();
        if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
        return QString();
    };
    MobileSupportResult result{text(id), text(ticket)};
    // Only the JSON value true counts as success, not "true" or 1, and both ids must be present,
    // so a caller holding a receipt can rely on both.
    if (reply.value(QStringLiteral("success")) != QJsonValue(true) || result.feedbackId.isEmpty() ||
        result.ticketNo.isEmpty())
        return Outcome<MobileSupportResult>::failure(MobileSupportError(QStringLiteral("服务器返回的反馈结果无效")));
    return Outcome<MobileSupportResult>::success(result);
}

MobileSupportError MobileSupportService::mapFailure(std::optional<int> httpStatus,
                                                        const std::optional<QJsonObject>& body,
                                                        const QString& clientMessage) {
    // The order of the cases matters. Known codes in the body are tested before the bare 429, so a
    // rate_limited reply with that status keeps its own message and delay instead of becoming
    // ip_rate_limited.
    std::optional<QString> code;
    std::optional<int> retry;
    if (body) {
        if (const QJsonValue v = body->value(QStringLiteral("error")); v.isString()) code = v.toString();
        // A delay past int range is no delay the app can use.
        if (const QJsonValue v = body->value(QStringLiteral("retry_after_seconds")); v.isDouble())
            if (const auto seconds = JsonReader::wholeNumber(v); seconds && qAbs(*seconds) <= std::numeric_limits<int>::max())
                retry = int(*seconds);
    }
    // With retry_after_seconds 90 the text says 90. Without it the text says 60, while the error's
    // retryAfterSeconds stays empty, so callers can tell a server's delay from the assumed one.
    if (code == u"rate_limited")
        return {QStringLiteral("操作过于频繁，请在 %1 秒后重试").arg(retry.value_or(60)), code, retry};
    if (code == u"daily_quota_exceeded") return {QStringLiteral("今日提交次数已达上限，请明天再试"), code};
    if (code == u"storage_quota_exceeded")
        return {QStringLiteral("该设备的诊断日志存储已达上限，请等待旧日志过期后再试"), code};
    if (code == u"storage_capacity_reached") return {QStringLiteral("平台诊断日志存储暂时已满，请稍后再试"), code};
    if (httpStatus == 429) return {QStringLiteral("当前网络提交过于频繁，请稍后再试"), QStringLiteral("ip_rate_limited")};
    // Two server codes are merged into one, so callers need to test only invalid_device_identity.
    if (code == u"device_not_found" || code == u"invalid_device_identity")
        return {QStringLiteral("当前设备身份无法在平台验证，请重新连接设备后再试"), QStringLiteral("invalid_device_identity")};
    // The text falls back in steps: the server's message, then the network client's, then a fixed
    // one, so the user is never shown a blank error.
    QString message;
    if (body && body->value(QStringLiteral("message")).isString()) message = body->value(QStringLiteral("message")).toString();
    if (message.isEmpty()) message = clientMessage;
    if (message.isEmpty()) message = QStringLiteral("网络请求失败");
    return {message, code, retry};
}

QCoro::Task<MobileSupportService::Outcome<MobileSupportResult>> MobileSupportService::finish(const QString& operation,
                                                                                          QNetworkReply* rawReply) {
    // Takes ownership of the reply and frees it when the coroutine ends, along with a form
    // parented to it. The operation name is held by reference, so callers must await the task in
    // the same expression that passes a temporary.
    std::unique_ptr<QNetworkReply> reply(rawReply);
    co_await qCoro(reply.get()).waitForFinished();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status exists when the request broke before an HTTP answer arrived, as with a failed
        // host lookup; it is then logged as "null".
        const std::optional<int> status = statusAttr.isValid() ? std::optional(statusAttr.toInt()) : std::nullopt;
        const QUrl url = reply->url();
        const QString kind = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
        qCWarning(lcSupport).noquote() << "[MobileSupport] " + operation + " failed type=" + kind +
                                    " status=" + (status ? QString::number(*status) : QStringLiteral("null")) +
                                    " uri=" + url.scheme() + "://" + url.host() + url.path() +
                                    " message=" + reply->errorString() + " cause=" + QString::number(reply->error());
        // HTTP error statuses arrive here as network errors, and their body may still carry the
        // platform's code. A body that is not a JSON object counts as none.
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        co_return Outcome<MobileSupportResult>::failure(
            mapFailure(status, doc.isObject() ? std::optional(doc.object()) : std::nullopt, reply->errorString()));
    }
    // Malformed JSON gives an empty object here, which parseResult() rejects as an invalid result.
    co_return parseResult(QJsonDocument::fromJson(body).object());
}

QCoro::Task<MobileSupportService::Outcome<MobileSupportResult>> MobileSupportService::submitFeedback(
    QString category, QString contact, QString content, std::optional<MobileSupportDeviceInfo> deviceInfo,
    MobileDeviceIdentity identity) {
    const auto metadata = collectMetadata(deviceInfo);
    // Must come before post(): without a pin nothing is sent, and applyPinning() needs it.
    if (auto untrusted = ensureTlsTrust()) co_return Outcome<MobileSupportResult>::failure(std::move(*untrusted));
    QJsonObject payload{{"device_identifier", identity.deviceIdentifier},
                        {"category", category},
                        {"content", content.trimmed()},
                        {"contact", contact.trimmed()}};
    // Metadata sits beside the main fields at the top level; insert() replaces an existing key, so
    // a new metadata key must not reuse one of the names above.
    for (const auto& [key, value] : metadata) payload.insert(key, value);
    QUrl url = baseUrl();
    url.setPath(url.path() + QStringLiteral("/feedback"));
    QNetworkRequest request(url);
    // Limits how long the transfer may stall without any bytes moving, not its total time; a
    // timeout reaches finish() as a network error.
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = m_options.network->post(request, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    applyPinning(reply);
    co_return co_await finish(QStringLiteral("feedback"), reply);
}

QCoro::Task<MobileSupportService::Outcome<MobileSupportResult>> MobileSupportService::uploadDiagnosticLogs(
    std::optional<MobileSupportDeviceInfo> deviceInfo, MobileDeviceIdentity identity,
    std::optional<QString> feedbackId) {
    using Result = Outcome<MobileSupportResult>;
    const auto metadata = collectMetadata(deviceInfo);
    if (auto untrusted = ensureTlsTrust()) co_return Result::failure(std::move(*untrusted));
    // Read once, so the UTC timestamp and the zone offset describe the same moment even around a
    // clock change.
    const QDateTime now = m_clock.now();
    // The offset is in minutes: UTC+8 gives 28800 / 60 = 480. A missing feedback id is written as
    // an explicit null here, while the upload form leaves the field out.
    QJsonObject manifest{
        {"schema_version", 1},
        {"created_at_utc", now.toUTC().toString(Qt::ISODateWithMs)},
        {"locale", QLocale::system().name()},
        {"time_zone", QString::fromUtf8(QTimeZone::systemTimeZoneId())},
        {"time_zone_offset_minutes", now.offsetFromUtc() / 60},
        {"feedback_id", feedbackId ? QJsonValue(*feedbackId) : QJsonValue(QJsonValue::Null)},
    };
    for (const auto& [key, value] : metadata) manifest.insert(key, value);
    // An absent callback and one that returns no path end in the same failure, before anything is
    // sent.
    if (!m_options.buildArchive) co_return Result::failure(MobileSupportError(QStringLiteral("diagnostic log archive unavailable")));
    const std::optional<QString> archivePath = co_await m_options.buildArchive(manifest);
    if (!archivePath) co_return Result::failure(MobileSupportError(QStringLiteral("diagnostic log archive unavailable")));

    Result result = co_await sendArchive(*archivePath, metadata, identity, feedbackId);
    // Runs whether the upload succeeded or failed, but only after sendArchive() is done, because
    // the file is read from disk while it is being sent. A retry therefore builds a new archive.
    if (m_options.deleteArchive) m_options.deleteArchive(*archivePath);
    co_return result;
}

QCoro::Task<MobileSupportService::Outcome<MobileSupportResult>> MobileSupportService::sendArchive(
    const QString& archivePath, const QList<QPair<QString, QString>>& metadata, const MobileDeviceIdentity& identity,
    const std::optional<QString>& feedbackId) {
    // The form has no owner until a reply exists, so an early return before post() must delete it
    // by hand.
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart(QStringLiteral("device_identifier"), identity.deviceIdentifier));
    if (feedbackId && !feedbackId->isEmpty()) form->append(textPart(QStringLiteral("feedback_id"), *feedbackId));
    for (const auto& [key, value] : metadata) form->append(textPart(key, value));
    // As a child of the form, the file stays open while the body is streamed from it and is closed
    // when the form goes.
    auto* file = new QFile(archivePath, form);
    if (!file->open(QIODevice::ReadOnly)) {
        // Deletes the file object too, being its child; the archive on disk stays for the caller
        // to remove.
        delete form;
        co_return Outcome<MobileSupportResult>::failure(MobileSupportError(QStringLiteral("diagnostic log archive unreadable")));
    }
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(QFileInfo(archivePath).fileName()));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    filePart.setBodyDevice(file);
    form->append(filePart);
    QUrl url = baseUrl();
    url.setPath(url.path() + QStringLiteral("/logs"));
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // No content type is set here because Qt writes the multipart header itself, with the boundary
    // that separates the parts.
    QNetworkReply* reply = m_options.network->post(request, form);
    // The reply reads from the form during the upload, so the form must live as long; from here
    // finish() frees both.
    form->setParent(reply);
    applyPinning(reply);
    co_return co_await finish(QStringLiteral("logs"), reply);
}
