#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_list_page.h"

// The route's roads over the page's opening.
class StreamingListController::Road final : public StreamingListRoad {
public:
    Road(const StreamingListRoute& route, StreamingListOpening opening) : m_route(route), m_opening(std::move(opening)) {}
    QCoro::Task<Outcome<>> checkSignIn() override {
        return m_route.signIn ? m_route.signIn(m_opening) : StreamingListRoad::checkSignIn();
    }
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override {
        return m_route.playRow(m_opening, std::move(row), index);
    }
    QCoro::Task<Outcome<>> playList() override {
        if (m_route.playList) return m_route.playList(m_opening);
        return []() -> QCoro::Task<Outcome<>> { co_return Outcome<>::failure(OutcomeKind::Unsupported); }();
    }
    StreamingSongActions* songActions() const override { return m_songActions.get(); }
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

StreamingListController::~StreamingListController() { drop(); }

void StreamingListController::setRoute(const QString& name) {
    if (m_name == name) return;
    m_name = name;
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

void StreamingListController::componentComplete() {
    m_complete = true;
    build();
}

void StreamingListController::drop() {
    // The page goes before its road: it holds the road by reference.
    delete std::exchange(m_list, nullptr);
    delete std::exchange(m_aside.helper, nullptr);
    m_aside.songActions.reset();
    m_road.reset();
}

void StreamingListController::build() {
    if (!m_complete) return;
    const bool had = m_list;
    drop();
    if (m_route && m_route->sources && m_route->playRow) {
        m_road = std::make_unique<Road>(*m_route, StreamingListOpening{m_services, m_given, this});
        m_list = new StreamingListPage(m_clock, *m_road, m_route->sources(m_road->opening()), this);
        if (m_route->attach) m_aside = m_route->attach(*m_list, m_road->opening());
        if (m_aside.helper && !m_aside.helper->parent()) m_aside.helper->setParent(this);
        m_road->useSongActions(m_aside.songActions);
        // A plain list loads as it opens.
        m_list->setTab(0);
    }
    if (had || m_list) emit listChanged();
}
#include "moc_streaming_list_controller.cpp"
