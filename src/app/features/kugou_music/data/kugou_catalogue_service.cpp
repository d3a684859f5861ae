#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {
using R = KugouValueReaders;
const QStringList kDurationKeys{"duration", "duration_ms", "durationMs", "time_length", "timeLength", "timelen"};
const QStringList kSongListKeys{"songs", "list", "song_list", "songList"};

QString image(const QJsonObject& m, const QStringList& keys) { return R::normalizeImage(R::readString(m, keys)); }

QList<QJsonObject> objectsOf(const QJsonObject& m, const QStringList& keys) {
    return R::asListOfMaps(R::firstValue(m, keys).value_or(QJsonValue()));
}

QString compact(const QJsonValue& v) {
    if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return R::asString(v);
}

QString keysOf(const QJsonObject& m) { return QStringLiteral("[") + m.keys().join(QStringLiteral(", ")) + u']'; }

bool readsAsInt(const QString& text, qint64* out = nullptr) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (ok && out) *out = v;
    return ok;
}

QList<KugouHomeEditorPickDto> picksOf(const QJsonObject& data) {
    QList<KugouHomeEditorPickDto> out;
    for (const QJsonObject& m : objectsOf(data, {"editors_picks", "editorsPicks", "editor_picks"}))
        out.append({R::readString(m, {"name", "title"}), image(m, {"pic", "image", "img"}),
                    R::readString(m, {"intro", "description", "desc", "subtitle"}),
                    R::readString(m, {"resource_id", "resourceId", "target_id", "targetId"}),
                    R::readInt(m, {"resource_type", "resourceType", "type"})});
    return out;
}

KugouHomePerfectionAlbumDto perfectionAlbumOf(const QJsonObject& m) {
    KugouHomePerfectionAlbumDto a;
    a.albumId = R::readString(m, {"album_id", "albumId"});
    a.albumName = R::readString(m, {"album_name", "albumName", "name"});
    a.singerName = R::readString(m, {"singer_name", "singerName", "singer_name_bak"});
    a.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    a.qualityLabel = R::resolvePreferredQualityLabel(m);
    a.publishTime = R::readString(m, {"publish_time", "publishTime"});
    a.publishYear = KugouCatalogueService::buildPublishYear(R::readString(m, {"publish_year", "publishYear"}), a.publishTime);
    a.intro = R::readString(m, {"intro", "description", "desc"});
    return a;
}

QList<QJsonObject> categoryMaps(const QJsonObject& data) {
    const QStringList keys{"list", "categorys", "category_list", "categoryList", "categories"};
    QList<QJsonObject> top = objectsOf(data, keys);
    if (!top.isEmpty()) return top;
    return objectsOf(R::asMap(R::firstValue(data, {"data", "result", "category_data", "categoryData"}).value_or(QJsonValue())), keys);
}

KugouAlbumSongDto albumSongOf(const QJsonObject& m, const QString& albumQuality) {
    KugouAlbumSongDto s;
    s.singers = KugouSongRecords::parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    s.singerName = KugouSongRecords::singerDisplayName(s.singers, R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name"}));
    s.qualityLabel = R::resolvePreferredQualityLabel(m, {albumQuality});
    return s;
}

const QStringList kRawQualityKeys{"quality_label", "qualityLabel", "quality_lable"};
const QStringList kRawHighestKeys{"highest_quality", "highestQuality", "highest_quality_label", "highestQualityLabel"};
const QStringList kRawSupportKeys{"support_quality", "supportQuality", "qualities", "quality_list", "qualityList"};

QString rawSupport(const QJsonObject& m) { return compact(R::firstValue(m, kRawSupportKeys).value_or(QJsonValue())); }

void logAlbumQuality(const QString& albumId, int page, const KugouAlbumDetailPayload& album, const QJsonObject& merged,
                     const QList<QJsonObject>& records) {
    QJsonArray songs;
    for (qsizetype i = 0; i < records.size() && i < 30; ++i) {
        const QJsonObject& s = records.at(i);
        songs.append(QJsonObject{{"song_id", R::readString(s, {"song_id", "songId", "id"})},
                                 {"song_name", R::readString(s, {"song_name", "songName", "name"})},
                                 {"raw_quality_label", R::readString(s, kRawQualityKeys)},
                                 {"raw_highest_quality", R::readString(s, kRawHighestKeys)},
                                 {"raw_support_quality", rawSupport(s)},
                                 {"resolved_quality_label", R::resolvePreferredQualityLabel(s, {album.qualityLabel})}});
    }
    OrderedJson line{{"album_id", albumId},
                     {"page", page},
                     {"album_name", album.albumName},
                     {"raw_album_quality_label", R::readString(merged, kRawQualityKeys)},
                     {"raw_album_highest_quality", R::readString(merged, kRawHighestKeys)},
                     {"raw_album_support_quality", rawSupport(merged)},
                     {"resolved_album_quality_label", album.qualityLabel},
                     {"song_count", int(records.size())},
                     {"songs", songs}};
    qCInfo(lcData).noquote() << "[KugouAlbumDetail][QualityData]" << QString::fromUtf8(line.toJson());
}

KugouAlbumDetailPayload albumDetailOf(const QString& albumId, int page, const QJsonObject& reply) {
    const QJsonObject albumObject = R::asMap(R::firstValue(reply, {"album", "base", "info"}).value_or(QJsonValue()));
    const QJsonObject merged = R::mergeMaps(albumObject, reply);
    const QJsonValue singers = R::firstValue(merged, {"singers", "artists", "artist_list"}).value_or(QJsonValue());
    const QJsonObject first = singers.isArray() && !singers.toArray().isEmpty() ? R::asMap(singers.toArray().first()) : QJsonObject{};
    KugouAlbumDetailPayload a;
    a.albumName = R::readString(merged, {"album_name", "albumName", "name"});
    a.qualityLabel = R::resolvePreferredQualityLabel(merged);
    const QList<QJsonObject> records =
        R::extractFirstNonEmptyListOfMaps(merged, {"songs", "list", "song_list", "songList", "items", "tracks"});
    logAlbumQuality(albumId, page, a, merged, records);
    for (const QJsonObject& r : records) a.songs.append(albumSongOf(r, a.qualityLabel));
    a.coverUrl = image(merged, {"album_img", "albumImg", "pic"});
    a.singerName = R::readString(first, {"singer_name", "singerName", "name"});
    if (a.singerName.isEmpty()) a.singerName = R::readString(merged, {"singer_name_bak", "singerNameBak", "singer_name", "singerName"});
    a.singerId = R::readString(first, {"singer_id", "singerId", "id"});
    if (a.singerId.isEmpty()) a.singerId = R::readString(merged, {"singer_id", "singerId"});
    a.singerImage = image(first, {"singer_img", "singerImg", "avatar", "avatarUrl", "img"});
    a.intro = R::readString(merged, {"intro", "description", "desc"});
    a.publishTime = R::readString(merged, {"publish_time", "publishTime"});
    a.albumExtraId = R::readString(merged, {"album_extra_id", "albumExtraId"});
    return a;
}

QList<KugouPlaylistSongDto> namedSongs(const QJsonObject& data) {
    QList<KugouPlaylistSongDto> out;
    for (const QJsonObject& m : objectsOf(data, kSongListKeys))
        if (KugouPlaylistSongDto s = KugouCatalogueService::parsePlaylistSong(m); !s.songName.isEmpty()) out.append(s);
    return out;
}

// The id forms of a category request: as a number first when it reads as one.
QList<OrderedJson> categoryForms(const OrderedJson& common, const QString& id, int page, int size) {
    QList<OrderedJson> forms;
    qint64 number = 0;
    const bool numeric = readsAsInt(id, &number);
    for (const char* key : {"category_id", "categoryId"}) {
        if (numeric) forms.append(OrderedJson(common).set(key, number).set("page", page).set("size", size));
        forms.append(OrderedJson(common).set(key, id).set("page", page).set("size", size));
    }
    return forms;
}

QList<OrderedJson> singerForms(const OrderedJson& common, const QString& id, int page, int size, int sort) {
    QList<OrderedJson> forms;
    for (const char* key : {"singer_id", "singerId"})
        forms.append(OrderedJson(common).set(key, id).set("page", page).set("size", size).set("sort", sort));
    return forms;
}

void collectTips(const QJsonValue& v, QStringList& out) {
    static const QStringList kTextKeys{"hint_info", "hintInfo", "keyword", "word", "name", "title", "text"};
    static const QStringList kNested{"song_tips", "songTips", "album_tips", "albumTips", "playlist_tips", "playlistTips",
                                     "singer_tips", "singerTips", "correct_tips", "correctTips", "all_tips", "allTips",
                                     "tips", "list", "items"};
    if (v.isUndefined() || v.isNull()) return;
    if (v.isArray()) {
        for (const QJsonValue& e : v.toArray()) collectTips(e, out);
        return;
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (const QString t = R::readString(o, kTextKeys); !t.isEmpty()) out.append(t);
        for (const QString& key : kNested)
            if (o.contains(key)) collectTips(o.value(key), out);
        return;
    }
    if (const QString t = R::asString(v).trimmed(); !t.isEmpty()) out.append(t);
}
}  // namespace

KugouCatalogueService::KugouCatalogueService(KugouPlatformClient& platform, Clock& clock)
    : m_platform(platform), m_clock(clock) {}

QString KugouCatalogueService::buildPublishYear(const QString& year, const QString& publishTime) {
    if (!year.trimmed().isEmpty()) return year.trimmed();
    return publishTime.size() < 4 ? QString() : publishTime.left(4);
}

QCoro::Task<KugouCatalogueService::Result<QJsonObject>> KugouCatalogueService::postForms(
    QString fallback, QString path, QList<OrderedJson> forms, std::function<bool(const QJsonObject&)> good) {
    std::optional<QJsonObject> held;
    Result<QJsonObject> last = Result<QJsonObject>(Failure{OutcomeKind::Refused, fallback});
    for (const OrderedJson& form : forms) {
        last = co_await m_platform.postWithSignature(fallback, path, form);
        if (!last) {
            if (!KugouPlatformClient::mayTryAnotherForm(last.failure())) co_return last;
            continue;
        }
        if (!good || good(*last)) co_return last;
        if (!held) held = *last;
    }
    if (held) co_return Result<QJsonObject>::success(*held);
    co_return last;
}

// --- recommend home and categories ---

KugouHomeBannerDto KugouCatalogueService::parseBanner(const QJsonObject& m) {
    KugouHomeBannerDto b;
    b.title = R::readString(m, {"name", "title"});
    b.imageUrl = image(m, {"pic", "image", "img"});
    b.resourceId = R::readString(m, {"resource_id", "resourceId", "target_id", "targetId"});
    b.resourceType = R::readInt(m, {"resource_type", "resourceType", "type"});
    b.intro = R::readString(m, {"intro", "subtitle", "sub_title", "desc", "description"});
    if (const auto jump = R::firstValue(m, {"jump_type", "jumpType"})) {
        // Only whole numbers count; a fraction or a flag is unreadable.
        qint64 v = -1;
        if (jump->isDouble()) v = jump->toDouble() == double(qint64(jump->toDouble())) ? qint64(jump->toDouble()) : -1;
        else if (!jump->isString() || !readsAsInt(jump->toString().trimmed(), &v)) v = -1;
        b.jumpType = v;
    }
    b.jumpUrl = R::readString(m, {"jump_url", "jumpUrl"});
    return b;
}

KugouHomeAlbumDto KugouCatalogueService::parseHomeAlbum(const QJsonObject& m) {
    KugouHomeAlbumDto a;
    a.albumId = R::readString(m, {"album_id", "albumId"});
    a.albumName = R::readString(m, {"album_name", "albumName", "name"});
    a.singerName = R::readString(m, {"singer_name", "singerName", "singer_name_bak"});
    a.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    a.qualityLabel = R::resolvePreferredQualityLabel(m);
    a.publishTime = R::readString(m, {"publish_time", "publishTime"});
    a.intro = R::readString(m, {"intro", "description", "desc"});
    // A text is not split: only a list names the qualities.
    const QJsonValue qualities = R::firstValue(m, {"support_quality", "supportQuality", "qualities"}).value_or(QJsonValue());
    for (const QJsonValue& q : qualities.toArray())
        if (const QString t = R::asString(q).trimmed(); !t.isEmpty()) a.supportQualities.append(t);
    return a;
}

KugouHomePlaylistDto KugouCatalogueService::parseHomePlaylist(const QJsonObject& m) {
    return {R::readString(m, {"playlist_id", "playlistId", "playlistid", "playlistID", "list_id", "listId", "songlist_id",
                              "songListId", "global_collection_id", "globalCollectionId", "id"}),
            R::readString(m, {"playlist_name", "playlistName", "name", "title"}),
            R::readString(m, {"intro", "description", "desc", "subtitle"}), image(m, {"pic", "image", "img"})};
}

QCoro::Task<KugouCatalogueService::Result<KugouHomeRecommendPayload>> KugouCatalogueService::fetchHomeRecommend() {
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("推荐页数据加载失败"), QStringLiteral("/recommend/home"),
                                                            m_platform.commonPayload());
    if (!data) co_return Result<KugouHomeRecommendPayload>(data.failure());
    KugouHomeRecommendPayload out;
    for (const QJsonObject& m : objectsOf(*data, {"banners", "banner_list", "bannerList"})) out.banners.append(parseBanner(m));
    for (const QJsonObject& m : objectsOf(*data, {"hot_albums", "hotAlbums", "albums"})) out.hotAlbums.append(parseHomeAlbum(m));
    out.editorPicks = picksOf(*data);
    for (const QJsonObject& m : objectsOf(*data, {"perfection_albums", "perfectionAlbums", "selected_albums", "selectedAlbums"}))
        out.perfectionAlbums.append(perfectionAlbumOf(m));
    for (const QJsonObject& m : objectsOf(*data, {"playlists", "playlist_list", "playlistList"}))
        out.playlists.append(parseHomePlaylist(m));
    co_return Result<KugouHomeRecommendPayload>::success(out);
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouCategoryDto>>> KugouCatalogueService::fetchCategoryList() {
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("分类曲库加载失败"), QStringLiteral("/category/list"),
                                                            OrderedJson(m_platform.commonPayload()).set("page", 1).set("size", 200));
    if (!data) co_return Result<QList<KugouCategoryDto>>(data.failure());
    const QList<QJsonObject> maps = categoryMaps(*data);
    QStringList names;
    bool hasDsd = false;
    QList<KugouCategoryDto> out;
    for (const QJsonObject& m : maps) {
        const KugouCategoryDto c{R::readString(m, {"category_id", "categoryId", "id"}), R::readString(m, {"name", "title"}),
                                 image(m, {"pic", "image", "img"})};
        hasDsd = hasDsd || c.name.toLower() == u"dsd";
        if (!c.name.isEmpty()) names.append(c.name);
        out.append(c);
    }
    qCInfo(lcData).noquote() << QStringLiteral("[KugouCategory] page=1 size=200 parsed=%1 keys=%2 hasDsd=%3 names=[%4]")
                                    .arg(maps.size()).arg(keysOf(*data), hasDsd ? "true" : "false", names.join(", "));
    if (maps.isEmpty()) qCWarning(lcData).noquote() << "[KugouCategory] empty response payload:" << compact(*data);
    co_return Result<QList<KugouCategoryDto>>::success(out);
}

// --- curated albums ---

KugouFeaturedAlbumTagGroupDto KugouCatalogueService::parseFeaturedAlbumTagGroup(const QJsonObject& m) {
    KugouFeaturedAlbumTagGroupDto g;
    g.typeId = R::readString(m, {"type_id", "typeId", "id"});
    g.tagType = R::readString(m, {"tag_type", "tagType", "name"});
    g.multipleChoice = R::readBool(m, {"is_multiple_choice", "isMultipleChoice", "multiple_choice", "multipleChoice", "multiple"});
    for (const QJsonObject& t : objectsOf(m, {"children", "list", "items", "tags"}))
        g.tags.append({R::readString(t, {"id", "tag_id", "tagId"}), R::readString(t, {"tag_name", "tagName", "name"})});
    return g;
}

KugouFeaturedAlbumDto KugouCatalogueService::parseFeaturedAlbum(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "album", "info"});
    KugouFeaturedAlbumDto a;
    a.albumId = R::readString(m, {"album_id", "albumId", "id"});
    a.albumName = R::readString(m, {"album_name", "albumName", "name"});
    a.singerName = R::readString(m, {"singer_name", "singerName", "singer_name_bak"});
    a.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    a.qualityLabel = R::resolvePreferredQualityLabel(m);
    a.publishTime = R::readString(m, {"publish_date", "publishDate", "publish_time", "publishTime"});
    a.publishYear = buildPublishYear(R::readString(m, {"publish_year", "publishYear"}), a.publishTime);
    a.intro = R::readString(m, {"intro", "description", "desc"});
    a.styleTag = R::readString(item, {"style_tag", "styleTag"});
    a.rankName = R::readString(item, {"rank_name", "rankName"});
    return a;
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouFeaturedAlbumTagGroupDto>>>
KugouCatalogueService::fetchFeaturedAlbumTagGroups() {
    using Out = Result<QList<KugouFeaturedAlbumTagGroupDto>>;
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("甄选专辑标签加载失败"),
                                                            QStringLiteral("/perfection_album/tags"), m_platform.commonPayload());
    if (!data) co_return Out(data.failure());
    const QList<QJsonObject> groups = objectsOf(*data, {"list", "tag_groups", "tagGroups", "groups", "tags"});
    qCInfo(lcData).noquote() << QStringLiteral("[KugouFeaturedTags] groups=%1 keys=%2").arg(groups.size()).arg(keysOf(*data));
    if (groups.isEmpty()) qCWarning(lcData).noquote() << "[KugouFeaturedTags] empty response payload:" << compact(*data);
    QList<KugouFeaturedAlbumTagGroupDto> out;
    for (const QJsonObject& g : groups)
        if (KugouFeaturedAlbumTagGroupDto group = parseFeaturedAlbumTagGroup(g); !group.tags.isEmpty()) out.append(group);
    co_return Out::success(out);
}

OrderedJson KugouCatalogueService::buildFeaturedTagFilterPayload(const KugouTagSelection& selection) {
    QJsonArray types;
    QJsonArray children;
    for (const auto& [key, ids] : selection) {
        qint64 type = 0;
        if (key.trimmed().isEmpty() || !readsAsInt(key.trimmed(), &type)) continue;
        QStringList kept;
        for (const QString& id : ids)
            if (!id.trimmed().isEmpty()) kept.append(id.trimmed());
        if (kept.isEmpty()) continue;
        types.append(type);
        children.append(kept.join(u','));
    }
    OrderedJson out;
    if (!types.isEmpty() && !children.isEmpty()) out.set("type_ids", types).set("type_ids_children", children);
    return out;
}

QCoro::Task<KugouCatalogueService::Result<KugouFeaturedAlbumPayload>> KugouCatalogueService::fetchFeaturedAlbums(
    int page, KugouTagSelection selection) {
    const OrderedJson filters = buildFeaturedTagFilterPayload(selection);
    OrderedJson payload = OrderedJson(m_platform.commonPayload()).set("page", page).set("size", kFeaturedPageSize);
    for (const auto& member : filters.items()) payload.set(member.first, member.second);
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("甄选专辑加载失败"),
                                                            QStringLiteral("/perfection_album/search"), payload);
    if (!data) co_return Result<KugouFeaturedAlbumPayload>(data.failure());
    KugouFeaturedAlbumPayload out;
    const QList<QJsonObject> albums = objectsOf(*data, {"list", "album_list", "albumList", "albums"});
    out.total = R::readInt(*data, {"total", "count"});
    QStringList names;
    for (const QJsonObject& a : albums) {
        out.albums.append(parseFeaturedAlbum(a));
        if (names.size() < 4 && out.albums.size() <= 4 && !out.albums.last().albumName.isEmpty())
            names.append(out.albums.last().albumName);
    }
    qCInfo(lcData).noquote() << QStringLiteral("[KugouFeatured] page=%1 size=%2 filters=%3 parsed=%4 total=%5 keys=%6 names=[%7]")
                                    .arg(page).arg(kFeaturedPageSize)
                                    .arg(QString::fromUtf8(filters.toJson())).arg(albums.size()).arg(out.total)
                                    .arg(keysOf(*data), names.join(", "));
    if (albums.isEmpty()) qCWarning(lcData).noquote() << "[KugouFeatured] empty response payload:" << compact(*data);
    co_return Result<KugouFeaturedAlbumPayload>::success(out);
}

// --- album, playlist and free songs ---

KugouPlaylistSongDto KugouCatalogueService::parsePlaylistSong(const QJsonObject& m) {
    KugouPlaylistSongDto s;
    s.singers = KugouSongRecords::parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    s.singerName = KugouSongRecords::singerDisplayName(s.singers, R::readString(m, {"singer_name", "singerName", "singer_name_bak"}));
    s.albumId = R::readString(m, {"album_id", "albumId"});
    s.albumName = R::readString(m, {"album_name", "albumName"});
    s.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    s.singerId = KugouSongRecords::singerFirstId(s.singers);
    if (s.singerId.isEmpty()) s.singerId = R::readString(m, {"singer_id", "singerId"});
    s.qualityLabel = R::resolvePreferredQualityLabel(m);
    s.duration = R::readInt(m, kDurationKeys);
    s.extraId = R::readString(m, {"song_extra_id", "songExtraId", "extra_id", "extraId", "audio_id", "audioId",
                                  "favorite_id", "favoriteId"});
    return s;
}

QCoro::Task<KugouCatalogueService::Result<KugouAlbumDetailPayload>> KugouCatalogueService::fetchAlbumDetail(QString albumId,
                                                                                                           int page) {
    using Out = Result<KugouAlbumDetailPayload>;
    albumId = albumId.trimmed();
    if (albumId.isEmpty()) co_return Out(Failure{OutcomeKind::Refused, QStringLiteral("专辑信息错误")});
    const int asked = page > 0 ? page : 1;
    QList<int> pages{asked};
    if (asked == 1) pages.append(0);
    QList<OrderedJson> forms;
    QList<int> formPages;
    for (int p : pages)
        for (const char* key : {"album_id", "albumId"}) {
            forms.append(OrderedJson(m_platform.commonPayload()).set(key, albumId).set("page", p).set("size", 20));
            formPages.append(p);
        }
    // Each answer is read once: the first with songs wins, else the first answer.
    std::optional<KugouAlbumDetailPayload> held;
    Result<QJsonObject> last = Result<QJsonObject>(Failure{OutcomeKind::Refused, QStringLiteral("专辑加载失败")});
    for (qsizetype i = 0; i < forms.size(); ++i) {
        last = co_await m_platform.postWithSignature(QStringLiteral("专辑加载失败"), QStringLiteral("/album/songs"), forms.at(i));
        if (!last) {
            if (!KugouPlatformClient::mayTryAnotherForm(last.failure())) break;
            continue;
        }
        qCInfo(lcData).noquote() << QStringLiteral("[KugouAlbumDetail][Raw] albumId=%1 page=%2 raw=%3")
                                        .arg(albumId).arg(formPages.at(i)).arg(compact(*last));
        KugouAlbumDetailPayload album = albumDetailOf(albumId, formPages.at(i), *last);
        if (!album.songs.isEmpty()) co_return Out::success(album);
        if (!held) held = album;
    }
    if (held && !(!last && last.kind() == OutcomeKind::LoginExpired)) co_return Out::success(*held);
    co_return Out(last.failure());
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouPlaylistSongDto>>> KugouCatalogueService::fetchPlaylistSongs(
    int beginIdx, QString playlistId, int sort) {
    return fetchPlaylistSongsPreview(std::move(playlistId), kPlaylistPageSize, beginIdx, sort);
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouPlaylistSongDto>>> KugouCatalogueService::fetchPlaylistSongsPreview(
    QString playlistId, int size, int beginIdx, int sort) {
    using Out = Result<QList<KugouPlaylistSongDto>>;
    playlistId = playlistId.trimmed();
    if (playlistId.isEmpty()) co_return Out::success({});
    const OrderedJson common = m_platform.commonPayload();
    const QList<OrderedJson> forms{
        OrderedJson(common).set("playlist_id", playlistId).set("begin_idx", beginIdx).set("size", size).set("sort", sort),
        OrderedJson(common).set("playlist_id", playlistId).set("begin_idx", beginIdx).set("size", size).set("algo_sort", sort),
        OrderedJson(common).set("playlist_id", playlistId).set("beginIdx", beginIdx).set("size", size).set("sort", sort)};
    const auto data = co_await postForms(QStringLiteral("歌单歌曲加载失败"), QStringLiteral("/playlist/songs"), forms);
    if (!data) co_return Out(data.failure());
    co_return Out::success(namedSongs(*data));
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouPlaylistSongDto>>> KugouCatalogueService::fetchFavoritePlaylistSongs(
    int page, QString playlistId, QString type) {
    using Out = Result<QList<KugouPlaylistSongDto>>;
    playlistId = playlistId.trimmed();
    if (playlistId.isEmpty()) co_return Out::success({});
    type = type.trimmed().isEmpty() ? QStringLiteral("other") : type.trimmed();
    page = page > 0 ? page : 1;
    QList<OrderedJson> forms;
    for (const char* key : {"playlistid", "playlist_id", "playlistId"})
        forms.append(OrderedJson(m_platform.commonPayload()).set(key, playlistId).set("type", type).set("page", page)
                         .set("size", kPlaylistPageSize));
    // An empty answer goes on to the next form; the first empty one is kept.
    const auto data = co_await postForms(QStringLiteral("歌单歌曲加载失败"), QStringLiteral("/favorite/song"), forms,
                                         [](const QJsonObject& d) { return !namedSongs(d).isEmpty(); });
    if (!data) co_return Out(data.failure());
    co_return Out::success(namedSongs(*data));
}

QCoro::Task<KugouCatalogueService::Result<KugouFreeSongsPayload>> KugouCatalogueService::fetchFreeSongs() {
    using Out = Result<KugouFreeSongsPayload>;
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("免费专区加载失败"),
                                                            QStringLiteral("/recommend/freesongs"), m_platform.commonPayload());
    if (!data) co_return Out(data.failure());
    if (!data->value("songs").isArray()) co_return Out(Failure{OutcomeKind::Refused, QStringLiteral("免费专区响应不完整")});
    KugouFreeSongsPayload out;
    out.title = R::readString(*data, {"title"});
    out.imageUrl = image(*data, {"img"});
    out.intro = R::readString(*data, {"intro"});
    for (const QJsonObject& m : R::asListOfMaps(data->value("songs"))) {
        KugouFreeSongDto f;
        f.song = parsePlaylistSong(m);
        if (f.song.songId.isEmpty()) continue;
        f.ticket = R::readString(m, {"ticket"});
        f.openTime = R::readInt(m, {"open_time", "openTime"});
        f.supportQualities = R::readStringList(m, {"support_quality", "supportQuality"});
        f.qualityLabel = f.supportQualities.isEmpty()
                             ? R::resolvePreferredQualityLabel(m)
                             : R::resolvePreferredQualityLabel(QJsonObject{{"support_quality", QJsonArray::fromStringList(f.supportQualities)}});
        out.songs.append(f);
    }
    co_return Out::success(out);
}

// --- singers and categories ---

KugouCatalogueAlbumDto KugouCatalogueService::parseCatalogueAlbum(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "album", "info"});
    KugouCatalogueAlbumDto a;
    a.albumId = R::readString(m, {"album_id", "albumId", "id"});
    a.albumName = R::readString(m, {"album_name", "albumName", "name"});
    a.singerName = R::readString(m, {"singer_name", "singerName", "singer_name_bak"});
    a.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    a.qualityLabel = R::resolvePreferredQualityLabel(m);
    a.publishTime = R::readString(m, {"publish_time", "publishTime", "publish_date", "publishDate"});
    a.publishYear = buildPublishYear(R::readString(m, {"publish_year", "publishYear"}), a.publishTime);
    a.intro = R::readString(m, {"intro", "description", "desc"});
    return a;
}

KugouCategorySongDto KugouCatalogueService::parseCategorySong(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "song", "info"});
    KugouCategorySongDto s;
    s.singers = KugouSongRecords::parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    s.singerId = KugouSongRecords::singerFirstId(s.singers);
    if (s.singerId.isEmpty())
        s.singerId = R::readString(m, {"singer_id", "singerId", "artist_id", "artistId", "author_id", "authorId"});
    s.singerName = KugouSongRecords::singerDisplayName(s.singers, R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name"}));
    s.albumId = R::readString(m, {"album_id", "albumId"});
    s.albumName = R::readString(m, {"album_name", "albumName"});
    s.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    s.qualityLabel = R::resolvePreferredQualityLabel(m);
    s.duration = R::readInt(m, kDurationKeys);
    return s;
}

KugouSingerSongDto KugouCatalogueService::parseSingerSong(const QJsonObject& m) {
    KugouSingerSongDto s;
    s.singers = KugouSongRecords::parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    s.singerName = KugouSongRecords::singerDisplayName(s.singers, R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name"}));
    s.albumId = R::readString(m, {"album_id", "albumId"});
    s.albumName = R::readString(m, {"album_name", "albumName"});
    s.coverUrl = image(m, {"album_img", "albumImg", "pic"});
    s.qualityLabel = R::resolvePreferredQualityLabel(m);
    return s;
}

QCoro::Task<KugouCatalogueService::Result<KugouSingerInfoDto>> KugouCatalogueService::fetchSingerInfo(QString singerId) {
    using Out = Result<KugouSingerInfoDto>;
    singerId = singerId.trimmed();
    if (singerId.isEmpty()) co_return Out(Failure{OutcomeKind::Refused, QStringLiteral("歌手信息错误")});
    const OrderedJson common = m_platform.commonPayload();
    const QList<OrderedJson> forms{OrderedJson(common).set("singer_ids", QJsonArray{singerId}),
                                   OrderedJson(common).set("singerIds", QJsonArray{singerId}),
                                   OrderedJson(common).set("singer_id", singerId), OrderedJson(common).set("singerId", singerId)};
    const auto data = co_await postForms(QStringLiteral("歌手信息加载失败"), QStringLiteral("/singer/infos"), forms);
    if (!data) co_return Out(data.failure());
    QJsonObject m = *data;
    const QJsonValue infos = R::firstValue(*data, {"singer_infos", "singerInfos", "infos"}).value_or(QJsonValue());
    if (infos.isObject()) {
        const QJsonObject o = infos.toObject();
        if (o.contains(singerId) && !o.value(singerId).isNull()) m = R::asMap(o.value(singerId));
        else if (!o.isEmpty()) m = R::asMap(o.begin().value());
    } else if (infos.isArray() && !infos.toArray().isEmpty()) {
        m = R::asMap(infos.toArray().first());
    }
    KugouSingerInfoDto out;
    out.singerName = R::readString(m, {"singer_name", "singerName", "name"});
    out.singerImage = image(m, {"singer_img", "singerImg", "avatar", "avatarUrl", "img"});
    out.intro = R::readString(m, {"intro", "introduction", "desc", "description"});
    out.songCount = R::readInt(m, {"song_count", "songCount", "songs_count", "songsCount", "music_count", "musicCount",
                                   "song_total", "songTotal", "total_song", "totalSong", "total_songs", "totalSongs",
                                   "song_num", "songNum", "songs_num", "songsNum"});
    co_return Out::success(out);
}

QCoro::Task<KugouCatalogueService::Result<KugouSingerSongsPayload>> KugouCatalogueService::fetchSingerHotSongsPayload(
    int page, QString singerId, int size, int sort) {
    using Out = Result<KugouSingerSongsPayload>;
    singerId = singerId.trimmed();
    if (singerId.isEmpty()) co_return Out::success({});
    const QList<OrderedJson> forms = singerForms(m_platform.commonPayload(), singerId, page, size, sort);
    const auto data = co_await postForms(QStringLiteral("热门歌曲加载失败"), QStringLiteral("/singer/songs"), forms);
    if (!data) co_return Out(data.failure());
    KugouSingerSongsPayload out;
    for (const QJsonObject& m : objectsOf(*data, kSongListKeys))
        if (KugouSingerSongDto s = parseSingerSong(m); !s.songName.isEmpty()) out.songs.append(s);
    out.total = R::extractSearchTotal(*data, 0);
    const QStringList totalKeys{"total", "count", "total_count", "totalCount"};
    const QJsonObject pageInfo = R::asMap(R::firstValue(*data, {"page_info", "pageInfo", "pagination"}).value_or(QJsonValue()));
    qCInfo(lcData).noquote() << QStringLiteral("[KugouSingerSongs][Total] singerId=%1 page=%2 size=%3 sort=%4 rawTotal=%5 "
                                               "pageInfoTotal=%6 parsedTotal=%7 itemCount=%8 keys=%9")
                                    .arg(singerId).arg(page).arg(size).arg(sort)
                                    .arg(R::readInt(*data, totalKeys)).arg(R::readInt(pageInfo, totalKeys))
                                    .arg(out.total).arg(out.songs.size()).arg(keysOf(*data));
    co_return Out::success(out);
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouSingerAlbumDto>>> KugouCatalogueService::fetchSingerAlbums(
    int page, QString singerId, int size, int sort) {
    using Out = Result<QList<KugouSingerAlbumDto>>;
    singerId = singerId.trimmed();
    if (singerId.isEmpty()) co_return Out::success({});
    const QList<OrderedJson> forms = singerForms(m_platform.commonPayload(), singerId, page, size, sort);
    const auto data = co_await postForms(QStringLiteral("歌手专辑加载失败"), QStringLiteral("/singer/albums"), forms);
    if (!data) co_return Out(data.failure());
    QList<KugouSingerAlbumDto> out;
    for (const QJsonObject& m : objectsOf(*data, {"albums", "list", "album_list", "albumList"}))
        if (KugouCatalogueAlbumDto a = parseCatalogueAlbum(m); !a.albumName.isEmpty()) out.append(a);
    co_return Out::success(out);
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouCategoryAlbumDto>>> KugouCatalogueService::fetchCategoryAlbums(
    QString categoryId, int page, int size) {
    using Out = Result<QList<KugouCategoryAlbumDto>>;
    categoryId = categoryId.trimmed();
    if (categoryId.isEmpty()) co_return Out::success({});
    const auto data = co_await postForms(QStringLiteral("分类专辑加载失败"), QStringLiteral("/category/albums"),
                                         categoryForms(m_platform.commonPayload(), categoryId, page, size));
    if (!data) co_return Out(data.failure());
    QList<KugouCategoryAlbumDto> out;
    for (const QJsonObject& m : objectsOf(*data, {"albums", "list", "album_list", "albumList", "items"}))
        if (KugouCatalogueAlbumDto a = parseCatalogueAlbum(m); !a.albumName.isEmpty()) out.append(a);
    co_return Out::success(out);
}

QCoro::Task<KugouCatalogueService::Result<QList<KugouCategorySongDto>>> KugouCatalogueService::fetchCategorySongs(
    QString categoryId, int page, int size) {
    using Out = Result<QList<KugouCategorySongDto>>;
    categoryId = categoryId.trimmed();
    if (categoryId.isEmpty()) co_return Out::success({});
    const auto data = co_await postForms(QStringLiteral("分类歌曲加载失败"), QStringLiteral("/category/songs"),
                                         categoryForms(m_platform.commonPayload(), categoryId, page, size));
    if (!data) co_return Out(data.failure());
    QList<KugouCategorySongDto> out;
    for (const QJsonObject& m : objectsOf(*data, {"songs", "list", "song_list", "songList", "items"}))
        if (KugouCategorySongDto s = parseCategorySong(m); !s.songName.isEmpty()) out.append(s);
    co_return Out::success(out);
}

// --- the section's search page ---

QString KugouCatalogueService::createSearchRequestId() const {
    return QStringLiteral("gxmvmdran_zgcsetx0_") + QString::number(m_clock.now().toMSecsSinceEpoch()) + u'_' +
           KugouPlatformClient::buildNonce(8);
}

OrderedJson KugouCatalogueService::searchPayload(const QString& keyword, const QString& requestId, bool highlightTag,
                                                 bool shortcuts, std::optional<int> page, std::optional<int> size) const {
    OrderedJson p = m_platform.commonPayload();
    if (page) p.set("page", *page);
    if (size) p.set("size", *size);
    p.set("keyword", keyword.trimmed());
    if (highlightTag) p.set("hl_tag", QString());
    p.set("requestid", requestId.trimmed().isEmpty() ? createSearchRequestId() : requestId.trimmed());
    if (shortcuts) p.set("shortcuts", QJsonValue(QJsonValue::Null));
    return p;
}

KugouSearchPlaylistDto KugouCatalogueService::parseSearchPlaylist(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "playlist", "info"});
    KugouSearchPlaylistDto p;
    p.playlistId = R::readString(m, {"playlist_id", "playlistId", "id"});
    p.name = R::readString(m, {"playlist_name", "playlistName", "name", "title"});
    p.coverUrl = image(m, {"playlist_img", "playlistImg", "pic_img", "picImg", "pic", "image", "img"});
    p.intro = R::readString(m, {"intro", "description", "desc", "subtitle"});
    p.songCount = R::readInt(m, {"song_cnt", "songCnt", "song_count", "songCount"});
    p.authorName = R::readString(m, {"author_name", "authorName", "creator_name", "creatorName", "user_name", "userName"});
    return p;
}

QCoro::Task<KugouCatalogueService::Result<KugouSearchPlaylistPage>> KugouCatalogueService::fetchSearchPlaylists(
    QString keyword, int page, QString requestId) {
    using Out = Result<KugouSearchPlaylistPage>;
    if (keyword.trimmed().isEmpty()) co_return Out::success({});
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("歌单搜索失败"), QStringLiteral("/search/playlist"),
                                                            searchPayload(keyword, requestId, true, false, page, 20));
    if (!data) co_return Out(data.failure());
    const QList<QJsonObject> raw =
        R::extractFirstNonEmptyListOfMaps(*data, {"playlists", "list", "playlist_list", "playlistList"});
    KugouSearchPlaylistPage out;
    out.rawCount = int(raw.size());
    out.total = R::extractSearchTotal(*data, 0);
    for (const QJsonObject& m : raw)
        if (KugouSearchPlaylistDto p = parseSearchPlaylist(m); !p.name.isEmpty()) out.items.append(p);
    co_return Out::success(out);
}

QCoro::Task<KugouCatalogueService::Result<KugouSearchCompositePayload>> KugouCatalogueService::fetchSearchComposite(
    QString keyword, QString requestId) {
    using Out = Result<KugouSearchCompositePayload>;
    if (keyword.trimmed().isEmpty()) co_return Out::success({});
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("综合搜索失败"), QStringLiteral("/search/composite"),
                                                            searchPayload(keyword, requestId, true, false, {}, {}));
    if (!data) co_return Out(data.failure());
    KugouSearchCompositePayload out;
    for (const QJsonObject& m : R::extractFirstNonEmptyListOfMaps(*data, kSongListKeys))
        if (KugouPlaylistSongDto s = KugouSongRecords::parseSearchSong(m); !s.songName.isEmpty()) out.songs.append(s);
    for (const QJsonObject& m : R::extractFirstNonEmptyListOfMaps(*data, {"albums", "list", "album_list", "albumList"}))
        if (QJsonObject a = KugouSongRecords::parseSearchAlbum(m); !a.value("albumName").toString().isEmpty()) out.albums.append(a);
    for (const QJsonObject& m : R::extractFirstNonEmptyListOfMaps(*data, {"playlists", "list", "playlist_list", "playlistList"}))
        if (KugouSearchPlaylistDto p = parseSearchPlaylist(m); !p.name.isEmpty()) out.playlists.append(p);
    co_return Out::success(out);
}

QStringList KugouCatalogueService::extractSearchTipTexts(const QJsonValue& data) {
    QStringList all;
    collectTips(data, all);
    QStringList out;
    QSet<QString> seen;
    for (const QString& t : all)
        if (!seen.contains(t)) {
            seen.insert(t);
            out.append(t);
        }
    return out;
}

QCoro::Task<KugouCatalogueService::Result<QStringList>> KugouCatalogueService::fetchSearchTips(QString keyword) {
    if (keyword.trimmed().isEmpty()) co_return Result<QStringList>::success({});
    const auto data = co_await m_platform.postWithSignature(
        QStringLiteral("搜索提示加载失败"), QStringLiteral("/search/tips"),
        searchPayload(keyword, QStringLiteral("gxmvmdran_zgcsetx0"), false, true, {}, {}));
    if (!data) co_return Result<QStringList>(data.failure());
    co_return Result<QStringList>::success(extractSearchTipTexts(*data).mid(0, kTipsLimit));
}
