#pragma once
#include "app_export.h"
#include "presentation/screens/library/detail_song_list_controller.h"

// One genre of the player's library: its songs, 200 a page, and its play
// road. A tapped song plays in the genre's list ("Unknown" plays it alone),
// Play All from the first song; the playback state changes only once the
// player reported the song, and only for the newest request.
class APP_EXPORT GenreSongsController : public DetailSongListController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString genreKey READ genreKey WRITE setGenreKey NOTIFY genreChanged)
    Q_PROPERTY(QString detailPicture READ detailPicture NOTIFY genreChanged)

public:
    static constexpr int kPageSize = 200;

    // The list command's name and kind for a song of genre `genreKey`.
    struct PlayList {
        QString name;
        QString kind;
        bool operator==(const PlayList&) const = default;
    };
    static PlayList playListFor(const QString& genreKey, const MusicModel& song, bool playAll);

    explicit GenreSongsController(QObject* parent = nullptr);

    QString genreKey() const { return m_genreKey; }
    void setGenreKey(const QString& key);
    QString detailPicture() const;

    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void playAll();

signals:
    void genreChanged();

protected:
    QCoro::Task<ApiResult<CollectListResponse>> fetchPage(LibraryDetailServices& services, int page) override;
    bool mayHaveMore(int replyCount, qint64 total, int loaded) const override;

private:
    void play(const MusicModel& song, bool playAll);
    QCoro::Task<> runPlay(MusicModel song, bool playAll, int request);

    QString m_genreKey;
};
