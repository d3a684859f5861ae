/*
 * Loads the QQ Music ranks and turns their groups into sections of square tiles. load() starts
 * runLoad(), whose reply goes into m_ranks and the load state; rebuild() then makes the sections
 * anew from m_ranks, the locale and the scale of the window's width. m_generation ties a reply to
 * the newest load, so a change of player while one is awaited makes it void. activate() looks a
 * tap up in the same m_ranks by position, so the sections have to stay in the order of the groups.
 */
#include "features/qq_music/presentation/qq_music_rank_controller.h"
#include "core/async/detached_task.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/widgets/streaming/streaming_load_state.h"

QqMusicRankController::QqMusicRankController(QObject* parent) : QObject(parent), m_state(new StreamingLoadState(this)) {
    m_state->setLocaleName(m_localeName);
    connect(m_state, &StreamingLoadState::retryRequested, this, &QqMusicRankController::load);
}

void QqMusicRankController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(m_services, &QqMusicPageServices::playerChanged, this, [this] {
            // The load still awaited now fails the generation check in runLoad() and ends there
            // silently, so loadFinished is emitted here in its place.
            ++m_generation;
            m_state->reset();
            emit changed();
            emit loadFinished();
        });
    emit servicesChanged();
}

void QqMusicRankController::setLocaleName(const QString& name) {
    if (name.isEmpty() || name == m_localeName) return;
    m_localeName = name;
    m_state->setLocaleName(name);
    rebuild();
}

void QqMusicRankController::setWindowWidth(double width) {
    // A width of zero or less is ignored, so the last usable one (402 at first) keeps setting the
    // scale.
    if (width <= 0 || qFuzzyCompare(width, m_windowWidth)) return;
    m_windowWidth = width;
    rebuild();
}

double QqMusicRankController::scale() const { return QqMusicPageRules::designScale(m_windowWidth); }

QString QqMusicRankController::state() const {
    // Without ranks the state is "loading" even before the first load; once ranks are held, a
    // failed load no longer leads to "error".
    if (!m_ranks) return m_state->failed() || m_state->signedOut() ? QStringLiteral("error") : QStringLiteral("loading");
    return m_ranks->hasContent() ? QStringLiteral("content") : QStringLiteral("empty");
}

QString QqMusicRankController::error() const { return m_state->message(); }

void QqMusicRankController::load() {
    if (m_state->loading()) return;
    Async::startDetached(runLoad(), "QQ Music ranks");
}

QCoro::Task<> QqMusicRankController::runLoad() {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    if (!client) co_return;
    // The controller may be destroyed during the wait, so no member may be touched after co_await
    // before `self` is checked.
    QPointer<QqMusicRankController> self(this);
    const quint64 generation = ++m_generation;
    m_state->begin();
    emit changed();
    const Outcome<QqMusicRankData> reply = co_await client->getRanks();
    if (!self || generation != m_generation) co_return;
    // A failure leaves m_ranks as it was, so settle() is still told 1 when older ranks have
    // content.
    if (reply) m_ranks = reply.value();
    m_state->settle(reply, m_ranks && m_ranks->hasContent() ? 1 : 0);
    rebuild();
    emit loadFinished();
}

void QqMusicRankController::rebuild() {
    QList<QqMusicSection*> sections;
    if (m_ranks)
        for (qsizetype i = 0; i < m_ranks->groups.size(); ++i) {
            const QqMusicRankGroup& g = m_ranks->groups.at(i);
            // The id is the group's position: the first is "rank:0" with a gap of 12, the second
            // "rank:1" with 28.
            const QqMusicSection::Shape shape{.id = QStringLiteral("rank:%1").arg(i), .title = g.title,
                                              .topGap = i == 0 ? 12. : 28.};
            sections.append(QqMusicSection::squares(shape, g.items, {.description = true, .popularity = true}, scale(),
                                                    m_localeName, this));
        }
    m_sections.replace(std::move(sections));
    emit changed();
}

void QqMusicRankController::activate(int section, int index) {
    if (!m_ranks || section < 0 || section >= m_ranks->groups.size()) return;
    const QList<QqMusicItem>& items = m_ranks->groups.at(section).items;
    if (index < 0 || index >= items.size()) return;
    emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                   {{"item", items.at(index).raw.toVariantMap()}, {"detailKind", "rank"}, {"initiallyCollected", false}});
}
#include "moc_qq_music_rank_controller.cpp"
