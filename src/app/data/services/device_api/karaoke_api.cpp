// Karaoke routes: state read, mode switch, guide vocal level.
#include "data/services/device_api/karaoke_api.h"
#include "data/services/device_api/api_record_of.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"

// Builds the three karaoke requests and turns their replies into KaraokeState results. Each method
// gathers its arguments into a parameter list, hands that list with a route, a verb and the shared
// timeout to ApiFamilyResults::featureRequest(), and reads the awaited answer through
// apiRecordOf(). The object holds nothing but a reference to the service, so the service has to
// outlive it.
KaraokeApi::KaraokeApi(ApiService& api) : m_api(api) {}


namespace {
// Receive limit of 22 seconds, used by the read and by both writes, so a change here moves all
// three.
constexpr int kKaraokeReceiveTimeoutMs = 22'000;
}  // namespace

// The strings are taken by value so the coroutine frame owns them across the wait. The flag before
// the timeout is false for this GET and true for the two POST calls.
QCoro::Task<ApiResult<KaraokeState>> KaraokeApi::getKaraokeState(QString songId, QString sourcePackage) {
    ApiService::FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    co_return apiRecordOf<KaraokeState>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("getKaraokeState"), QByteArrayLiteral("GET"),
                                                        QStringLiteral("/music/getKaraokeState/json"),
                                                        params,
                                                        false, kKaraokeReceiveTimeoutMs));
}

// The signature order is the reverse of the order sent, and all three arguments are QStrings, so a
// swapped pair compiles unnoticed.
QCoro::Task<ApiResult<KaraokeState>> KaraokeApi::setKaraokeMode(QString mode, QString songId,
                                                               QString sourcePackage) {
    ApiService::FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    params.append({QStringLiteral("mode"), mode});
    co_return apiRecordOf<KaraokeState>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("setKaraokeMode"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/setKaraokeMode/json"),
                                                        params,
                                                        true, kKaraokeReceiveTimeoutMs));
}

// The volume is forwarded as the number given. No range is applied here, so the caller decides
// what is acceptable.
QCoro::Task<ApiResult<KaraokeState>> KaraokeApi::setKaraokeGuideVocalVolume(double volume, QString songId,
                                                                           QString sourcePackage) {
    ApiService::FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    params.append({QStringLiteral("guide_vocal_volume"), volume});
    co_return apiRecordOf<KaraokeState>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("setKaraokeGuideVocalVolume"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/setKaraokeGuideVocalVolume/json"),
                                                        params,
                                                        true, kKaraokeReceiveTimeoutMs));
}
