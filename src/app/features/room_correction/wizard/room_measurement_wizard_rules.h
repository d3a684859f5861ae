#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "features/room_correction/data/room_measurement_input.h"
#include "features/room_correction/dsp/microphone_calibration.h"
#include "features/room_correction/dsp/room_correction_design.h"
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The measurement wizard's numbers and texts, apart from its state: what a
// stage's progress is, how long the level test plays, which message an error
// shows, how a new profile is named and what its report says.
namespace RoomMeasurementWizardRules {
inline constexpr int kPositions = 3;
inline constexpr int kDefaultStartDelayMs = 700;
inline constexpr int kDefaultTailSilenceMs = 500;
inline constexpr int kRecordingMarginMs = 300;
inline constexpr int kChannelPauseMs = 500;
inline constexpr int kUsbWarmupMs = 1000;
inline constexpr int kProgressTickMs = 80;
inline constexpr int kDesignPauseMs = 120;
inline constexpr int kDiagnosticsTapWindowMs = 800;
inline constexpr int kDiagnosticsTaps = 3;
inline constexpr double kMeasuringStart = 0.06;
inline constexpr double kMeasuringSpan = 0.76;

struct ProgressRange {
    double from = 0;
    double to = 0;
};
// One sweep's share of the measuring span: a sixth in separate mode, a third in combined.
APP_EXPORT ProgressRange sweepRange(int position, bool combined, bool rightSweep);
// The progress shown before measuring `position` (0 right after the level test).
APP_EXPORT double positionReadyProgress(int position);
// 4350 ms for left then right, 3000 ms for both at once, within 10 ms..the sweep.
APP_EXPORT int toneTestDurationMs(bool combined, int sweepDurationMs);
// When the tone moves from the left to the right channel.
APP_EXPORT int toneLeftPartMs(int durationMs);
// The catalogue key whose text explains `error` to the user.
APP_EXPORT QString friendlyErrorKey(const QString& error);
// "LF3_…" or "LF4_…" (with a calibration), then the microseconds in base 36.
APP_EXPORT QString profileId(bool calibrated, qint64 wallMicros);
// A USB input's name as a dialog title; empty when it has none.
APP_EXPORT QString usbDisplayName(const RoomMeasurementInput& input);
// A hint that names the UMIK-1 put in terms of the microphone at hand: every
// "UMIK-1" (any case, "-", "_" or blanks between) becomes `microphoneName`,
// or `fallbackName` when that is blank.
APP_EXPORT QString formatMicrophoneHint(const QString& text, const QString& microphoneName, const QString& fallbackName);
// What the file dialog offers for a calibration file: the makers' text layouts first, then any file.
APP_EXPORT QStringList calibrationFileFilters();

// How an input's glyph is drawn: the USB-C picture for a USB input or a
// UMIK-1, else the computer; tinted blue for the kinds a measurement can use
// (built-in, USB), orange for any other.
struct InputGlyph {
    bool usb = false;
    QColor tint;
};
APP_EXPORT InputGlyph inputGlyph(const RoomMeasurementInput& input);

// The report stored with the profile, keys in their fixed order.
struct ReportSource {
    QString profileId;
    int tapCount = 0;
    QString channelMode;
    std::optional<RoomMeasurementInput> input;
    std::optional<MicrophoneCalibration> calibration;
    QDateTime createdAt;
};
APP_EXPORT OrderedJson reportJson(const RoomCorrectionDesignResult& result, const ReportSource& source);
}  // namespace RoomMeasurementWizardRules
