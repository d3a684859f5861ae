/*
 * Forwards the storage-link browser's requests to the player's repository and reports which player
 * is current and whether it can be reached. Each request checks for a repository first and,
 * without one, ends in a BACKEND_UNAVAILABLE failure. Changes seen by the device source go out as
 * deviceStateChanged; listeners then read deviceKey and deviceOnline again, which look the state
 * up on each call.
 */
#include "presentation/screens/discover/ve_link_browser_source.h"
#include "data/services/session/current_device_source.h"
#include "data/services/session/device_link.h"
#include "data/repositories/device_ve_link_repository.h"
#include "my_app.h"
#include <QRegularExpression>

namespace {
ApiError veLinkUnavailable() { return ApiError::make(ApiError::Kind::Other, QStringLiteral("BACKEND_UNAVAILABLE")); }
}  // namespace

VeLinkBrowserSource::VeLinkBrowserSource(DeviceVeLinkRepository* repository, CurrentDeviceSource* devices,
                                         QObject* parent)
    : QObject(parent), m_repository(repository), m_devices(devices) {
    if (m_devices) m_devices->observeCurrentDevice(this, [this] { emit deviceStateChanged(); });
}

// Without a device source the key is "-", distinct from the empty key of a source that has no
// player set. A player lacking a serial still gets a key: "|" followed by its address.
QString VeLinkBrowserSource::deviceKey() const {
    if (!m_devices) return QStringLiteral("-");
    const CurrentDevice device = m_devices->currentDeviceValue();
    return device.isSet() ? device.serial.value_or(QString()) + u'|' + device.address : QString();
}

bool VeLinkBrowserSource::deviceOnline() const {
    return !m_devices || (m_devices->currentDeviceValue().isSet() && m_devices->linkState() == DeviceLinkState::online);
}

VeLinkBrowserSource* VeLinkBrowserSource::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::veLinkBrowserSource);
}

QCoro::Task<ApiResult<QList<VeLinkStorage>>> VeLinkBrowserSource::storages() {
    if (!m_repository) co_return ApiResult<QList<VeLinkStorage>>::failure(veLinkUnavailable());
    co_return co_await m_repository->storages();
}

QCoro::Task<ApiResult<VeLinkDirectory>> VeLinkBrowserSource::browse(QString storageId, QString path, int page, bool refresh) {
    if (!m_repository) co_return ApiResult<VeLinkDirectory>::failure(veLinkUnavailable());
    co_return co_await m_repository->browse(std::move(storageId), std::move(path), page, refresh);
}

QCoro::Task<ApiDone> VeLinkBrowserSource::play(QString storageId, QString path) {
    if (!m_repository) co_return ApiDone::failure(veLinkUnavailable());
    co_return co_await m_repository->play(std::move(storageId), std::move(path));
}

// Both tests must hold: "DISCONNECTED" of kind Other passes through, while "Timed out" fails on
// its lower-case letters and space and becomes the fallback.
QString VeLinkBrowserSource::errorCode(const ApiError& error) {
    // Storage-link codes travel as upper-case words ("DISCONNECTED", "VELINK_UPDATE_REQUIRED").
    static const QRegularExpression code(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (error.kind == ApiError::Kind::Other && code.match(error.message).hasMatch()) return error.message;
    return QStringLiteral("BACKEND_UNAVAILABLE");
}
#include "moc_ve_link_browser_source.cpp"
