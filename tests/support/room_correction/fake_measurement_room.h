#pragma once
#include "room_correction/fake_room_recorder_backend.h"
#include "room_correction/simulated_room.h"
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

class FakePlayer;
struct FakeSoundProcessingDevice;

// A fake player's measurement and candidate routes coupled to a fake
// recorder: "/measurement/start" makes the recorder hear that channel's
// room playing the sweep, after the start delay the player answers, plus
// noise. Scripts cover what goes wrong in a real room: a clipping or silent
// capture, a route change, a failure code in the status, refused routes,
// clean-ups that leave the measurement running.
struct FakeMeasurementRoom {
    FakeMeasurementRoom(FakeSoundProcessingDevice& sound, FakeRoomRecorderBackend& recorder);
    FakeSoundProcessingDevice& sound;
    FakeRoomRecorderBackend& recorder;

    SimulatedRoom leftRoom;
    SimulatedRoom rightRoom;
    // What "/measurement/start" answers; none leaves the key out.
    std::optional<int> startDelayMs = 700;
    std::optional<int> tailSilenceMs = 500;
    QString failureCode;           // in the status read after every sweep
    bool clipping = false;         // the sweep arrives far too loud
    bool silent = false;           // nothing reaches the microphone
    int routeChangeAtSweep = -1;   // that sweep's capture reports a route change
    bool previewConfirms = true;
    QSet<QString> failing;         // routes (e.g. "/measurement/pause") that answer 500
    // The next that many clean-ups (pause, finish, cancel, level-preview
    // cancel) answer success while the player's measurement stays active.
    int cleanupsStayActive = 0;

    QStringList channels;          // the channels the player was asked to sweep, in order
    QList<QJsonObject> staged;     // bodies of "/profile/candidate/stage"
    QList<QJsonObject> commits;    // bodies of "/profile/candidate/commit"
    int discards = 0;

    void install(FakePlayer& player);
    // The sweeps asked for, e.g. "left right left right".
    QString sweepLog() const { return channels.join(u' '); }
};
