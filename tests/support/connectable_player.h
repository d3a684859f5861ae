#pragma once
#include "fake_player.h"
#include <QString>

// The replies a session needs to connect to `player` by address and keep it:
// its serial and name, a ping, and its capabilities from a loopback phone.
inline void answerAsConnectablePlayer(FakePlayer& player, const QString& sn, const QString& name) {
    player.setRoute("GET", "/service/connection",
                    FakeReply::json(R"({"code":1,"sn":")" + sn.toUtf8() + R"(","deviceName":")" + name.toUtf8() + "\"}"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":")" + sn.toUtf8() + R"(","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
}
