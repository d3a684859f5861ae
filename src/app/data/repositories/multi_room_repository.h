/*
 * Implements the multi-room contract on top of a MultiRoomService, so code written against the
 * interface reaches the real service.
 */
#pragma once
#include "app_export.h"
#include "data/repositories/multi_room_repository_contract.h"

// Passes every call to the multi-room client unchanged: no cache, no retry.
class APP_EXPORT MultiRoomRepository : public MultiRoomRepositoryContract {
public:
    explicit MultiRoomRepository(MultiRoomService& service) : m_service(service) {}

    // Default arguments follow the static type of the caller's pointer or reference, so this 0
    // must stay equal to the contract's.
    QCoro::Task<MultiRoomResult> getState(QString host, qint64 timeoutMs = 0) override;
    QCoro::Task<MultiRoomResult> refreshPeers(QString host) override;
    QCoro::Task<MultiRoomResult> setMembers(QString host, QStringList deviceIds) override;
    QCoro::Task<MultiRoomResult> setGroupVolume(QString host, int volumePercent) override;
    QCoro::Task<MultiRoomResult> setPeerVolume(QString host, QString deviceId, int volumePercent) override;
    QCoro::Task<MultiRoomResult> unlink(QString host) override;

private:
    // Held by reference and not owned: the service must outlive this object.
    MultiRoomService& m_service;
};
