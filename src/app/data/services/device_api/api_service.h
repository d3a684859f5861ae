#pragma once
#include "data/services/device_api/api_request.h"
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/device/connection_response.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/playback/search_play_capabilities.h"
#include "data/services/device_api/device_http_success_event.h"
#include "data/services/device_api/http_api_compatibility_event.h"
#include "data/services/session/current_device.h"
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class ApiTransport;
class Clock;
class CurrentDeviceSource;
class QNetworkAccessManager;
struct ServiceInfo;

// The one HTTP client of the player's device API. Every endpoint family
// sends through send(), which adds the per-request time-outs, cancellation,
// the request hooks (tagging, success evidence, missing-route notices) and
// the announced-length check of the body. Each endpoint family is a small
// class over this one (PlaybackApi, LibraryApi, ... in <family>_api.h).
class APP_EXPORT ApiService : public QObject {
    Q_OBJECT
public:
    // A player the client can be bound to.
    struct Device {
        QString name;
        QString address;
        int port = 0;  // below 1: the default 5000
        QString sn;
    };

    // Where a fenced request was going and which endpoint generation it belongs to.
    struct DeviceEndpointSnapshot {
        QString baseUrl;
        QUrl uri;
        quint64 deviceEndpointGeneration = 0;
    };

    // This computer's LAN IPv4 address toward a host (empty host: any), or empty.
    using LocalAddressLookup = std::function<QString(const QString& host)>;

    static constexpr int kDefaultDevicePort = 5000;
    static constexpr qint64 kCompatibilityEventWindowMs = 5'000;

    // On the root's clock (a test's fake); without a network manager it makes its own.
    ApiService(QNetworkAccessManager* network, Clock& clock, LocalAddressLookup localAddress = {},
               QObject* parent = nullptr);
    ~ApiService() override;
    // For teardown: no request in flight or started later wakes its caller.
    void close();

    // ---- transport -------------------------------------------------------
    // Sends one request. Never throws; failures come back in ApiReply::error.
    QCoro::Task<ApiReply> send(ApiRequest request);
    // GET whose 2xx body is returned; failures carry the readable texts of errorText().
    QCoro::Task<ApiResult<QJsonValue>> get(const QString& path, const StrictUrlQuery& query = {});

    // Changes whenever the session sets or clears its current player.
    quint64 deviceEndpointGeneration() const;
    std::optional<QDateTime> oldestActiveDeviceHttpRequestStartedAt() const;
    QString baseUrl() const;
    // The absolute URL a request for `path` goes to (invalid without a device).
    QUrl resolveRequestUrl(const QString& path, const StrictUrlQuery& query) const;
    QNetworkAccessManager& network() { return *m_network; }

    // The response check: the body of a 2xx reply; otherwise the missing-route
    // check and "HTTP错误: " + status. Transport failures pass through.
    ApiResult<QJsonValue> handleResponse(const ApiRequest& request, const ApiReply& reply);
    // Logs a transport failure and gives its user-facing text.
    static QString handleError(const ApiError& error);
    static QString errorText(const ApiError& error);

    ApiResult<DeviceEndpointSnapshot> captureDeviceEndpoint(const QString& path) const;
    ApiError ensureDeviceEndpointCurrent(const DeviceEndpointSnapshot& snapshot) const;
    // Sends `request` to the current device's endpoint as captured now. Fails
    // with the capture's error without a device, and with StaleEndpoint when
    // the device changed while the request was out; else the reply, ok or not.
    QCoro::Task<ApiResult<ApiReply>> sendFenced(ApiRequest request);
    // 404, 405 and 501: the device's firmware lacks the route.
    static bool isRouteMissingStatus(int status);

    // ---- reply helpers (pure) ---------------------------------------------
    static bool isSuccessfulCommandResponse(const QJsonObject& reply);
    static bool isTruthyDataFlag(const QJsonValue& value);
    static bool isValidDeviceBusinessPayload(const QString& path, const QJsonValue& body);
    static bool isUnknownRequestPathPayload(const QJsonObject& reply);
    static bool isUnknownRequestPathMessage(const QJsonValue& value);
    static std::optional<QJsonObject> normalizeMapResponse(const QJsonValue& body, const QString& label);
    // The same, with a Format failure (label and reason) for a body that is no object.
    static ApiResult<QJsonObject> normalizeMapResult(const QJsonValue& body, const QString& label);
    static ApiResult<QJsonObject> decodeJsonObjectFromText(const QByteArray& text, const QString& label);
    static QString compactPreview(const QString& text);
    static qint64 remainingRequestTimeout(qint64 elapsedMs, qint64 budgetMs);
    static void putStringIfNotEmpty(StrictUrlQuery& query, const QString& key, const QString& value);
    static void putStringIfNotEmpty(QJsonObject& object, const QString& key, const QString& value);
    // A URL for the log: secrets in the query are masked.
    static QString urlForLog(const QUrl& url);
    // Microseconds since the epoch, for request ids.
    qint64 nowMicros() const;
    // A fresh command id: the time in microseconds and a random part.
    QString newScanCommandId() const;

    // ---- device binding ----------------------------------------------------
    static Device deviceFrom(const ServiceInfo& info);
    // The current player is the session's: every request reads it from
    // `source` (null: none). The session binds itself; tests bind a fake.
    void setCurrentDeviceSource(CurrentDeviceSource* source) { m_currentDeviceSource = source; }
    CurrentDeviceSource* currentDeviceSource() const { return m_currentDeviceSource; }
    // The current player as the source publishes it; none without one.
    std::optional<CurrentDevice> boundDevice() const;
    void setBonsoirDevice(const ServiceInfo& info) { setBonsoirDevice(deviceFrom(info)); }
    void setBonsoirDevice(const Device& device);
    void clearBonsoirDevice();
    bool hasActiveDeviceEndpoint() const;
    QString currentDeviceSn() const;
    // Address a command goes to: a given one, else the current device, else
    // the secondary device; none when no device is bound.
    std::optional<QString> resolveTargetDeviceIp(const QString& deviceIp = {}) const;
    std::optional<QString> localIp() const;
    // The HTTP port of the bound current device at `address`; 5000 for any other address.
    int devicePortFor(const QString& address) const;
    std::optional<QString> localIpToward(const QString& host) const;
    // Drops every pooled connection (after a network change).
    void resetHttpClient();
    // Registration with a device. Every failure but cancellation answers a
    // response with code -1; only a cancellation comes back as a failure.
    QCoro::Task<ApiResult<ConnectionResponse>> connectToMdnsDevice(Device device, CancelToken token = {});
    // These never fail: a failure answers code -1.
    QCoro::Task<ConnectionResponse> connectToBonsoirDevice();
    QCoro::Task<ConnectionResponse> disconnectFromMdnsDevice(Device device);

    // ---- capability probes ---------------------------------------------------
    // Never fails: 404, 405 and 501 are `unsupported`, anything else unusable `failed`.
    QCoro::Task<ServiceCapabilitiesProbeResult> probeServiceCapabilities();
    QCoro::Task<SearchPlayCapabilitiesProbeResult> probeSearchPlayCapabilities();

    // ---- library-load coordination --------------------------------------------------
    // Shared by every NowPlayingApi and LibraryApi over this transport, so it
    // lives here rather than in one family: a current-playing read is skipped
    // while a library page loads, and a page load waits for a running read.
    bool isMusicListRequestActive() const { return m_activeMusicListRequestCount > 0; }
    int activeMusicListRequestCount() const { return m_activeMusicListRequestCount; }
    bool isCurrentPlayingRequestRunning() const { return m_currentPlayingRequestRunning; }
    void beginCurrentPlayingRequest() { m_currentPlayingRequestRunning = true; }
    // Ends the in-flight read and tells the waiting page loads.
    void endCurrentPlayingRequest();
    // Waits (at most 15 s) for an in-flight current-playing read before a page load.
    QCoro::Task<ApiError> waitForCurrentPlayingRequestBeforeMusicList(CancelToken token = {});
    // Counts one library page load while it lives.
    class MusicListLoadScope {
    public:
        explicit MusicListLoadScope(ApiService* service);
        ~MusicListLoadScope();
        MusicListLoadScope(const MusicListLoadScope&) = delete;
        MusicListLoadScope& operator=(const MusicListLoadScope&) = delete;

    private:
        QPointer<ApiService> m_service;
    };

    // ---- device feature routes ---------------------------------------------------------
    // The common pattern of the device feature routes: "ip" first, the reply
    // object, or the failure (logged "[ApiService] <method> 失败: ...").
    using FeatureParams = QList<QPair<QString, QJsonValue>>;
    // Fails with no device, the transport's failure, or Format for a reply
    // that is no object.
    QCoro::Task<ApiResult<QJsonObject>> deviceFeatureCall(QString method, QByteArray httpMethod, QString path,
                                                          FeatureParams params, bool paramsInBody,
                                                          int receiveTimeoutMs = 0, CancelToken token = {},
                                                          QString deviceIp = {});
    // Text with every URL query removed: server passwords travel in queries.
    static QString withoutUrlQueries(const QString& text);
    Clock& clock() const { return *m_clock; }
    // Tells listeners (once per route and window) that the device lacks a route.
    void notifyMissingApiIfNeeded(const ApiRequest& request, int status);
    // Tells listeners (once per route and window) that the device's firmware is
    // too old for a route that answered but was not understood (status 0: none).
    void notifyApiCompatibility(const QString& method, const QString& path, int status = 0) {
        emitApiCompatibilityEvent(method, path, status);
    }

signals:
    void apiCompatibilityEvent(const HttpApiCompatibilityEvent& event);
    void deviceHttpSuccess(const DeviceHttpSuccessEvent& event);
    // Fired when the in-flight current-playing read ends.
    void currentPlayingRequestFinished();

private:
    struct DeviceHttpRequestActivity {
        quint64 deviceEndpointGeneration = 0;
        QDateTime startedAt;
    };

    std::optional<quint64> tagCurrentDeviceRequest(ApiRequest& request, const QUrl& url);
    void finishCurrentDeviceRequest(std::optional<quint64> token);
    void notifyDeviceHttpSuccessIfValid(const ApiRequest& request, const ApiReply& reply);
    void emitApiCompatibilityEvent(const QString& method, const QString& path, int status);
    bool hostMatchesCurrentDevice(const QUrl& url, const CurrentDevice& device) const;
    // deviceFeatureCall, also handing a failure of the request itself to `transportFailure`.
    QCoro::Task<ApiResult<QJsonObject>> runDeviceFeature(QString method, QByteArray httpMethod, QString path,
                                                         FeatureParams params, bool paramsInBody, int receiveTimeoutMs,
                                                         CancelToken token, QString deviceIp, ApiError* transportFailure);
    QNetworkAccessManager* m_network = nullptr;
    Clock* m_clock = nullptr;
    ApiTransport* m_transport = nullptr;  // one connection pool per device host
    LocalAddressLookup m_localAddress;
    CurrentDeviceSource* m_currentDeviceSource = nullptr;
    QString m_secondaryBaseUrl;  // the secondary slot's endpoint
    QHash<QString, qint64> m_lastApiCompatibilityEventAtMs;
    int m_activeMusicListRequestCount = 0;
    bool m_currentPlayingRequestRunning = false;
    quint64 m_deviceRequestTokenSeed = 0;
    QHash<quint64, DeviceHttpRequestActivity> m_activeDeviceHttpRequests;
    std::optional<Device> m_bonsoirDevice;
};
