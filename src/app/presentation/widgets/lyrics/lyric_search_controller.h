#pragma once
#include "app_export.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The lyrics page's manual lyric search: the inputs pre-filled from the
// playing track and the player's seed, the search on the player, its
// candidates, and the chosen one bound to the track on the player and shown
// at once. A candidate chosen after the song changed is still bound on the
// player but not shown on the page.
class APP_EXPORT LyricSearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LyricsPageController* page READ page WRITE setPage NOTIFY pageChanged REQUIRED)
    // The search button is dimmed for a streaming app's track (it still opens).
    Q_PROPERTY(bool localSource READ localSource NOTIFY localSourceChanged)
    Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY openingChanged)
    Q_PROPERTY(QString initialArtist READ initialArtist NOTIFY openingChanged)
    Q_PROPERTY(bool supportsSyncSongInfo READ supportsSyncSongInfo NOTIFY seedChanged)
    Q_PROPERTY(bool syncSongInfo READ syncSongInfo WRITE setSyncSongInfo NOTIFY seedChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // The no-result sheet's AI search runs.
    Q_PROPERTY(bool aiSearching READ aiSearching NOTIFY searchingChanged)
    // The result sheet: its title and one map per card.
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    // The catalogue's locale: the player's own chip labels are shown in it.
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY resultsChanged)

public:
    enum Message { PleaseInputSongOrArtist, NoLyrics, SearchFailedRetry };
    Q_ENUM(Message)

    // What the sheet starts from: the playing track, the local one first.
    struct Fields {
        QString title;
        QString artist;
        QString musicPath;
        int trackId = 0;
        std::optional<int> durationSec;
    };
    static Fields fieldsOf(const MusicProvider& music);
    // Empty for a blank artist or one of the players' unknown-artist placeholders.
    static QString normalizeArtistForSearchInput(const QString& artist);
    static bool isUnknownArtistText(const QString& artist);
    // What the player binds: empty when the candidate has no id (shown only).
    static QJsonObject applyBody(const LyricCandidate& candidate, bool syncSongInfo, int trackId);
    // What the player's AI is asked for: the typed song and artist and the track, each only when given.
    static QJsonObject aiSearchBody(const QString& title, const QString& artist, const Fields& fields, bool syncSongInfo);

    explicit LyricSearchController(QObject* parent = nullptr);

    LyricsPageController* page() const { return m_page; }
    void setPage(LyricsPageController* page);
    bool localSource() const;
    QString initialTitle() const { return m_fields.title; }
    QString initialArtist() const { return m_fields.artist; }
    bool supportsSyncSongInfo() const { return m_supportsSyncSongInfo; }
    bool syncSongInfo() const { return m_syncSongInfo; }
    void setSyncSongInfo(bool value);
    bool searching() const { return m_searching; }
    bool aiSearching() const { return m_aiSearching; }
    QString resultTitle() const { return m_resultTitle; }
    QVariantList results() const;
    int resultCount() const { return int(m_candidates.size()); }
    const QList<LyricCandidate>& candidates() const { return m_candidates; }
    std::optional<QString> expectedKey() const { return m_expectedKey; }

    // The search button: the sheet opens for what plays now.
    Q_INVOKABLE void open();
    // Back from the no-result sheet, with what the user had typed.
    Q_INVOKABLE void reopen(const QString& title, const QString& artist);
    Q_INVOKABLE void restoreSeed();
    Q_INVOKABLE void search(const QString& song, const QString& artist);
    // A card was tapped.
    Q_INVOKABLE void apply(int index);
    // The no-result sheet's "Use": the player's AI looks for what was typed,
    // for the track playing now; its first answer is shown as AI lyrics.
    Q_INVOKABLE void aiSearch(const QString& title, const QString& artist);

signals:
    void pageChanged();
    void localSourceChanged();
    void openingChanged();
    void seedChanged();
    void searchingChanged();
    void resultsChanged();
    void message(LyricSearchController::Message message);
    // The search found candidates: the result sheet replaces the search sheet.
    void resultsReady();
    // Nothing found and the player may generate lyrics: the no-result sheet.
    void notFound(const QString& song, const QString& artist);
    // A restore set the inputs.
    void inputsRestored(const QString& song, const QString& artist);
    // The player did not bind the candidate; `playerMessage` is its reason or empty.
    void applyFailed(const QString& playerMessage);
    // The AI search ended: `found` lyrics are being shown; either way the
    // no-result sheet closes (without them it says "No lyrics").
    void aiSearchFinished(bool found);

private:
    void followMusic();
    void startOpening(Fields fields);
    QCoro::Task<> loadSeed(int opening, bool restore);
    QCoro::Task<> runSearch(QString song, QString artist);
    QCoro::Task<> applyCandidate(LyricCandidate candidate, bool syncSongInfo, Fields fields,
                                 std::optional<QString> expectedKey, bool applyOnDevice = true, bool forceAi = false);
    QCoro::Task<> runAiSearch(QString title, QString artist, QString key);
    LyricSource* source() const;
    void setSearching(bool value);

    QPointer<LyricsPageController> m_page;
    QPointer<MusicProvider> m_music;
    Fields m_fields;
    std::optional<QString> m_expectedKey;
    int m_opening = 0;
    std::optional<QString> m_seedTitle;
    QString m_seedArtist;
    bool m_supportsSyncSongInfo = false;
    bool m_syncSongInfo = false;
    bool m_searching = false;
    bool m_aiSearching = false;
    bool m_notFoundSync = false;
    QString m_resultTitle;
    bool m_resultSync = false;
    QList<LyricCandidate> m_candidates;
    QString m_localeName;
};
