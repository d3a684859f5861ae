#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QString>

class FakePlayer;
struct FakeSoundProcessingDevice;

// The room-profile routes of a fake player, over the status of a
// FakeSoundProcessingDevice: "/profiles", "/profile/report", select, rename
// (also replacing another profile), delete and "/room/enabled" change that
// status as a player would and answer it whole.
struct FakeRoomProfilesDevice {
    explicit FakeRoomProfilesDevice(FakeSoundProcessingDevice& sound) : sound(sound) {}
    FakeSoundProcessingDevice& sound;
    // Reports by profile id, answered by "/profile/report" for the active one.
    QHash<QString, QJsonObject> reports;
    // Routes (e.g. "/profile/select") that answer 500 instead.
    QSet<QString> failing;

    void install(FakePlayer& player);

    // Stores `count` profiles p1…pN ("Room 1"…), the first active and loaded.
    void storeProfiles(int count);
    static QJsonObject profile(const QString& id, const QString& name, bool active, int points = 3);
    // A valid report of `points` positions over six frequencies.
    static QJsonObject report(const QString& profileId, int points = 3);

private:
    void activate(const QString& id);
    QJsonArray profiles() const;
};
