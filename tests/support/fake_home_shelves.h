#pragma once
#include <QByteArray>

class FakeMusicLibrary;
class FakePlayer;

// What Home's launchers and shelves ask of a player.
namespace FakeHomeShelves {
// The home summary of FakeHomeSummary with `albums` favourite albums and
// `artists` favourite artists ("Album 1" by "Artist 1", …).
QByteArray summary(const FakeMusicLibrary& library, int recent, int albums, int artists);
// "/apps/search" lists `musicApps` (its music apps' JSON list) and Tidal among the
// player's apps and Ve-Link among its drives; launches are accepted.
void installQuickApps(FakePlayer& player, const char* musicApps);
// "/player/display" applies the page or style it is asked for and echoes it;
// the player offers the VU styles "twin" (current) and "classic".
void installDisplay(FakePlayer& player);
}  // namespace FakeHomeShelves
