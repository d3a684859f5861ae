#pragma once
#include <functional>
#include "app_export.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <optional>

#include <QObject>
#include <QPointer>

class NetEaseMusicScreens;
class NetEaseOpenApiClient;
class NeteaseMusicApi;
class StreamingRowModel;

// The detail pages' shared steps with the service: a row's song sheet and
// the check a refused list play asks before it appends the rest.
struct APP_EXPORT NetEaseDetailSongSheet {
    // Opens the row's sheet through the service's song actions; a like it took shows on the
    // row in `model`, when the row stands in one. The page the chosen artist or album entry opens, none for
    // any other choice. `albumTitle`/`albumSubtitle` name the album entry's card; `artistId` the
    // artist page's own.
    static QCoro::Task<std::optional<NetEaseDetailRows::Open>> show(NetEaseMusicScreens* screens, QString localeName,
                                                                     StreamingRow row, QPointer<StreamingRowModel> model,
                                                                     QString subtitle,
                                                                     QString albumTitle, QString albumSubtitle,
                                                                     QString artistId = {});
    // After 800 ms: whether the player plays the card's song after all; false once `page` is gone.
    static NetEaseDeviceControl::AppendOnFailure playCheck(QObject* page, NetEaseMusicScreens* screens, Clock& clock);

    // Collects or uncollects a playlist: the new state, or none with the failure's
    // words in the page's language in `failure`.
    static QCoro::Task<std::optional<bool>> toggleCollected(NetEaseMusicScreens* screens, QString localeName, QString id,
                                                            QString title, QString* failure);
    // The rows (or, where the player takes one, the collection by its id) added to the
    // player's queue; the toast that tells how it went.
    static QCoro::Task<QString> addAllToQueue(NetEaseMusicScreens* screens, QString localeName,
                                              NetEaseDeviceControl::Source source, QList<NetEaseSongRecord> rows);
    // The page's more sheet: "queue" (add all to the player's queue) and, where `collectLabel`
    // is given, "collect"; the key chosen, none when dismissed.
    static QCoro::Task<std::optional<QString>> askMore(NetEaseMusicScreens* screens, QString localeName, QString title,
                                                       QString subtitle, QString cover, QString collectLabel,
                                                       QString collectIcon);
    // The player's NetEase login handed to the client when it has none yet (the user's own
    // lists and collected states need it); nothing when the player has no login.
    static QCoro::Task<> ensureDeviceLogin(QPointer<NetEaseMusicScreens> screens);
    // The player's NetEase login read before each play (a token it holds taken over on the way),
    // as the player may have signed out since the page opened: NotSignedIn only when the player
    // says so; any other answer, or none, lets the play go.
    static QCoro::Task<Outcome<>> checkPlayerLogin(QPointer<NetEaseMusicScreens> screens);
    static QCoro::Task<Outcome<>> checkPlayerLogin(NetEaseOpenApiClient& client, NeteaseMusicApi& player);
    // The row a list's song sheet opens over: its subtitle the song's artists.
    static StreamingRow sheetRow(StreamingRow row);
    // The page the sheet's artist or album entry opens (the album entry's card texts `album`, the
    // artist page's own id `artistId` where known); none for any other choice.
    static std::optional<NetEaseDetailRows::Open> chosenPage(const QString& localeName, const StreamingRow& row,
                                                             const StreamingSongSheetAnswer& answer,
                                                             std::pair<QString, QString> album, const QString& artistId);
    static inline const QString kQueueKey = QStringLiteral("queue");
    static inline const QString kCollectKey = QStringLiteral("collect");
};

// A detail page's collected state and its toggle: one request at a time (a
// tap while one runs is ignored), an empty id says it failed and sends nothing.
class APP_EXPORT NetEaseDetailCollect : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool collected() const { return m_collected; }
    void setCollected(bool collected);
    void toggle(NetEaseMusicScreens* screens, const QString& localeName, const QString& id, const QString& title);

signals:
    void changed();
    void toast(const QString& text);

private:
    QCoro::Task<> run(QPointer<NetEaseMusicScreens> screens, QString localeName, QString id, QString title);
    bool m_collected = false;
    bool m_busy = false;
};

// What the NetEase list pages hand the kit's list page alike: the player's
// NetEase login before any play, the service's song sheet over a row (its
// subtitle the song's artists) and the page its artist or album entry opens.
// A page adds its plays and may name the album and artist its rows belong to.
class APP_EXPORT NetEaseListRoad : public StreamingListRoad {
protected:
    virtual NetEaseMusicScreens* roadScreens() const = 0;
    virtual QString roadLocale() const = 0;
    // The sheet's artist or album entry was chosen: the page opens it.
    virtual void openChosen(const NetEaseDetailRows::Open& open) = 0;
    // The album entry's card texts for `song`: by default its own name and artists.
    virtual std::pair<QString, QString> albumOf(const NetEaseSongRecord& song) const { return {song.name, song.artist.trimmed()}; }
    // The artist page's own id, where the page knows it.
    virtual QString artistIdOf(const NetEaseSongRecord&) const { return {}; }

    QCoro::Task<Outcome<>> checkSignIn() override;
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
};
