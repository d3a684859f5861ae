/*
 * Answers for a player that isn't there: list reads succeed with default responses, commands fail
 * as NotConnected, and both clock calls go to the clock handed to the constructor.
 */
#include "presentation/screens/library/scan_sources_services.h"
#include "core/async/clock.h"
#include "my_app.h"

ScanSourcesServices* ScanSourcesServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::scanSourcesServices);
}

qint64 ScanSourcesServices::nowMs() const { return m_clock.nowMs(); }
std::unique_ptr<ClockTimer> ScanSourcesServices::createTimer(QObject* parent) { return m_clock.createTimer(parent); }
// Succeeds with the default response, so the controller's load judges the reply by its own
// `success` and `complete` fields.
QCoro::Task<Outcome<ScanFolderListResponse>> ScanSourcesServices::folderList() {
    co_return Outcome<ScanFolderListResponse>::success(ScanFolderListResponse::defaultValue());
}
QList<ScanFolderModel> ScanSourcesServices::cachedFolders(const QString&) const { return {}; }
// False means nothing was stored; load logs that and keeps its rows.
bool ScanSourcesServices::saveFolders(const QString&, const QList<ScanFolderModel>&) { return false; }
// NotConnected falls into the default branch of the controller's commandRefused, so the user gets
// the plain failure text without an error argument.
QCoro::Task<Outcome<>> ScanSourcesServices::rescan(QString) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> ScanSourcesServices::addFolder(QString) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> ScanSourcesServices::removeFolder(QString) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> ScanSourcesServices::playFolder(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
QCoro::Task<Outcome<>> ScanSourcesServices::requestProgress(QString) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> ScanSourcesServices::playInFolder(MusicModel, QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
QCoro::Task<ApiResult<ScanMusicListResponse>> ScanSourcesServices::folderSongs(FolderApi::ScanMusicListQuery) {
    co_return ApiResult<ScanMusicListResponse>::success(ScanMusicListResponse::defaultValue());
}
#include "moc_scan_sources_services.cpp"
