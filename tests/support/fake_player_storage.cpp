/*
 * Answers folder listing requests from an in-memory tree of volumes and folders. install() routes
 * each request to volumesReply() or folderReply(), which build the JSON anew, so a volume removed
 * or a folder filled between two requests shows in the second. The handler keeps a pointer to this
 * object, which must outlive its use by the player.
 */
#include "fake_player_storage.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void FakePlayerStorage::removeVolume(const QString& path) {
    m_volumes.erase(std::remove_if(m_volumes.begin(), m_volumes.end(), [&](const Volume& v) { return v.path == path; }),
                    m_volumes.end());
}

void FakePlayerStorage::fillFolder(const QString& path, int count) {
    Folder& f = folder(path);
    // Replaces the files but keeps sub-folders and scan marks; a count of 0 leaves no files.
    f.files.clear();
    for (int i = 1; i <= count; ++i) f.files << QStringLiteral("track-%1.flac").arg(i, 5, 10, QLatin1Char('0'));
}

QByteArray FakePlayerStorage::volumesReply() const {
    QJsonArray folders;
    for (const Volume& v : m_volumes) {
        QJsonObject o{{"name", v.name}, {"path", v.path}};
        if (!v.available.isEmpty()) o.insert("availableString", v.available);
        if (!v.total.isEmpty()) o.insert("totalString", v.total);
        folders.append(o);
    }
    return QJsonDocument(QJsonObject{{"isSuccess", true}, {"message", "ok"}, {"folders", folders}, {"files", QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

QByteArray FakePlayerStorage::folderReply(const QString& path) const {
    if (failingFolders.contains(path))
        return QJsonDocument(QJsonObject{{"isSuccess", false}, {"message", failingFolders.value(path)}})
            .toJson(QJsonDocument::Compact);
    // A path that was not added gives an empty folder and still a successful reply; value() does
    // not create an entry.
    const Folder f = m_folders.value(path);
    QJsonArray folders, files;
    for (const QString& name : f.folders)
        folders.append(QJsonObject{{"name", name}, {"path", path + "/" + name}, {"isScan", f.scanned.contains(name)}});
    for (const QString& name : f.files) files.append(QJsonObject{{"name", name}, {"filesPath", path + "/" + name}});
    return QJsonDocument(QJsonObject{{"isSuccess", true}, {"message", "ok"}, {"folders", folders}, {"files", files}})
        .toJson(QJsonDocument::Compact);
}

void FakePlayerStorage::install(FakePlayer& player) {
    player.setRouteHandler("GET", QStringLiteral("/server/list/folder"), [this](const RecordedRequest& r) {
        if (r.queryValue("serverType") == u"local" && r.queryValue("folder").isEmpty()) {
            // The count is tested before it is lowered, so it stops at 0: with 2, two volume
            // listings fail and the third is real.
            if (failVolumeListings > 0 && failVolumeListings--) return FakeReply::withStatus(500, "{}");
            return FakeReply::json(volumesReply());
        }
        return FakeReply::json(folderReply(r.queryValue("folder")));
    });
}
