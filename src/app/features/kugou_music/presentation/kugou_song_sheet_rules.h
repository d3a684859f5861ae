#pragma once
#include "app_export.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/kugou_music/domain/kugou_song_records.h"
#include <QList>
#include <QString>

// What a Kugou song's sheet offers and how its pickers are laid out; the
// sheet's controller asks, QML only draws.
struct APP_EXPORT KugouSongSheetRow {
    QString key;
    QString label;
    QString iconAsset;
    bool fromCaller = false;  // a caller's row: its key goes back to the caller
    bool operator==(const KugouSongSheetRow&) const = default;
};

struct APP_EXPORT KugouSongSheetRules {
    static inline const QString kQueue = QStringLiteral("queue");
    static inline const QString kFavorite = QStringLiteral("favorite");
    static inline const QString kPlaylist = QStringLiteral("playlist");
    static inline const QString kSinger = QStringLiteral("singer");
    static inline const QString kAlbum = QStringLiteral("album");

    static inline const QString kAdded = QStringLiteral("已添加到当前播放");
    static inline const QString kAddFailed = QStringLiteral("添加到当前播放失败");
    static inline const QString kNoSongToAdd = QStringLiteral("歌曲信息缺失，暂时无法添加");
    static inline const QString kNoSongToChange = QStringLiteral("歌曲信息缺失，暂时无法操作");
    static inline const QString kActionFailed = QStringLiteral("操作失败");

    // The default rows in their order; `options` (when given, even empty) replaces them.
    static QList<KugouSongSheetRow> defaultRows(bool isFavorite, bool showFavoriteAction);
    // The rows the sheet shows: the caller's `options` when given, else the default rows,
    // then the caller's `additionalOptions`.
    static QList<KugouSongSheetRow> rows(const StreamingSongSheetRequest& request);

    // The song's singers: the caller's list, else the names split off `singerName`
    // (the first one taking `singerId`), de-duplicated by id, else by name ignoring case.
    static QList<KugouSongSingerDto> normalizeSingers(const QString& singerId, const QString& singerName,
                                                      const QList<KugouSongSingerDto>& singers);
    static QStringList splitSingerNames(const QString& text);

    // Own playlists the picker never lists: the favourites' containers and the default list.
    static bool isHiddenFavoriteContainer(const KugouMinePlaylistDto& playlist);
    static QList<KugouMinePlaylistDto> pickerPlaylists(const QList<KugouMinePlaylistDto>& playlists);

    static constexpr qreal kPlaylistPickerHeight = 420;
    static qreal singerPickerHeight(int singers);
    // A picker no wider than its anchor less 24, the room less 32, and 440.
    static qreal pickerWidth(qreal anchorWidth, qreal availableWidth);

    // The queue reply's text: the player's own, else ours.
    static QString queueMessage(bool success, const QString& replyMessage);
    // A failure's user text, trimmed; "操作失败" when there is none.
    static QString actionError(const QString& message);

    // The album row's and the singer row's texts when the caller opens neither.
    static QString albumUnavailable(const QString& albumId, const QString& albumName);
    static QString singerUnavailable(const QString& singerId, const QString& singerName);
};

// The playlist name dialog's rules: at most 30 characters, blanks refused, the name trimmed.
struct APP_EXPORT KugouPlaylistNameRules {
    static constexpr int kMaxLength = 30;
    // The trimmed name, or empty when it is blank (the dialog then stays open).
    static QString accepted(const QString& text);
    // The text the field keeps of a typed or pasted `text`.
    static QString clipped(const QString& text);
};
