#pragma once
#include "app_export.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <qqmlregistration.h>

class Clock;
class KugouAccountCheck;
class KugouCoverPalette;
class KugouMineServices;
class MusicProvider;
class StreamingRowModel;

// One album or playlist of the catalogue (or of the account) as a page: its
// header texts, the favourite, the sort and, for an own playlist, rename,
// delete and song removal with the guard that keeps the page open while an
// edit runs. The songs, their load, marks, pending play and sheet are the
// kit's list page; this page hands it Kugou's plays.
class APP_EXPORT KugouCollectionPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY changed REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed)
    // "album" or "playlist".
    Q_PROPERTY(QString kind MEMBER m_kind NOTIFY changed)
    // "regular", "selfBuilt" or "favorite" (playlists only).
    Q_PROPERTY(QString source MEMBER m_source NOTIFY changed)
    Q_PROPERTY(QString collectionId MEMBER m_id NOTIFY changed)
    Q_PROPERTY(QString extraId MEMBER m_extraId NOTIFY changed)
    Q_PROPERTY(int songCount MEMBER m_songCount NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString cover MEMBER m_cover NOTIFY textsChanged)
    Q_PROPERTY(QString artist MEMBER m_artist NOTIFY textsChanged)
    Q_PROPERTY(QString intro MEMBER m_intro NOTIFY textsChanged)
    Q_PROPERTY(QString qualityLabel MEMBER m_quality NOTIFY textsChanged)
    Q_PROPERTY(QString publishTime MEMBER m_publishTime NOTIFY textsChanged)
    Q_PROPERTY(QString singerId READ singerId NOTIFY textsChanged)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY textsChanged)
    Q_PROPERTY(QString displayArtist READ displayArtist NOTIFY textsChanged)
    Q_PROPERTY(QString shownQuality READ shownQuality NOTIFY textsChanged)
    // Catalogue texts of the sheets' rows, handed in by the page in the reader's language.
    Q_PROPERTY(QString renameLabel MEMBER m_renameLabel NOTIFY changed)
    Q_PROPERTY(QString deleteLabel MEMBER m_deleteLabel NOTIFY changed)
    Q_PROPERTY(QString removeLabel MEMBER m_removeLabel NOTIFY changed)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool showFavoriteActions READ showFavoriteActions NOTIFY changed)
    Q_PROPERTY(bool usesDefaultCover READ usesDefaultCover NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    // The orders the sort sheet offers, and the one applied.
    Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
    Q_PROPERTY(int sortIndex READ sortIndex NOTIFY sortChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)
    // Where the header's colours come from, and those colours (empty: the page's own).
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE setArtwork NOTIFY changed)
    Q_PROPERTY(QList<QColor> headerColors READ headerColors NOTIFY headerColorsChanged)

public:
    static constexpr int kAlbumPageSize = 20;
    static constexpr int kPlaylistPageSize = 40;
    static constexpr int kLoadMoreDistance = 220;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouCollectionPageController(QObject* parent = nullptr);
    explicit KugouCollectionPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouCollectionPageController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString singerId() const { return m_singerId; }
    QString displayTitle() const;
    QString displayArtist() const;
    QString shownQuality() const { return albumQualityLabel(m_quality); }
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const;
    bool favorite() const { return m_favorite; }
    bool showFavoriteActions() const { return !isPlaylist() || m_source != QLatin1String("selfBuilt"); }
    bool usesDefaultCover() const { return isPlaylist() && m_source != QLatin1String("regular") && m_songCount <= 0; }
    bool editing() const { return m_editing; }
    QStringList sortLabels() const { return {QStringLiteral("默认排序"), QStringLiteral("智能排序")}; }
    int sortIndex() const { return m_sort; }
    QString emptyText() const;
    int loadMoreDistance() const { return kLoadMoreDistance; }
    CoverArtworkSource* artwork() const { return m_artwork; }
    void setArtwork(CoverArtworkSource* artwork);
    QList<QColor> headerColors() const;
    // The cover the header's colours follow: none while the page shows the default cover.
    QString paletteCover() const { return usesDefaultCover() ? QString() : m_cover; }

    // The quality key as the section's icons read it ("超母带", "母带", "DSD", "Hi-Res" or itself).
    static QString albumQualityLabel(const QString& raw);
    // Starts the page: the first load, the favourite state, the page's exposure.
    Q_INVOKABLE void start();
    // A pull or "重试": page one again, the favourite state too.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void openMore();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void chooseSort(int index);
    Q_INVOKABLE void openSinger();
    // Own playlists: the edits (the dialogs are the page's).
    Q_INVOKABLE void rename(const QString& name);
    Q_INVOKABLE void deletePlaylist();
    Q_INVOKABLE void removeSong(int row);
    // The back buttons: refused while an edit runs, else `closed` with the result.
    Q_INVOKABLE void requestClose();

signals:
    void changed();
    void textsChanged();
    void favoriteChanged();
    void editingChanged();
    void sortChanged();
    void headerColorsChanged();
    void hint(const QString& text);
    void toastKey(const QString& key);
    void openRoute(const QString& route, const QVariantMap& properties);
    void renameAsked(const QString& initialName);
    void deleteAsked(const QString& playlistName);
    // "renamed", "deleted" or empty.
    void closed(const QString& result);

private:
    bool isPlaylist() const { return m_kind == QLatin1String("playlist"); }
    int pageSize() const { return isPlaylist() ? kPlaylistPageSize : kAlbumPageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    // The kit's road: the account before a play, a row's play, the whole list, the row's sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override { return runPlayAll(false); }
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    StreamingSongSheetPlace sheetPlace() const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<> runFavoriteState();
    QCoro::Task<> runFavorite();
    QCoro::Task<Outcome<>> runPlayAll(bool queue);
    QCoro::Task<> runMore();
    QCoro::Task<> runRename(QString name);
    QCoro::Task<> runDelete();
    QCoro::Task<> runRemove(QString songId, QString extraId);
    QCoro::Task<> openAlbumOf(StreamingRow song);
    QCoro::Task<> openSingerOf(QString id, QString name, QString image);
    void setEditing(bool editing);
    void merge(QString& into, const QString& loaded) const;

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_kind = QStringLiteral("album");
    QString m_source = QStringLiteral("regular");
    QString m_id;
    QString m_extraId;
    int m_songCount = 0;
    QString m_title, m_cover, m_artist, m_intro, m_quality, m_publishTime, m_singerId, m_singerImage;
    QString m_renameLabel, m_deleteLabel, m_removeLabel;
    StreamingListPage* m_list = nullptr;
    int m_sort = 0;
    bool m_favorite = false;
    QString m_favoriteExtraId;
    bool m_favoriteBusy = false;
    bool m_editing = false;
    bool m_renamed = false;
    QSet<QString> m_removing;
    QPointer<CoverArtworkSource> m_artwork;
    KugouCoverPalette* m_palette = nullptr;
    KugouAccountCheck* m_account = nullptr;
};
