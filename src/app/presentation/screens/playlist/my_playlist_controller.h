#pragma once
#include "app_export.h"
#include "data/models/library/playlist_response.h"
#include "presentation/screens/playlist/playlist_services.h"
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class Clock;

// The player's own playlists: loading (the list asked up to three times,
// 1 s apart), the list, and create, rename and delete. A rename or delete
// shows at once, is confirmed by the player's answer and undone when the
// player refuses it; its success toast waits for that answer.
class APP_EXPORT MyPlaylistController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(ViewState state READ state NOTIFY changed)
    // The failure as the player wrote it; empty when `errorKey` says it.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY changed)
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY changed)

public:
    enum class ViewState { Loading, Error, Empty, List };
    Q_ENUM(ViewState)
    static constexpr int kListAttempts = 3;
    static constexpr qint64 kRetryDelayMs = 1'000;

    struct Row {
        QString id;
        QString name;
        qint64 songCount = 0;
        QString cover;  // the default artwork of the name
        QStringList coverUrls;
        QVariantMap toMap() const;
    };
    static Row rowOf(const PlaylistItem& item);
    // A renamed row: the default artwork follows the new name, a real cover stays.
    static Row renamed(const Row& row, const QString& name);

    explicit MyPlaylistController(QObject* parent = nullptr);
    explicit MyPlaylistController(Clock& clock, QObject* parent = nullptr);

    PlaylistServices* services() const { return m_services; }
    void setServices(PlaylistServices* services);
    ViewState state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString errorKey() const { return m_errorKey; }
    QVariantList playlists() const;

    Q_INVOKABLE void load();
    // Sends the new playlist; reloads when the player accepted it.
    Q_INVOKABLE void create(const QString& name);
    // False when the trimmed name is empty (the dialog stays open).
    Q_INVOKABLE bool rename(const QString& id, const QString& name);
    Q_INVOKABLE void remove(const QString& id);
    // Opens the playlist, or says it has no songs.
    Q_INVOKABLE void open(const QString& id);

signals:
    void servicesChanged();
    void changed();
    // A catalogue text (`key` with `args`) or a literal text for a toast.
    void notice(const QString& key, const QVariantList& args);
    void noticeText(const QString& text);
    void openRequested(const QVariantMap& playlist);

private:
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> runCreate(QString name);
    QCoro::Task<> runRename(Row before, QString name);
    QCoro::Task<> runRemove(Row row, int index);
    int indexOf(const QString& id) const;
    void finishLoad(ViewState state, const QString& text = {}, const QString& key = {});

    QPointer<PlaylistServices> m_services;
    Clock& m_clock;
    QList<Row> m_rows;
    ViewState m_state = ViewState::Loading;
    QString m_errorText;
    QString m_errorKey;
    quint64 m_generation = 0;
};
