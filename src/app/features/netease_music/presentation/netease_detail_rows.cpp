#include "features/netease_music/presentation/netease_detail_rows.h"
#include "app_localizations.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/netease_music/data/netease_playback_feedback.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/netease_music/presentation/netease_music_screens.h"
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

NetEaseDetailActions NetEaseDetailRows::actions(const S& s, Kind kind, int loadedCount, bool collected, bool showsCollect) {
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
    return {.playAllLabel = playAll,
            .showsCollect = shows,
            .collected = collected,
            .collectIcon = shows ? kDetailIcons + icon : QString(),
            .collectLabel = shows ? label : QString()};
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

NetEaseSongSource::NetEaseSongSource(int pageSize, Fetch fetch, Shape shape)
    : m_pageSize(pageSize), m_fetch(std::move(fetch)), m_shape(std::move(shape)) {}

StreamingRow NetEaseSongSource::rowOf(const QVariantMap& record) {
    return {.id = record.value(u"id"_qs).toString().trimmed(),
            .title = record.value(u"name"_qs).toString(),
            .subtitle = record.value(u"artist"_qs).toString(),
            .cover = record.value(u"coverUrl"_qs).toString(),
            .quality = {},
            .favourite = record.value(u"isLiked"_qs).toBool(),
            .record = record};
}

QCoro::Task<Outcome<StreamingPage>> NetEaseSongSource::fetchPage(int index, QString cursor) {
    if (index == 0) {
        ++m_list;
        m_known.clear();
        m_listed = 0;
    }
    const quint64 list = m_list;
    const int offset = index == 0 ? 0 : cursor.toInt();
    const Outcome<NetEaseSongPage> page = co_await m_fetch(offset, m_known);
    if (list != m_list) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    if (!page) co_return page.failure();
    StreamingPage out;
    out.hasMore = page->hasMore;
    out.nextCursor = QString::number(page->nextOffset);
    for (const NetEasePlaylistSong& song : page->songs) {
        out.rows << rowOf(m_shape(song, m_listed++));
        if (const QString id = song.id.trimmed(); !id.isEmpty()) m_known.insert(id);
    }
    co_return Outcome<StreamingPage>::success(std::move(out));
}

void NetEaseDetailList::followPlayer(StreamingRowModel& model, NetEaseMusicScreens* screens) {
    // A page given other screens follows their player alone.
    model.setMarks(nullptr);
    qDeleteAll(model.findChildren<RegistryRowMarks*>(QString(), Qt::FindDirectChildrenOnly));
    const MusicProvider* music = screens ? screens->music() : nullptr;
    if (!music) return;
    auto* marks = new RegistryRowMarks(*music, music->playbackHooks().forValueOrDefault(QString::fromLatin1(NeteaseTrackIdentity::kPackage)),
                                       &model);
    // The service's pending play is the one hand-over the marks show as preparing.
    if (NetEasePlaybackFeedback* feedback = screens->playbackFeedback()) {
        const auto pending = [marks, feedback] {
            const auto& play = feedback->pending();
            marks->setPending(play ? std::optional<QString>(play->songId) : std::nullopt);
        };
        QObject::connect(feedback, &NetEasePlaybackFeedback::changed, marks, pending);
        pending();
    }
    model.setMarks(marks);
}

void NetEaseDetailList::onMoreFailure(StreamingRowModel& model, QObject* page, std::function<void()> failed) {
    auto shown = std::make_shared<bool>(false);
    QObject::connect(&model, &StreamingRowModel::pagingChanged, page, [&model, shown, failed = std::move(failed)] {
        const bool now = !model.moreFailure().isEmpty();
        if (now && !*shown) failed();
        *shown = now;
    });
}

QList<QVariantMap> NetEaseDetailList::records(const StreamingRowModel& model) {
    QList<QVariantMap> out;
    out.reserve(model.rowCount());
    for (const StreamingRow& row : model.rows()) out << row.record.toMap();
    return out;
}

QVariantMap NetEaseDetailList::record(const StreamingRowModel& model, int row) {
    const StreamingRow* r = model.rowAt(row);
    return r ? r->record.toMap() : QVariantMap();
}

NetEaseHubLanes::NetEaseHubLanes(QObject* owner) : m_owner(owner), m_sections(new StreamingRowModel(owner)) {}

StreamingRowModel* NetEaseHubLanes::lane(const QString& id) {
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

void NetEaseHubLanes::publish(const QVariantList& sections) {
    QList<StreamingRow> rows;
    for (const QVariant& v : sections) {
        QVariantMap section = v.toMap();
        const QString id = section.value(u"id"_qs).toString();
        StreamingRowModel* cards = lane(id);
        // A lane whose cards changed changes its section's row too: the section's view is built afresh.
        if (cards->setRows(cardRows(section.take(u"cards"_qs).toList()))) ++m_revisions[id];
        section.insert(u"lane"_qs, QVariant::fromValue<QObject*>(cards));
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
