#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QString>
#include <QVariantMap>

// One audio input of this computer, as the recorder backend describes it.
struct APP_EXPORT RoomMeasurementInput {
    QString routeKey;  // stays the same across calls; what start() is asked for
    QString name;
    QString type = QStringLiteral("unknown");
    bool builtIn = false;
    bool external = false;
    bool usb = false;
    bool bluetooth = false;
    bool umik1 = false;  // a measurement microphone that needs its calibration file

    // Texts take the value's text form; a flag is set only by a real true.
    static RoomMeasurementInput fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    bool operator==(const RoomMeasurementInput&) const = default;
};

// One recorded sweep.
struct APP_EXPORT RoomMeasurementCapture {
    QByteArray pcm16;  // signed 16-bit little-endian mono, never empty
    int sampleRate = 48000;
    RoomMeasurementInput input;
    bool routeChanged = false;
    int startDelayMs = 700;
    int tailSilenceMs = 500;

    // The timing the player answered when it started the sweep.
    RoomMeasurementCapture withSweepTiming(int startDelay, int tailSilence) const;
};
