/*
 * Links the QML page to its playback collaborators. The page supplies four required objects and
 * two optional ones, calls the invokable methods, and opens a sheet when one of the Requested
 * signals arrives, reading its contents from the matching property. State lasts between those
 * calls: m_song from the sheet until the playlist is picked, and m_editTarget from the editor's
 * opening until it is submitted or cancelled.
 */
#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "providers/music_provider.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/current_player_link.h"
#include "providers/locale_provider.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QCoroTask>
#include <optional>
#include <qqmlregistration.h>

class MusicScreenController;
class PlayerFavoriteController;

// The song options of the now-playing page: which options the sheet offers
// for a song, what each chosen key does (custom playlist, play queue,
// favourite, tag editing, details) and the texts of the details sheet.
class APP_EXPORT PlayerSongOptionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LocaleProvider* locale READ locale WRITE setLocale NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(PlayerFavoriteController* favorite READ favorite WRITE setFavorite NOTIFY screenChanged)
    Q_PROPERTY(QVariantList options READ options NOTIFY sheetChanged)
    Q_PROPERTY(QVariantMap sheetSong READ sheetSong NOTIFY sheetChanged)
    Q_PROPERTY(QVariantMap details READ details NOTIFY detailsChanged)
    Q_PROPERTY(QVariantMap editTarget READ editTarget NOTIFY editorRequested)

public:
    // A text of exactly this length still stays on one line.
    static constexpr int kDetailsOneLineMaxChars = 50;
    static constexpr qint64 kCallbackAfterCloseMs = 250;

    explicit PlayerSongOptionsController(QObject* parent = nullptr);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);
    LocaleProvider* locale() const { return m_locale; }
    void setLocale(LocaleProvider* locale);

    MusicScreenController* screen() const { return m_screen; }
    void setScreen(MusicScreenController* screen);
    PlayerFavoriteController* favorite() const;
    void setFavorite(PlayerFavoriteController* favorite);

    // The "more" button: the current library track, else one made from the app track.
    Q_INVOKABLE void showForCurrent();
    // Takes its arguments by value, since the coroutine goes on after the caller's objects may
    // have gone. The other flows below do the same.
    QCoro::Task<> showMusicOptions(MusicModel song, std::optional<QString> thirdPartyArtwork);
    // The chosen key; the sheet calls it once closed (250 ms later for the keys that open another sheet).
    Q_INVOKABLE void choose(const QString& key);
    Q_INVOKABLE int callbackDelayMs(const QString& key) const;
    // The sheet colour of the app theme (0 blue, 1 white, 2 dark) and its text colours.
    Q_INVOKABLE QColor sheetColor(int theme) const;
    Q_INVOKABLE QColor sheetTextColor(int theme, bool secondary) const;
    // Works on the song given here, whereas choose passes the stored one.
    void handleMusicOption(const QString& key, const MusicModel& song);

    // Rows of the sheet: {key, label}.
    QVariantList optionsFor(const MusicModel& song, bool showEditSongAction) const;
    // Const and without signals: returns a completed copy, or the song unchanged if the device
    // reports no matching local track.
    MusicModel resolveSongInformationEditTarget(const MusicModel& song) const;
    // declared is the device's own answer to the edit probe; false settles the result.
    bool canEditSongInformation(const MusicModel& song, bool declared) const;
    // Uses nothing stored but the locale; the caller puts the result into m_details.
    QVariantMap detailsFor(const MusicModel& song, const std::optional<QString>& artwork) const;
    // The struct keyword names the type in place, so this declaration needs no include of its own
    // for it.
    static MusicModel songFromAppTrack(const struct ThirdPartyMusicInfo& info, const QString& unknownSong);

    QCoro::Task<> addToPlaylist(MusicModel song);
    QCoro::Task<> addToSpecificPlaylist(MusicModel song, int playlistId);
    QCoro::Task<> editSongInformation(MusicModel song);
    // Works only after editSongInformation has set m_editTarget, and uses that target up whatever
    // the outcome.
    QCoro::Task<> submitEdit(PlayerSongActions::SongEdit edit);

    // From the playlist picker and the editor sheet.
    Q_INVOKABLE void playlistChosen(int playlistId);
    Q_INVOKABLE void editSubmitted(const QString& title, const QString& artist, const QString& album, const QString& genre);
    Q_INVOKABLE void editCancelled();

    // The rows as they were when the sheet was last requested. They are not rebuilt on a change of
    // language or favourite state.
    QVariantList options() const { return m_options; }
    QVariantMap sheetSong() const;
    QVariantMap details() const { return m_details; }
    QVariantMap editTarget() const;
    const std::optional<MusicModel>& song() const { return m_song; }

signals:
    void collaboratorsChanged();
    void screenChanged();
    // Comes before sheetRequested, so the contents are up to date when the sheet opens.
    void sheetChanged();
    void detailsChanged();
    void sheetRequested();
    void playlistPickerRequested();
    // Serves as both the request to open the editor and the change signal of editTarget.
    void editorRequested();
    void detailsRequested();
    // The three message signals carry finished text from the catalogue, not keys.
    void errorMessage(const QString& text);
    void infoMessage(const QString& text);
    void toastMessage(const QString& text);

private:
    QString catalogue(const QString& key, const QVariantList& arguments = {}) const;

    // The collaborators are not owned. Each QPointer turns null when its object is destroyed, so
    // the code tests them before use, and those still needed after a co_await again.
    QPointer<MusicProvider> m_music;
    QPointer<MusicScreenController> m_screen;
    QPointer<PlayerFavoriteController> m_favorite;
    QPointer<LocaleProvider> m_locale;
    QPointer<PlayerSongActions> m_actions;
    QPointer<CurrentPlayerLink> m_link;

    // Outlives the sheet on purpose of the flow: the playlist picker reads it after the sheet has
    // closed. The next sheet replaces it.
    std::optional<MusicModel> m_song;
    std::optional<QString> m_artwork;
    QVariantList m_options;
    QVariantMap m_details;
    // Holds a value only while an edit is open, which lets submitEdit ignore a repeated submit.
    std::optional<MusicModel> m_editTarget;
    // Counts calls to showMusicOptions, so an older one can tell after its wait that it has been
    // overtaken.
    quint64 m_showGeneration = 0;
};
