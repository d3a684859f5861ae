#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <qqmlregistration.h>

class QqMusicClient;
class QqMusicDeviceControl;

// One opening of QQ Music's song sheet: its header, its five entries, the
// liked state read once, and the pickers its save and singer entries open.
// Every entry closes the sheet first; its outcome is one toast. A request
// that throws is caught and logged, and shown as the entry's failure.
class APP_EXPORT QqMusicSongSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the QQ Music sheet host.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString secondaryText READ secondaryText CONSTANT)
    Q_PROPERTY(QString artworkUrl READ artworkUrl CONSTANT)
    Q_PROPERTY(bool roundCover READ roundCover CONSTANT)
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(QString pickerKind READ pickerKind NOTIFY pickerChanged)
    Q_PROPERTY(QVariantList pickerRows READ pickerRows NOTIFY pickerChanged)
    Q_PROPERTY(int pickerHeight READ pickerHeight NOTIFY pickerChanged)

public:
    using Toast = std::function<void(const QString&)>;
    static inline const QString kQueueFailed = QStringLiteral("添加到当前播放列表失败");

    QqMusicSongSheetController(QqMusicClient& client, QqMusicDeviceControl& control, Toast toast,
                               QqMusicSongSheetRequest request, QObject* parent = nullptr);

    QString title() const { return m_request.song.title; }
    QString secondaryText() const { return m_request.song.secondaryText().trimmed(); }
    QString artworkUrl() const { return m_request.song.artworkUrl.trimmed(); }
    bool roundCover() const { return m_request.song.resourceType.trimmed().toLower() == u"artist"; }
    // {key, label, icon, enabled}, in the sheet's order.
    QVariantList options() const;
    // "playlist", "artist" or "" while no picker is open.
    QString pickerKind() const { return m_pickerKind; }
    // playlist: {title, countText, hasSongCount, songCount, artworkUrl}; artist: {name, artworkUrl}.
    QVariantList pickerRows() const { return m_pickerRows; }
    int pickerHeight() const;

    // Loads the liked state unless the opener knew it.
    void start();
    // An entry was tapped: the sheet closes, then the entry runs.
    Q_INVOKABLE void choose(const QString& key);
    // The picker answered: a row's index, or -1 when it was dismissed.
    Q_INVOKABLE void answerPicker(int index);
    // The sheet closed without an entry (dragged down, tapped outside).
    Q_INVOKABLE void dismissed();
    // Another sheet takes the window's place: an open picker answers nothing.
    void abandon();

    // A queue reply counts as taken when its data says nothing against it.
    static bool responseAccepted(const QJsonObject& reply);
    static QString responseMessage(const std::optional<QJsonObject>& reply);
    static QString playlistFolderId(const QqMusicItem& playlist);
    // A failed entry as the user reads it: the platform's own refusal, else its kind's words.
    static QString failureText(const Failure& failure);
    // The item the singer page is looked up by, from the song and the chosen singer.
    static QqMusicItem artistLookupItem(const QqMusicItem& song, const QqMusicArtistChoice& choice);

signals:
    void optionsChanged();
    void pickerChanged();
    void closeRequested();
    // The sheet's work is over: what to open next, if anything.
    void finished(const QqMusicSongSheetChoice& choice);
    void pickerAnswered(int index);
    // The player confirmed the song's new liked state.
    void favoriteChanged(bool liked);

private:
    QCoro::Task<> run(QString key);
    QCoro::Task<> addToQueue();
    QCoro::Task<> toggleFavorite(bool shownLiked);
    QCoro::Task<> saveToPlaylist();
    QCoro::Task<QqMusicSongSheetChoice> openArtist();
    QCoro::Task<QqMusicSongSheetChoice> openAlbum();
    // Shows a picker and waits for its answer.
    QCoro::Task<int> pick(QString kind, QVariantList rows);
    void finish(QqMusicSongSheetChoice choice = {});

    QqMusicClient& m_client;
    QqMusicDeviceControl& m_control;
    Toast m_toast;
    QqMusicSongSheetRequest m_request;
    std::optional<bool> m_liked;
    bool m_started = false;
    bool m_finished = false;
    bool m_running = false;  // a tapped entry works on after the sheet closed
    QString m_pickerKind;
    QVariantList m_pickerRows;
    int m_pickerCount = 0;
};
