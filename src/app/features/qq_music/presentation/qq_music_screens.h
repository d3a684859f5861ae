#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QqMusicClient;
class QqMusicDeviceControl;
class StreamingSongActions;
class ToastUtils;

// What every QQ Music screen shares: the one song sheet of the window (at
// most one open; the window's sheet layer draws `songSheet`) and the client
// the quality sheet asks. A row's playing mark is the registry's.
class APP_EXPORT QqMusicScreens : public QObject, public QqMusicSongSheets {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QqMusicSongSheetController* songSheet READ songSheet NOTIFY songSheetChanged)

public:
    QqMusicScreens(QqMusicClient& client, QqMusicDeviceControl& control, QObject* parent = nullptr);
    ~QqMusicScreens() override;
    static QqMusicScreens* create(QQmlEngine*, QJSEngine*);

    // Toasts go to the window's toast host.
    void useToasts(ToastUtils& toasts) { m_toasts = &toasts; }
    // The service's song actions: a screen's more button opens its song's sheet there.
    void useSongActions(StreamingSongActions* actions) { m_actions = actions; }

    QqMusicClient& client() { return m_client; }
    QqMusicSongSheetController* songSheet() const;

    QCoro::Task<QqMusicSongSheetChoice> showSongSheet(QqMusicSongSheetRequest request) override;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openRowSheet(StreamingRow row) override;
    // A QQ Music screen's more button: `liked` is the known liked state, or undefined.
    Q_INVOKABLE void openSongSheet(const QVariantMap& song, const QVariant& liked = {});
    void toast(const QString& text);

signals:
    void songSheetChanged();
    // A sheet opened from a screen changed its song's liked state, as the player confirmed.
    void songFavoriteChanged(const QVariantMap& song, bool liked);

private:
    QqMusicSongSheetController* open(QqMusicSongSheetRequest request);
    QCoro::Task<> runSongSheet(StreamingRow row, QVariantMap song);

    QqMusicClient& m_client;
    QqMusicDeviceControl& m_control;
    ToastUtils* m_toasts = nullptr;
    QPointer<QqMusicSongSheetController> m_sheet;
    StreamingSongActions* m_actions = nullptr;
};
