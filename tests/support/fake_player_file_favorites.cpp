#include "fake_player_file_favorites.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FakePlayerFileFavorites::page(const QString& nodeRef, const QString& cursor, int limit) {
    if (failingOnce.remove(cursor))
        return R"({"success":false,"message":"","errorCode":"BUSY"})";
    const Folder folder = tree.value(nodeRef);
    // Folders first, then files, one list for paging.
    QList<QPair<QString, bool>> entries;
    for (const QString& name : folder.folders) entries.append({name, true});
    for (const QString& name : folder.files) entries.append({name, false});
    const int start = cursor.startsWith(u"at") ? qMax(0, cursor.mid(2).toInt() - overlap) : 0;
    const int end = qMin<int>(int(entries.size()), (cursor.startsWith(u"at") ? cursor.mid(2).toInt() : 0) + limit);
    QJsonArray folders, files;
    for (int i = start; i < end; ++i) {
        const QString ref = nodeRef + "/" + entries.at(i).first;
        QJsonObject node{{"name", entries.at(i).first}, {"nodeRef", ref}, {"displayPath", "/fav" + ref}};
        (entries.at(i).second ? folders : files).append(node);
    }
    QJsonObject reply{{"success", true}, {"currentNodeRef", nodeRef}, {"folders", folders}, {"files", files},
                      {"hasMore", end < entries.size()}};
    if (end < entries.size()) reply.insert("nextCursor", QStringLiteral("at%1").arg(end));
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

void FakePlayerFileFavorites::install(FakePlayer& player) {
    player.setRouteHandler("GET", QStringLiteral("/server/favorites"),
                           [this](const RecordedRequest&) { return FakeReply::json(listReply); });
    player.setRouteHandler("POST", QStringLiteral("/server/favorites/browse"), [this](const RecordedRequest& r) {
        return FakeReply::json(page(r.queryValue("nodeRef"), r.queryValue("cursor"), r.queryValue("limit").toInt()));
    });
    player.setRouteHandler("POST", QStringLiteral("/server/favorites/play"),
                           [](const RecordedRequest&) { return FakeReply::json(R"({"success":true})"); });
}
