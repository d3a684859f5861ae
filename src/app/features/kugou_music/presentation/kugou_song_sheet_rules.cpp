/*
 * Turns a song request into the sheet's rows, cleans singer and playlist lists for the pickers,
 * sizes those pickers and picks the texts shown to the user. Singer text passes through
 * splitSingerNames into normalizeSingers, and pickerPlaylists drops what isHiddenFavoriteContainer
 * recognises. No result depends on an earlier call, so callers may use the functions in any order.
 */
#include "features/kugou_music/presentation/kugou_song_sheet_rules.h"
#include "data/services/streaming/streaming_reply_words.h"
#include <QRegularExpression>
#include <QSet>

QList<KugouSongSheetRow> KugouSongSheetRules::defaultRows(bool isFavorite, bool showFavoriteAction) {
    QList<KugouSongSheetRow> rows{{kQueue, QStringLiteral("添加到当前播放"), QStringLiteral("assets/images/svg/icon_kugou_add_play.svg")}};
    // Both variants carry the same key; only label and icon show the state, so whoever handles the
    // press must take the current favourite state from the request.
    if (showFavoriteAction)
        rows.append(isFavorite ? KugouSongSheetRow{kFavorite, QStringLiteral("取消收藏"),
                                                   QStringLiteral("assets/images/svg/icon_kugou_collection_yes.svg")}
                               : KugouSongSheetRow{kFavorite, QStringLiteral("收藏"),
                                                   QStringLiteral("assets/images/svg/icon_add_net_collection.svg")});
    rows.append({kPlaylist, QStringLiteral("添加到自建歌单"), QStringLiteral("assets/images/svg/icon_kugou_playlist_add.svg")});
    rows.append({kSinger, QStringLiteral("歌手"), QStringLiteral("assets/images/svg/icon_kugou_singer.svg")});
    rows.append({kAlbum, QStringLiteral("专辑"), QStringLiteral("assets/images/svg/icon_kugou_album.svg")});
    return rows;
}

QList<KugouSongSheetRow> KugouSongSheetRules::rows(const StreamingSongSheetRequest& request) {
    QList<KugouSongSheetRow> out;
    if (!request.options) out = defaultRows(request.isFavorite, request.showFavoriteAction);
    const auto append = [&out](const QList<StreamingSongSheetOption>& options) {
        // The trailing true sets fromCaller, which keeps a caller's option apart from a default
        // row even when both use a key such as "queue".
        for (const StreamingSongSheetOption& o : options) out.append({o.key, o.label, o.iconAsset, true});
    };
    if (request.options) append(*request.options);
    append(request.additionalOptions);
    return out;
}

QStringList KugouSongSheetRules::splitSingerNames(const QString& text) {
    // Takes ASCII and full-width separators together with the blanks around them. "A / B、，C"
    // splits into "A", "B", "" and "C", and the loop below drops the empty part.
    static const QRegularExpression separators(QStringLiteral("\\s*(?:/|／|、|,|，)\\s*"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    QStringList names;
    for (const QString& part : trimmed.split(separators))
        if (!part.trimmed().isEmpty()) names.append(part.trimmed());
    return names;
}

QList<KugouSongSingerDto> KugouSongSheetRules::normalizeSingers(const QString& singerId, const QString& singerName,
                                                                const QList<KugouSongSingerDto>& singers) {
    // The fallback to singerName applies only to an empty list. A caller's list whose entries are
    // all blank still counts as given, and the result is then empty.
    QList<KugouSongSingerDto> list = singers;
    if (singers.isEmpty()) {
        const QStringList names = splitSingerNames(singerName);
        for (int i = 0; i < names.size(); ++i) list.append({i == 0 ? singerId : QString(), names.at(i), QString()});
        // An id without a name still yields one entry, with an empty name, so the id is not lost.
        if (names.isEmpty() && !singerId.trimmed().isEmpty()) list.append({singerId, QString(), QString()});
    }
    QList<KugouSongSingerDto> out;
    QSet<QString> seen;
    for (const KugouSongSingerDto& s : list) {
        const KugouSongSingerDto t{s.id.trimmed(), s.name.trimmed(), s.imageUrl.trimmed()};
        if (t.id.isEmpty() && t.name.isEmpty()) continue;
        // The prefixes keep ids and names from colliding: id "12" gives "id:12", name "12" gives
        // "name:12". The first entry with a key wins and the order stays. {7, "A"} and a
        // nameless-id "A" have different keys, so both remain.
        const QString key = t.id.isEmpty() ? QStringLiteral("name:") + t.name.toLower() : QStringLiteral("id:") + t.id;
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(t);
    }
    return out;
}

bool KugouSongSheetRules::isHiddenFavoriteContainer(const KugouMinePlaylistDto& playlist) {
    QString name = playlist.name.trimmed();
    // Inner blanks go too, so "Liked Songs" becomes "likedsongs" once lowered and matches the list
    // below.
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    const QString lower = name.toLower();
    static const QStringList containers{QStringLiteral("我喜欢"), QStringLiteral("我喜歡"), QStringLiteral("收藏单曲"),
                                        QStringLiteral("收藏單曲"), QStringLiteral("喜欢的音乐"), QStringLiteral("喜歡的音樂"),
                                        QStringLiteral("likedsongs"), QStringLiteral("favoritesongs")};
    // A match anywhere in the name is enough: "我喜欢的音乐" is hidden because it contains "我喜欢".
    for (const QString& c : containers)
        if (lower.contains(c)) return true;
    const QString extra = playlist.playlistExtraId.trimmed();
    const QString id = playlist.playlistId.trimmed();
    // Either mark hides the playlist whatever its name: the extra id must equal the digit exactly,
    // while the playlist id only has to end with the suffix.
    if (extra == QLatin1String("2") || id.endsWith(QLatin1String("_2_0"))) return true;
    if (extra == QLatin1String("1") || id.endsWith(QLatin1String("_1_0"))) return true;
    return name.contains(QStringLiteral("默认收藏")) || name.contains(QStringLiteral("默認收藏"));
}

QList<KugouMinePlaylistDto> KugouSongSheetRules::pickerPlaylists(const QList<KugouMinePlaylistDto>& playlists) {
    QList<KugouMinePlaylistDto> out;
    for (const KugouMinePlaylistDto& p : playlists)
        if (!p.playlistId.trimmed().isEmpty() && !isHiddenFavoriteContainer(p)) out.append(p);
    return out;
}

// One singer gives 184, raised to 220; two give 248; five give 440; six would give 504 and stop at
// 460.
qreal KugouSongSheetRules::singerPickerHeight(int singers) { return qBound(220.0, singers * 64.0 + 120.0, 460.0); }

qreal KugouSongSheetRules::pickerWidth(qreal anchorWidth, qreal availableWidth) {
    // An anchor of 300 in a room of 500 gives 276; 600 in 600 gives 440. An anchor under 24 would
    // go negative, hence the floor of 0.
    return qMax<qreal>(0, qMin(qMin(anchorWidth - 24, availableWidth - 32), 440.0));
}

QString KugouSongSheetRules::queueMessage(bool success, const QString& replyMessage) {
    // Text left by shown() wins whatever the success flag says; the flag only chooses between the
    // two fallbacks.
    const QString text = StreamingReplyWords::shown(replyMessage);
    if (text.isEmpty()) return success ? kAdded : kAddFailed;
    return text;
}

QString KugouSongSheetRules::actionError(const QString& message) {
    const QString text = message.trimmed();
    return text.isEmpty() ? kActionFailed : text;
}

// One non-blank value is enough for the second text: an empty id with the name "X" counts as known
// album information.
QString KugouSongSheetRules::albumUnavailable(const QString& albumId, const QString& albumName) {
    return albumId.trimmed().isEmpty() && albumName.trimmed().isEmpty() ? QStringLiteral("专辑信息暂不可用")
                                                                        : QStringLiteral("专辑详情暂未接入");
}

QString KugouSongSheetRules::singerUnavailable(const QString& singerId, const QString& singerName) {
    return singerId.trimmed().isEmpty() && singerName.trimmed().isEmpty() ? QStringLiteral("歌手信息暂不可用")
                                                                          : QStringLiteral("歌手详情暂未接入");
}

QString KugouPlaylistNameRules::accepted(const QString& text) { return text.trimmed(); }

// Cuts without trimming, so a blank typed between two words survives while the user is still
// writing. The limit counts UTF-16 units: a character outside the basic plane uses two of the 30.
QString KugouPlaylistNameRules::clipped(const QString& text) { return text.left(kMaxLength); }
