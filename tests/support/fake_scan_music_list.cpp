/*
 * Answers song listings of a folder, generating the songs from a count per folder. A request is
 * served by page number, or by token when it asks for hierarchy mode or a sort; the two differ in
 * where they start, in whether a page can be made to fail and in the paging fields of the reply.
 */
#include "fake_scan_music_list.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void FakeScanMusicList::install(FakePlayer& player) const {
    player.setRouteHandler("GET", "/scan/music/list", [this](const RecordedRequest& r) {
        const QString path = r.queryValue("scan_path");
        const Folder folder = folders.value(path);
        const bool hierarchy = r.queryValue("browseMode") == u"hierarchy";
        const QString sort = r.queryValue("sortType");
        const bool tokens = hierarchy || !sort.isEmpty();
        const int size = qMax(1, r.queryValue("pageSize").toInt());
        // A token is simply the index of the first song, and a missing one reads as 0. By page
        // number, page 2 at size 100 starts at 200.
        const int start = tokens ? r.queryValue("pageToken").toInt() : r.queryValue("page").toInt() * size;
        // remove() tests and clears in one step, so a listed page fails once and succeeds when
        // asked again.
        if (!tokens && failingPagesOnce.remove(r.queryValue("page").toInt()))
            return FakeReply::json(R"({"code":500,"message":"busy"})", 500);
        const bool descending = sort.endsWith(u"_DESC");
        QJsonArray songs;
        for (int i = start; i < qMin(folder.songs, start + size); ++i) {
            // Of 250 songs, the first row in descending order has n = 249 and the title Track
            // 0250.
            const int n = descending ? folder.songs - 1 - i : i;
            const QString title = QStringLiteral("Track %1").arg(n + 1, 4, 10, QLatin1Char('0'));
            songs.append(QJsonObject{{"name", title + ".flac"}, {"title", title}, {"artist", "Folder Artist"},
                                     {"path", path + "/" + title + ".flac"}, {"format", "FLAC"}, {"size", 52'428'800}, {"isFavorite", 0},
                                     {"coverArt", path + "/cover.jpg"}});
        }
        QJsonObject reply{{"code", 1}, {"message", "success"}, {"data", songs}};
        if (tokens) {
            const bool more = start + size < folder.songs;
            reply.insert("hasMore", more);
            reply.insert("nextPageToken", more ? QString::number(start + size) : QString());
        }
        if (hierarchy) {
            reply.insert("browseMode", "hierarchy");
            QJsonArray children;
            // Sub-folders come with the first page alone, so a client joining pages does not get
            // them twice.
            if (start == 0)
                for (const QString& name : folder.children)
                    children.append(QJsonObject{{"name", name}, {"path", path + "/" + name},
                                                {"musicCount", folders.value(path + "/" + name).songs}});
            reply.insert("folders", children);
        }
        // echoSort changes just the reported sort; the rows still follow the requested one.
        if (!sort.isEmpty()) reply.insert("sortType", echoSort.isEmpty() ? sort : echoSort);
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}
