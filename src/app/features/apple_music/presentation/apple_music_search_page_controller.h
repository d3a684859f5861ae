#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class AppleMusicPageSongActions;
class StreamingPlayFeedback;

// The Apple Music search page: its own search state (recent keywords,
// suggestions) and its results, one list of the kit's list page for each
// place and type (each its own load, Retry and next page). A song plays at
// once with the player's queue kept, once the player's login is there; a
// player that cannot keep it gets the song on its own.
class APP_EXPORT AppleMusicSearchPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY screensChanged REQUIRED)
    Q_PROPERTY(AppleMusicSongActionsController* songActions READ sheetActions CONSTANT)
    // "config", "recent", "hints", "error", "loading", "results" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString keyword READ keyword NOTIFY changed)
    Q_PROPERTY(QStringList recentKeywords READ recentKeywords NOTIFY changed)
    Q_PROPERTY(QStringList hints READ hints NOTIFY changed)
    Q_PROPERTY(bool showDomainTabs READ showDomainTabs NOTIFY changed)
    Q_PROPERTY(bool showTypeTabs READ showTypeTabs NOTIFY changed)
    // {label, selected}
    Q_PROPERTY(QVariantList domainTabs READ domainTabs NOTIFY changed)
    Q_PROPERTY(QVariantList typeTabs READ typeTabs NOTIFY changed)
    // The shown place and type's results: its rows (records `AppleMusicRowRecord`), load and next page.
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)
    Q_PROPERTY(bool snackSuccess READ snackSuccess NOTIFY snackChanged)
    Q_PROPERTY(QString accent READ accent CONSTANT)
    // A tapped song's play, shown on its row (pending, then playing or the failure's snack).
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)

public:
    static inline const QString kNoSongId = QStringLiteral("缺少 Apple Music 歌曲ID");
    static inline const QString kConfigText =
        QStringLiteral("请先在 lib/applemusic/data/config/apple_music_local_config 配置 Developer Token");

    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicSearchPageController(QObject* parent = nullptr);
    explicit AppleMusicSearchPageController(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicSearchPageController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    AppleMusicSongActionsController* sheetActions() const { return m_songActions; }
    AppleMusicSearchState* state() const { return m_state.get(); }
    QString body() const;
    QString message() const;
    QString keyword() const;
    QStringList recentKeywords() const;
    QStringList hints() const;
    bool showDomainTabs() const;
    bool showTypeTabs() const;
    QVariantList domainTabs() const;
    QVariantList typeTabs() const;
    StreamingListPage* list() const { return m_list; }
    QString snackText() const { return m_snackText; }
    bool snackSuccess() const { return m_snackSuccess; }
    QString accent() const { return QStringLiteral("#FF2D55"); }
    StreamingPlayFeedback* feedback() const { return m_list->feedback(); }
    QString localeName() const { return m_list->localeName(); }
    void setLocaleName(const QString& name);
    // The list of a place's type.
    static int tabOf(AppleMusicSearchState::Domain domain, AppleMusicSearchState::Type type);

    Q_INVOKABLE void edited(const QString& text);
    // The trimmed keyword searched for (the field shows it), empty when nothing was.
    Q_INVOKABLE QString submit(const QString& text);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void selectDomain(int index);
    Q_INVOKABLE void selectType(int index);
    Q_INVOKABLE void retry();
    // The shown list's next page, near its end.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void tap(int index);
    Q_INVOKABLE void more(int index);

    // The first two characters of the trimmed title, "音" for a blank one.
    static QString coverTextOf(const QString& title);
    // A fixed hue per id (FNV-1a), saturation 0.56, value 0.82.
    static QColor coverColorOf(const QString& id);
    static QString typeLabelOf(const QString& type);
    static QString subtitleOf(const AppleMusicItem& item);
    // What the player is handed for a keep-queue play.
    static QJsonObject playItemOf(const AppleMusicItem& item);
    // A result as its list draws it.
    static StreamingRow rowOf(const AppleMusicItem& item);

signals:
    void screensChanged();
    void changed();
    void snackChanged();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<Outcome<StreamingPage>> fetch(int tab, int page);
    // The kit's road: the player's login before a play, a song's play.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override { return m_rowSheet.get(); }
    // Every list empties: a newer keyword's results, or none.
    void resetResults();
    // The list of the state's place and type shown (one not read yet, or failed, reads).
    void showTab();
    const StreamingRow* shownRow(int index) const;
    // The catalogue's album of a song whose link names none; none when it has none or the read fails.
    QCoro::Task<std::optional<AppleMusicItem>> songAlbum(AppleMusicQueueTrack track, QString storefront);
    void showSnack(bool success, const QString& text);

    QPointer<AppleMusicScreens> m_screens;
    Clock& m_clock;
    AppleMusicSongActionsController* m_songActions;
    std::unique_ptr<AppleMusicRowSheet> m_rowSheet;
    std::unique_ptr<AppleMusicSearchState> m_state;
    std::unique_ptr<AppleMusicPageSongActions> m_actions;
    QString m_sheetStorefront;  // of the song whose sheet is open
    QString m_snackText;
    bool m_snackSuccess = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    StreamingListPage* m_list;
};
