#pragma once
#include "app_export.h"
#include "data/models/playback/device_player_display_mode.h"
#include "data/models/playback/player_display_command_result.h"
#include "data/models/playback/vu_display_style.h"
#include "data/models/playback/vu_display_styles_result.h"
#include <QList>
#include <QString>

// What the display sheets show and say: their rows, which VU styles can be
// offered, and the message for each command outcome.
namespace PlayerDisplayStyleRules {

struct Row {
    DevicePlayerDisplayMode mode;
    QString labelKey;
};

// The device pages the now-playing page can open, in the order shown.
APP_EXPORT const QList<Row>& controlRows();
// The playback page styles: vinyl record, album cover, song encyclopedia.
APP_EXPORT const QList<Row>& playbackStyles();

// The app's styles that the device lists, in the app's order: a style without
// a preview here, or one the device lacks, is never offered. Empty unless
// the catalogue is available.
APP_EXPORT QList<VuDisplayStyle> visibleVuStyles(const QList<VuDisplayStyle>& app, const VuDisplayStylesResult& catalogue);

// The catalogue key for a playback style command's outcome;
// "deviceNowDisplaying" takes the style's label.
APP_EXPORT QString playbackStyleMessageKey(const PlayerDisplayCommandResult& result);
// The same for a VU style command; empty when the sheet says nothing of its
// own (the device went away, and the sheet closes instead).
APP_EXPORT QString vuStyleMessageKey(const PlayerDisplayCommandResult& result);
// The line shown in place of the VU grid; empty while styles are shown.
APP_EXPORT QString vuCatalogueMessageKey(const VuDisplayStylesResult& catalogue, bool hasVisibleStyles);

// Pixels a preview tile decodes at: ceil(width × ratio), within 1..528.
APP_EXPORT int previewDecodeWidth(double tileWidth, double devicePixelRatio);

}  // namespace PlayerDisplayStyleRules
