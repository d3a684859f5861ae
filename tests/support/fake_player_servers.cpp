/*
 * Answers a player's network-server routes for tests from replies the test sets. The list, login
 * and add routes return their stored bytes as they are, while the folder route builds its answer
 * from scripted levels and a trail of visited folders that lasts from one request to the next.
 */
#include "fake_player_servers.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FakePlayerServers::levelReply(const QString& folder) {
    QString shown = folder;
    if (folder == u"go_back") {
        // With A then B visited, going back drops B and answers A; going back again empties the
        // trail and answers the level stored under the empty key.
        if (!m_visited.isEmpty()) m_visited.removeLast();
        shown = m_visited.isEmpty() ? QString() : m_visited.last();
    } else {
        m_visited.append(folder);
    }
    // An unscripted folder gives an empty level, still reported as a success.
    const Level level = levels.value(shown);
    QJsonArray folders, files;
    for (const auto& [name, path] : level.folders) folders.append(QJsonObject{{"name", name}, {"path", path}, {"isScan", false}});
    for (const auto& [name, path] : level.files) files.append(QJsonObject{{"name", name}, {"filesPath", path}});
    return QJsonDocument(QJsonObject{{"isSuccess", true}, {"message", "ok"}, {"folders", folders}, {"files", files}})
        .toJson(QJsonDocument::Compact);
}

void FakePlayerServers::install(FakePlayer& player) {
    // The handlers keep a pointer to this object, so it must outlive their use.
    player.setRouteHandler("GET", QStringLiteral("/server/list"),
                           [this](const RecordedRequest&) { return FakeReply::json(listReply); });
    player.setRouteHandler("GET", QStringLiteral("/server/login/folder"),
                           [this](const RecordedRequest&) { return FakeReply::json(loginReply); });
    player.setRouteHandler("POST", QStringLiteral("/server/add/folder"),
                           [this](const RecordedRequest&) { return FakeReply::json(addReply); });
    player.setRouteHandler("GET", QStringLiteral("/server/list/folder"),
                           [this](const RecordedRequest& r) { return FakeReply::json(levelReply(r.queryValue("folder"))); });
}
