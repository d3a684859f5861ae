#pragma once
#include "app_export.h"
#include "data/models/library/local_library_batch_action.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/screens/library/song_batch_services.h"
#include "presentation/screens/library/song_selection_controller.h"
#include "presentation/widgets/library/library_song_actions.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class LocalLibraryBatchTask;

// The songs tab's batch actions: picks the action's input through the page,
// runs the batch task behind a progress view, reports its result and offers
// retry, a status check or the end of local tracking. An unfinished
// whole-library task of the current player is brought back when the page
// opens and is shown before any new action. Every step checks that the page
// is still shown and the task still belongs to the current player.
class APP_EXPORT SongBatchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongBatchServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(LibraryPageServices* pageServices READ pageServices WRITE setPageServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(SongSelectionController* selection READ selection WRITE setSelection NOTIFY servicesChanged REQUIRED)
    // The playing song takes the favourite mark of a batch through it; optional.
    Q_PROPERTY(LibrarySongActions* songActions READ songActions WRITE setSongActions NOTIFY servicesChanged)
    Q_PROPERTY(bool shown MEMBER m_shown NOTIFY shownChanged)
    Q_PROPERTY(QString deviceSn MEMBER m_deviceSn NOTIFY shownChanged)
    Q_PROPERTY(QString sortType MEMBER m_sortType NOTIFY shownChanged)
    Q_PROPERTY(QString formatFilter MEMBER m_formatFilter NOTIFY shownChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool hasPendingTask READ hasPendingTask NOTIFY stateChanged)
    Q_PROPERTY(qint64 progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(qint64 progressTotal READ progressTotal NOTIFY progressChanged)
    // The result view while it is open, else empty: "lines" (each {key, args}
    // or {text}), "closeKey", "endTracking" (bool), "recover" ("query",
    // "retry" or "").
    Q_PROPERTY(QVariantMap result READ result NOTIFY resultChanged)

public:
    // A pass whose done/total has not moved for this long stops waiting.
    static constexpr qint64 kStallMs = 120'000;

    // QML's constructor runs on the clock the root serves to pages.
    explicit SongBatchController(QObject* parent = nullptr);
    explicit SongBatchController(Clock& clock, QObject* parent = nullptr);
    ~SongBatchController() override;

    SongBatchServices* services() const { return m_services; }
    void setServices(SongBatchServices* services);
    LibraryPageServices* pageServices() const { return m_pageServices; }
    void setPageServices(LibraryPageServices* services) {
        m_pageServices = services;
        emit servicesChanged();
    }
    SongSelectionController* selection() const { return m_selection; }
    void setSelection(SongSelectionController* selection) {
        m_selection = selection;
        emit servicesChanged();
    }
    LibrarySongActions* songActions() const { return m_songActions; }
    void setSongActions(LibrarySongActions* actions) {
        m_songActions = actions;
        emit servicesChanged();
    }
    bool running() const { return m_running; }
    bool busy() const { return m_running || m_flowOpen || !m_result.isEmpty(); }
    bool hasPendingTask() const;
    qint64 progressDone() const { return m_done; }
    qint64 progressTotal() const { return m_total; }
    QVariantMap result() const { return m_result; }

    // Brings back the stored task of the current player once per player.
    Q_INVOKABLE void restorePending();
    // The batch button and the pending banner.
    Q_INVOKABLE void open();
    // The action chosen in the sheet ("favorite", "createPlaylist",
    // "assignPlaylist", "delete") and its input: "name", "playlistId",
    // "playlistName", "revision", "deleteFiles". An empty action cancels.
    Q_INVOKABLE void choose(const QString& action, const QVariantMap& input = {});
    // The result view's answer: "later", "query", "retry" or "endTracking".
    Q_INVOKABLE void answer(const QString& answer);
    Q_INVOKABLE void confirmEndTracking(bool confirmed);

signals:
    void servicesChanged();
    void shownChanged();
    void stateChanged();
    void progressChanged();
    void resultChanged();
    // The page shows the action sheet for `count` selected songs.
    void actionSheetRequested(qint64 count);
    void endTrackingConfirmRequested();
    void toastRequested(const QString& key, const QVariantList& args);
    // Something succeeded: every tab reloads.
    void libraryChanged();
    // A favourite batch succeeded for these songs (playback identities): their rows show the heart.
    void songsFavorited(const QStringList& identities);

private:
    QString batchIdentity() const;
    bool belongs(const LocalLibraryBatchTask* task) const;
    bool connected() const;
    void setTask(std::shared_ptr<LocalLibraryBatchTask> task);
    void setRunning(bool running);
    void setResult(const QVariantMap& result);
    QCoro::Task<> runPass(std::shared_ptr<LocalLibraryBatchTask> task, QString answer, bool inspect);
    void applySucceeded(const LocalLibraryBatchTask& task);
    QVariantMap resultOf(const LocalLibraryBatchTask& task) const;
    void onProgress(qint64 done, qint64 total);

    QPointer<SongBatchServices> m_services;
    QPointer<LibraryPageServices> m_pageServices;
    QPointer<SongSelectionController> m_selection;
    QPointer<LibrarySongActions> m_songActions;
    bool m_shown = true;
    QString m_deviceSn;
    QString m_sortType;
    QString m_formatFilter;
    std::shared_ptr<LocalLibraryBatchTask> m_task;
    QString m_taskIdentity;  // the player an explicit-selection task was made for
    std::optional<QString> m_restoredIdentity;
    bool m_running = false;
    bool m_flowOpen = false;
    bool m_inspecting = false;
    bool m_stalled = false;
    LocalLibrarySelectionSnapshot m_choiceSnapshot;
    QString m_choiceSort;
    QString m_choiceFormat;
    QString m_choiceIdentity;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QVariantMap m_result;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_stallTimer;
};
