#pragma once
#include <QByteArray>

class FakePlayer;

// Canned, realistic replies of the device's library and playback routes.
namespace FakeDeviceRoutes {
// A song page as the device sends it: {"code":200,"message":"success","data":[...]}.
QByteArray musicListPage(int count, int firstIndex = 0);
// Album and artist pages as "/music/albumsagg" and "/music/artistsagg" send them.
QByteArray albumPage(int count);
QByteArray artistPage(int count);
// The current queue with `count` entries, the second one playing.
QByteArray currentPlaylist(int count, int total);
// Accepts every /music/command with code 200 and echoes the request id.
void installCommandRoute(FakePlayer& player);
}  // namespace FakeDeviceRoutes
