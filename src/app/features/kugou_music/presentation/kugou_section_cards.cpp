/*
 * Maps hub items to the records and maps QML draws, to the property maps of the album and playlist
 * pages, and to the cards and tracks a play needs. These mappers keep no state; picture addresses,
 * dates and icons go through KugouSectionRules first. Playing is the one asynchronous path: play
 * runs the given Send detached from its caller and calls back only on failure.
 */
#include "features/kugou_music/presentation/kugou_section_cards.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QColor>
#include <QPointer>
#include <QVariantList>

namespace {
// Blankness is tested on the trimmed text, but the text comes back as it was given, spaces
// included. Absent and blank texts are both skipped, and an empty string means none was usable.
QString kugouCardFirst(std::initializer_list<std::optional<QString>> texts) {
    for (const auto& t : texts)
        if (t && !t->trimmed().isEmpty()) return *t;
    return {};
}
}  // namespace

// The alpha comes first in the string, the order QML reads: 0xFF74B8E5 becomes "#ff74b8e5".
QString KugouSectionCards::color(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexArgb); }

// Optional texts become empty strings here, so hasArtLabel is what still tells a missing art label
// from an empty one. The intro falls back from the description to the subtitle to the title.
KugouCardRecord KugouSectionCards::cardOf(const KugouCollectionItem& item) {
    // The list is checked first because first() must not be called on an empty one. Only this chip
    // can give the chip icon; later chips are not looked at.
    const QString firstChip = item.chips.isEmpty() ? QString() : item.chips.first().trimmed();
    return {.title = item.title,
            .subtitle = item.subtitle,
            .image = KugouSectionRules::imageSource(item.coverUrl),
            .artLabel = item.artLabel.value_or(QString()),
            .hasArtLabel = item.artLabel.has_value(),
            .startColor = color(item.startColor),
            .endColor = color(item.endColor),
            .textColor = color(item.foregroundColor),
            .publishTime = KugouSectionRules::formatPublishTime(item.publishTime.value_or(QString())),
            .chipIcon = KugouSectionRules::qualityIconSource(firstChip),
            .qualityIcon = KugouSectionRules::qualityIconSource(item.qualityLabel.value_or(QString())),
            .badgeIcon = KugouSectionRules::qualityIconSource(item.qualityBadge.value_or(QString())),
            .intro = kugouCardFirst({item.description ? std::optional(item.description->trimmed()) : std::nullopt,
                                     item.subtitle.trimmed(), item.title}),
            .secondLine = KugouSectionRules::curatedSecondLine(item.subtitle)};
}

// The whole card travels in the record as a KugouCardRecord variant, so a reader has to unpack
// that same type. The row's other fields keep their defaults.
StreamingRow KugouSectionCards::rowOf(const KugouCardRecord& card) {
    return {.title = card.title, .subtitle = card.subtitle, .record = QVariant::fromValue(card)};
}

QVariantMap KugouSectionCards::showcaseOf(const KugouPlaylistShowcase& showcase) {
    QVariantList tracks;
    for (const KugouTrackPreview& t : showcase.tracks)
        tracks << QVariantMap{{"title", t.title},
                              {"artist", t.artist},
                              {"image", KugouSectionRules::imageSource(t.coverUrl)},
                              {"artLabel", t.artLabel},
                              {"startColor", color(t.startColor)},
                              {"endColor", color(t.endColor)}};
    return {{"title", showcase.title}, {"tracks", tracks}};
}

// The remaining fields stay empty, textColor among them, so a category's drawing cannot count on a
// text colour from here.
KugouCardRecord KugouSectionCards::categoryOf(const KugouCategoryItem& item) {
    return {.title = item.title,
            .image = KugouSectionRules::imageSource(item.imagePath),
            .startColor = color(item.startColor),
            .endColor = color(item.endColor)};
}

// The cover goes on as the item's own address, not resolved by imageSource as in cardOf. Artist,
// quality and intro each take the first text that is not blank.
std::optional<QVariantMap> KugouSectionCards::albumPage(const KugouCollectionItem& item, const QString& albumId) {
    const QString id = albumId.trimmed();
    if (id.isEmpty()) return std::nullopt;
    return QVariantMap{{"albumId", id},
                       {"albumTitle", item.title},
                       {"albumImagePath", item.coverUrl},
                       {"artistName", kugouCardFirst({item.singerName, item.subtitle})},
                       {"publishTime", item.publishTime.value_or(QString())},
                       {"qualityLabel", kugouCardFirst({item.qualityLabel, item.qualityBadge})},
                       {"intro", kugouCardFirst({item.intro, item.description})},
                       {"albumExtraId", QString()}};
}

// Unlike albumPage this does not refuse a blank id: the map then holds an empty playlistId.
QVariantMap KugouSectionCards::playlistPage(const QString& playlistId, const QString& title, const QString& cover,
                                            const QString& intro) {
    return {{"playlistId", playlistId.trimmed()}, {"playlistExtraId", QString()}, {"playlistTitle", title},
            {"coverUrl", cover}, {"intro", intro}, {"source", QStringLiteral("regular")}, {"songCount", 0}};
}

// An id of the item's own wins over the resourceId, which counts only for the matching type: 3
// playlist, 4 album, 5 singer. With type 4, resourceId " 77 " and no playlistId or albumId, the
// result is album "77".
std::optional<KugouSectionCards::CollectionPlay> KugouSectionCards::featurePlay(const KugouCollectionItem& item) {
    const qint64 type = item.resourceType;
    const QString resource = item.resourceId.value_or(QString());
    // The test is for presence, not content: a playlistId that is present but blank keeps
    // resourceId from being used, even for type 3. The album line below works the same way.
    const QString playlistId = (item.playlistId ? *item.playlistId : type == 3 ? resource : QString()).trimmed();
    const QString albumId = (item.albumId ? *item.albumId : type == 4 ? resource : QString()).trimmed();
    const QString singerId = (type == 5 ? resource : QString()).trimmed();
    if (!playlistId.isEmpty())
        return CollectionPlay{KugouDeviceCard::playlist(playlistId, item.title, item.coverUrl),
                              {QStringLiteral("playlist"), playlistId, item.title, {}}};
    if (!albumId.isEmpty())
        return CollectionPlay{KugouDeviceCard::album(albumId, item.title, kugouCardFirst({item.singerName, item.subtitle}),
                                                     item.coverUrl),
                              {QStringLiteral("album"), albumId, item.title, {}}};
    if (!singerId.isEmpty())
        return CollectionPlay{KugouDeviceCard::singer(singerId, item.title, item.title, item.coverUrl),
                              {QStringLiteral("singer"), singerId, item.title, {}}};
    return std::nullopt;
}

// The id is trimmed but not checked, so a blank songId gives a track with an empty id.
KugouDeviceTrack KugouSectionCards::pickSong(const KugouCollectionItem& item, const QString& songId) {
    KugouDeviceTrack track;
    track.id = songId.trimmed();
    track.title = item.title;
    track.artist = kugouCardFirst({item.singerName, item.subtitle});
    track.coverUrl = item.coverUrl;
    track.qualityLabel = kugouCardFirst({item.qualityLabel, item.qualityBadge});
    return track;
}

// Without a device, failed is called before play returns; otherwise it is called from the detached
// task. Success is silent.
void KugouSectionCards::play(KugouMusicDeviceControlService* device, QObject* owner, Send send, QString fallback,
                             Failed failed) {
    if (!device) {
        failed(fallback, {});
        return;
    }
    // The lambda captures nothing on purpose: the closure is gone once play returns, while the
    // coroutine may still be suspended. Its by-value parameters live in the coroutine frame, which
    // also keeps send and whatever it captured alive during the await.
    auto run = [](KugouMusicDeviceControlService* device, QPointer<QObject> owner, Send send, QString fallback,
                  Failed failed) -> QCoro::Task<> {
        // The device is passed on as a plain reference, so it has to live until this await has
        // finished; the QPointer watches only the owner.
        const KugouMusicDeviceControlService::PlayReply reply = co_await send(*device);
        // A reply that lands after the tab went shows nothing.
        if (!owner) co_return;
        const Outcome<> answer = KugouMusicDeviceControlService::playAnswer(reply, fallback);
        if (answer.ok()) co_return;
        // A play the player never answered is not a refusal: it gets the words for that.
        const QString unanswered = StreamingFailureText::unansweredPlayKey(answer.failure());
        // Exactly one of the two arguments carries the message. sayer picks the signal by whether
        // the key is empty, so a refusal must leave the key empty.
        if (!unanswered.isEmpty()) failed({}, unanswered);
        else failed(answer.message().isEmpty() ? fallback : answer.message(), {});
    };
    Async::startDetached(run(device, QPointer<QObject>(owner), std::move(send), std::move(fallback), std::move(failed)),
                         "kugou section play");
}
#include "moc_kugou_section_cards.cpp"
