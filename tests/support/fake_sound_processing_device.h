#pragma once
#include <QJsonObject>
#include <QList>

class FakePlayer;

// The sound-processing side of a fake player under
// "/settings/sound-processing": "/status" answers `status`, "/eq" stores the
// tone EQ it is sent (switching the tone EQ on pauses room correction, as
// players do) and answers the new status. Tests change the fields between calls.
struct FakeSoundProcessingDevice {
    QJsonObject status = defaultStatus();
    // 0: answer; otherwise the HTTP status every route answers with (404 for
    // firmware without the routes).
    int failWithStatus = 0;
    int statusDelayMs = 0;  // before the status answer
    // Delay of each "/eq" answer, to keep a write in flight.
    int toneWriteDelayMs = 0;

    void install(FakePlayer& player);

    // A player with both features available and neither switched on.
    static QJsonObject defaultStatus();
    // The bodies of the tone EQ writes, in order.
    static QList<QJsonObject> toneWrites(const FakePlayer& player);
    static QString path(const char* route) { return QStringLiteral("/settings/sound-processing") + QLatin1String(route); }
};
