#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "presentation/screens/music/fullscreen/player_remote_commands.h"
#include "presentation/widgets/current_player_link.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The remote control page: the song lines, the player's keys and its power
// actions. The page keeps no copy of the player's state; every press is one
// command and its outcome one message. Sheets are the page's: this asks for
// them and takes their answers.
class APP_EXPORT FullscreenPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerRemoteCommands* commands READ commands WRITE setCommands NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    // The lines shown for what is missing, in the user's language.
    Q_PROPERTY(QString noMusicText MEMBER m_noMusicText NOTIFY songChanged)
    Q_PROPERTY(QString unknownSongText MEMBER m_unknownSongText NOTIFY songChanged)
    Q_PROPERTY(QString unknownArtistText MEMBER m_unknownArtistText NOTIFY songChanged)
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY songChanged)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY songChanged)
    Q_PROPERTY(QString standbyTimerPreset READ standbyTimerPreset NOTIFY standbyTimerPresetChanged)
    Q_PROPERTY(double viewWidth MEMBER m_viewWidth NOTIFY layoutChanged)
    Q_PROPERTY(double viewHeight MEMBER m_viewHeight NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY layoutChanged)

public:
    enum class Feedback { snackBar, toast };
    Q_ENUM(Feedback)

    explicit FullscreenPlayerController(QObject* parent = nullptr);

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerRemoteCommands* commands() const { return m_commands; }
    void setCommands(PlayerRemoteCommands* commands);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);

    QString title() const;
    QString artist() const;
    // Something plays that the transport buttons can act on.
    bool hasTrack() const;
    QString standbyTimerPreset() const;
    QVariantMap layout() const;

    // "up", "down", "left", "right", "ok", "home" or "back"; any other word sends nothing.
    Q_INVOKABLE void pressKey(const QString& word);
    Q_INVOKABLE void pressPower();
    // The power sheet's choice: "screenOff", "standby", "restart" or "timer".
    Q_INVOKABLE void chooseAction(const QString& action);
    // The answer of the standby or restart confirmation.
    Q_INVOKABLE void confirmAction(const QString& action, bool confirmed);
    // The standby-timer sheet's choice, a preset name.
    Q_INVOKABLE void chooseStandbyTimer(const QString& preset);
    // Once the page shows: what the player plays now, read over HTTP.
    Q_INVOKABLE void refreshOnOpen();

    QCoro::Task<> handleKey(QString word);
    QCoro::Task<> handleAction(QString action);
    QCoro::Task<> handleStandbyTimerChoice(QString preset);
    QCoro::Task<> refreshCurrentPlaying();

signals:
    void collaboratorsChanged();
    void songChanged();
    void standbyTimerPresetChanged();
    void layoutChanged();
    // A catalogue message (key, arguments) to show as `kind`.
    void feedback(FullscreenPlayerController::Feedback kind, const QString& key, const QVariantList& arguments);
    void disconnectedSheetRequested();
    void managementSheetRequested();
    // "standby" or "restart", with the catalogue keys of the title and the message.
    void confirmationRequested(const QString& action, const QString& titleKey, const QString& messageKey);
    void standbyTimerSheetRequested(const QString& preset);

private:
    bool controllable() const;
    void show(Feedback kind, const QString& key, const QVariantList& arguments = {});
    void showFailure(Feedback kind, const QString& key, const Outcome<>& outcome, const QVariantList& arguments = {});
    void setPreset(int preset);

    QPointer<MusicProvider> m_music;
    QPointer<PlayerRemoteCommands> m_commands;
    QPointer<CurrentPlayerLink> m_link;
    QString m_noMusicText;
    QString m_unknownSongText;
    QString m_unknownArtistText;
    int m_preset;  // StandbyTimerPreset::Value
    double m_viewWidth = 0;
    double m_viewHeight = 0;
};
