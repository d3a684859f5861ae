#pragma once
#include <QByteArray>

class FakePlayer;

// The player's app library, app launches and storage link, as a player answers them.
namespace FakeDiscoverRoutes {
// A library reply: "/apps/search" with its four groups under "data".
QByteArray library(const QByteArray& vsnMusicApps, const QByteArray& streamApps, const QByteArray& netfileApps);
// "/apps/search" answers `libraryReply`; launches are accepted (no reply for WebSocket ones).
void installApps(FakePlayer& player, const QByteArray& libraryReply);
// Two storages, a root folder with a sub folder and two tracks, and play requests accepted.
void installStorageLink(FakePlayer& player);
}  // namespace FakeDiscoverRoutes
