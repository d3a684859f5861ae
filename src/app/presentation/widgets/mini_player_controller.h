/*
 * Exposes the mini player to QML as one bindable object: the host page writes inputs and
 * collaborators, and the bar reads texts, flags, cover references and colours. The song lines and
 * the cover list are held in members and announced by signals, while the content colours are
 * worked out from effectiveBackground() at each read through MiniPlayerRules. Presses enter
 * through playPause() and next(), each with a coroutine counterpart for C++ callers. The
 * collaborators are not owned and may be null.
 */
#pragma once
#include "app_export.h"
#include "domain/playback/play_pause_presses.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/mini_player_rules.h"
#include "presentation/widgets/player_transport_commands.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

class S;

// The mini player's state: the lines, buttons, cover candidates and colours
// it shows, and what its buttons send. The network player's track comes from
// MusicProvider; with `externalSource` the host describes everything.
// `shellActions` switches the press handlers to the shell's: snack bars
// instead of toasts, and the shell's failure texts.
class APP_EXPORT MiniPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // What the bar needs of the app; the host page sets them from the singletons.
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(ThemeProvider* theme READ theme WRITE setTheme NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LocaleProvider* locale READ locale WRITE setLocale NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(ToastUtils* toasts READ toasts WRITE setToasts NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerTransportCommands* commands READ commands WRITE setCommands NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE setArtwork NOTIFY collaboratorsChanged REQUIRED)
    // Host inputs.
    Q_PROPERTY(QString title MEMBER m_title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString artist MEMBER m_artist WRITE setArtist NOTIFY inputsChanged)
    Q_PROPERTY(QString artworkUrl MEMBER m_artworkUrl WRITE setArtworkUrl NOTIFY inputsChanged)
    Q_PROPERTY(bool externalSource MEMBER m_externalSource WRITE setExternalSource NOTIFY inputsChanged)
    // Absent (undefined) or a colour that wins over every derived one.
    Q_PROPERTY(QVariant backgroundColor READ backgroundColorValue WRITE setBackgroundColorValue NOTIFY inputsChanged)
    Q_PROPERTY(bool canSkipNext MEMBER m_canSkipNext WRITE setCanSkipNext NOTIFY inputsChanged)
    Q_PROPERTY(bool shellActions MEMBER m_shellActions WRITE setShellActions NOTIFY inputsChanged)
    // What the bar shows.
    Q_PROPERTY(QString titleText READ titleText NOTIFY displayChanged)
    Q_PROPERTY(QString artistText READ artistText NOTIFY displayChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY displayChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY displayChanged)
    Q_PROPERTY(QStringList coverSources READ coverSources NOTIFY coverChanged)
    Q_PROPERTY(QColor effectiveBackground READ effectiveBackground NOTIFY displayChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY displayChanged)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor NOTIFY displayChanged)

public:
    struct Deps {
        MusicProvider* music = nullptr;
        ThemeProvider* theme = nullptr;
        LocaleProvider* locale = nullptr;
        ToastUtils* toasts = nullptr;
        CurrentPlayerLink* link = nullptr;
        PlayerTransportCommands* commands = nullptr;
        CoverArtworkSource* artwork = nullptr;
    };

    // QML creates the object through this one and assigns the required properties afterwards, so
    // during construction every collaborator is still null.
    explicit MiniPlayerController(QObject* parent = nullptr);
    // For tests: every collaborator at once.
    MiniPlayerController(const Deps& deps, QObject* parent = nullptr);
    ~MiniPlayerController() override;

    // The text and bool inputs are MEMBER properties with a WRITE function: QML reads the field
    // directly, but a write comes through the setter. moc then emits nothing by itself, so each
    // setter has to emit inputsChanged.
    void setTitle(const QString& v);
    void setArtist(const QString& v);
    void setArtworkUrl(const QString& v);
    void setExternalSource(bool v);
    void setBackgroundColor(const QColor& v);
    void setCanSkipNext(bool v);
    // An invalid QVariant reaches QML as undefined; wrapping the invalid QColor instead would hand
    // over a colour value.
    QVariant backgroundColorValue() const { return m_hostBackground.isValid() ? QVariant(m_hostBackground) : QVariant(); }
    // QML undefined arrives as an invalid variant and null as a valid one that is null, hence both
    // tests. Either one clears the host colour, while a string such as "#ff0000" is converted to
    // red.
    void setBackgroundColorValue(const QVariant& v) { setBackgroundColor(v.isValid() && !v.isNull() ? v.value<QColor>() : QColor()); }
    void setShellActions(bool v);

    // This and the other collaborator getters return null before the setter has run and after the
    // object has been destroyed.
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    ThemeProvider* theme() const { return m_theme; }
    void setTheme(ThemeProvider* theme);
    LocaleProvider* locale() const { return m_locale; }
    void setLocale(LocaleProvider* locale);
    ToastUtils* toasts() const { return m_toasts; }
    void setToasts(ToastUtils* toasts);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);
    PlayerTransportCommands* commands() const { return m_commands; }
    void setCommands(PlayerTransportCommands* commands);
    CoverArtworkSource* artwork() const { return m_artwork; }
    void setArtwork(CoverArtworkSource* artwork);

    QString titleText() const { return m_info.title; }
    QString artistText() const;
    bool hasContent() const;
    bool nextEnabled() const { return hasContent() && m_canSkipNext; }
    QStringList coverSources() const { return m_coverSources; }
    QColor effectiveBackground() const;
    // Derived at each read, so text colour and background can't drift apart. QML re-reads a
    // binding only on its signal, so a new background has to be followed by displayChanged.
    QColor primaryColor() const { return MiniPlayerRules::primaryContentOn(effectiveBackground()); }
    QColor secondaryColor() const { return MiniPlayerRules::secondaryContentOn(effectiveBackground()); }
    QColor dynamicBackground() const { return m_dynamicBackground; }
    QString realtimeCacheUrl() const { return m_cachedArtworkUrl; }

    // A cover chain reference as a QML image source.
    static QString imageSourceFor(const QString& reference);

    // The bar's own handlers; `shellActions` picks the shell's messages.
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void next();
    QCoro::Task<> playPauseTask();
    QCoro::Task<> nextTask();

signals:
    // Shared by all seven collaborator properties, so replacing one makes bindings on the other
    // six run again too.
    void collaboratorsChanged();
    void inputsChanged();
    void displayChanged();
    // Separate from displayChanged, so that a change of text or colour does not make QML re-read
    // the cover list.
    void coverChanged();
    // The shell's snack bars: orange when the device is not connected, red for a failure.
    void snackBarRequested(const QString& text, bool connectionError);

private:
    void refresh();
    QString hostTitle() const;
    QString hostArtist() const;
    void refreshCover();
    void scheduleBackgroundRefresh();
    void updateBackgroundFromCurrentCover();
    // Both strings are taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle once the caller has gone on during a suspension.
    QCoro::Task<> refreshDynamicBackground(QString reference, QString key);
    void clearDynamicBackground();
    void clearRealtimeCache();
    void toast(const QString& text);
    void reportConnectionError();
    void reportFailure(const QString& text);
    QString uiText(const QString& literal) const;
    S catalogue() const;

    // QPointer goes back to null when the object is destroyed. Test one before use, and again
    // after a co_await, during which it may have been deleted.
    QPointer<MusicProvider> m_music;
    QPointer<ThemeProvider> m_theme;
    QPointer<LocaleProvider> m_locale;
    QPointer<ToastUtils> m_toasts;
    QPointer<CurrentPlayerLink> m_link;
    QPointer<PlayerTransportCommands> m_commands;
    QPointer<CoverArtworkSource> m_artwork;
    QString m_title, m_artist, m_artworkUrl;
    bool m_externalSource = false;
    QColor m_hostBackground;
    bool m_canSkipNext = true;
    bool m_shellActions = false;

    MiniPlayerRules::SongInfo m_info;
    QStringList m_coverSources;
    std::optional<QString> m_lastLocalPath, m_lastLocalDevicePath;
    std::optional<ThirdPartyMusicInfo> m_lastRealtime;
    // The optionals above start empty, which is also how a missing track looks, so they can't show
    // alone whether a cover was worked out yet.
    bool m_coverEvaluated = false;

    QString m_cachedArtworkUrl;
    QString m_cachedArtworkIdentity;

    QColor m_dynamicBackground;
    QString m_appliedBackgroundKey;
    QString m_backgroundCoverKey;
    QString m_pendingBackgroundKey;
    quint64 m_backgroundGeneration = 0;
    PlayPausePresses m_presses;
};
