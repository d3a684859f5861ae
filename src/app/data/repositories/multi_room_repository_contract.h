/*
 * Declares the multi-room operations as an interface, so the code using them can be given another
 * implementation. Each operation names its host and answers with a task.
 */
#pragma once
#include "data/services/multiroom/multi_room_service.h"

// What the multi-room state object needs of the host's multi-room service.
class MultiRoomRepositoryContract {
public:
    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~MultiRoomRepositoryContract() = default;
    virtual QCoro::Task<MultiRoomResult> getState(QString host, qint64 timeoutMs = 0) = 0;
    virtual QCoro::Task<MultiRoomResult> refreshPeers(QString host) = 0;
    virtual QCoro::Task<MultiRoomResult> setMembers(QString host, QStringList deviceIds) = 0;
    virtual QCoro::Task<MultiRoomResult> setGroupVolume(QString host, int volumePercent) = 0;
    virtual QCoro::Task<MultiRoomResult> setPeerVolume(QString host, QString deviceId, int volumePercent) = 0;
    virtual QCoro::Task<MultiRoomResult> unlink(QString host) = 0;
};
