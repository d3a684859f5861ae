#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class FakePlayer;

// The EQ editor side of a fake player: one editor per mode with a revision
// that every accepted write raises. A write naming another revision is
// refused (409), as players refuse a stale editor.
struct FakeEqEditorDevice {
    struct Editor {
        int revision = 1;
        bool enabled = true;
        QJsonObject preset;
        QJsonArray presets;
    };
    Editor parametric;
    Editor graphic;
    bool supported = true;
    bool eligible = true;
    bool measurementActive = false;
    int filterVersion = 2;
    int sampleRateHz = 48000;
    QString activeMode = QStringLiteral("parametric");
    int writeDelayMs = 0;  // keeps a write in flight
    int readDelayMs = 0;

    void install(FakePlayer& player);
    QJsonObject snapshot(const QString& mode) const;
    Editor& editor(const QString& mode) { return mode == u"graphic" ? graphic : parametric; }
    const Editor& editor(const QString& mode) const { return mode == u"graphic" ? graphic : parametric; }

    // The bodies sent to one EQ editor route ("/eq-editor/apply", ...), in order.
    static QList<QJsonObject> writes(const FakePlayer& player, const char* route);
};
