/*
 * Answers every call of the streaming service interfaces at once, without sending a request or
 * keeping state. Login and token checks say no in the form their interface provides: false, no
 * reply, no state, or a status value. Searches ignore their arguments and fail with one shared
 * text.
 */
#include "data/services/search/unavailable_streaming_search.h"

namespace {
const QString kNotBuilt = QStringLiteral("service not available in this build");
}

QCoro::Task<bool> UnavailableAppleMusicSearch::ensureCatalogToken(bool) { co_return false; }
QCoro::Task<Expected<QList<StreamingSearchTrack>, QString>> UnavailableAppleMusicSearch::searchCatalogSongs(int, int,
                                                                                                          QString) {
    co_return Expected<QList<StreamingSearchTrack>, QString>::failure(kNotBuilt);
}
QCoro::Task<Expected<QList<QJsonObject>, QString>> UnavailableAppleMusicSearch::searchCatalogAlbums(int, int, QString) {
    co_return Expected<QList<QJsonObject>, QString>::failure(kNotBuilt);
}
QCoro::Task<Expected<QList<QJsonObject>, QString>> UnavailableAppleMusicSearch::searchCatalogArtists(int, int, QString) {
    co_return Expected<QList<QJsonObject>, QString>::failure(kNotBuilt);
}
QCoro::Task<Expected<AppleMusicSearchService::Catalog, QString>> UnavailableAppleMusicSearch::searchCatalog(int, QString) {
    co_return Expected<Catalog, QString>::failure(kNotBuilt);
}

// None is the interface's value for a player that did not answer, so there is no token to adopt.
QCoro::Task<std::optional<QJsonObject>> UnavailableNetEaseSearch::deviceLogin() { co_return std::nullopt; }
QCoro::Task<Expected<QList<QJsonObject>, QString>> UnavailableNetEaseSearch::search(Kind, QString, int, int) {
    co_return Expected<QList<QJsonObject>, QString>::failure(kNotBuilt);
}

// None says that no state came at all; a LoginState with installed = false would claim that the
// player had answered.
QCoro::Task<std::optional<KugouSearchService::LoginState>> UnavailableKugouSearch::checkLogin(bool) {
    co_return std::nullopt;
}
QCoro::Task<Expected<KugouSearchService::Page, KugouSearchService::Failure>> UnavailableKugouSearch::fetchSearch(
    Kind, QString, int, int, QString) {
    // authExpired stays false because no sign-in has lapsed; true would report this failure as an
    // expired login.
    co_return Expected<Page, Failure>::failure(Failure{false, kNotBuilt});
}

QCoro::Task<Expected<QqMusicSearchService::LoginStatus, QString>> UnavailableQqMusicSearch::checkLogin() {
    // The check succeeds and its value carries the refusal; the failure side is for a check that
    // yields no status.
    co_return Expected<LoginStatus, QString>::success(LoginStatus::Unavailable);
}
QCoro::Task<Expected<QqMusicSearchService::Page, QString>> UnavailableQqMusicSearch::search(Kind, QString, int, int) {
    co_return Expected<Page, QString>::failure(kNotBuilt);
}
