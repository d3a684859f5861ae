#pragma once
#include "app_export.h"
#include "domain/library/folder_continuation_preview_request_fence.h"
#include "domain/playback/play_queue_window.h"
#include "presentation/screens/music/queue/play_queue_list_model.h"
#include "presentation/screens/music/queue/play_queue_source.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/player_transport_commands.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The play queue sheet of the now-playing page: the device's queue read a
// page at a time into one window, the playing entry marked and located,
// entries played, removed and cleared, and at the end of a local folder the
// preview of what follows. Every load carries a generation; an answer of an
// older one (a clear, a reopening, another device) is dropped.
class APP_EXPORT PlayQueueSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayQueueSource* source READ source WRITE setSource NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerTransportCommands* commands READ commands WRITE setCommands NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayQueueListModel* model READ model CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingPrevious READ loadingPrevious NOTIFY stateChanged)
    Q_PROPERTY(bool clearing READ clearing NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int headerCount READ headerCount NOTIFY stateChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY stateChanged)
    Q_PROPERTY(int windowStart READ windowStart NOTIFY stateChanged)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyHint READ showEmptyHint NOTIFY stateChanged)
    Q_PROPERTY(bool showLoadError READ showLoadError NOTIFY stateChanged)
    Q_PROPERTY(bool countKnown READ countKnown NOTIFY stateChanged)
    Q_PROPERTY(bool showTrailingSpinner READ showTrailingSpinner NOTIFY stateChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY stateChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY stateChanged)
    Q_PROPERTY(bool clearEnabled READ clearEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY currentChanged)
    Q_PROPERTY(QStringList removingKeys READ removingKeys NOTIFY stateChanged)
    Q_PROPERTY(bool showPreview READ showPreview NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY stateChanged)

public:
    enum class Feedback { errorSnackBar, infoSnackBar, toast, warningSnackBar };
    Q_ENUM(Feedback)

    static constexpr int kRowHeight = 52;
    static constexpr qint64 kPagingArmMs = 450;
    static constexpr qint64 kPageSettleMs = 650;
    static constexpr double kEdgePx = 312;

    explicit PlayQueueSheetController(QObject* parent = nullptr);
    explicit PlayQueueSheetController(Clock& clock, QObject* parent = nullptr);
    ~PlayQueueSheetController() override;

    PlayQueueSource* source() const { return m_source; }
    void setSource(PlayQueueSource* source);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerTransportCommands* commands() const { return m_commands; }
    void setCommands(PlayerTransportCommands* commands) { m_commands = commands; emit collaboratorsChanged(); }
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link) { m_link = link; emit collaboratorsChanged(); }
    // Takes effect at the next opening.
    PlayQueueListModel* model() const { return m_model.get(); }
    const PlayQueueWindow& window() const { return m_window; }

    bool isOpen() const { return m_open; }
    bool loading() const { return m_loading; }
    bool loadingPrevious() const { return m_loadingPrevious; }
    bool clearing() const { return m_clearing; }
    bool hasMore() const { return m_hasMore; }
    int headerCount() const { return m_total >= 1 ? m_total : m_window.size(); }
    int totalCount() const { return m_total; }
    int windowStart() const { return m_window.start(); }
    bool showSpinner() const { return m_loading && m_window.isEmpty() && !m_preview; }
    bool showEmptyHint() const { return !m_loading && m_loaded && !m_loadFailed && m_window.isEmpty() && !m_preview; }
    // The queue could not be read (a failed reply, one cut at the body cap) and nothing is listed:
    // the sheet says so, with Retry, rather than calling the queue empty.
    bool showLoadError() const { return !m_loading && m_loadFailed && m_window.isEmpty() && !m_preview; }
    // A page of the player's answer has told how long the queue is (or it was just cleared).
    bool countKnown() const { return m_countKnown; }
    bool showTrailingSpinner() const { return m_loading && !m_loadingPrevious && !m_window.isEmpty(); }
    bool canRemove() const;
    bool canClear() const;
    bool clearEnabled() const { return canClear() && !m_clearing && !m_loading && headerCount() >= 1; }
    QString currentKey() const { return m_currentKey; }
    QStringList removingKeys() const { return QStringList(m_removing.begin(), m_removing.end()); }
    bool showPreview() const { return m_queueEndReached && m_preview && m_preview->hasDisplayableItems(); }
    QVariantMap preview() const;

    // Opens the sheet; false (nothing opens) for a source whose queue the app cannot address.
    Q_INVOKABLE bool openSheet();
    Q_INVOKABLE void closeSheet();
    // The list moved: `pixels` from the top, `maxExtent` the furthest it goes,
    // `delta` this step (negative upward), `dragging` the user moves it (finger, wheel, fling).
    Q_INVOKABLE void scrolled(double pixels, double maxExtent, double delta, bool dragging);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void removeRow(int row);
    // After the user confirmed.
    Q_INVOKABLE void clearQueue();
    Q_INVOKABLE void locateCurrent();

    QCoro::Task<> loadPage(bool reset, bool previous = false);

signals:
    void collaboratorsChanged();
    void stateChanged();
    void currentChanged();
    // A catalogue text (`key`, `args`) or, with an empty key, the device or app text `literal`.
    void feedback(PlayQueueSheetController::Feedback kind, QString key, QVariantList args, QString literal);
    // Scroll the list so `row` sits in the middle, animated.
    void scrollToRow(int row);
    // Put the list at `contentY` without animation (a merged page kept the view on its entry).
    void restoreContentY(double contentY);
    // Scroll the list, without animation, only as far as it takes to show `row` whole.
    void keepRowInView(int row);

private:
    struct Anchor {
        QString key;
        double offset = 0;
        double pixels = 0;
        int count = 0;
    };
    bool editable() const;
    bool hasMixedSources() const;
    QCoro::Task<std::optional<PlayQueuePage>> fetch(int page);
    QCoro::Task<> playEntry(CurrentPlaylistItem entry, int position);
    QCoro::Task<> removeEntry(CurrentPlaylistItem entry);
    QCoro::Task<> runClear();
    QCoro::Task<> runLocate();
    QCoro::Task<> loadPreview(bool force);
    FolderContinuationPreviewRequestContext previewContext() const;
    void applyCurrent(const PlayQueuePage& page);
    void show(int unchangedRows);
    void updateCurrentKey();
    void rereadForNewTrack();
    // After a re-read for a tap or the player's new song: the entry tapped (else the one playing) stays in sight.
    void keepPlayingInView();
    void restoreAnchor(std::optional<Anchor> anchor);
    std::optional<Anchor> captureAnchor();
    void resetQueue();
    void emitState() { emit stateChanged(); }
    PlayQueueNowPlaying nowPlaying() const;
    qint64 nowMs() const;

    QPointer<PlayQueueSource> m_source;
    QPointer<MusicProvider> m_music;
    QPointer<PlayerTransportCommands> m_commands;
    QPointer<CurrentPlayerLink> m_link;
    Clock& m_clock;
    std::unique_ptr<PlayQueueListModel> m_model;
    std::unique_ptr<ClockTimer> m_armTimer;

    PlayQueueWindow m_window;
    quint64 m_generation = 0;  // never reset: every load, clear and reopening raises it
    quint64 m_sheet = 0;       // which opening of the sheet a late answer belongs to
    bool m_open = false;
    bool m_loading = false;
    bool m_loadingPrevious = false;
    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_countKnown = false;
    bool m_clearing = false;
    bool m_hasMore = true;
    bool m_queueEndReached = false;
    bool m_pagingArmed = false;
    bool m_mixedSources = false;  // the window's entries come from more than one source (see hasMixedSources)
    int m_nextPage = 0;
    int m_total = 0;
    int m_currentIndex = -1;
    int m_currentPage = -1;
    std::optional<CurrentPlaylistItem> m_currentItem;
    std::optional<qint64> m_lastAppliedAt;
    QSet<QString> m_removing;
    QString m_currentKey;
    QString m_rereadFor;  // the player's song the queue was last read again for
    double m_pixels = 0;
    std::optional<Anchor> m_savedAnchor;
    // The next full re-read keeps the playing entry in view; the key of the entry tapped, if one was.
    bool m_followPlaying = false;
    QString m_tappedKey;

    FolderContinuationPreviewRequestFence m_fence;
    std::optional<FolderContinuationPreviewRequestContext> m_lastPreviewContext;
    std::optional<FolderContinuationPreviewResponse> m_preview;
    bool m_previewLoading = false;
};
