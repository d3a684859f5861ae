/*
 * Serves the two scan GET routes from the `folders` list, building the JSON anew for each request,
 * so a test's change to a folder or to `listFailureStatus` shows in the next answer. Both handlers
 * capture `this`, so the object must outlive the requests the player serves.
 */
#include "fake_scan_sources.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FakeScanSources::listReply() const {
    QJsonArray data;
    for (const Folder& f : folders)
        data.append(QJsonObject{{"folderName", f.name}, {"folderPath", f.path}, {"folderScanStatus", f.status},
                                {"songCount", f.songs}});
    return QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Progress is given only for an exact path match that is also scanning; any other path still gets
// code 200, with an empty `data` array instead of the top-level scan fields.
QByteArray FakeScanSources::progressReply(const QString& path) const {
    for (const Folder& f : folders)
        if (f.path == path && f.status == u"扫描中")
            return QJsonDocument(QJsonObject{{"code", 200}, {"scanPath", f.path}, {"scanProgress", f.progress},
                                             {"scanNumber", f.songs}, {"scanFile", f.name}})
                .toJson(QJsonDocument::Compact);
    return R"({"code":200,"data":[]})";
}

void FakeScanSources::install(FakePlayer& player) {
    player.setRouteHandler("GET", "/scan/list", [this](const RecordedRequest&) {
        if (listFailureStatus) return FakeReply::withStatus(listFailureStatus, R"({"code":500})");
        return FakeReply::json(listReply());
    });
    player.setRouteHandler("GET", "/scan/progress", [this](const RecordedRequest& r) {
        return FakeReply::json(progressReply(r.queryValue("path")));
    });
}
