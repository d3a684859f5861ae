#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/search_play_commands.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "platform/preferences_plugin.h"
#include "providers/music_provider.h"

#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"

// The search list's pages: one keyword, tab and request id each; the page
// decides a page's rows and whether more follow.
class KugouSearchPageSource final : public StreamingPageSource {
public:
    using Load = std::function<QCoro::Task<Outcome<StreamingPage>>(int index)>;
    explicit KugouSearchPageSource(Load load) : m_load(std::move(load)) {}
    int pageSize() const override { return KugouSearchPageRules::kPageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString) override { return m_load(index); }

private:
    Load m_load;
};

// The playing and preparing marks of the song rows, as the page reads the player.
class KugouSearchMarks final : public StreamingRowMarks {
public:
    using Of = std::function<Mark(const QVariantMap& row)>;
    KugouSearchMarks(Of of, QObject* parent) : StreamingRowMarks(parent), m_of(std::move(of)) {}
    Mark markFor(const StreamingRow& row) const override { return m_of(row.record.toMap()); }
    void refresh() { emit changed(); }

private:
    Of m_of;
};

KugouSearchPageController::KugouSearchPageController(QObject* parent)
    : QObject(parent), m_model(new StreamingRowModel(this)) {
    // The page asks for the next page as the list nears its end.
    m_model->setViewFetches(false);
    m_model->state()->setLocaleName(QStringLiteral("zh_CN"));
    m_marks = new KugouSearchMarks([this](const QVariantMap& row) { return markOf(row); }, this);
    m_model->setMarks(m_marks);
    const auto follow = [this] {
        m_items.clear();
        for (const StreamingRow& row : m_model->rows()) m_items.append(row.record.toMap());
        emit stateChanged();
    };
    connect(m_model, &StreamingRowModel::countChanged, this, follow);
    connect(m_model, &StreamingRowModel::pagingChanged, this, &KugouSearchPageController::stateChanged);
    connect(m_model->state(), &StreamingLoadState::changed, this, &KugouSearchPageController::stateChanged);
    // Retry on the failed state hides the suggestions as a new search does.
    connect(m_model->state(), &StreamingLoadState::retryRequested, this, [this] { setState([this] { m_showHints = false; }); });
}

KugouSearchPageController::~KugouSearchPageController() = default;

StreamingRowModel* KugouSearchPageController::model() const { return m_model; }

QString KugouSearchPageController::localeName() const { return m_model->state()->localeName(); }

void KugouSearchPageController::setLocaleName(const QString& name) {
    if (!name.isEmpty()) m_model->state()->setLocaleName(name);
}

bool KugouSearchPageController::loadingFirstPage() const { return m_model->state()->loading(); }

bool KugouSearchPageController::loadingMore() const { return m_model->loadingMore(); }

bool KugouSearchPageController::hasMore() const { return m_model->hasMore(); }

QString KugouSearchPageController::errorText() const {
    const StreamingLoadState* state = m_model->state();
    return state->failed() || state->signedOut() ? state->message() : m_model->moreFailure();
}

void KugouSearchPageController::useRootPieces(Clock* clock, PreferencesPlugin* preferences, KeepQueuePlay keepQueuePlay) {
    m_clock = clock;
    m_preferences = preferences;
    m_keepQueuePlay = std::move(keepQueuePlay);
}

KugouMineServices* KugouSearchPageController::services() const { return m_services; }

MusicProvider* KugouSearchPageController::music() const { return m_music; }

void KugouSearchPageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    disconnect(m_deviceConnection);
    m_services = services;
    // A list play stays unconfirmed while the player polls it: its row shows as preparing meanwhile.
    if (KugouMusicDeviceControlService* device = services ? services->links().device : nullptr)
        m_deviceConnection = connect(device, &KugouMusicDeviceControlService::pendingPlaybackChanged, this, [this] { markRows(); });
    emit changed();
}

void KugouSearchPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    disconnect(m_musicConnection);
    m_music = music;
    // The awaited confirmation lapses with time as well as with the player's reports.
    if (music) m_musicConnection = connect(music, &MusicProvider::progressChanged, this, [this] { markRows(); });
    emit changed();
}

void KugouSearchPageController::setState(const std::function<void()>& change) {
    change();
    emit stateChanged();
}

void KugouSearchPageController::start() {
    const KugouMineServices::RootPieces root = m_services ? m_services->rootPieces() : KugouMineServices::RootPieces{};
    if (!m_clock) m_clock = root.clock;
    if (!m_preferences) m_preferences = root.preferences;
    if (!m_keepQueuePlay && root.searchPlay)
        m_keepQueuePlay = [play = root.searchPlay](QJsonObject item, QString requestId, QString source) {
            return play->playSearchSongKeepingQueue(std::move(item), std::move(requestId), std::move(source));
        };
    if (m_clock && !m_feedback) {
        m_feedback = new StreamingPlayFeedback(*m_clock, this);
        connect(m_feedback, &StreamingPlayFeedback::changed, this, [this] { markRows(); });
        connect(m_feedback, &StreamingPlayFeedback::failed, this, &KugouSearchPageController::hint);
    }
    if (m_clock && !m_hintTimer) {
        m_hintTimer = m_clock->createTimer(this);
        m_hintTimer->setSingleShot(true);
        connect(m_hintTimer.get(), &ClockTimer::timeout, this,
                [this] { Async::startDetached(runHints(m_pendingHint), "kugou search tips"); });
    }
    if (m_preferences) {
        m_history = Rules::readHistory(m_preferences->value(Rules::kHistoryKey).toString());
        emit historyChanged();
    }
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::search));
}

quint64 KugouSearchPageController::bumpSerial() {
    ++m_serial;
    // The request that owned the loading flags is void now.
    m_model->cancel();
    return m_serial;
}

void KugouSearchPageController::cancelHints() {
    if (m_hintTimer) m_hintTimer->stop();
    bumpSerial();
}

void KugouSearchPageController::inputChanged(const QString& text) {
    if (m_fieldText != text) {
        m_fieldText = text;
        emit fieldTextChanged();
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        cancelHints();
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
            m_hints.clear();
        });
        m_model->setSource(nullptr);
        return;
    }
    if (t != m_keyword || m_items.isEmpty()) {
        m_pendingHint = t;
        if (m_hintTimer) m_hintTimer->start(Rules::kHintDelayMs);
        return;
    }
    if (m_hintTimer) m_hintTimer->stop();
    setState([this] {
        m_showHints = false;
        m_hints.clear();
    });
}

void KugouSearchPageController::clearInput() {
    emit fieldTextAsked(QString());
    inputChanged(QString());
    emit focusFieldAsked();
}

QCoro::Task<> KugouSearchPageController::runHints(QString text) {
    QPointer<KugouSearchPageController> self(this);
    const QString t = text.trimmed();
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    if (t.isEmpty() || !catalogue) co_return;
    const quint64 serial = bumpSerial();
    const auto tips = co_await catalogue->fetchSearchTips(t);
    if (!self) co_return;
    if (serial != m_serial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped older suggestions");
        co_return;
    }
    if (m_fieldText.trimmed() != t || t == m_keyword) co_return;
    setState([&] {
        // A failed or empty answer offers the typed text itself.
        m_hints = tips && !tips->isEmpty() ? *tips : QStringList{t};
        m_showHints = true;
    });
}

QVariantList KugouSearchPageController::highlightSpans(const QString& suggestion) const {
    return Rules::highlightSpans(suggestion, m_fieldText);
}

void KugouSearchPageController::submitField() { submit(m_fieldText, KugouBiElement::search); }

void KugouSearchPageController::submitHint(int index) {
    if (index >= 0 && index < m_hints.size()) submit(m_hints.at(index), KugouBiElement::sug);
}

void KugouSearchPageController::submitHistory(int index) {
    if (index >= 0 && index < m_history.size()) submit(m_history.at(index), KugouBiElement::searchHistory);
}

int KugouSearchPageController::keywordMax() const { return Rules::kKeywordMax; }

void KugouSearchPageController::submit(const QString& text, const KugouBiElement& element) {
    const QString k = Rules::cleanKeyword(text);
    emit keyboardDismissAsked();
    cancelHints();
    if (k.isEmpty()) {
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
        });
        m_model->setSource(nullptr);
        return;
    }
    if (m_fieldText.trimmed() != k) {
        m_fieldText = k;
        emit fieldTextChanged();
        emit fieldTextAsked(k);
    }
    reportClick(KugouBiPage::search, element);
    KugouMusicHomeService* home = m_services ? m_services->links().home : nullptr;
    m_requestId = home ? home->createSearchRequestId() : QString();
    setState([&] {
        m_keyword = k;
        m_tab = Rules::Composite;
        m_hasSearched = true;
        m_showHints = false;
        m_hints.clear();
    });
    saveHistory(k);
    requestSearch(true);
}

void KugouSearchPageController::saveHistory(const QString& keyword) {
    if (keyword.trimmed().isEmpty()) return;
    m_history = Rules::withKeyword(m_history, keyword);
    emit historyChanged();
    if (m_preferences) m_preferences->setValue(Rules::kHistoryKey, m_history.join(Rules::kHistorySeparator));
}

void KugouSearchPageController::clearHistory() {
    m_history.clear();
    emit historyChanged();
    if (m_preferences) m_preferences->remove(Rules::kHistoryKey);
}

void KugouSearchPageController::selectTab(int tab) {
    if (tab < Rules::Composite || tab > Rules::Singers) return;
    emit keyboardDismissAsked();
    if (tab != m_tab) {
        reportClick(KugouBiPage::searchResult, Rules::elementOfTab(Rules::Tab(tab)));
        setState([&] {
            m_tab = tab;
        });
        m_model->setSource(nullptr);
    }
    requestSearch(true);
}

void KugouSearchPageController::openMoreTab(const QString& kind) { selectTab(Rules::tabOfKind(kind)); }

void KugouSearchPageController::refresh() { requestSearch(true, true); }

void KugouSearchPageController::retry() { requestSearch(true); }

void KugouSearchPageController::loadMore() { requestSearch(false); }

void KugouSearchPageController::requestSearch(bool reset, bool fromRefresh) {
    if (m_keyword.trimmed().isEmpty()) return;
    if (!reset) {
        if (!m_model->state()->loading()) m_model->loadMore();
        return;
    }
    // A reset always starts at once: the newest request owns the flags.
    ++m_serial;
    setState([this] { m_showHints = false; });
    // A pull keeps the rows shown until its answer lands; anything else starts a new list.
    if (!fromRefresh || !m_model->source())
        m_model->setSource(std::make_unique<KugouSearchPageSource>(
            [this, self = QPointer<KugouSearchPageController>(this), tab = Rules::Tab(m_tab), keyword = m_keyword,
             requestId = m_requestId](int index) -> QCoro::Task<Outcome<StreamingPage>> {
                if (!self) return readyPage(Failure{OutcomeKind::Cancelled});
                return loadPage(tab, index, keyword, requestId);
            }));
    m_model->state()->setEmptyText(emptyText());
    m_model->reload();
}

QCoro::Task<Outcome<StreamingPage>> KugouSearchPageController::readyPage(Outcome<StreamingPage> outcome) {
    co_return outcome;
}

QCoro::Task<Outcome<StreamingPage>> KugouSearchPageController::loadPage(Rules::Tab tab, int index, QString keyword,
                                                                        QString requestId) {
    QPointer<KugouSearchPageController> self(this);
    const quint64 serial = m_serial;
    const int page = index + 1;
    const auto answer = co_await fetchPage(tab, page, keyword, requestId);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (serial != m_serial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped an older answer: tab=") + Rules::logTabName(tab) +
                                      QStringLiteral(", page=") + QString::number(page);
        co_return Failure{OutcomeKind::Cancelled};
    }
    if (!answer) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] search failed: tab=") + Rules::logTabName(tab) +
                                      QStringLiteral(", page=") + QString::number(page);
        co_return answer.failure();
    }
    const QList<QVariantMap> previous = index == 0 ? QList<QVariantMap>() : m_items;
    qCInfo(lcUi).noquote() << Rules::logLine({tab, keyword, requestId, page, answer->rawReturned, answer->total,
                                              answer->hasMore, previous, answer->rows,
                                              int(previous.size() + answer->rows.size())});
    StreamingPage out;
    for (const QVariantMap& row : answer->rows)
        out.rows.append({row.value("id").toString(), row.value("title").toString(), row.value("subtitle").toString(),
                         row.value("cover").toString(), row.value("quality").toString(), false, row});
    out.hasMore = answer->hasMore && !answer->rows.isEmpty();
    if (index == 0)
        if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr) {
            KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::searchResult));
            KugouBiReportService::fireAndForget(
                bi->reportSearch(keyword, requestId, Rules::resultIds(answer->rows), Rules::urlPath(tab)));
        }
    co_return out;
}

QCoro::Task<Outcome<KugouSearchPageController::PageAnswer>> KugouSearchPageController::fetchPage(
    Rules::Tab tab, int page, QString keyword, QString requestId) {
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.home || !links.catalogue) co_return Failure{OutcomeKind::NotConfigured};
    using Kind = KugouSearchService::Kind;
    PageAnswer out;
    if (tab == Rules::Composite) {
        QPointer<KugouSearchPageController> self(this);
        const auto composite = co_await links.catalogue->fetchSearchComposite(keyword, requestId);
        if (!composite) co_return composite.failure();
        // The app may have ended its services while the answer was on its way.
        if (!self || !m_services) co_return Failure{OutcomeKind::Cancelled};
        // The singers are a part of their own: without them the tab still shows.
        const auto singers = co_await m_services->links().home->fetchSearch(Kind::Singers, keyword, Rules::kPageSize, 1,
                                                                            requestId);
        QList<QVariantMap> songs, albums, playlists, singerRows;
        for (const KugouPlaylistSongDto& s : composite->songs) songs.append(Rules::songRow(s));
        for (const QJsonObject& a : composite->albums) albums.append(Rules::albumRow(a));
        for (const KugouSearchPlaylistDto& p : composite->playlists) playlists.append(Rules::playlistRow(p));
        if (singers)
            for (const QJsonObject& s : singers->items) singerRows.append(Rules::singerRow(s));
        Rules::appendSection(out.rows, QStringLiteral("song"), QStringLiteral("查看更多歌曲"), songs);
        Rules::appendSection(out.rows, QStringLiteral("album"), QStringLiteral("查看更多专辑"), albums);
        Rules::appendSection(out.rows, QStringLiteral("playlist"), QStringLiteral("查看更多歌单"), playlists);
        Rules::appendSection(out.rows, QStringLiteral("singer"), QStringLiteral("查看更多歌手"), singerRows);
        co_return out;
    }
    if (tab == Rules::Playlists) {
        const auto found = co_await links.catalogue->fetchSearchPlaylists(keyword, page, requestId);
        if (!found) co_return found.failure();
        for (const KugouSearchPlaylistDto& p : found->items) out.rows.append(Rules::playlistRow(p));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    } else {
        const Kind kind = tab == Rules::Songs ? Kind::Songs : tab == Rules::Albums ? Kind::Albums : Kind::Singers;
        const auto found = co_await links.home->fetchSearch(kind, keyword, Rules::kPageSize, page, requestId);
        if (!found) co_return found.failure();
        if (kind == Kind::Songs)
            for (const KugouPlaylistSongDto& s : found->songRecords) out.rows.append(Rules::songRow(s));
        else
            for (const QJsonObject& item : found->items)
                out.rows.append(kind == Kind::Albums ? Rules::albumRow(item) : Rules::singerRow(item));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    }
    out.hasMore = Rules::hasMore(page, out.total, out.rawReturned);
    co_return out;
}

void KugouSearchPageController::markRows() {
    // A keep-queue play ends its pending mark once the player reports the song and has confirmed it.
    const MusicProvider* music = m_music;
    if (m_feedback && music && music->isPlaying()) {
        const KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
        const bool awaiting =
            music->reads().isHandOverAwaitingConfirmation() || (device && device->hasPendingPlayback());
        if (const auto& info = music->state().app.thirdPartyMusicInfo; !awaiting && info && KugouTrackIdentity::ownsTrack(*info))
            if (const QString current = KugouTrackIdentity::songId(*info).value_or(QString()).trimmed(); !current.isEmpty())
                m_feedback->followPlayer(current);
    }
    m_marks->refresh();
}

StreamingRowMarks::Mark KugouSearchPageController::markOf(const QVariantMap& row) const {
    const MusicProvider* music = m_music;
    if (!music || row.value("kind").toString() != u"song") return StreamingRowMarks::Mark::Idle;
    const PlaybackReads reads = music->reads();
    const KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    const bool awaiting = reads.isHandOverAwaitingConfirmation() || (device && device->hasPendingPlayback());
    QString current;
    if (const auto& info = music->state().app.thirdPartyMusicInfo; info && KugouTrackIdentity::ownsTrack(*info))
        current = KugouTrackIdentity::songId(*info).value_or(QString()).trimmed();
    const QString id = row.value("recordId").toString();
    // The song id the player reports names the row; a title names no song.
    QString mark = Rules::markOf({id, !id.isEmpty() && id == current, awaiting, m_preparingSongId, current});
    if (m_feedback && !id.isEmpty() && id == m_feedback->pendingId()) mark = QStringLiteral("preparing");
    return mark == u"playing"     ? StreamingRowMarks::Mark::Playing
           : mark == u"preparing" ? StreamingRowMarks::Mark::Preparing
                                  : StreamingRowMarks::Mark::Idle;
}

void KugouSearchPageController::reportClick(const KugouBiPage& page, const KugouBiElement& element) const {
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageClick(page, element));
}

QCoro::Task<> KugouSearchPageController::ensureRuntimeAuth() {
    KugouAuthService* auth = m_services ? m_services->links().auth : nullptr;
    if (m_runtimeAuthReady || !auth) co_return;
    QPointer<KugouSearchPageController> self(this);
    co_await auth->restoreFromStorageIfNeeded();
    if (self) m_runtimeAuthReady = true;
}
#include "moc_kugou_search_page_controller.cpp"
