/*
 * Makes the rows, page openings and messages that Kugou pages share. An Opening carries either a
 * route with its properties or a hint saying why nothing opens, and ids are checked before one is
 * built. Album details travel in the row's record: albumRow() packs them and albumPage() unpacks
 * them. KugouAlbumMore::open() shows the sheet and hands the choice to queueAlbum() or
 * collectAlbum(); the text returned is the message, and an empty one means there is nothing to
 * say.
 */
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/domain/kugou_hifi_hand_over.h"
#include "domain/playback/playback_rules.h"
#include "providers/music_provider.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "features/kugou_music/presentation/kugou_song_sheet_rules.h"

QString KugouPageActions::failureText(const QString& message, const QString& fallback) {
    const QString said = message.trimmed();
    return said.isEmpty() ? fallback : said;
}

// A Refused failure saying " x " gives "x"; the same text under another kind gives the fallback. A
// Refused failure with a blank message also ends at the fallback.
QString KugouPageActions::failureText(const Failure& failure, const QString& fallback) {
    // Only a refusal (or an unnamed failure) carries the platform's own words; any other kind is the page's.
    const bool platformWords = failure.kind == OutcomeKind::Refused || failure.kind == OutcomeKind::Failed;
    return platformWords ? failureText(failure.message, fallback) : fallback;
}

// Trimming only tests for a blank id here; the id itself is handed on as it came.
void KugouPageActions::rememberLiked(MusicProvider* music, const QString& songId) {
    if (!music || songId.trimmed().isEmpty()) return;
    music->apply([&](PlaybackRules& rules) { KugouHifiHandOver(rules).updateFavoriteStatus(true, songId); });
}

// The order of the tests matters, as the first match wins: any label containing 192 is taken
// before the 96 and 母带 tests. "母带 96kHz" becomes 母带, while "FLAC 96kHz" matches nothing and comes
// back trimmed with its own case.
QString KugouPageActions::albumQualityLabel(const QString& raw) {
    const QString t = raw.trimmed();
    const QString l = t.toLower();
    if (t.isEmpty()) return t;
    if (l == u"tape_192khz" || l.contains(u"192")) return QStringLiteral("超母带");
    if (l == u"tape_96khz" || t == QStringLiteral("母带")) return QStringLiteral("母带");
    if (l.contains(u"96") && t.contains(QStringLiteral("母带"))) return QStringLiteral("母带");
    if (l == u"super" || l == u"dsd") return QStringLiteral("DSD");
    if (l == u"hires2" || l == u"hires" || l == u"hi-res") return QStringLiteral("Hi-Res");
    return t;
}

StreamingRow KugouPageActions::albumRow(const QString& id, const QString& name, const QString& singer, const QString& cover,
                                        const QString& quality, const QString& publishTime, const QString& year,
                                        const QString& intro, const QString& separator) {
    // The record keeps the quality as given, while the row shows the mapped label; albumPage()
    // later passes the raw one to the detail page.
    const KugouRowRecord record{.singer = singer.trimmed(), .rawQuality = quality, .publishTime = publishTime, .intro = intro};
    return {.id = id.trimmed(),
            .title = name.trimmed().isEmpty() ? QStringLiteral("-") : name.trimmed(),
            .subtitle = albumLine(singer, year, separator),
            .cover = cover.trimmed(),
            .quality = albumQualityLabel(quality),
            .record = record.toVariant()};
}

// "A" and "2020" with the separator " · " give "A · 2020"; a single part stands without a
// separator, and with neither the line is 专辑.
QString KugouPageActions::albumLine(const QString& singer, const QString& year, const QString& separator) {
    QStringList parts;
    if (!singer.trimmed().isEmpty()) parts << singer.trimmed();
    if (!year.trimmed().isEmpty()) parts << year.trimmed();
    return parts.isEmpty() ? QStringLiteral("专辑") : parts.join(separator);
}

KugouPageActions::Opening KugouPageActions::albumPage(const StreamingRow& a) {
    const KugouRowRecord r = KugouRowRecord::of(a.record);
    // Tested without trimming, because albumRow() has already trimmed the id.
    if (a.id.isEmpty()) return {.hint = QStringLiteral("专辑信息缺失，暂时无法打开")};
    return {QStringLiteral("KugouAlbumDetailPage"),
            {{"albumId", a.id}, {"albumTitle", a.title}, {"albumImagePath", a.cover}, {"artistName", r.singer},
             {"publishTime", r.publishTime}, {"qualityLabel", r.rawQuality}, {"intro", r.intro}, {"albumExtraId", QString()}},
            {}};
}

// The album id comes from the song's record, since song.id names the song. A song has no publish
// time or intro for its album, so both go out empty and the page gets the same set of properties
// as from albumPage().
KugouPageActions::Opening KugouPageActions::albumPageOfSong(const StreamingRow& song) {
    const KugouRowRecord s = KugouRowRecord::of(song.record);
    const QString id = s.albumId.trimmed();
    if (id.isEmpty()) return {.hint = QStringLiteral("专辑信息缺失，暂时无法打开")};
    return {QStringLiteral("KugouAlbumDetailPage"),
            {{"albumId", id}, {"albumTitle", s.album}, {"albumImagePath", song.cover}, {"artistName", s.singer},
             {"qualityLabel", s.rawQuality}, {"publishTime", QString()}, {"intro", QString()}, {"albumExtraId", QString()}},
            {}};
}

// The strings are taken by value because the coroutine still needs them after the search suspends;
// references could outlive the caller's strings.
QCoro::Task<KugouPageActions::Opening> KugouPageActions::singerPage(KugouMusicHomeService* home, QString id,
                                                                    QString name, QString image) {
    id = id.trimmed();
    name = name.trimmed();
    image = image.trimmed();
    // A given id is used as it is, without a search. With both id and name blank no search is made
    // either, and the hint below is returned.
    if (id.isEmpty() && !name.isEmpty()) {
        // Without an id the singer is found by the name; a failed search counts as no hit.
        if (const auto hit = co_await KugouNameLookup::findSinger(home, name)) {
            id = hit->id.trimmed();
            // The hit's name replaces the given one only when it isn't blank, but its image always
            // does, even when empty.
            if (!hit->name.trimmed().isEmpty()) name = hit->name.trimmed();
            image = hit->image;
        }
    }
    if (id.isEmpty()) co_return Opening{.hint = QStringLiteral("歌手信息缺失，暂时无法打开")};
    co_return Opening{QStringLiteral("KugouSingerDetailPage"),
                      {{"singerId", id}, {"singerName", name.isEmpty() ? QStringLiteral("歌手详情") : name},
                       {"imageUrl", image}, {"intro", QString()}},
                      {}};
}

// open() compares the sheet's answer with these two ids, so a new option also needs a branch
// there.
QList<StreamingSongSheetOption> KugouPageActions::albumMoreOptions(const QString& queueIcon) {
    return {{kQueueAlbum, QStringLiteral("添加到当前播放列表"), queueIcon},
            {kCollectAlbum, QStringLiteral("收藏"), QStringLiteral("assets/images/svg/icon_add_net_collection.svg")}};
}

QCoro::Task<QString> KugouPageActions::queueAlbum(KugouMusicDeviceControlService* device, StreamingRow album, QString singer,
                                                  KugouDeviceSource source) {
    const QString id = album.id.trimmed();
    if (id.isEmpty()) co_return QStringLiteral("专辑信息缺失，暂时无法添加");
    // A missing device gives a message, not a silent return, and only after the id check: a blank
    // id is reported first.
    if (!device) co_return QStringLiteral("添加到当前播放失败");
    const QString title = album.title.trimmed();
    const KugouDeviceCard card = KugouDeviceCard::album(id, title.isEmpty() ? QStringLiteral("-") : title, singer, album.cover);
    const auto reply = co_await device->addCollectionToCurrentPlaylist(card, card.title, card.imageUrl, source);
    co_return KugouSongSheetRules::queueMessage(KugouMusicDeviceControlService::isSuccess(reply),
                                                KugouMusicDeviceControlService::messageOf(reply, QString()));
}

QCoro::Task<QString> KugouPageActions::collectAlbum(KugouFavoriteOperations* favorites, QString albumId) {
    albumId = albumId.trimmed();
    if (albumId.isEmpty()) co_return QStringLiteral("专辑信息缺失，暂时无法收藏");
    if (!favorites) co_return QStringLiteral("收藏专辑失败");
    const auto state = co_await favorites->setAlbumFavorite(albumId, true);
    // A refusal's own words are shown if it has some, otherwise the general text.
    co_return state ? QStringLiteral("已收藏") : failureText(state.failure(), QStringLiteral("收藏专辑失败"));
}

QCoro::Task<QString> KugouAlbumMore::open(Roads roads, StreamingRow album, QString artist, KugouDeviceSource source) {
    QPointer<KugouAlbumMore> self(this);
    if (!roads.sheet) co_return QString();
    const auto chosen = co_await roads.sheet->showSongActionSheet(
        {.title = album.title,
         .artist = artist,
         .artwork = album.cover,
         .options = KugouPageActions::albumMoreOptions(QStringLiteral("assets/images/svg/icon_kugou_add_play.svg"))});
    if (!self || !chosen.ok()) co_return QString();
    // Queueing uses only the coroutine's own parameters and no members, so it needs neither the
    // collecting flag nor another test of `self`.
    if (chosen.value() == KugouPageActions::kQueueAlbum)
        co_return co_await KugouPageActions::queueAlbum(roads.device, album, artist, source);
    if (chosen.value() != KugouPageActions::kCollectAlbum) co_return QString();
    if (album.id.isEmpty()) co_return QStringLiteral("专辑信息缺失，暂时无法收藏");
    if (m_collecting) co_return QString();  // one favourite call at a time
    // Nothing suspends between the test and this line, so a second call on the same thread can't
    // slip in between. The flag stays set through both waits below, and a repeated choice
    // meanwhile ends silently.
    m_collecting = true;
    // The account is restored before the favourite call goes out. The result isn't looked at;
    // collectAlbum() reports a failure itself.
    if (m_account) co_await m_account->restore();
    if (!self) co_return QString();
    const QString said = co_await KugouPageActions::collectAlbum(roads.favorites, album.id);
    // The object may have gone during the call, so this test must come before m_collecting is
    // written.
    if (!self) co_return QString();
    m_collecting = false;
    co_return said;
}
#include "moc_kugou_page_actions.cpp"
