#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// The features a device reports at "/service/capabilities"; every "does the
// device support X" question goes through one getter here.
struct APP_EXPORT ServiceCapabilities {
    qint64 code = -1;
    std::optional<qint64> protocolVersion;
    std::optional<QString> serviceVersion;
    std::optional<QString> deviceName;
    std::optional<QString> sn;
    std::optional<QString> phoneIp;
    std::optional<bool> currentPhoneConnected;
    QMap<QString, bool> features;

    // Never fails; the worst case is an empty feature map.
    static ServiceCapabilities fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool has(const QString& feature) const { return features.value(feature, false); }

    bool supportsHttpControl() const { return has(QStringLiteral("httpControl")); }
    bool supportsHttpProgress() const { return has(QStringLiteral("httpProgress")); }
    // Devices that report only "httpProgress" serve scan progress over HTTP too.
    bool supportsHttpScanProgress() const {
        return has(QStringLiteral("httpScanProgress")) || supportsHttpProgress();
    }
    bool supportsHttpCurrentPlaying() const { return has(QStringLiteral("httpCurrentPlaying")); }
    bool supportsHttpCurrentPlaylistRemoveV1() const { return has(QStringLiteral("httpCurrentPlaylistRemoveV1")); }
    bool supportsHttpEditSongInformationV1() const { return has(QStringLiteral("httpEditSongInformationV1")); }
    bool supportsHttpNowPlayingV2() const { return has(QStringLiteral("httpNowPlayingV2")); }
    bool supportsHttpPlayerDisplayTransientArtLyricsV1() const {
        return has(QStringLiteral("httpPlayerDisplayTransientArtLyricsV1"));
    }
    bool supportsHttpAlbumSummaryV1() const { return has(QStringLiteral("httpAlbumSummaryV1")); }
    bool supportsHttpArtistSummaryV1() const { return has(QStringLiteral("httpArtistSummaryV1")); }
    bool supportsHttpMusicHomeSummaryV1() const { return has(QStringLiteral("httpMusicHomeSummaryV1")); }
    bool supportsHttpRemoteInput() const { return has(QStringLiteral("httpRemoteInput")); }
    bool supportsRemoteWebSocketSession() const { return has(QStringLiteral("remoteWebSocketSession")); }
    bool requiresGlobalWebSocket() const { return has(QStringLiteral("globalWebSocketRequired")); }
    bool supportsMultiPhoneHttpControlV1() const { return has(QStringLiteral("multiPhoneHttpControlV1")); }
    bool supportsScanSyncV2() const { return has(QStringLiteral("scanSyncV2")); }
    bool supportsHttpMusicCategoryPagingV1() const { return has(QStringLiteral("httpMusicCategoryPagingV1")); }
    bool supportsHttpPlayerDisplayStylesV1() const { return has(QStringLiteral("httpPlayerDisplayStylesV1")); }
    bool supportsHttpVuDisplayStylesV1() const { return has(QStringLiteral("httpVuDisplayStylesV1")); }
    bool supportsHttpLocalLibraryDeleteFileV1() const { return has(QStringLiteral("httpLocalLibraryDeleteFileV1")); }
    bool supportsHttpLocalLibraryRemoveV1() const { return has(QStringLiteral("httpLocalLibraryRemoveV1")); }
    bool supportsHttpLocalLibraryPlayNextV1() const { return has(QStringLiteral("httpLocalLibraryPlayNextV1")); }
    bool supportsLocalPlaylistReplaceV1() const { return has(QStringLiteral("localPlaylistReplaceV1")); }
    bool supportsHttpCurrentPlaylistClearV1() const { return has(QStringLiteral("httpCurrentPlaylistClearV1")); }
    bool supportsHttpFileFavoritesV1() const { return has(QStringLiteral("httpFileFavoritesV1")); }
    bool supportsHttpLocalLibraryActionsV1() const {
        return supportsHttpLocalLibraryPlayNextV1() && supportsHttpLocalLibraryRemoveV1();
    }

    bool operator==(const ServiceCapabilities&) const = default;
};

enum class ServiceCapabilitiesProbeStatus {
    available,    // answered with a JSON object
    unsupported,  // HTTP 404, 405 or 501: older firmware without the route
    failed,       // anything else
};
// "ServiceCapabilitiesProbeStatus." + the value's name, for log lines.
APP_EXPORT QString textOf(ServiceCapabilitiesProbeStatus status);

// The outcome of one capabilities probe; capabilities only with `available`.
struct APP_EXPORT ServiceCapabilitiesProbeResult {
    ServiceCapabilitiesProbeStatus status = ServiceCapabilitiesProbeStatus::failed;
    std::optional<ServiceCapabilities> capabilities;

    static ServiceCapabilitiesProbeResult available(const ServiceCapabilities& c) {
        return {ServiceCapabilitiesProbeStatus::available, c};
    }
    static ServiceCapabilitiesProbeResult unsupported() { return {ServiceCapabilitiesProbeStatus::unsupported, {}}; }
    static ServiceCapabilitiesProbeResult failed() { return {ServiceCapabilitiesProbeStatus::failed, {}}; }
};
