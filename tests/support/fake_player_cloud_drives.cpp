#include "fake_player_cloud_drives.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FakePlayerCloudDrives::folderReply(const QString& serverType, const QString& path) const {
    const QString at = key(serverType, path);
    if (m_failing.contains(at))
        return QJsonDocument(QJsonObject{{"isSuccess", false}, {"message", m_failing.value(at)}}).toJson(QJsonDocument::Compact);
    const Folder f = m_folders.value(at);
    const QString base = path == u"/" ? QString() : path;
    QJsonArray folders, files;
    for (const QString& name : f.folders) folders.append(QJsonObject{{"name", name}, {"path", base + "/" + name}, {"isScan", false}});
    for (const auto& [name, filesPath] : f.files) files.append(QJsonObject{{"name", name}, {"filesPath", filesPath}});
    return QJsonDocument(QJsonObject{{"isSuccess", true}, {"message", "ok"}, {"folders", folders}, {"files", files}})
        .toJson(QJsonDocument::Compact);
}

void FakePlayerCloudDrives::install(FakePlayer& player) {
    player.setRouteHandler("GET", QStringLiteral("/server/list/folder"), [this](const RecordedRequest& r) {
        return FakeReply::json(folderReply(r.queryValue("serverType"), r.queryValue("folder")));
    });
    player.setRouteHandler("GET", QStringLiteral("/server/cloud/islogin"), [this](const RecordedRequest&) {
        return FakeReply::json(baiduSignedIn ? R"({"code":1,"data":true})" : R"({"code":1,"data":false})");
    });
    player.setRouteHandler("POST", QStringLiteral("/server/cloud/play"),
                           [this](const RecordedRequest&) { return FakeReply::json(cloudPlayReply); });
    player.setRouteHandler("POST", QStringLiteral("/server/webdav/play"),
                           [this](const RecordedRequest&) { return FakeReply::json(webDavPlayReply); });
}
