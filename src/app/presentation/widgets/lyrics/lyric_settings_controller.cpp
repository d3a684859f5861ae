/*
 * An opening starts a load, a moved switch shows at once and starts a save, and the cache buttons
 * start a clear. All three run as detached coroutines that hold QPointers to the controller, the
 * page and the lyric source, because any of them may be destroyed during a wait. m_opening and
 * m_saveGeneration number the loads and saves, so a late answer can tell that a newer one has
 * taken over. The scroll switch is also passed on to the page.
 */
#include "presentation/widgets/lyrics/lyric_settings_controller.h"
#include "core/async/detached_task.h"

LyricSettingsController::LyricSettingsController(QObject* parent) : QObject(parent) {}

void LyricSettingsController::setPage(LyricsPageController* page) {
    if (m_page == page) return;
    m_page = page;
    emit pageChanged();
}

LyricSource* LyricSettingsController::source() const { return m_page ? m_page->lyrics() : nullptr; }

void LyricSettingsController::open() {
    // Shown until the load answers. Clearing m_known with them keeps a save sent meanwhile from
    // passing these start values off as the player's.
    m_values = {true, false, false, false};
    m_movedDuringLoad = {};
    m_known = {};
    m_loading = true;
    emit valuesChanged();
    Async::startDetached(load(++m_opening), "read the player's lyric settings");
}

QCoro::Task<> LyricSettingsController::load(int opening) {
    QPointer<LyricsPageController> page(m_page);
    QPointer<LyricSource> lyrics(source());
    QPointer<LyricSettingsController> self(this);
    const std::optional<LyricSettingsReply> reply = lyrics ? co_await lyrics->lyricSettings() : std::nullopt;
    // After two quick openings the first load resumes with opening 1 against m_opening 2 and
    // leaves m_loading to the second.
    if (!self || opening != m_opening) co_return;
    m_loading = false;
    if (reply) {
        // In the order of `Setting`; a value the player does not give is off.
        const std::array<std::optional<bool>, 4> read{reply->localEnabled, reply->networkEnabled, reply->aiEnabled,
                                                      reply->aiDisableAutoScroll};
        // A switch the user moved while the load ran keeps the user's value.
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (m_movedDuringLoad[i]) continue;
            m_values[i] = read[i].value_or(false);
            m_known[i] = read[i].has_value();
        }
        // When the user moved this switch during the load, setValue has already told the page.
        if (page && !m_movedDuringLoad[AiStatic]) page->setAiDisableAutoScroll(m_values[AiStatic]);
    }
    emit valuesChanged();
}

void LyricSettingsController::setValue(Setting setting, bool value) {
    // The setting indexes the four-element arrays, so the range test must come first. An unchanged
    // value sends no save.
    if (setting < Local || setting > AiStatic || m_values[setting] == value) return;
    m_values[setting] = value;
    m_known[setting] = true;
    if (m_loading) m_movedDuringLoad[setting] = true;
    emit valuesChanged();
    if (setting == AiStatic && m_page) m_page->setAiDisableAutoScroll(value);
    Async::startDetached(save(setting, value), "save the player's lyric settings");
}

bool LyricSettingsController::saveRefused(const std::optional<LyricsAck>& reply) {
    // A reply without a code counts as taken.
    return !reply || (reply->code && *reply->code != 0 && *reply->code != 200);
}

QCoro::Task<> LyricSettingsController::save(Setting setting, bool value) {
    QPointer<LyricSettingsController> self(this);
    QPointer<LyricsPageController> page(m_page);
    QPointer<LyricSource> lyrics(source());
    const int generation = ++m_saveGeneration;
    // A value shown but never read nor moved would overwrite the player's own.
    const auto sent = [this](Setting s) { return m_known[s] ? std::optional<bool>(m_values[s]) : std::nullopt; };
    // If only Network was moved before the load answered, it alone is sent and the other three
    // stay unset.
    const LyricSource::Settings settings{sent(Local), sent(Network), sent(Ai), sent(AiStatic)};
    const std::optional<LyricsAck> reply = lyrics ? co_await lyrics->saveLyricSettings(settings) : std::nullopt;
    if (!self || !saveRefused(reply)) co_return;
    // A later move of the same switch stands on its own save.
    if (generation == m_saveGeneration && m_values[setting] == value) {
        m_values[setting] = !value;
        emit valuesChanged();
        if (setting == AiStatic && page) page->setAiDisableAutoScroll(!value);
    }
    emit saveFailed();
}

bool LyricSettingsController::clearSucceeded(const std::optional<LyricsAck>& reply) {
    // A missing code fails here, unlike in saveRefused, while a missing "cleared" passes.
    return reply && reply->code == 0 && reply->cleared.value_or(true);
}

void LyricSettingsController::clearCurrentCache() {
    Async::startDetached(clear(false), "clear the current song's lyric cache");
}

void LyricSettingsController::clearAllCache() { Async::startDetached(clear(true), "clear the lyric cache"); }

QCoro::Task<> LyricSettingsController::clear(bool all) {
    QPointer<LyricSettingsController> self(this);
    QPointer<LyricsPageController> page(m_page);
    QPointer<LyricSource> lyrics(source());
    // Ends without either signal, as there is nothing to clear through.
    if (!page || !lyrics) co_return;
    std::optional<LyricsAck> reply;
    if (all) {
        reply = co_await lyrics->clearAllLyricCache();
    } else {
        // The player keys its cache by the same fields a deep search sends.
        const std::optional<LyricService::Query> query =
            page->music() ? LyricsPageController::deepSearchQueryOf(*page->music()) : std::nullopt;
        // Without a query the reply stays empty and the clear ends as failed with an empty
        // message.
        if (query) reply = co_await lyrics->clearCurrentLyricCache(*query);
    }
    if (!self) co_return;
    if (clearSucceeded(reply)) {
        // The page still holds the lyrics loaded before the clear, so it has to drop them and ask
        // again.
        if (page) page->reloadCurrentLyric();
        emit cacheCleared(all);
        co_return;
    }
    emit cacheClearFailed(reply ? reply->message.trimmed() : QString());
}
#include "moc_lyric_settings_controller.cpp"
