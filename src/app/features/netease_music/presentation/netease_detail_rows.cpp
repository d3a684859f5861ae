#include "features/netease_music/presentation/netease_detail_rows.h"
#include "app_localizations.h"

namespace {
using Level = NetEaseTrackQualityLevel;
const QString kDetailIcons = QStringLiteral("qrc:/Vessany/assets/images/netease/");
}  // namespace

QString NetEaseDetailRows::kindName(Kind kind) {
    switch (kind) {
    case Kind::album: return QStringLiteral("album");
    case Kind::artist: return QStringLiteral("artist");
    case Kind::playlist: return QStringLiteral("playlist");
    case Kind::toplist: return QStringLiteral("toplist");
    }
    return {};
}

std::optional<QString> NetEaseDetailRows::qualityLabel(const S& s, std::optional<NetEaseTrackQualityLevel> level) {
    if (!level) return std::nullopt;
    switch (*level) {
    case Level::dolby: return s.neteaseQualityDolby();
    case Level::vivid:
    case Level::sky: return s.neteaseQualityImmersive();
    case Level::master: return s.neteaseQualityMaster();
    case Level::hifi: return s.neteaseQualityHiFi();
    case Level::hires: return QStringLiteral("Hi-Res");
    case Level::lossless: return QStringLiteral("SQ");
    case Level::high:
    case Level::standard: return QStringLiteral("HQ");
    }
    return std::nullopt;
}

QStringList NetEaseDetailRows::tags(const S& s, const NetEasePlaylistSong& song, Kind kind) {
    QStringList out;
    if (song.isVip) out << QStringLiteral("VIP");
    if (const auto label = qualityLabel(s, song.qualityLevel)) out << *label;
    else if (kind == Kind::toplist && song.hasHighQuality) out << QStringLiteral("HQ");
    if (song.hasDolby && song.qualityLevel != Level::dolby) out << s.neteaseQualityDolby();
    return out;
}

QVariantMap NetEaseDetailRows::row(const S& s, const NetEasePlaylistSong& song, Kind kind, int position) {
    return {{QStringLiteral("id"), song.id},
            {QStringLiteral("name"), song.name},
            {QStringLiteral("artist"), song.artist},
            {QStringLiteral("coverUrl"), song.coverUrl},
            {QStringLiteral("isLiked"), song.isLiked},
            {QStringLiteral("isVip"), song.isVip},
            {QStringLiteral("heart"), kind == Kind::playlist && song.isLiked},
            {QStringLiteral("tags"), tags(s, song, kind)},
            {QStringLiteral("position"), position},
            {QStringLiteral("rank"), QString::number(position + 1)},
            {QStringLiteral("rankHighlighted"), kind == Kind::toplist && position < 3}};
}

QVariantMap NetEaseDetailRows::actions(const S& s, Kind kind, int loadedCount, bool collected, bool showsCollect) {
    const bool counts = kind == Kind::album || kind == Kind::artist;
    QString playAll = s.playAll();
    if (counts && loadedCount >= 1) playAll += u'(' + QString::number(loadedCount) + u')';
    const bool shows = kind == Kind::toplist || (kind != Kind::artist && showsCollect);
    QString icon, label;
    if (kind == Kind::toplist) {
        icon = collected ? u"icon_collected.svg"_qs : u"icon_add_collection.svg"_qs;
        label = collected ? s.favoriteAdded() : s.favoriteAction();
    } else {
        icon = collected ? u"icon_collection_saved.svg"_qs : u"icon_collection.svg"_qs;
        // The album page says its collect succeeded in the general words.
        label = !collected ? s.favoriteAction() : kind == Kind::album ? s.operationSuccess() : s.favoriteAdded();
    }
    return {{QStringLiteral("playAllLabel"), playAll},
            {QStringLiteral("showsCollect"), shows},
            {QStringLiteral("collected"), collected},
            {QStringLiteral("collectIcon"), shows ? kDetailIcons + icon : QString()},
            {QStringLiteral("collectLabel"), shows ? label : QString()}};
}

NetEaseQueueCard NetEaseDetailRows::songCard(const QVariantMap& row) {
    const QString id = row.value(u"id"_qs).toString().trimmed();
    const QString artist = row.value(u"artist"_qs).toString();
    NetEaseQueueCard card{.id = id,
                          .title = row.value(u"name"_qs).toString(),
                          .subtitle = artist,
                          .coverUrl = row.value(u"coverUrl"_qs).toString(),
                          .kind = QStringLiteral("song"),
                          .songId = id,
                          .artistName = artist};
    card.vipPlay = row.value(u"isVip"_qs).toBool();
    return card;
}

StreamingSongSheetRequest NetEaseDetailRows::sheetRequest(const QVariantMap& row, const QString& subtitle) {
    StreamingSongSheetRequest request;
    request.songId = row.value(u"id"_qs).toString().trimmed();
    request.title = row.value(u"name"_qs).toString();
    request.artist = subtitle.trimmed();
    request.artwork = row.value(u"coverUrl"_qs).toString();
    request.isFavorite = row.value(u"isLiked"_qs).toBool();
    request.offersArtist = !request.artist.isEmpty();
    request.offersAlbum = true;
    return request;
}

NetEaseDetailRows::Open NetEaseDetailRows::artistPage(const S& s, const QVariantMap& row, const QString& subtitle,
                                                      const QString& artistId) {
    const QString name = subtitle.trimmed();
    const QString id = artistId.trimmed().isEmpty() ? name : artistId.trimmed();
    const QVariantMap card{{QStringLiteral("id"), id},
                           {QStringLiteral("title"), name},
                           {QStringLiteral("artist"), name},
                           {QStringLiteral("subtitle"), s.neteaseArtistLabel()},
                           {QStringLiteral("coverUrl"), row.value(u"coverUrl"_qs)},
                           {QStringLiteral("resourceType"), QStringLiteral("artist")},
                           {QStringLiteral("vipPlayFlag"), false}};
    return {QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), card}}};
}

NetEaseDetailRows::Open NetEaseDetailRows::albumPage(const QVariantMap& row, const QString& title,
                                                     const QString& subtitle) {
    const QVariantMap card{{QStringLiteral("id"), QString()},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("subtitle"), subtitle.trimmed()},
                           {QStringLiteral("coverUrl"), row.value(u"coverUrl"_qs)},
                           {QStringLiteral("resourceType"), QStringLiteral("album")}};
    return {QStringLiteral("NetEaseAlbumDetailPage"),
            {{QStringLiteral("card"), card}, {QStringLiteral("isDailyRecommendEntry"), false}}};
}

NetEaseRowStore::NetEaseRowStore(const QStringList& fields, QObject* parent) : PagedListModel(fields, parent) {
    setViewMayFetch(false);
}

void NetEaseRowStore::replaceAll(const QList<QVariantMap>& rows, bool hasMore) {
    if (rowCount() > rows.size()) clear();
    else reload();
    applyPage(generation(), 0, rows, hasMore);
}

void NetEaseRowStore::append(const QList<QVariantMap>& rows, bool hasMore) {
    applyPage(generation(), rowCount(), rows, hasMore);
}

QList<QVariantMap> NetEaseRowStore::all() const {
    QList<QVariantMap> out;
    out.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i) out << rowAt(i);
    return out;
}
