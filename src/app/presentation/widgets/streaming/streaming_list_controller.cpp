/*
 * Turns a route name, the services and the given map into a working StreamingListPage, and
 * replaces that page when one of the three changes. Nothing is built until QML has completed the
 * object. Road passes the page's sign-in, play and sheet calls on to the route's functions,
 * together with the opening the page was built from. Titles and texts are not stored but asked of
 * the route on each read, so changes of rows, load state, tab or language are passed on as
 * wordsChanged.
 */
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

// The route's roads over the page's opening.
class StreamingListController::Road final : public StreamingListRoad {
public:
    Road(const StreamingListRoute& route, StreamingListOpening opening) : m_route(route), m_opening(std::move(opening)) {}
    QCoro::Task<Outcome<>> checkSignIn() override {
        // A route without its own check falls back to the base's, which answers Ok and lets the
        // play go.
        return m_route.signIn ? m_route.signIn(m_opening) : StreamingListRoad::checkSignIn();
    }
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override {
        return m_route.playRow(m_opening, std::move(row), index);
    }
    QCoro::Task<Outcome<>> playList() override {
        if (m_route.playList) return m_route.playList(m_opening);
        // The lambda captures nothing, so its coroutine does not depend on the temporary closure,
        // which is gone once this returns.
        return []() -> QCoro::Task<Outcome<>> { co_return Outcome<>::failure(OutcomeKind::Unsupported); }();
    }
    StreamingSongActions* songActions() const override { return m_songActions.get(); }
    StreamingRow sheetRow(StreamingRow row) const override {
        return m_route.sheetRow ? m_route.sheetRow(m_opening, std::move(row)) : row;
    }
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override {
        if (m_route.sheetAnswered) return m_route.sheetAnswered(m_opening, std::move(row), std::move(answer));
        return StreamingListRoad::sheetAnswered(std::move(row), std::move(answer));
    }
    const StreamingListOpening& opening() const { return m_opening; }
    void useSongActions(std::shared_ptr<StreamingSongActions> actions) { m_songActions = std::move(actions); }

private:
    const StreamingListRoute& m_route;
    const StreamingListOpening m_opening;
    std::shared_ptr<StreamingSongActions> m_songActions;
};

StreamingListController::StreamingListController(QObject* parent)
    : StreamingListController(AppClock::forPages(), parent) {}

StreamingListController::StreamingListController(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

// Explicit, because the page is a child object: left to QObject's destructor, it would outlive
// m_road, which it refers to.
StreamingListController::~StreamingListController() { drop(); }

void StreamingListController::setRoute(const QString& name) {
    if (m_name == name) return;
    m_name = name;
    // An unknown name gives null here, and build() then only takes the old page down.
    m_route = StreamingListRoutes::find(name);
    if (!m_route) qCWarning(lcStreaming).noquote() << QStringLiteral("[StreamingListController] no list route named ") + name;
    emit routeChanged();
    build();
}

void StreamingListController::setServices(QObject* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
    build();
}

void StreamingListController::setGiven(const QVariantMap& given) {
    if (m_given == given) return;
    m_given = given;
    emit givenChanged();
    build();
}

void StreamingListController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    // A new language keeps the page and its rows; the list takes it first, so words read
    // afterwards find it already set.
    if (m_list) m_list->setLocaleName(name);
    emit localeNameChanged();
    refreshWords();
}

// Points into the road, so it holds only until the next drop().
const StreamingListOpening* StreamingListController::opening() const { return m_road ? &m_road->opening() : nullptr; }

int StreamingListController::count() const { return m_list ? m_list->rows()->rowCount() : 0; }

QString StreamingListController::title() const { return m_list && m_route->title ? m_route->title(*this) : QString(); }

QString StreamingListController::emptyText() const {
    return m_list && m_route->emptyText ? m_route->emptyText(*this) : QString();
}

QString StreamingListController::errorText() const {
    if (!m_list) return {};
    const StreamingLoadState* state = m_list->state();
    if (!state->failed() && !state->signedOut()) return {};
    return m_route->errorText ? m_route->errorText(*this) : QString();
}

QStringList StreamingListController::tabTitles() const {
    QStringList titles;
    if (!m_route) return titles;
    // The tab count comes from the route's keys, so there are titles, the keys themselves, even
    // before a list is built.
    for (int tab = 0; tab < m_route->tabKeys.size(); ++tab)
        titles << (m_list && m_route->tabTitle ? m_route->tabTitle(*this, tab) : m_route->tabKeys.at(tab));
    return titles;
}

StreamingRowStyle::Value StreamingListController::shownRowStyle() const {
    if (!m_route) return StreamingRowStyle::Song;
    // A tab without a style of its own takes the route's; before a list exists, tab 0 is looked
    // up.
    return m_route->tabRowStyles.value(m_list ? m_list->tab() : 0, m_route->rowStyle);
}

void StreamingListController::open(int row) {
    if (!m_list) return;
    if (!m_route->openRow) {
        m_list->play(row);
        return;
    }
    if (const StreamingRow* item = m_list->rows()->rowAt(row)) m_route->openRow(*this, *item, row);
}

void StreamingListController::scrolled(double remaining) {
    // Kept even when no page is asked for, since a page that lands later is judged by this
    // distance.
    m_remaining = remaining;
    if (m_list && m_route->nearEnd && m_route->nearEnd(*this, remaining)) m_list->loadMore();
}

void StreamingListController::refreshWords() {
    if (m_list && m_route->emptyText) {
        const QString empty = emptyText();
        for (int tab = 0; tab < m_list->tabCount(); ++tab) m_list->rowsOf(tab)->state()->setEmptyText(empty);
    }
    emit wordsChanged();
}

void StreamingListController::componentComplete() {
    m_complete = true;
    build();
}

void StreamingListController::drop() {
    // The page goes before its road: it holds the road by reference.
    delete std::exchange(m_list, nullptr);
    // The helper was attached to the list and the road's opening, so it goes while the road still
    // stands.
    delete std::exchange(m_aside.helper, nullptr);
    m_aside.songActions.reset();
    m_road.reset();
}

void StreamingListController::build() {
    if (!m_complete) return;
    // Remembered before the drop, so that a page which goes without a successor is announced too.
    const bool had = m_list;
    drop();
    const QString misfit = m_route ? StreamingListRoutes::misfit(*m_route, m_services, m_given) : QString();
    if (!misfit.isEmpty()) qCWarning(lcStreaming).noquote() << QStringLiteral("[StreamingListController] ") + misfit;
    // A misfit, or a route lacking sources or playRow, leaves the controller without a page.
    if (m_route && misfit.isEmpty() && m_route->sources && m_route->playRow) {
        // The road comes first: it owns the opening that the sources and attach are given, and the
        // page keeps a reference to it.
        m_road = std::make_unique<Road>(*m_route, StreamingListOpening{m_services, m_given, this});
        m_list = new StreamingListPage(m_clock, *m_road, m_route->sources(m_road->opening()), this);
        if (m_route->attach) m_aside = m_route->attach(*m_list, m_road->opening());
        if (m_aside.helper && !m_aside.helper->parent()) m_aside.helper->setParent(this);
        // Only attach yields the song actions, so the road gets them after the page is built; the
        // page asks for them when a sheet opens.
        m_road->useSongActions(m_aside.songActions);
        m_list->setLocaleName(m_localeName);
        for (int tab = 0; tab < m_list->tabCount(); ++tab) {
            StreamingRowModel* rows = m_list->rowsOf(tab);
            connect(rows, &StreamingRowModel::countChanged, this, &StreamingListController::wordsChanged);
            connect(rows->state(), &StreamingLoadState::changed, this, &StreamingListController::wordsChanged);
            // A full load starts the list anew: where its end was is the view's to tell again.
            connect(rows->state(), &StreamingLoadState::changed, this, [this, rows] {
                // The largest double stands for "end not known to be near". Had the view last told
                // 50 pixels, the first page of a fresh load would otherwise be judged by that old
                // 50.
                if (rows->state()->loading()) m_remaining = std::numeric_limits<double>::max();
            });
            // A page that left the list short of the view's end asks for the next one at once.
            connect(rows, &StreamingRowModel::pageLoaded, this, [this] { scrolled(m_remaining); });
        }
        connect(m_list, &StreamingListPage::tabChanged, this, &StreamingListController::wordsChanged);
        // Before setTab() below, so the empty text is in place when the first load starts.
        refreshWords();
        // A plain list loads as it opens, on the tab the route opens it on.
        const int first = m_route->firstTab ? m_route->firstTab(m_road->opening()) : 0;
        // Clamped to the tabs there are: with three tabs, 5 becomes 2 and -1 becomes 0. The call
        // matters even for tab 0, already the current one, because setTab() revisits the tab's
        // rows and so starts their load.
        m_list->setTab(qBound(0, first, m_list->tabCount() - 1));
    }
    // Sent last, so whoever reacts finds the page fully wired, or already gone.
    if (had || m_list) {
        emit listChanged();
        emit wordsChanged();
    }
}
#include "moc_streaming_list_controller.cpp"
