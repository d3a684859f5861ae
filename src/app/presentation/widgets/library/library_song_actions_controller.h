#pragma once
#include "app_export.h"
#include "core/async/queued_signal_wait.h"
#include "data/models/library/music_model.h"
#include "presentation/widgets/library/library_song_actions.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

// The one action path behind the song rows of every library screen: which
// entries a song's options sheet offers, and what the heart and each chosen
// entry do (play next, play queue, device playlist, favourite, details,
// removal and file deletion with their confirmations). Rows of `rows` with
// the song's "identity" take favourite changes at once and give them back
// when the player refuses. Each flow re-checks, after every wait, that this
// screen still lives and that the list's player is still the current one.
class APP_EXPORT LibrarySongActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibrarySongActions* actions READ actions WRITE setActions NOTIFY actionsChanged REQUIRED)
    Q_PROPERTY(PagedListModel* rows READ rows WRITE setRows NOTIFY rowsChanged)
    // The player the list belongs to; empty for the current one at the time of an action.
    // Given, the options of a song open only while it is the current one.
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    // False where the songs are not the library's own (a favourites list): no play next, removal or deletion.
    Q_PROPERTY(bool allowLibraryActions MEMBER m_allowLibraryActions NOTIFY allowLibraryActionsChanged)
    // False where the rows have a play-next button of their own.
    Q_PROPERTY(bool offersPlayNext MEMBER m_offersPlayNext NOTIFY allowLibraryActionsChanged)
    // True where the song is a record of the player's history it can drop: the sheet ends with Remove.
    Q_PROPERTY(bool offersRemoveRecent MEMBER m_offersRemoveRecent NOTIFY allowLibraryActionsChanged)

public:
    explicit LibrarySongActionsController(QObject* parent = nullptr);
    ~LibrarySongActionsController() override;

    LibrarySongActions* actions() const { return m_actions; }
    void setActions(LibrarySongActions* actions);
    PagedListModel* rows() const { return m_rows; }
    void setRows(PagedListModel* rows);
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);

    // The sheet's flags for `song` with what the player declared: library
    // entries only when play next and removal both are, file deletion only
    // for a file the policy allows.
    static QVariantMap optionFlags(const MusicModel& song, const std::optional<LibrarySongActions::Capabilities>& caps);

    // The more button of a row: `record` is the song's full record.
    Q_INVOKABLE void openOptions(const QVariantMap& record);
    // The key the options sheet closed with, for the song it was opened for.
    Q_INVOKABLE void choose(const QString& key);
    // The heart of a row.
    Q_INVOKABLE void toggleFavorite(const QVariantMap& record);
    // The playlist picker's choice for the song it was opened for.
    Q_INVOKABLE void playlistChosen(int playlistId);
    // The open confirmation's answer.
    Q_INVOKABLE void answerConfirmation(bool confirmed);

signals:
    void actionsChanged();
    void rowsChanged();
    void deviceSnChanged();
    void allowLibraryActionsChanged();
    // song: title, artist, favorite, cover (the song's own cover reference); flags: the sheet's.
    void optionsRequested(const QVariantMap& song, const QVariantMap& flags);
    // title, artist, album, format (absent when unknown), path, duration (absent when unknown).
    void detailsRequested(const QVariantMap& song);
    void playlistPickerRequested(const QString& songTitle);
    // Catalogue keys; `messageArgs` fill the message.
    void confirmationRequested(const QString& titleKey, const QString& messageKey, const QVariantList& messageArgs,
                               const QString& confirmKey, bool irreversible);
    void toastRequested(const QString& key, const QVariantList& args);
    // A song left the library: the list reads its first page again.
    void songRemoved();
    // The player took a favourite change of `song` (its record): a list of favourites reads itself again.
    void favoriteChanged(const QVariantMap& song, bool favorite);
    void confirmationAnswered();
    // "Remove from recent records" was chosen; the history's page removes the record.
    void removeRecentChosen();

private:
    QString expectedSn() const;
    void setRowFavorite(const QString& identity, std::optional<qint64> favorite);
    std::optional<qint64> rowFavorite(const QString& identity) const;
    QCoro::Task<bool> confirm(QString titleKey, QString messageKey, QVariantList args, QString confirmKey,
                              bool irreversible);
    QCoro::Task<> runPlayNext(MusicModel song, QString sn);
    QCoro::Task<> runRemoval(MusicModel song, QString sn, bool deleteFile);
    QCoro::Task<> runAddToQueue(MusicModel song);
    QCoro::Task<> runAddToPlaylist(MusicModel song, int playlistId);
    QCoro::Task<> runFavorite(MusicModel song);
    void onCollectSucceeded(const QString& songName, bool favorite);
    void onCollectFailed(const QString& songName, bool restore);

    QPointer<LibrarySongActions> m_actions;
    QPointer<PagedListModel> m_rows;
    QString m_deviceSn;
    bool m_allowLibraryActions = true;
    bool m_offersPlayNext = true;
    bool m_offersRemoveRecent = false;
    std::optional<MusicModel> m_sheetSong;
    QString m_sheetSn;
    std::optional<MusicModel> m_playlistSong;
    bool m_lastAnswer = false;
    // The removals this screen holds, given back when it goes mid-flow.
    QSet<QString> m_heldRemovals;
    QueuedResumptions m_waits;
};
