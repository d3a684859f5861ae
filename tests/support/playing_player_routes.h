#pragma once
#include "fake_player.h"

// A connected player that plays "Blue in Green" from `path`, read through the
// v2 now-playing route (the app's poll asks it, not the old progress port).
inline void installPlayingPlayerRoutes(FakePlayer& player, const QString& path) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-A","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1","features":{"httpNowPlayingV2":true}})"));
    player.setRoute("GET", "/music/now_playing/v2",
                    FakeReply::json(QByteArray(R"({"code":1,"serviceInstanceId":"svc","snapshotRevision":1,"controlContextId":"ctx-1",)"
                                               R"("source":{"packageName":"com.vessany.vsnplayer","kind":"local"},"active":true,)"
                                               R"("track":{"title":"Blue in Green","artist":"Miles Davis","path":")") +
                                    path.toUtf8() +
                                    R"("},"playback":{"isPlaying":true,"positionMs":60000,"durationMs":200000}})"));
}
