/*
 * Makes a music library out of a seed and answers a player's "/music/..." requests from it.
 * Everything rests on song(index): albums are runs of ten songs and artists runs of three albums,
 * so their names, covers and dates are read from the first song of the run. The reply builders
 * page through indexes and turn the chosen ones into JSON. The only thing kept between requests is
 * the sorted index lists in m_orders. Installed handlers, apart from the photo one, point to this
 * object, so it must outlive their use.
 */
#include "fake_music_library.h"
#include <QRegularExpression>
#include <QImage>
#include <QColor>
#include <QBuffer>
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {
const QStringList kWords = {"Autumn", "Blue", "Coda", "Dawn", "Echo", "Fable", "Glass", "Harbor", "Iris", "Jade",
                            "Kite", "Lumen", "Meadow", "Nocturne", "Orbit", "Prism", "Quartz", "River", "Sable",
                            "Tide", "Umber", "Velvet", "Willow", "Xenon", "Yarrow", "Zephyr"};
const QStringList kCjk = {"晴天", "夜曲", "稻香", "青花瓷", "七里香", "月光", "海阔天空", "花海"};
const QStringList kSymbols = {"#1 Hit", "(Intro)", "&Co", "...Later", "'Round Midnight", "[Live]"};
const QStringList kFormats = {"FLAC", "MP3", "DSF", "WAV", "APE", "AAC"};
constexpr int kSongsPerAlbum = 10;
constexpr int kAlbumsPerArtist = 3;
}  // namespace

FakeMusicLibrary::FakeMusicLibrary(int songCount, quint32 seed) : m_songCount(songCount), m_seed(seed) {}

// Rounds up, so a last album with fewer songs still counts: 95 songs make 10 albums, and those
// make 4 artists. No songs give 0 for both.
int FakeMusicLibrary::albumCount() const { return (m_songCount + kSongsPerAlbum - 1) / kSongsPerAlbum; }
int FakeMusicLibrary::artistCount() const { return (albumCount() + kAlbumsPerArtist - 1) / kAlbumsPerArtist; }

// The index is not checked against the song count. Title, format and duration are drawn in turn
// from one generator, so adding or moving a draw changes the values after it for the same seed.
FakeMusicLibrary::Song FakeMusicLibrary::song(int index) const {
    // Each song from its own generator: any row is made without the ones before it.
    QRandomGenerator random(m_seed * 1'000'003u + quint32(index));
    Song s;
    s.id = index + 1;
    // Gives a mix of scripts to sort: CJK, a number from 1 to 1999, a leading symbol, or two
    // English words.
    switch (random.bounded(4)) {
    case 0: s.title = kCjk.at(random.bounded(int(kCjk.size()))); break;
    case 1: s.title = QString::number(random.bounded(1, 2000)); break;
    case 2: s.title = kSymbols.at(random.bounded(int(kSymbols.size()))); break;
    default: s.title = kWords.at(random.bounded(int(kWords.size()))) + u' ' + kWords.at(random.bounded(int(kWords.size())));
    }
    // The running number makes each title unique, so sorting by title has no ties.
    s.title += QStringLiteral(" %1").arg(index + 1);
    // Album and artist depend on the index alone, not on the generator. Index 47 is in album 4,
    // "Echo 5", by artist 1, "Harbor Band 2". The trailing number keeps names apart once the word
    // list starts over.
    const int album = index / kSongsPerAlbum;
    s.album = QStringLiteral("%1 %2").arg(kWords.at(album % kWords.size())).arg(album + 1);
    const int artist = album / kAlbumsPerArtist;
    // Artists 3, 7, 11 and so on get a CJK name, which files them under "#". The factor 7 scatters
    // the others over the alphabet: artists 0, 1 and 2 start with A, H and O.
    s.artist = artist % 4 == 3 ? kCjk.at(artist % kCjk.size()) + QString::number(artist + 1)
                               : QStringLiteral("%1 Band %2").arg(kWords.at((artist * 7) % kWords.size())).arg(artist + 1);
    s.format = kFormats.at(random.bounded(int(kFormats.size())));
    // Indexes 5, 22, 39 and so on. They lie 17 apart and an album has ten songs, so no album has
    // two CUE tracks and the album.cue path stays unique. Such a song still reports the format
    // drawn for it.
    s.inCue = index % 17 == 5;
    s.path = s.inCue ? QStringLiteral("/mnt/usb/Music/%1/album.cue").arg(s.album)
                     : QStringLiteral("/mnt/usb/Music/%1/%2.%3").arg(s.album).arg(index + 1).arg(s.format.toLower());
    s.coverArt = QStringLiteral("/mnt/usb/Music/%1/cover%2.jpg").arg(s.album, coverTag);
    // From 60000 up to 459999 ms, as the upper bound of the draw is exclusive.
    s.durationMs = 60'000 + random.bounded(400'000);
    // Grows with the index, so index order is oldest first. recentSongs() and the CREATED_DESC
    // sort rely on this instead of comparing dates.
    s.addedAt = 1'700'000'000LL + index * 60;
    return s;
}

// Makes every song once, at a cost that grows with the library. It compares titles as the NAME_ASC
// sort does, so the result is the first row of that list when no format is asked for.
FakeMusicLibrary::Song FakeMusicLibrary::firstByName() const {
    Song first = song(0);
    for (int i = 1; i < m_songCount; ++i)
        if (const Song s = song(i); s.title < first.title) first = s;
    return first;
}

// Asking for more songs than there are returns them all; a count of zero or less returns none.
QList<FakeMusicLibrary::Song> FakeMusicLibrary::recentSongs(int count) const {
    QList<Song> out;
    for (int i = m_songCount - 1; i >= 0 && out.size() < count; --i) out << song(i);
    return out;
}

namespace {
// trackIndex reaches the row only for a CUE song; others send 0. Note that isCue is the string "1"
// or "0", not a boolean.
QJsonObject songRow(const FakeMusicLibrary::Song& s, int trackIndex) {
    return {{"id", s.id},
            {"name", s.title + u'.' + s.format.toLower()},
            {"title", s.title},
            {"artist", s.artist},
            {"album", s.album},
            {"path", s.path},
            {"duration", s.durationMs},
            {"format", s.format},
            {"size", 31'457'280},
            // Counted in bit/s, as some players report it.
            {"bit_rate", 1'411'000},
            {"sample_rate", 96'000},
            {"bit_depth", 24},
            {"coverArt", s.coverArt},
            {"isCue", s.inCue ? "1" : "0"},
            {"trackId", s.inCue ? trackIndex : 0},
            {"addedTime", s.addedAt}};
}
}  // namespace

QJsonObject FakeMusicLibrary::songJson(const Song& s, int trackIndex) { return songRow(s, trackIndex); }

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}  // namespace

namespace {
// An empty name, a digit, a symbol or a CJK character all end up under "#".
QString firstLetterOf(const QString& name) {
    const QChar c = name.isEmpty() ? QChar() : name.at(0).toUpper();
    return c >= u'A' && c <= u'Z' ? QString(c) : QStringLiteral("#");
}

// One page of `count` entries made by `row`, in the device's order.
QByteArray aggregateReply(const RecordedRequest& request, int count, const std::function<QJsonObject(int)>& row) {
    // Without pagingVersion=1 the letter is ignored and no totals are sent. An absent pageSize
    // means 500, cut to 200 when paging; a zero or unreadable one becomes 1.
    const bool paging = request.queryValue("pagingVersion") == u"1";
    const int page = qMax(0, request.queryValue("page").toInt());
    int pageSize = request.queryValue("pageSize").isEmpty() ? 500 : qMax(1, request.queryValue("pageSize").toInt());
    if (paging) pageSize = qMin(pageSize, 200);
    const QString letter = paging ? request.queryValue("letter") : QString();
    // With a letter every entry is built once just to be tested; without one only the entries of
    // the page are built. The total below counts what passed the filter.
    QList<int> order;
    for (int i = 0; i < count; ++i)
        if (letter.isEmpty() || row(i).value("firstLetter").toString() == letter) order << i;
    QJsonArray rows;
    const int offset = page * pageSize;
    for (int i = offset; i < order.size() && i < offset + pageSize; ++i) rows.append(row(order.at(i)));
    QJsonObject reply{{"code", 200}, {"message", "success"}, {"data", rows}};
    if (paging) {
        reply.insert("total", int(order.size()));
        reply.insert("offset", offset);
        reply.insert("pageSize", pageSize);
        // For 450 entries at 200 a page, page 1 ends at 400, so more follow; page 2 ends at 450
        // and is the last. A page past the end has no rows and reports false too.
        reply.insert("hasMore", offset + rows.size() < order.size());
        if (!letter.isEmpty()) reply.insert("letter", letter);
    }
    return compact(reply);
}
}  // namespace

// The limit holds for each of the three lists separately. Albums and artists are walked from the
// highest index down, which is newest first.
QByteArray FakeMusicLibrary::overviewReply(int limit) const {
    QJsonArray songs;
    for (const Song& s : recentSongs(limit)) songs.append(songRow(s, s.id));
    QJsonArray albums;
    for (int a = albumCount() - 1; a >= 0 && albums.size() < limit; --a) albums.append(albumJson(a));
    QJsonArray artists;
    for (int r = artistCount() - 1; r >= 0 && artists.size() < limit; --r) artists.append(artistJson(r));
    const QJsonObject data{{"songCount", m_songCount},  {"albumCount", albumCount()}, {"artistCount", artistCount()},
                           {"sourceCount", sourceCount}, {"recentSongs", songs},      {"recentAlbums", albums},
                           {"newArtists", artists}};
    return compact({{"code", 200}, {"message", "success"}, {"data", data}});
}

QByteArray FakeMusicLibrary::musicListReply(const RecordedRequest& request) const {
    // An absent pageSize reads as 0 and is raised to 1, unlike the album and artist lists, where
    // it means 500.
    const int page = qMax(0, request.queryValue("page").toInt());
    const int pageSize = qBound(1, request.queryValue("pageSize").toInt(), 200);
    const QString sort = request.queryValue("sortType");
    const QString format = request.queryValue("format");
    // Only the rows of the page are made; the order is computed on indexes,
    // once per sort and format: the player shares the client's thread, and a
    // large library's sort would otherwise weigh on every page it serves.
    QList<int>& order = m_orders[sort + u'\n' + format];
    // An empty list stands for one not yet worked out. The song count and seed do not change
    // through any method here, so a filled list stays valid; coverTag plays no part in the order
    // and may change freely.
    if (order.isEmpty()) {
        order.resize(m_songCount);
        std::iota(order.begin(), order.end(), 0);
        if (!format.isEmpty())
            order.removeIf([&](int i) { return song(i).format != format; });
        if (sort == u"NAME_ASC" || sort == u"NAME_DESC") {
            // Indexed by song, not by place in the order, so it spans the whole library even after
            // a format filter. Having the titles ready spares the sort from making two songs per
            // comparison.
            QList<QString> titles(m_songCount);
            for (int i = 0; i < m_songCount; ++i) titles[i] = song(i).title;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return titles[a] < titles[b]; });
            if (sort == u"NAME_DESC") std::reverse(order.begin(), order.end());
        } else if (sort == u"CREATED_DESC") {
            // Index order is already oldest first, so CREATED_ASC, like an absent or unknown sort,
            // needs no step of its own.
            std::reverse(order.begin(), order.end());
        }
    }
    QJsonArray rows;
    for (int i = page * pageSize; i < order.size() && i < (page + 1) * pageSize; ++i) {
        const Song s = song(order.at(i));
        rows.append(songRow(s, s.id));
    }
    // The code is 1 here and in the photo reply, while the other replies carry 200. The total
    // counts the songs left by the format filter, not the rows of the page.
    QJsonObject reply{{"code", 1}, {"message", "success"}, {"data", rows}, {"total", int(order.size())}};
    if (!sort.isEmpty()) reply.insert("sortType", sort);
    return compact(reply);
}

QByteArray FakeMusicLibrary::formatCategoryReply() const {
    // The map sorts by key, so formats come out alphabetically, and a format without songs is
    // absent. Each request makes every song anew to count it.
    QMap<QString, int> counts;
    for (int i = 0; i < m_songCount; ++i) ++counts[song(i).format];
    QJsonArray data;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        data.append(QJsonObject{{"name", it.key()}, {"format", it.key()}, {"songCount", it.value()}});
    return compact({{"code", 200}, {"message", "success"}, {"data", data}});
}

QString FakeMusicLibrary::albumName(int album) const { return song(album * kSongsPerAlbum).album; }
// Artist 2 starts at song 60: two artists of three albums with ten songs each.
QString FakeMusicLibrary::artistName(int artist) const { return song(artist * kAlbumsPerArtist * kSongsPerAlbum).artist; }


// The last album may be short: with 95 songs, album 9 has min(10, 95 - 90) = 5 tracks.
QJsonObject FakeMusicLibrary::albumJson(int a) const {
    const Song first = song(a * kSongsPerAlbum);
    return {{"id", a + 1},
            {"name", first.album},
            {"path", QStringLiteral("/mnt/usb/Music/%1").arg(first.album)},
            {"lastModified", first.addedAt},
            {"artist", first.artist},
            {"trackCount", qMin(kSongsPerAlbum, m_songCount - a * kSongsPerAlbum)},
            {"coverArt", first.coverArt},
            {"firstLetter", firstLetterOf(first.album)},
            {"addalbum", a % 7 == 0 ? 1 : 0}};
}

QJsonObject FakeMusicLibrary::artistJson(int r) const {
    const QString name = artistName(r);
    return {{"id", r + 1},
            {"name", name},
            {"songCount", kAlbumsPerArtist * kSongsPerAlbum},
            {"albumCount", kAlbumsPerArtist},
            {"isArtistFollowed", r % 5 == 0},
            {"firstLetter", firstLetterOf(name)},
            {"singerPhoto", hasPhoto(r) ? QStringLiteral("/data/singer/%1.jpg").arg(r + 1) : QString()}};
}

// Names come back in the order of the body; the number in the brackets is matched but not used.
// The blank line must directly follow the field name, so a part with further headers is passed
// over. Decoding the body as UTF-8 keeps CJK names whole.
QStringList FakeMusicLibrary::singerPhotoNames(const RecordedRequest& request) {
    static const QRegularExpression field(QStringLiteral(R"re(name="singerList\[(\d+)\]\[artistName\]"\r\n\r\n(.*?)\r\n)re"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList names;
    auto it = field.globalMatch(QString::fromUtf8(request.body));
    while (it.hasNext()) names << it.next().captured(2);
    return names;
}

QByteArray FakeMusicLibrary::singerPhotoReply(const RecordedRequest& request) {
    QJsonArray photos;
    for (const QString& name : singerPhotoNames(request)) {
        // A tiny picture of the artist's own colour.
        QImage image(8, 8, QImage::Format_RGB32);
        // The fixed hash seed gives the same name the same hue on repeated calls; the remainder
        // keeps it within 0 to 359.
        image.fill(QColor::fromHsv(int(qHash(name, 7) % 360), 160, 220));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        photos.append(QJsonObject{{"artistName", name},
                                  {"coverContent", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())}});
    }
    return compact({{"code", 1}, {"message", "success"}, {"data", photos}});
}

QByteArray FakeMusicLibrary::albumsReply(const RecordedRequest& request) const {
    return aggregateReply(request, albumCount(), [this](int a) { return albumJson(a); });
}

QByteArray FakeMusicLibrary::artistsReply(const RecordedRequest& request) const {
    return aggregateReply(request, artistCount(), [this](int r) { return artistJson(r); });
}

// Handlers build their reply on each request, so sourceCount and coverTag may still be changed
// after installing.
void FakeMusicLibrary::install(FakePlayer& player) const {
    player.setRouteHandler("GET", "/music/albumsagg",
                           [this](const RecordedRequest& r) { return FakeReply::json(albumsReply(r)); });
    player.setRouteHandler("GET", "/music/artistsagg",
                           [this](const RecordedRequest& r) { return FakeReply::json(artistsReply(r)); });
    player.setRouteHandler("GET", "/music/formatcategory",
                           [this](const RecordedRequest&) { return FakeReply::json(formatCategoryReply()); });
    player.setRouteHandler("GET", "/music/library_overview", [this](const RecordedRequest& r) {
        // A missing or unreadable limit counts as 1.
        return FakeReply::json(overviewReply(qMax(1, r.queryValue("limit").toInt())));
    });
    player.setRouteHandler("GET", "/music/music_list",
                           [this](const RecordedRequest& r) { return FakeReply::json(musicListReply(r)); });
    // Needs no library: any name in the body gets a picture, even one whose artist row has no
    // singerPhoto.
    player.setRouteHandler("POST", "/music/singer/photo",
                           [](const RecordedRequest& r) { return FakeReply::json(singerPhotoReply(r)); });
}
