#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/domain/apple_music_row_song.h"
#include <QMetaType>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// What an Apple Music row carries beside what every list draws: the texts its
// own delegates add, and the entry it stands for (a card's item, a song).
struct APP_EXPORT AppleMusicRowRecord {
    Q_GADGET
    QML_VALUE_TYPE(appleMusicRowRecord)
    Q_PROPERTY(QString letter MEMBER letter)
    Q_PROPERTY(QString duration MEMBER duration)
    Q_PROPERTY(QString artist MEMBER artist)
    Q_PROPERTY(bool unplayable MEMBER unplayable)
    // A search result's: its type's word (drawn apart, through the UI text gate), what follows it,
    // its cover's colour while it has no picture, a round cover (an artist's), and whether it plays.
    Q_PROPERTY(QString kindLabel MEMBER kindLabel)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(bool round MEMBER round)
    Q_PROPERTY(bool song MEMBER song)
    // A rank tile's: its place among the hot songs, and its song's id (what the player reports).
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString songId MEMBER songId)

public:
    QString letter;  // over a cover that has no picture
    QString duration;
    QString artist;
    bool unplayable = false;
    // A search result's.
    QString kindLabel;
    QString detail;
    QString tint;  // a colour name
    bool round = false;
    bool song = false;
    // A rank tile's; its line under the title is `detail`, its cover text `letter`.
    int index = -1;
    QString songId;
    // A card's catalogue entry, or a song row's song.
    std::optional<AppleMusicItem> item;
    std::optional<AppleMusicTrackItem> track;
    // The song as the player and the song sheet take it.
    std::optional<AppleMusicQueueTrack> queued;

    // The record a row holds; none for a row of another kind.
    static std::optional<AppleMusicRowRecord> of(const StreamingRow& row);
    // A list that shows the same rows again keeps its delegates.
    bool operator==(const AppleMusicRowRecord&) const = default;
    // The ids its song goes by; a QVariant of the record converts to it, so the hooks read it typed.
    AppleMusicRowSong rowSong() const;
};
Q_DECLARE_METATYPE(AppleMusicRowRecord)
