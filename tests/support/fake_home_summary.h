#pragma once
#include <QByteArray>

class FakeMusicLibrary;

// The player's "/music/home_summary": its `recent` newest songs of `library`
// as recent plays (record ids from 101), with no favourites.
namespace FakeHomeSummary {
QByteArray reply(const FakeMusicLibrary& library, int recent);
}  // namespace FakeHomeSummary
