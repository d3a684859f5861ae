#pragma once
#include "core/json/json_entry_count.h"
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/net/strict_url_query.h"
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Why a device request failed. The first group are transport failures (the
// HTTP client's own kinds); the rest are raised by the service's helpers.
struct APP_EXPORT ApiError {
    enum class Kind {
        None,
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadResponse,  // a status the request did not accept
        Connection,
        Cancelled,
        BadCertificate,
        Unknown,
        Timeout,              // an overall time budget of the call ran out
        Format,               // unreadable or unexpected reply
        EndpointUnavailable,  // no device endpoint bound
        StaleEndpoint,        // the device changed while the request ran
        Unsupported,          // the device's firmware lacks the feature
        Other,
    };

    Kind kind = Kind::None;
    QString message;
    int status = 0;     // HTTP status when the failure has a reply
    QByteArray body;    // that reply's body
    // The whole request reached the peer before the failure (a peer that
    // closes after this may have acted on it).
    bool requestWritten = false;
    // The wait the peer asked for before another try (its Retry-After), when it gave one.
    std::optional<int> retryAfterSeconds;

    bool isError() const { return kind != Kind::None; }
    bool isTransport() const { return kind >= Kind::ConnectTimeout && kind <= Kind::Unknown; }
    bool isTimeout() const {
        return kind == Kind::ConnectTimeout || kind == Kind::SendTimeout || kind == Kind::ReceiveTimeout ||
               kind == Kind::Timeout;
    }
    bool hasReply() const { return status > 0; }
    // Short name of the kind, for log lines.
    QString kindName() const;
    // The failure as one line ("kind: message"), for log lines and wrapped texts.
    QString toString() const;

    static ApiError make(Kind kind, const QString& message, int status = 0) {
        ApiError e;
        e.kind = kind;
        e.message = message;
        e.status = status;
        return e;
    }
};

// One request to the device: what ApiService sends and how long it waits.
struct APP_EXPORT ApiRequest {
    QByteArray method = "GET";
    // A path relative to the bound device ("/music/command") or an absolute URL.
    QString path;
    StrictUrlQuery query;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    int connectTimeoutMs = 30'000;
    int sendTimeoutMs = 30'000;
    int receiveTimeoutMs = 60'000;
    // Whole-call bound (0: none). When it passes, the call fails with a
    // time-out carrying `overallTimeoutMessage` (or `headerTimeoutMessage`
    // while no reply headers have arrived), and the token is cancelled with
    // `overallTimeoutCancelReason` when that is set.
    qint64 overallTimeoutMs = 0;
    QString overallTimeoutMessage;
    QString headerTimeoutMessage;
    QString overallTimeoutCancelReason;

    CancelToken cancelToken;
    // Statuses below this are replies; others fail as BadResponse. 300 keeps only 2xx.
    int acceptStatusBelow = 300;
    bool suppressApiCompatibilityNotification = false;
    // Set when the caller ties the request to an endpoint generation it captured.
    std::optional<quint64> deviceEndpointGeneration;
    // Bodies above this size fail instead of filling memory. A route whose
    // reply is one record sets its own, far below.
    qint64 maxBodyBytes = 64LL * 1024 * 1024;
    // A reply that becomes rows: one with more array entries than this fails
    // (Format, shown as a failed load with Retry) before it is parsed.
    qint64 maxEntries = JsonEntryCount::kMaxReplyEntries;
    // The body bound of a route whose reply is one record (now playing, lyrics,
    // the device's own info), by the URL's path; 0 for any other route.
    static qint64 recordRouteBodyBytes(QStringView urlPath);
    // Called with the running byte count while the body arrives.
    std::function<void(qint64)> onProgress;
    // When set, the body of an accepted reply goes here as it arrives instead
    // of into ApiReply::body (so `maxBodyBytes` does not bound the stream);
    // returning false ends the request as cancelled.
    std::function<bool(const QByteArray& chunk)> onChunk;
    // Called once with the reply's status and headers, before its first body
    // chunk: a streaming reader picks its format from them.
    std::function<void(const struct ApiReply& head)> onHeaders;
    // Text that leads the failure of a body that ends before its announced length.
    QString incompleteBodyLabel = QStringLiteral("响应体不完整");
};

// The device's answer, or the failure in `error`.
struct APP_EXPORT ApiReply {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl url;                   // the URL actually requested
    qint64 announcedLength = -1;
    ApiError error;
    // The body already decoded (large replies are decoded off the GUI thread).
    std::optional<QJsonValue> decodedJson;

    bool ok() const { return !error.isError(); }
    QByteArray header(const QByteArray& name) const;
    // The body as JSON (object or array), as text when it is not JSON, null when empty.
    QJsonValue json() const;
    // What json() gives for `body`, without a decoded copy at hand.
    static QJsonValue decodeJson(const QByteArray& body);
};
