/*
 * Hands each call to the multi-room service and returns the service's own task. None of these
 * methods is a coroutine, so no frame here holds the repository while a request runs.
 */
#include "data/repositories/multi_room_repository.h"

QCoro::Task<MultiRoomResult> MultiRoomRepository::getState(QString host, qint64 timeoutMs) {
    // The strings arrive by value and are moved on, so the caller's variables need not outlive the
    // call.
    return m_service.getState(std::move(host), timeoutMs);
}
QCoro::Task<MultiRoomResult> MultiRoomRepository::refreshPeers(QString host) {
    return m_service.refreshPeers(std::move(host));
}
QCoro::Task<MultiRoomResult> MultiRoomRepository::setMembers(QString host, QStringList deviceIds) {
    return m_service.setMembers(std::move(host), std::move(deviceIds));
}
QCoro::Task<MultiRoomResult> MultiRoomRepository::setGroupVolume(QString host, int volumePercent) {
    return m_service.setGroupVolume(std::move(host), volumePercent);
}
QCoro::Task<MultiRoomResult> MultiRoomRepository::setPeerVolume(QString host, QString deviceId, int volumePercent) {
    return m_service.setPeerVolume(std::move(host), std::move(deviceId), volumePercent);
}
QCoro::Task<MultiRoomResult> MultiRoomRepository::unlink(QString host) { return m_service.unlink(std::move(host)); }
