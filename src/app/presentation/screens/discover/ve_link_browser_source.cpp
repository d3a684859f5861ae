#include "presentation/screens/discover/ve_link_browser_source.h"
#include "data/repositories/device_ve_link_repository.h"
#include "my_app.h"
#include <QRegularExpression>

namespace {
ApiError veLinkUnavailable() { return ApiError::make(ApiError::Kind::Other, QStringLiteral("BACKEND_UNAVAILABLE")); }
}  // namespace

VeLinkBrowserSource::VeLinkBrowserSource(DeviceVeLinkRepository* repository, QObject* parent)
    : QObject(parent), m_repository(repository) {}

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

QString VeLinkBrowserSource::errorCode(const ApiError& error) {
    // Storage-link codes travel as upper-case words ("DISCONNECTED", "VELINK_UPDATE_REQUIRED").
    static const QRegularExpression code(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (error.kind == ApiError::Kind::Other && code.match(error.message).hasMatch()) return error.message;
    return QStringLiteral("BACKEND_UNAVAILABLE");
}
