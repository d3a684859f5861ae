#include "domain/playback/player_display_style_rules.h"
#include <QSet>
#include <algorithm>
#include <cmath>

namespace PlayerDisplayStyleRules {

const QList<Row>& controlRows() {
    static const QList<Row> rows{
        {DevicePlayerDisplayMode::player, QStringLiteral("openDevicePlaybackScreen")},
        {DevicePlayerDisplayMode::spectrum, QStringLiteral("spectrumOnDevice")},
        {DevicePlayerDisplayMode::vuMeter, QStringLiteral("vuMeterOnDevice")},
        {DevicePlayerDisplayMode::lyrics, QStringLiteral("lyricsOnDevice")},
        {DevicePlayerDisplayMode::artLyrics, QStringLiteral("artLyricsOnDevice")},
    };
    return rows;
}

const QList<Row>& playbackStyles() {
    static const QList<Row> rows{
        {DevicePlayerDisplayMode::playerVinyl, QStringLiteral("screensaverStyleVinylRecord")},
        {DevicePlayerDisplayMode::playerAlbum, QStringLiteral("playbackDisplayAlbum")},
        {DevicePlayerDisplayMode::playerEncyclopedia, QStringLiteral("playbackDisplayEncyclopedia")},
    };
    return rows;
}

QList<VuDisplayStyle> visibleVuStyles(const QList<VuDisplayStyle>& app, const VuDisplayStylesResult& catalogue) {
    if (catalogue.status != VuDisplayStylesStatus::available) return {};
    const QSet<QString> offered(catalogue.styles.begin(), catalogue.styles.end());
    QList<VuDisplayStyle> out;
    for (const VuDisplayStyle& style : app)
        if (offered.contains(style.id)) out.append(style);
    return out;
}

namespace {
QString code(const PlayerDisplayCommandResult& r) { return r.errorCode.value_or(QString()); }
bool busy(const QString& c) { return c == u"DEVICE_BUSY" || c == u"PLAYER_DISPLAY_BUSY"; }

QString statusKey(PlayerDisplayCommandStatus status, const char* appliedKey) {
    switch (status) {
    case PlayerDisplayCommandStatus::applied: return QString::fromLatin1(appliedKey);
    case PlayerDisplayCommandStatus::submitted: return QStringLiteral("playbackDisplaySubmitted");
    case PlayerDisplayCommandStatus::unsupported: return QStringLiteral("deviceFirmwareTooOldForFeature");
    case PlayerDisplayCommandStatus::failed: return QStringLiteral("operationFailedRetry");
    case PlayerDisplayCommandStatus::unconfirmed: return QStringLiteral("playbackDisplayUnconfirmed");
    }
    return QStringLiteral("operationFailedRetry");
}
}  // namespace

QString playbackStyleMessageKey(const PlayerDisplayCommandResult& result) {
    const QString c = code(result);
    if (c == u"DEVICE_NOT_CONNECTED" || c == u"DEVICE_CHANGED") return QStringLiteral("deviceNotConnectedError");
    if (c == u"CAPABILITY_PROBE_FAILED") return QStringLiteral("playbackDisplayCapabilityFailed");
    if (c == u"PLAYER_NOT_INSTALLED") return QStringLiteral("playbackDisplayPlayerMissing");
    if (busy(c)) return QStringLiteral("playbackDisplayBusy");
    return statusKey(result.status, "deviceNowDisplaying");
}

QString vuStyleMessageKey(const PlayerDisplayCommandResult& result) {
    const QString c = code(result);
    if (c == u"DEVICE_NOT_CONNECTED" || c == u"DEVICE_CHANGED") return {};
    if (busy(c)) return QStringLiteral("playbackDisplayBusy");
    if (c == u"UNSUPPORTED_VU_STYLE") return QStringLiteral("vuDisplayStyleUnsupported");
    if (c == u"PLAYER_NOT_INSTALLED") return QStringLiteral("playbackDisplayPlayerMissing");
    return statusKey(result.status, "vuDisplayApplied");
}

QString vuCatalogueMessageKey(const VuDisplayStylesResult& catalogue, bool hasVisibleStyles) {
    switch (catalogue.status) {
    case VuDisplayStylesStatus::available: return hasVisibleStyles ? QString() : QStringLiteral("vuDisplayEmpty");
    case VuDisplayStylesStatus::unsupported: return QStringLiteral("deviceFirmwareTooOldForFeature");
    case VuDisplayStylesStatus::failed: break;
    }
    return QStringLiteral("vuDisplayListFailed");
}

int previewDecodeWidth(double tileWidth, double devicePixelRatio) {
    const double px = std::ceil(tileWidth * devicePixelRatio);
    if (!std::isfinite(px)) return 1;
    return static_cast<int>(std::clamp(px, 1.0, 528.0));
}

}  // namespace PlayerDisplayStyleRules
