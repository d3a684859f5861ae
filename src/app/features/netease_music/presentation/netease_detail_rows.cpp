/*
 * Shapes songs and cards into what the pages show and play: records with tags and ranks, queue
 * cards, and routes to other pages. NetEaseSongSource runs each fetched song through its shape
 * function and wraps the record in a StreamingRow, from which NetEaseDetailList reads it back for
 * playing. The source keeps known ids and a running position across pages, so page 0 has to come
 * first and later pages need the cursor it returned. NetEaseDetailList also ties a list page to
 * the player and its messages, and NetEaseHubLanes keeps a row model for each section id.
 */
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "app_localizations.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "core/async/clock.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "providers/music_provider.h"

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

// Vivid and sky share a label, and so do high and standard, so a label does not lead back to one
// level. The switch has no default, which lets a compiler warn when a level is added; the return
// after it covers values outside the enum.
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

// The order is VIP, quality, Dolby: a VIP song that is lossless and has Dolby gets "VIP", "SQ" and
// the Dolby label. The plain "HQ" tag is a toplist's fallback for a song without a quality label.
QStringList NetEaseDetailRows::tags(const S& s, const NetEasePlaylistSong& song, Kind kind) {
    QStringList out;
    if (song.isVip) out << QStringLiteral("VIP");
    if (const auto label = qualityLabel(s, song.qualityLevel)) out << *label;
    else if (kind == Kind::toplist && song.hasHighQuality) out << QStringLiteral("HQ");
    // Keeps Dolby from being listed twice when it is already the quality label. An empty level is
    // unequal to dolby, so the tag is added then.
    if (song.hasDolby && song.qualityLevel != Level::dolby) out << s.neteaseQualityDolby();
    return out;
}

// `position` counts from 0 and the rank from 1: position 2 has rank "3" and is the last one
// highlighted in a toplist. The like is recorded for every kind, but the heart is set for
// playlists alone.
NetEaseSongRecord NetEaseDetailRows::row(const S& s, const NetEasePlaylistSong& song, Kind kind, int position) {
    return {.id = song.id,
            .name = song.name,
            .artist = song.artist,
            .coverUrl = song.coverUrl,
            .isLiked = song.isLiked,
            .isVip = song.isVip,
            .heart = kind == Kind::playlist && song.isLiked,
            .tags = tags(s, song, kind),
            .position = position,
            .rank = QString::number(position + 1),
            .rankHighlighted = kind == Kind::toplist && position < 3};
}

NetEaseDetailActions NetEaseDetailRows::actions(const S& s, Kind kind, int loadedCount, bool collected, bool showsCollect) {
    const bool counts = kind == Kind::album || kind == Kind::artist;
    QString playAll = s.playAll();
    // An album with 12 loaded songs gets "(12)" after the words. With none loaded, or for a
    // playlist or toplist, the words stand alone.
    if (counts && loadedCount >= 1) playAll += u'(' + QString::number(loadedCount) + u')';
    // A toplist shows the control whatever showsCollect says and an artist page does not; albums
    // and playlists follow the flag.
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
    return {.playAllLabel = playAll,
            .showsCollect = shows,
            .collected = collected,
            .collectIcon = shows ? kDetailIcons + icon : QString(),
            .collectLabel = shows ? label : QString()};
}

// row() keeps the id as it came, so it is trimmed here before it goes into both id fields of the
// card.
NetEaseQueueCard NetEaseDetailRows::songCard(const NetEaseSongRecord& row) {
    const QString id = row.id.trimmed();
    NetEaseQueueCard card{.id = id,
                          .title = row.name,
                          .subtitle = row.artist,
                          .coverUrl = row.coverUrl,
                          .kind = QStringLiteral("song"),
                          .songId = id,
                          .artistName = row.artist};
    card.vipPlay = row.isVip;
    return card;
}

NetEaseDetailRows::Open NetEaseDetailRows::artistPage(const S& s, const NetEaseSongRecord& row, const QString& subtitle,
                                                      const QString& artistId) {
    const QString name = subtitle.trimmed();
    // Without an artist id the name stands in for it, because the artist page passes the card's id
    // to its detail request. If both are blank, the id is empty.
    const QString id = artistId.trimmed().isEmpty() ? name : artistId.trimmed();
    const QVariantMap card{{QStringLiteral("id"), id},
                           {QStringLiteral("title"), name},
                           {QStringLiteral("artist"), name},
                           {QStringLiteral("subtitle"), s.neteaseArtistLabel()},
                           {QStringLiteral("coverUrl"), row.coverUrl},
                           {QStringLiteral("resourceType"), QStringLiteral("artist")},
                           {QStringLiteral("vipPlayFlag"), false}};
    return {QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), card}}};
}

// The id is left empty, so the title and subtitle are what the card offers to identify the album.
NetEaseDetailRows::Open NetEaseDetailRows::albumPage(const NetEaseSongRecord& row, const QString& title,
                                                     const QString& subtitle) {
    const QVariantMap card{{QStringLiteral("id"), QString()},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("subtitle"), subtitle.trimmed()},
                           {QStringLiteral("coverUrl"), row.coverUrl},
                           {QStringLiteral("resourceType"), QStringLiteral("album")}};
    return {QStringLiteral("NetEaseAlbumDetailPage"),
            {{QStringLiteral("card"), card}, {QStringLiteral("isDailyRecommendEntry"), false}}};
}

NetEaseSongSource::NetEaseSongSource(int pageSize, Fetch fetch, Shape shape)
    : m_pageSize(pageSize), m_fetch(std::move(fetch)), m_shape(std::move(shape)) {}

// The whole record travels in the row, since tags, rank and the VIP mark have no place among the
// row's other fields. Quality stays empty because the record's tags already show it.
StreamingRow NetEaseSongSource::rowOf(const NetEaseSongRecord& record) {
    return {.id = record.id.trimmed(),
            .title = record.name,
            .subtitle = record.artist,
            .cover = record.coverUrl,
            .quality = {},
            .favourite = record.isLiked,
            .record = QVariant::fromValue(record)};
}

// Page 0 begins a new list: the known ids and the running position are reset, and the raised
// m_list makes a fetch of the list before it end as Cancelled.
QCoro::Task<Outcome<StreamingPage>> NetEaseSongSource::fetchPage(int index, QString cursor) {
    if (index == 0) {
        ++m_list;
        m_known.clear();
        m_listed = 0;
    }
    // Copied before the wait. If m_list differs afterwards, another page 0 has begun, and this
    // answer must not add to m_known or m_listed, which now belong to the newer list.
    const quint64 list = m_list;
    // The cursor is the next offset written as text, such as "30". Text that is not a number reads
    // as 0.
    const int offset = index == 0 ? 0 : cursor.toInt();
    const Outcome<NetEaseSongPage> page = co_await m_fetch(offset, m_known);
    if (list != m_list) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    if (!page) co_return page.failure();
    StreamingPage out;
    out.hasMore = page->hasMore;
    out.nextCursor = QString::number(page->nextOffset);
    // Positions run on across pages: after 30 songs the next one has position 30. Ids are
    // remembered here for the next page's filter; a blank id is not, as it identifies no song.
    for (const NetEasePlaylistSong& song : page->songs) {
        out.rows << rowOf(m_shape(song, m_listed++));
        if (const QString id = song.id.trimmed(); !id.isEmpty()) m_known.insert(id);
    }
    co_return Outcome<StreamingPage>::success(std::move(out));
}

// pagingChanged can come more than once while a failure stands, so the flag holds the last state
// and failed() runs just on the step from no failure to a failure. Once the failure clears, the
// next one is reported again. The flag is shared because it has to outlive this call.
void NetEaseDetailList::onMoreFailure(StreamingRowModel& model, QObject* page, std::function<void()> failed) {
    auto shown = std::make_shared<bool>(false);
    QObject::connect(&model, &StreamingRowModel::pagingChanged, page, [&model, shown, failed = std::move(failed)] {
        const bool now = !model.moreFailure().isEmpty();
        if (now && !*shown) failed();
        *shown = now;
    });
}

void NetEaseDetailList::followPlayer(StreamingListPage& page, NetEaseMusicScreens* screens) {
    // The page lets go of the old marks before they are scheduled for deletion, so it is not left
    // pointing at a deleted object. This makes the function fit for repeated calls, also with null
    // screens.
    if (RegistryRowMarks* old = page.marks()) {
        page.useMarks(nullptr);
        old->deleteLater();
    }
    // The service's one pending play: its hub and search results mark the page's taps too.
    page.shareFeedback(screens ? screens->playbackFeedback() : nullptr);
    // Comes after shareFeedback(), so that the words go to the feedback object now in use.
    page.feedback()->setSignInWords(QStringLiteral("neteaseDeviceLoginRequired"));
    const MusicProvider* music = screens ? screens->music() : nullptr;
    // Without a music provider there is nothing to take marks from, and the page stays without
    // them.
    if (!music) return;
    page.useMarks(new RegistryRowMarks(
        *music, music->playbackHooks().forValueOrDefault(QString::fromLatin1(NeteaseTrackIdentity::kPackage)), &page));
}

// Both handlers share one flag. A sign-in request sets it and shows the authorise words; the next
// message is then swallowed.
void NetEaseDetailList::speak(StreamingListPage& page, QObject* context, std::function<QString()> authorise,
                              std::function<void(const QString&)> toast) {
    // The kit names the missing sign-in right after it asks for it: the player's own words say it here.
    auto asked = std::make_shared<bool>(false);
    QObject::connect(&page, &StreamingListPage::signInAsked, context, [asked, authorise, toast] {
        *asked = true;
        toast(authorise());
    });
    QObject::connect(&page, &StreamingListPage::said, context, [asked, toast](const QString& text) {
        // The exchange also resets the flag, so one message is dropped for a request and the one
        // after it is shown again.
        if (std::exchange(*asked, false)) return;
        toast(text);
    });
}

QList<NetEaseSongRecord> NetEaseDetailList::records(const StreamingRowModel& model) {
    QList<NetEaseSongRecord> out;
    out.reserve(model.rowCount());
    for (const StreamingRow& row : model.rows()) out << recordOf(row);
    return out;
}

// Finds the tapped song in `rows`, where `index` may no longer fit. The index is tried first,
// which also picks the right one of two rows with the same id; then the first row with that id
// counts. If the song is not there, it is put in front and 0 is returned, so the index returned
// fits the list returned.
std::pair<QList<NetEaseSongRecord>, int> NetEaseDetailList::tappedIn(QList<NetEaseSongRecord> rows,
                                                                    const StreamingRow& tapped, int index) {
    const QString id = tapped.id.trimmed();
    if (index >= 0 && index < rows.size() && rows.at(index).id.trimmed() == id) return {std::move(rows), index};
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).id.trimmed() == id) return {std::move(rows), i};
    rows.prepend(recordOf(tapped));
    return {std::move(rows), 0};
}

// A row number that matches nothing gives an empty record, so the caller has no pointer to test.
NetEaseSongRecord NetEaseDetailList::record(const StreamingRowModel& model, int row) {
    const StreamingRow* r = model.rowAt(row);
    return r ? recordOf(*r) : NetEaseSongRecord();
}

NetEaseHubLanes::NetEaseHubLanes(QObject* owner) : m_owner(owner), m_sections(new StreamingRowModel(owner)) {}

StreamingRowModel* NetEaseHubLanes::lane(const QString& id) {
    // A reference into the map: a new id gets a null entry, and the model made below is stored
    // through it. Later calls with that id return the same model, so a view bound to it keeps its
    // rows.
    StreamingRowModel*& lane = m_lanes[id];
    if (!lane) lane = new StreamingRowModel(m_owner);
    return lane;
}

StreamingRow NetEaseHubLanes::cardRow(const QVariantMap& card) {
    StreamingRow row;
    row.id = card.value(u"id"_qs).toString();
    row.title = card.value(u"title"_qs).toString();
    row.subtitle = card.value(u"subtitle"_qs).toString();
    row.cover = card.value(u"coverUrl"_qs).toString();
    row.record = card;
    return row;
}

QList<StreamingRow> NetEaseHubLanes::cardRows(const QVariantList& cards) {
    QList<StreamingRow> rows;
    rows.reserve(cards.size());
    for (const QVariant& card : cards) rows.append(cardRow(card.toMap()));
    return rows;
}

// Fills each lane before the section list is set, so a section's view finds its cards when it is
// built. Sections with the same id share one lane, where the later one's cards replace the earlier
// one's, so ids need to be distinct.
void NetEaseHubLanes::publish(const QVariantList& sections) {
    QList<StreamingRow> rows;
    for (const QVariant& v : sections) {
        // A copy, because the cards are taken out of it below: they live in the lane's model, and
        // the section's record carries a pointer to that model instead.
        QVariantMap section = v.toMap();
        const QString id = section.value(u"id"_qs).toString();
        StreamingRowModel* cards = lane(id);
        // A lane whose cards changed changes its section's row too: the section's view is built afresh.
        if (cards->setRows(cardRows(section.take(u"cards"_qs).toList()))) ++m_revisions[id];
        section.insert(u"lane"_qs, QVariant::fromValue<QObject*>(cards));
        // A lane whose cards stayed the same keeps its number, so this field does not alter its
        // section's row. A lane not yet counted reads as 0.
        section.insert(u"revision"_qs, m_revisions.value(id));
        StreamingRow row;
        row.id = id;
        row.title = section.value(u"title"_qs).toString();
        row.record = section;
        rows.append(row);
    }
    m_sections->setRows(std::move(rows));
}
#include "moc_netease_detail_rows.cpp"
