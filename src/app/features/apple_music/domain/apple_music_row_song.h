#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>

// The ids an Apple Music row's song goes by, as its playing mark matches them
// with the player's song: what the hooks read of a row's typed record.
struct AppleMusicRowSong {
    QString playableSongId;
    QString id;

    // Each once, the playable id first; blanks left out.
    QStringList keys() const {
        QStringList out;
        for (const QString& key : {playableSongId.trimmed(), id.trimmed()})
            if (!key.isEmpty() && !out.contains(key)) out << key;
        return out;
    }
};
Q_DECLARE_METATYPE(AppleMusicRowSong)
