/*
 * Lets one style choice run at a time and sends it to the player's display. begin takes the busy
 * flag before the choice opens, and finish has to follow it: it either clears the flag or starts
 * apply, a detached coroutine that clears it once the outcome is known. The table in all supplies
 * both the options on offer and the lookup of the name that comes back.
 */
#include "presentation/widgets/lyrics/art_lyrics_style_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/player_display_commands.h"

const QList<ArtLyricsStyleController::StyleInfo>& ArtLyricsStyleController::all() {
    static const QList<StyleInfo> styles{
        {Style::floating, "floating", DevicePlayerDisplayMode::artLyricsFloating, "artLyricsStyleFloating",
         "screensaverFloatingLyric", "qrc:/Vessany/assets/images/art_lyrics_floating_preview.svg"},
        {Style::spatial, "spatial", DevicePlayerDisplayMode::artLyricsSpatial, "artLyricsStyleSpatial",
         "screensaverSpatialLyric", "qrc:/Vessany/assets/images/art_lyrics_spatial_preview.svg"},
    };
    return styles;
}

std::optional<ArtLyricsStyleController::StyleInfo> ArtLyricsStyleController::named(const QString& name) {
    for (const StyleInfo& s : all())
        if (name == QLatin1String(s.name)) return s;
    return std::nullopt;
}

ArtLyricsStyleController::Message ArtLyricsStyleController::messageFor(PlayerDisplayResult result, Style style) {
    switch (result) {
    case PlayerDisplayResult::submitted:
        // Only a submitted request names the page in argumentKey; the other results leave it
        // empty.
        return {QStringLiteral("deviceNowDisplaying"), style == Style::floating
                                                           ? QStringLiteral("screensaverFloatingLyric")
                                                           : QStringLiteral("screensaverSpatialLyric")};
    case PlayerDisplayResult::unsupported: return {QStringLiteral("deviceFirmwareTooOldForFeature"), {}};
    case PlayerDisplayResult::failed: break;
    }
    return {QStringLiteral("operationFailedRetry"), {}};
}

void ArtLyricsStyleController::setDisplay(DevicePlayerDisplay* display) {
    if (m_display == display) return;
    m_display = display;
    emit displayChanged();
}

QVariantList ArtLyricsStyleController::styles() const {
    QVariantList out;
    for (const StyleInfo& s : all())
        out << QVariantMap{{"name", QString::fromLatin1(s.name)},
                           {"labelKey", QString::fromLatin1(s.labelKey)},
                           {"preview", QString::fromLatin1(s.preview)}};
    return out;
}

void ArtLyricsStyleController::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    emit busyChanged();
}

bool ArtLyricsStyleController::begin() {
    if (m_busy) return false;
    setBusy(true);
    return true;
}

void ArtLyricsStyleController::finish(const QString& styleName) {
    if (!m_busy) return;
    const std::optional<StyleInfo> style = named(styleName);
    // A dismissed sheet's empty name and an unknown name both end here: the flag is freed and no
    // feedback is sent.
    if (!style) {
        setBusy(false);
        return;
    }
    Async::startDetached(apply(*style), "show the artistic lyrics style");
}

// The style is taken by value because the coroutine can outlive the local in finish that it came
// from.
QCoro::Task<> ArtLyricsStyleController::apply(StyleInfo style) {
    // The controller may be destroyed during the await, so self is tested before a member is
    // touched again.
    QPointer<ArtLyricsStyleController> self(this);
    QPointer<DevicePlayerDisplay> display(m_display);
    if (!display || !display->isReachable()) {
        setBusy(false);
        emit feedback(QStringLiteral("deviceNotConnectedError"), {});
        co_return;
    }
    const PlayerDisplayResult result = co_await display->commands().showDevicePlayerDisplayResult(style.mode);
    if (!self) co_return;
    // Freed before feedback goes out, so a directly connected slot can call begin again and get
    // true.
    setBusy(false);
    if (result != PlayerDisplayResult::submitted)
        qCWarning(lcUi).noquote() << QStringLiteral("[HomeScreen] 切换艺术歌词样式失败: ") << textOf(result);
    const Message message = messageFor(result, style.style);
    emit feedback(message.key, message.argumentKey);
}
#include "moc_art_lyrics_style_controller.cpp"
