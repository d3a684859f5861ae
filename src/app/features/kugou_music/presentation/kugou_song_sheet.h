#pragma once
#include "app_export.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet_rules.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class KugouAuthService;
class KugouFavoriteOperations;
class KugouMineAccountService;
class KugouMusicDeviceControlService;
class KugouMusicHomeService;
class KugouRuntimeConfig;
class KugouSongLoginWindow;
class QJSEngine;
class QQmlEngine;
class StreamingPageRoad;
class StreamingRowModel;

// A Kugou song's "more" sheet, opened by the app's searches, recent plays and
// favourites: the player's queue, the favourite, an own playlist (with its
// picker, which can create one) and the singer (its picker when several) and
// album, which go back to the caller. The window's one sheet shows it.
class APP_EXPORT KugouSongSheet final : public QObject, public KugouSongActions {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(bool open READ open NOTIFY sheetChanged)
    Q_PROPERTY(QString title READ title NOTIFY sheetChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY sheetChanged)
    Q_PROPERTY(QString artwork READ artwork NOTIFY sheetChanged)
    // The entries: rowId the key, title the label, cover the icon.
    Q_PROPERTY(StreamingRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool playlistPickerOpen READ playlistPickerOpen NOTIFY playlistPickerChanged)
    // Own playlists: rowId, title, cover (web covers only), record.count the songs.
    Q_PROPERTY(StreamingRowModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(bool creating READ creating NOTIFY playlistPickerChanged)
    Q_PROPERTY(qreal playlistPickerHeight READ playlistPickerHeight CONSTANT)
    Q_PROPERTY(bool singerPickerOpen READ singerPickerOpen NOTIFY singerPickerChanged)
    // The song's singers: rowId, title, cover.
    Q_PROPERTY(StreamingRowModel* singers READ singers CONSTANT)
    Q_PROPERTY(qreal singerPickerHeight READ singerPickerHeight NOTIFY singerPickerChanged)

public:
    struct Links {
        KugouMusicDeviceControlService& device;
        KugouFavoriteOperations& favorites;
        KugouMineAccountService& mine;
        KugouMusicHomeService& home;
        KugouAuthService& auth;
        KugouRuntimeConfig& config;
        KugouSongLoginWindow& loginWindow;
    };

    // Without links (no client) every sheet answers "not available". No default
    // constructor: QML would build an instance of its own instead of the service's.
    explicit KugouSongSheet(std::optional<Links> links);
    ~KugouSongSheet() override;
    static KugouSongSheet* create(QQmlEngine*, QJSEngine*);

    // Ends when the sheet (and a singer picker it opened) closes: the caller's
    // entry chosen (singer, album, remove) or empty. Rows of its own run on.
    QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request) override;
    // The same, but a favourite press ends it only once the platform answered,
    // with the song's new state when the platform took the change.
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request) override;
    // The singer's (the one the picker chose, when it did) and the album's pages, found by
    // the name first; a name that finds nothing ends with the hint of the missing id.
    QCoro::Task<Outcome<>> openSinger(QString songId, QString title, QString singerName) override;
    QCoro::Task<Outcome<>> openAlbum(QString songId, QString title, QString albumName, QString singerName) override;
    // Where the pages open (the service's road, once the registry gave it).
    void usePages(std::function<StreamingPageRoad*()> road) { m_pages = std::move(road); }

    bool open() const { return m_open; }
    QString title() const;
    QString subtitle() const { return m_request.artist.trimmed(); }
    QString artwork() const { return m_request.artwork.trimmed(); }
    StreamingRowModel* rows() const { return m_rowModel; }
    bool playlistPickerOpen() const { return m_playlistPickerOpen; }
    StreamingRowModel* playlists() const { return m_playlistModel; }
    bool creating() const { return m_creating; }
    qreal playlistPickerHeight() const { return KugouSongSheetRules::kPlaylistPickerHeight; }
    bool singerPickerOpen() const { return m_singerPickerOpen; }
    StreamingRowModel* singers() const { return m_singerModel; }
    // The singer the picker chose for the answer the last finished sheet just
    // gave (read it right after the answer); empty when no picker chose.
    KugouSongSingerDto chosenSinger() const { return m_chosenSinger; }
    qreal singerPickerHeight() const { return KugouSongSheetRules::singerPickerHeight(int(m_singers.size())); }

    Q_INVOKABLE void chooseRow(int row);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void choosePlaylist(int row);
    Q_INVOKABLE void closePlaylistPicker();
    Q_INVOKABLE void createPlaylist(const QString& name);
    Q_INVOKABLE void chooseSinger(int row);
    Q_INVOKABLE void closeSingerPicker();
    Q_INVOKABLE static qreal pickerWidth(qreal anchorWidth, qreal availableWidth) {
        return KugouSongSheetRules::pickerWidth(anchorWidth, availableWidth);
    }

signals:
    void sheetChanged();
    void playlistPickerChanged();
    void singerPickerChanged();
    void finished(quint64 serial);
    // A short message for the user (a literal of the service, shown through the text gate).
    void toast(const QString& text);
    // The player took a favourite change made here.
    void songFavoriteChanged(const QString& songId, bool favorite);

private:
    QList<KugouSongSheetRow> currentRows() const;
    void showRequest();
    void showPlaylists();
    // Hides the sheet; its answer follows with answer().
    void hide();
    void answer(quint64 serial, StreamingSongSheetAnswer result);
    void finish(const QString& choice);
    QCoro::Task<> ensureLogin();
    QCoro::Task<> addToQueue(StreamingSongSheetRequest song);
    QCoro::Task<> setFavorite(StreamingSongSheetRequest song, bool wanted, quint64 serial);
    QCoro::Task<> openPlaylistPicker(StreamingSongSheetRequest song);
    QCoro::Task<> addToPlaylist(StreamingSongSheetRequest song, KugouMinePlaylistDto playlist);
    QCoro::Task<> runCreate(QString name);
    QCoro::Task<KugouPlatformClient::Result<QList<KugouMinePlaylistDto>>> loadPickerPlaylists();

    std::unique_ptr<Links> m_links;
    std::function<StreamingPageRoad*()> m_pages;
    StreamingSongSheetRequest m_request;
    QList<KugouSongSingerDto> m_singers;
    bool m_open = false;
    quint64 m_serial = 0;
    QHash<quint64, StreamingSongSheetAnswer> m_results;
    QHash<quint64, KugouSongSingerDto> m_pickedSingers;
    KugouSongSingerDto m_chosenSinger;
    bool m_playlistPickerOpen = false;
    StreamingSongSheetRequest m_pickerSong;
    QList<KugouMinePlaylistDto> m_playlists;
    bool m_creating = false;
    bool m_singerPickerOpen = false;
    StreamingRowModel* m_rowModel;
    StreamingRowModel* m_playlistModel;
    StreamingRowModel* m_singerModel;
};
