// Karaoke routes: state read, mode switch, guide vocal level.
#include "data/services/device_api/api_service.h"

namespace {
constexpr int kKaraokeReceiveTimeoutMs = 22'000;
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getKaraokeState(QString songId, QString sourcePackage) {
    FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    co_return co_await deviceFeatureRequest(QStringLiteral("getKaraokeState"), QByteArrayLiteral("GET"),
                                            QStringLiteral("/music/getKaraokeState/json"),
                                            params,
                                            false, kKaraokeReceiveTimeoutMs);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::setKaraokeMode(QString mode, QString songId,
                                                                   QString sourcePackage) {
    FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    params.append({QStringLiteral("mode"), mode});
    co_return co_await deviceFeatureRequest(QStringLiteral("setKaraokeMode"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/setKaraokeMode/json"),
                                            params,
                                            true, kKaraokeReceiveTimeoutMs);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::setKaraokeGuideVocalVolume(double volume, QString songId,
                                                                               QString sourcePackage) {
    FeatureParams params;
    params.append({QStringLiteral("source_package"), sourcePackage});
    params.append({QStringLiteral("song_id"), songId});
    params.append({QStringLiteral("guide_vocal_volume"), volume});
    co_return co_await deviceFeatureRequest(QStringLiteral("setKaraokeGuideVocalVolume"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/setKaraokeGuideVocalVolume/json"),
                                            params,
                                            true, kKaraokeReceiveTimeoutMs);
}
