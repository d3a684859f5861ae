#pragma once
#include "app_export.h"
#include "music_model.h"
#include <QString>
#include <functional>
#include <optional>

class DatabaseHelper;

// Joins device songs with the app's per-device music table: the cover copy
// the app stored for a song ("localPath") and its artist photo
// ("singerPhoto"). A missing table or row is the empty answer, not an error.
class APP_EXPORT MusicLocalPaths {
public:
    struct Artwork {
        std::optional<QString> localPath;
        std::optional<QString> singerPhoto;
    };

    // `rememberedSerial` gives the last connected device's serial.
    MusicLocalPaths(DatabaseHelper& database, std::function<std::optional<QString>()> rememberedSerial);

    // The stored cover of the song of the remembered device; none when
    // there is no serial, no table, no row or an empty value (all logged).
    std::optional<QString> getLocalCoverPath(const QString& name, const QString& path);

    // The stored artwork of one song of `deviceSn`: the row of its track id
    // (0 for a whole file), else, for a track inside a file, the file's row.
    // No row gives an empty Artwork; a database failure or a value that is
    // not text gives none.
    std::optional<Artwork> lookupArtwork(const QString& deviceSn, const QString& name, const QString& path,
                                         qint64 trackId);

    // `songs` in order, each with the stored local cover and artist photo
    // where the table has them (else the song's own). Any failure returns
    // `songs` unchanged.
    QList<MusicModel> updateMusicListWithLocalPaths(const QString& deviceSn, const QList<MusicModel>& songs);

private:
    DatabaseHelper& m_database;
    std::function<std::optional<QString>()> m_rememberedSerial;
};
