#include "presentation/widgets/streaming/streaming_list_page.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_feedback_share.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"

StreamingListRoad::~StreamingListRoad() = default;

QCoro::Task<Outcome<>> StreamingListRoad::checkSignIn() { co_return Outcome<>(); }

bool StreamingListRoad::keepsPlayBack(const Outcome<>& check) {
    return !check.ok() && (check.kind() == OutcomeKind::NotSignedIn || check.kind() == OutcomeKind::LoginExpired);
}

QCoro::Task<> StreamingListRoad::sheetAnswered(StreamingRow, StreamingSongSheetAnswer) { co_return; }

namespace {
std::vector<std::unique_ptr<StreamingPageSource>> streamingOneSource(std::unique_ptr<StreamingPageSource> source) {
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    sources.push_back(std::move(source));
    return sources;
}
}  // namespace

StreamingListPage::StreamingListPage(Clock& clock, StreamingListRoad& road, std::unique_ptr<StreamingPageSource> source,
                                     QObject* parent)
    : StreamingListPage(clock, road, streamingOneSource(std::move(source)), parent) {}

StreamingListPage::StreamingListPage(Clock& clock, StreamingListRoad& road,
                                     std::vector<std::unique_ptr<StreamingPageSource>> sources, QObject* parent)
    : QObject(parent), m_road(road), m_clock(clock), m_own(new StreamingPlayFeedback(clock, this)), m_feedback(m_own) {
    for (auto& source : sources) {
        auto* rows = new StreamingRowModel(this);
        rows->setSource(std::move(source));
        // The page asks for the next page near the list's end, so a view's own asks never race it.
        rows->setViewFetches(false);
        const auto follow = [this, rows] {
            if (rows == playedRows()) emit canPlayAllChanged();
        };
        connect(rows->state(), &StreamingLoadState::changed, this, follow);
        connect(rows, &StreamingRowModel::countChanged, this, follow);
        m_tabs << rows;
    }
    if (m_tabs.isEmpty()) m_tabs << new StreamingRowModel(this);
    connect(m_own, &StreamingPlayFeedback::failed, this, &StreamingListPage::said);
}

StreamingListPage::~StreamingListPage() = default;

StreamingRowModel* StreamingListPage::rowsOf(int tab) const { return tab >= 0 && tab < m_tabs.size() ? m_tabs.at(tab) : nullptr; }

StreamingLoadState* StreamingListPage::state() const { return rows()->state(); }

StreamingRowModel* StreamingListPage::playedRows() const { return m_openOnly.contains(m_tab) ? m_tabs.first() : rows(); }

bool StreamingListPage::canPlayAll() const {
    const StreamingRowModel* played = playedRows();
    return played->state()->loaded() && played->rowCount() > 0;
}

void StreamingListPage::openOnly(int tab) {
    if (tab <= 0 || tab >= m_tabs.size() || m_openOnly.contains(tab)) return;
    m_openOnly << tab;
    m_tabs.at(tab)->setMarks(nullptr);
    if (tab == m_tab) emit canPlayAllChanged();
}

void StreamingListPage::setTab(int tab) {
    if (tab < 0 || tab >= m_tabs.size()) return;
    if (tab != m_tab) {
        m_tab = tab;
        emit tabChanged();
        emit canPlayAllChanged();
    }
    m_tabs.at(tab)->revisit();
}

void StreamingListPage::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    m_feedback->setLocaleName(name);
    for (StreamingRowModel* rows : std::as_const(m_tabs)) rows->state()->setLocaleName(name);
    emit localeNameChanged();
}

void StreamingListPage::shareFeedback(StreamingPlayFeedback* service) {
    // Only this page's taps are its to say; the service says its own places' plays.
    const StreamingFeedbackShare share{this, m_own, m_localeName, [this](const QString& text) { emit said(text); },
                                       [this] { shareFeedback(nullptr); }};
    StreamingPlayFeedback* next = share.share(m_feedback, service);
    if (next == m_feedback) return;
    m_feedback = next;
    if (m_marks) m_marks->followFeedback(m_feedback);
    emit feedbackChanged();
}

void StreamingListPage::useMarks(RegistryRowMarks* marks) {
    if (m_marks == marks) return;
    if (m_marks) m_marks->followFeedback(nullptr);
    m_marks = marks;
    if (marks) marks->followFeedback(m_feedback);
    for (int tab = 0; tab < m_tabs.size(); ++tab) m_tabs.at(tab)->setMarks(m_openOnly.contains(tab) ? nullptr : marks);
}

void StreamingListPage::reload() { rows()->reload(); }

void StreamingListPage::reloadInPlace() { rows()->reloadInPlace(); }

void StreamingListPage::loadMore() {
    StreamingRowModel* shown = rows();
    // A failed page waits for its Retry: a scroll that moves the list (the footer growing) is no ask.
    if (shown->loadingMore() || !shown->hasMore() || !shown->moreFailure().isEmpty()) return;
    if (shown->rowCount() == 0 || !shown->state()->loaded()) return;
    shown->loadMore();
}

void StreamingListPage::retryMore() {
    StreamingRowModel* shown = rows();
    if (!shown->moreFailure().isEmpty() && !shown->loadingMore()) shown->loadMore();
}

QCoro::Task<Outcome<>> StreamingListPage::signInWithin(QCoro::Task<Outcome<>> check, Clock& clock) {
    // A read that fails or stays silent proves nothing about the sign-in: the player's answer to the play will.
    const std::optional<Outcome<>> answer = co_await Async::withTimeout(std::move(check), clock, kSignInLimitMs);
    if (!answer) {
        qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingListPage] no sign-in answer in time: the play goes");
        co_return Outcome<>();
    }
    if (answer->ok() || answer->kind() == OutcomeKind::Cancelled || StreamingListRoad::keepsPlayBack(*answer))
        co_return *answer;
    qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingListPage] sign-in unread (") +
                                         StreamingFailureText::keyFor(answer->kind()) + QStringLiteral("): the play goes");
    co_return Outcome<>();
}

QCoro::Task<bool> StreamingListPage::mayPlay() {
    QPointer<StreamingListPage> self(this);
    const Outcome<> check = co_await signInWithin(m_road.checkSignIn(), m_feedback->clock());
    if (!self) co_return false;
    if (check.ok()) co_return true;
    if (check.kind() == OutcomeKind::Cancelled) co_return false;
    qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingListPage] no play: ") + StreamingFailureText::keyFor(check.kind());
    emit signInAsked();
    emit said(StreamingFailureText::signInMessage(check.failure(), m_localeName));
    co_return false;
}

void StreamingListPage::play(int row) {
    if (m_openOnly.contains(m_tab)) return;
    const StreamingRow* r = rows()->rowAt(row);
    if (!r || r->id.isEmpty()) return;
    Async::startDetached(runPlay(*r, row), "streaming list play");
}

QCoro::Task<> StreamingListPage::runPlay(StreamingRow row, int index) {
    QPointer<StreamingListPage> self(this);
    // The row prepares from the tap on; a sign-in the service lacks ends it without a word of its own.
    // The feedback the tap began on settles it, even if the page shares another meanwhile.
    QPointer<StreamingPlayFeedback> feedback(m_feedback);
    const quint64 token = feedback->begin(row.id, this);
    if (m_marks) m_marks->pendRow(row);
    const bool may = co_await mayPlay();
    if (!self || !feedback) co_return;
    if (!may) {
        feedback->drop(token);
        co_return;
    }
    // The player's window counts from the send, not from the tap.
    feedback->sent(token);
    const Outcome<> answer = co_await m_road.playRow(row, index);
    if (!self || !feedback) co_return;
    // A late answer (past the window, or after a newer tap) says nothing.
    feedback->settle(token, answer);
}

void StreamingListPage::playAll() {
    if (!canPlayAll()) return;
    Async::startDetached(runPlayAll(), "streaming list play all");
}

QCoro::Task<> StreamingListPage::runPlayAll() {
    QPointer<StreamingListPage> self(this);
    const quint64 serial = ++m_playAllSerial;
    const bool may = co_await mayPlay();
    if (!self || !may) co_return;
    // The list plays from its first row: that row prepares while the player is asked, and a
    // player silent for the whole window is said once, as a row's play is; a late answer says nothing.
    std::optional<StreamingRow> first;
    for (const StreamingRow& row : playedRows()->rows())
        if (!row.id.isEmpty()) {
            first = row;
            break;
        }
    QPointer<StreamingPlayFeedback> feedback(m_feedback);
    const quint64 token = first ? feedback->begin(first->id, this) : 0;
    if (first && m_marks) m_marks->pendRow(*first);
    feedback->sent(token);
    const Outcome<> answer = co_await m_road.playList();
    if (!self || !feedback || serial != m_playAllSerial) co_return;
    if (token == 0) {
        if (!answer.ok() && answer.kind() != OutcomeKind::Cancelled)
            emit said(StreamingFailureText::message(answer.failure(), m_localeName));
        co_return;
    }
    // Taken: the player's own report marks the row it plays, whichever that is.
    feedback->settle(token, answer);
    if (answer.ok()) feedback->drop(token);
}

void StreamingListPage::openMore(int row) {
    const StreamingRow* r = rows()->rowAt(row);
    if (!r || !m_road.songActions()) return;
    Async::startDetached(runMore(*r, rows()), "streaming list song sheet");
}

QCoro::Task<> StreamingListPage::runMore(StreamingRow row, QPointer<StreamingRowModel> model) {
    QPointer<StreamingListPage> self(this);
    StreamingSongActions* actions = m_road.songActions();
    if (!actions) co_return;
    const StreamingRow shown = m_road.sheetRow(row);
    const auto answered = co_await StreamingSongSheetHost::open(*actions, this, shown, model, m_road.sheetPlace());
    if (!self || !answered.ok()) co_return;
    co_await m_road.sheetAnswered(shown, *answered);
}
#include "moc_streaming_list_page.cpp"
