#pragma once
#include "app_export.h"
#include "data/services/device_api/api_result.h"
#include "data/services/multiroom/multi_room_state.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <optional>

class ApiTransport;
class Clock;

// A state from the host's multi-room service, or why not. The error's
// message is the user-facing sentence; its kind tells transport failures,
// unreadable replies (Format) and refusals (Other) apart.
using MultiRoomResult = ApiResult<MultiRoomState>;

// The client of the multi-room service the host player runs on its HTTP
// port. Separate from ApiService: its own connection pool and time-outs,
// URLs built from the host address it is given, no device session.
class APP_EXPORT MultiRoomService : public QObject {
    Q_OBJECT
public:
    static constexpr int kPort = 5000;
    static constexpr int kConnectTimeoutMs = 4'000;
    static constexpr int kSendTimeoutMs = 4'000;
    static constexpr int kReceiveTimeoutMs = 6'000;
    // What is read of a refused request's body (enough for its message), and
    // what of that reaches the log.
    static constexpr qint64 kMaxErrorBodyBytes = 4 * 1024;
    static constexpr qint64 kLoggedErrorBodyBytes = 512;

    explicit MultiRoomService(Clock& clock, QObject* parent = nullptr);
    ~MultiRoomService() override;

    // `host` is the host player's IP address, without scheme or port. A
    // `timeoutMs` above 0 bounds the whole call.
    QCoro::Task<MultiRoomResult> getState(QString host, qint64 timeoutMs = 0);
    // Asks the host to look for peers again.
    QCoro::Task<MultiRoomResult> refreshPeers(QString host);
    // Makes exactly these peers the group, sent in the given order.
    QCoro::Task<MultiRoomResult> setMembers(QString host, QStringList deviceIds);
    // Percent values are clamped to 0..100 before sending.
    QCoro::Task<MultiRoomResult> setGroupVolume(QString host, int volumePercent);
    QCoro::Task<MultiRoomResult> setPeerVolume(QString host, QString deviceId, int volumePercent);
    // Dissolves the group and ends the session.
    QCoro::Task<MultiRoomResult> unlink(QString host);

private:
    QCoro::Task<MultiRoomResult> stateRequest(QString host, QString path, bool post,
                                              std::optional<QJsonObject> body = std::nullopt, qint64 timeoutMs = 0);

    ApiTransport* m_transport = nullptr;
};
