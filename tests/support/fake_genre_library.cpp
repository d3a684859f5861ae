/*
 * Builds the genre list and the pages of each genre's songs from the `genres` counts and the
 * wrapped library. Both replies draw on the same counts, so a page's `total` matches the listed
 * songCount unless categoriesBody replaces the list.
 */
#include "fake_genre_library.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QList<FakeMusicLibrary::Song> FakeGenreLibrary::songs(const QString& key) const {
    // A key that is not listed keeps size 0 and yields no songs.
    int size = 0;
    for (const auto& [genre, count] : genres)
        if (genre == key) size = count;
    QList<FakeMusicLibrary::Song> out;
    for (int i = 0; i < size; ++i) {
        // The library is reused from its start when a genre is larger: with 300 library songs,
        // position 300 of "Rock" is song 0 again, under its own id 301 and path. qMax keeps the
        // modulo from dividing by zero on an empty library.
        FakeMusicLibrary::Song s = m_library.song(i % qMax(1, m_library.songCount()));
        s.id = i + 1;
        s.inCue = false;
        // A slash in the key would add a folder level, so "Hip-Hop/Rap" becomes "Hip-Hop_Rap".
        s.path = QStringLiteral("/mnt/usb/Genres/%1/%2.%3").arg(QString(key).replace('/', '_')).arg(i + 1).arg(s.format.toLower());
        out << s;
    }
    return out;
}

QByteArray FakeGenreLibrary::categoriesReply() const {
    if (!categoriesBody.isEmpty()) return categoriesBody;
    QJsonArray data;
    for (const auto& [key, count] : genres)
        data.append(QJsonObject{{"jsonKey", key}, {"displayName", key}, {"songCount", count}});
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray FakeGenreLibrary::songsReply(const QString& key, int page, int pageSize) const {
    const auto all = songs(key);
    QJsonArray rows;
    // Page 2 of "Rock" at 200 a page covers 400 to 449; a negative page gives no rows.
    for (int i = page * pageSize; i >= 0 && i < all.size() && i < (page + 1) * pageSize; ++i)
        rows.append(FakeMusicLibrary::songJson(all.at(i), all.at(i).id));
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", rows}, {"total", int(all.size())}})
        .toJson(QJsonDocument::Compact);
}

void FakeGenreLibrary::install(FakePlayer& player) const {
    player.setRouteHandler("GET", "/music/genrecategory", [this](const RecordedRequest&) {
        return FakeReply::json(categoriesReply());
    });
    player.setRouteHandler("GET", "/music/genrecategory/categorymusiclist", [this](const RecordedRequest& r) {
        // A missing or zero pageSize is raised to 1.
        return FakeReply::json(songsReply(r.queryValue("jsonKey"), r.queryValue("page").toInt(),
                                          qMax(1, r.queryValue("pageSize").toInt())));
    });
}
