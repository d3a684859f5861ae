/*
 * Drives the encyclopedia page: it shows a remembered article if there is one, else asks the
 * player for a stored one, and else streams a generated one. open() starts the sequence once;
 * close() ends it for good and the destructor calls it too. Requests are coroutines that may
 * resume after the page has closed or been destroyed, so after an await they check a QPointer and
 * m_closed before touching members. Explorations also carry a generation number, by which a newer
 * one makes older ones stale.
 */
#include "presentation/screens/encyclopedia/music_ai_encyclopedia_controller.h"
#include "core/async/detached_task.h"
#include "core/common/text_limits.h"
#include "core/log/log_categories.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QRegularExpression>

namespace {
// Splits a locale name at the underscore: "zh_CN" gives "zh" and "CN", while "en" gives "en" and
// an empty region.
MessageCatalogue encyclopediaCatalogue(const QString& localeName) {
    return MessageCatalogue::lookup(localeName.section(QLatin1Char('_'), 0, 0), localeName.section(QLatin1Char('_'), 1, 1));
}
}  // namespace

MusicAiEncyclopediaController::MusicAiEncyclopediaController(QObject* parent) : QObject(parent) {}

MusicAiEncyclopediaController::~MusicAiEncyclopediaController() { close(); }

void MusicAiEncyclopediaController::setSource(AiEncyclopediaSource* source) {
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
}

// Reduces a file-like title to the song's name. "Music/01 - Song (2).flac" becomes "01 - Song
// (2).flac", then "01 - Song (2)", "Song (2)" and finally "Song". The extension has to go before
// the counter, whose pattern matches only at the end of the text. The result can be empty, as for
// "7.", so callers need a fallback.
QString MusicAiEncyclopediaController::cleanSongTitleForQuery(const QString& text) {
    static const QRegularExpression separators(QStringLiteral(R"([/\\])"));
    static const QRegularExpression extension(
        QStringLiteral(R"(\.(mp3|flac|wav|cue|ape|wv|m4a|aac|ogg|opus|dsf|dff|iso|dts|ac3|lrc|txt)$)"),
        QRegularExpression::CaseInsensitiveOption);
    // At most three digits followed by a separator count as a track number, so "1999 - Song" keeps
    // its year.
    static const QRegularExpression trackNumber(QStringLiteral(R"(^\s*\d{1,3}\s*[-._、]+\s*)"));
    static const QRegularExpression counter(QStringLiteral(R"(\s*\(\d+\)\s*$)"));
    QString title = text.trimmed().split(separators).last();
    title.remove(extension);
    const QRegularExpressionMatch number = trackNumber.match(title);
    if (number.hasMatch()) title.remove(number.capturedStart(), number.capturedLength());
    title.remove(counter);
    return title.trimmed();
}

// Returns an empty artist for placeholders, so that none is sent as a real name. The fixed list is
// compared in lower case, so "Unknown Artist" matches; the localized placeholder must match
// exactly.
QString MusicAiEncyclopediaController::queryArtistOf(const QString& artist, const QString& unknownSinger) {
    static const QStringList placeholders{QStringLiteral("null"),           QStringLiteral("unknown"),
                                          QStringLiteral("unknown singer"), QStringLiteral("unknown artist"),
                                          QStringLiteral("未知"),           QStringLiteral("未知歌手"),
                                          QStringLiteral("未知艺术家")};
    const QString trimmed = artist.trimmed();
    if (trimmed.isEmpty() || trimmed == unknownSinger || placeholders.contains(trimmed.toLower())) return {};
    return trimmed;
}

// Lists the cleaned title first, then the raw one. "AC/DC Live" gives "DC Live" and "AC/DC Live",
// so a name damaged by cleaning still gets a second try. Empty and duplicate entries are left out,
// and a blank title gives an empty list.
QStringList MusicAiEncyclopediaController::queryTitleCandidates(const QString& rawTitle) {
    QStringList candidates;
    for (const QString& candidate : {cleanSongTitleForQuery(rawTitle).trimmed(), rawTitle.trimmed()})
        if (!candidate.isEmpty() && !candidates.contains(candidate)) candidates << candidate;
    return candidates;
}

QString MusicAiEncyclopediaController::text(const char* key, const QVariantList& arguments) const {
    return encyclopediaCatalogue(m_localeName).message(QString::fromLatin1(key), arguments);
}

// A title equal to the localized "unknown song" text counts as no title, which stops lookups for
// the placeholder.
QString MusicAiEncyclopediaController::rawQueryTitle() const {
    const QString title = m_title.trimmed();
    return title == text("defaultUnknownSong") ? QString() : title;
}

QString MusicAiEncyclopediaController::queryTitle() const {
    const QString raw = rawQueryTitle();
    if (raw.isEmpty()) return {};
    const QString cleaned = cleanSongTitleForQuery(raw);
    // Cleaning can remove everything, as with "7."; the raw title then serves as the query.
    return cleaned.isEmpty() ? raw : cleaned;
}

QString MusicAiEncyclopediaController::queryArtist() const { return queryArtistOf(m_artist, text("unknownSinger")); }

void MusicAiEncyclopediaController::showSnack(const QString& message) {
    emit snackBar(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), message));
}

void MusicAiEncyclopediaController::setStatus(const QString& message, bool exploreButton) {
    m_statusMessage = TextLimits::elided(message);
    m_showExploreButton = exploreButton;
    emit stateChanged();
}

// Runs once at most, and not after close(). The title, artist, device key and language must be set
// beforehand, since the cache lookup reads them here. Cached text appears at once; the settings
// are still fetched, but the article request is skipped.
void MusicAiEncyclopediaController::open() {
    if (m_opened || m_closed) return;
    m_opened = true;
    std::optional<QString> cached;
    if (!m_title.trimmed().isEmpty() && m_source)
        cached = m_source->cachedContent({m_deviceKey, m_language, m_trackIdentity, cleanSongTitleForQuery(m_title), m_artist});
    if (cached && !cached->isEmpty())
        m_content = TextLimits::elided(*cached, TextLimits::kDisplayTextUnits);
    else
        m_loading = true;
    emit stateChanged();
    Async::startDetached(initialize(!m_content.isEmpty()), "open the AI encyclopedia");
}

void MusicAiEncyclopediaController::close() {
    if (m_closed) return;
    m_closed = true;
    // Raised before the token is cancelled, so an exploration resumed by the cancellation already
    // finds itself stale.
    ++m_requestGeneration;
    if (m_cancelToken) m_cancelToken->cancel(QStringLiteral("AI百科页面已关闭"));
    m_cancelToken.reset();
}

QCoro::Task<> MusicAiEncyclopediaController::initialize(bool hadContent) {
    QPointer<MusicAiEncyclopediaController> self(this);
    // The settings must arrive first: the article lookup reads m_autoParseEnabled to decide
    // whether a missing article starts an exploration by itself.
    co_await loadAutoParseSettings();
    if (!self || m_closed || hadContent) co_return;
    co_await loadOnEnter();
}

QCoro::Task<> MusicAiEncyclopediaController::loadAutoParseSettings() {
    QPointer<MusicAiEncyclopediaController> self(this);
    QPointer<AiEncyclopediaSource> source(m_source);
    if (!source) co_return;
    const std::optional<AiEncyclopediaSettings> reply = co_await source->getAiEncyclopediaSettings();
    // No reply, or one that was not accepted, leaves the current setting as it is.
    if (!self || m_closed || !reply || !reply->accepted) co_return;
    m_autoParseEnabled = reply->autoParseEnabled.value_or(false);
    emit stateChanged();
}

QCoro::Task<> MusicAiEncyclopediaController::loadOnEnter() {
    QPointer<MusicAiEncyclopediaController> self(this);
    QPointer<AiEncyclopediaSource> source(m_source);
    const QStringList candidates = queryTitleCandidates(rawQueryTitle());
    if (candidates.isEmpty()) {
        m_loading = false;
        setStatus(text("aiEncyclopediaSongTitleEmptyNoContent"), false);
        co_return;
    }
    m_loading = true;
    setStatus(text("aiEncyclopediaLoadingContent"), false);
    const QString artist = queryArtist();
    std::optional<EncyclopediaArticle> reply;
    for (const QString& candidate : candidates) {
        reply = source ? co_await source->getEncyclopedia(candidate, artist) : std::nullopt;
        if (!self || m_closed) co_return;
        // Only a "not found" answer moves on to the next candidate. Content, another kind of
        // answer or no reply at all ends the search.
        if (!reply || reply->hasContent() || !reply->notFound()) break;
    }
    // True means nothing is stored and automatic exploration is on. m_loading stays set while it
    // runs, until the first text arrives or the exploration ends.
    if (applyGetResponse(reply)) {
        co_await exploreByAi({.forceWebSearch = false, .fromAutoTrigger = true, .useGlobalLoading = false});
        if (!self || m_closed) co_return;
    }
    m_loading = false;
    emit stateChanged();
}

// Shows the outcome of the stored-article lookup and returns true only when the caller should
// start an exploration itself. The explore button is offered only when the article is missing and
// automatic exploration is off.
bool MusicAiEncyclopediaController::applyGetResponse(const std::optional<EncyclopediaArticle>& reply) {
    if (!reply) {
        setStatus(text("aiEncyclopediaLoadFailedRetry"), false);
        return false;
    }
    if (reply->hasContent()) {
        cacheContent(reply->content);
        m_content = TextLimits::elided(reply->content, TextLimits::kDisplayTextUnits);
        setStatus({}, false);
        return false;
    }
    if (reply->notFound()) {
        if (m_autoParseEnabled) {
            setStatus(text("aiEncyclopediaNoCacheAutoExploring"), false);
            return true;
        }
        setStatus(text("aiEncyclopediaNoCacheClickExplore"), true);
        return false;
    }
    setStatus(reply->message.isEmpty() ? text("aiEncyclopediaNoContent") : reply->message, false);
    return false;
}

// Settles the page after a stream that ended well, using its last record; none means the stream
// delivered no record. Unlike the stored lookup, each outcome without content offers the explore
// button for another try.
void MusicAiEncyclopediaController::applySearchResponse(const std::optional<EncyclopediaArticle>& record) {
    if (!record) {
        setStatus(text("aiEncyclopediaExploreFailedRetry"), true);
        return;
    }
    if (record->hasContent()) {
        cacheContent(record->content);
        m_content = TextLimits::elided(record->content, TextLimits::kDisplayTextUnits);
        setStatus({}, false);
        return;
    }
    // The text streamed so far stays.
    setStatus(record->message.isEmpty() ? text("aiEncyclopediaExploreNoContent") : record->message, true);
}

// Stores the full text, while the page shows a shortened copy. Blank text is not stored, nor is
// anything without a usable title.
void MusicAiEncyclopediaController::cacheContent(const QString& content) {
    const QString title = queryTitle();
    if (title.isEmpty() || content.trimmed().isEmpty() || !m_source) return;
    m_source->cacheContent({m_deviceKey, m_language, m_trackIdentity, title, queryArtist()}, content);
}

void MusicAiEncyclopediaController::exploreNow() {
    Async::startDetached(exploreByAi({}), "explore the AI encyclopedia");
}

void MusicAiEncyclopediaController::triggerForceWebSearch() {
    if (queryTitle().isEmpty()) {
        showSnack(text("aiEncyclopediaNoSong"));
        return;
    }
    Async::startDetached(exploreByAi({.forceWebSearch = true}), "run the deep web search");
}

// Starts an exploration that replaces the one in progress: the old token is cancelled and the
// generation raised, so late records and results of the old one are ignored. With fromAutoTrigger
// set, failures show no snack bar, as the user did not ask for the run.
QCoro::Task<> MusicAiEncyclopediaController::exploreByAi(Explore how) {
    const QString title = queryTitle();
    if (title.isEmpty()) {
        if (!how.fromAutoTrigger) showSnack(text("aiEncyclopediaSongTitleEmptyCannotExplore"));
        co_return;
    }
    if (m_closed) co_return;
    if (m_cancelToken) m_cancelToken->cancel(QStringLiteral("新的AI百科请求已发起"));
    const CancelToken token;
    m_cancelToken = token;
    const int generation = ++m_requestGeneration;
    m_loadingDialogVisible = how.useGlobalLoading;
    emit stateChanged();

    QPointer<MusicAiEncyclopediaController> self(this);
    QPointer<AiEncyclopediaSource> source(m_source);
    // Tests self first, because the controller may be gone when a record arrives; the record
    // handler touches members only after this returns true.
    const auto current = [self, generation] {
        return self && !self->m_closed && self->m_requestGeneration == generation;
    };
    std::optional<EncyclopediaArticle> last;
    // Captures by reference, which holds because the coroutine's frame stays alive while the
    // stream is awaited. Returning false stops the stream.
    const auto onRecord = [&](const QJsonObject& json) {
        if (!current()) return false;
        const EncyclopediaArticle record = EncyclopediaArticle::fromJson(json);
        last = record;
        const QString content = record.content;
        // A record without text keeps the stream going and leaves the page unchanged, but is still
        // remembered in `last`, whose message may explain an empty result.
        if (content.isEmpty()) return true;
        if (how.useGlobalLoading) m_loadingDialogVisible = false;
        m_loading = false;
        m_content = TextLimits::elided(content, TextLimits::kDisplayTextUnits);
        m_statusMessage.clear();
        m_showExploreButton = false;
        emit stateChanged();
        // Partial text is shown but not stored; only a finished record with data reaches the cache
        // here.
        if (record.done && record.hasData) cacheContent(content);
        return true;
    };
    const ApiDone done = source ? co_await source->streamEncyclopediaByAi(title, queryArtist(), how.forceWebSearch,
                                                                          token, onRecord)
                                : ApiDone::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
    if (!self) co_return;
    if (current()) {
        if (done.ok()) {
            applySearchResponse(last);
        } else if (done.error.kind != ApiError::Kind::Cancelled) {
            qCWarning(lcUi).noquote() << "[MusicAiEncyclopedia] exploration failed: " + done.error.message;
            setStatus(text("aiEncyclopediaExploreFailedWithError", {done.error.message}), true);
            if (!how.fromAutoTrigger) showSnack(text("aiEncyclopediaExploreFailedRetry"));
        }
    }
    // Cleans up only for the newest exploration. After a newer one has started, the dialog flag
    // and the token belong to it and must not be cleared here.
    if (m_requestGeneration == generation) {
        if (how.useGlobalLoading && m_loadingDialogVisible) {
            m_loadingDialogVisible = false;
            emit stateChanged();
        }
        if (m_cancelToken && m_cancelToken->notifier() == token.notifier()) m_cancelToken.reset();
    }
}

// Flips the switch at once and saves afterwards. m_updatingAutoParse ignores further toggles until
// the reply, so `previous` remains the right value to return to.
void MusicAiEncyclopediaController::toggleAutoParse() {
    if (m_updatingAutoParse || m_closed) return;
    const bool previous = m_autoParseEnabled;
    m_autoParseEnabled = !previous;
    m_updatingAutoParse = true;
    emit stateChanged();
    Async::startDetached(updateAutoParse(previous, !previous), "save the AI encyclopedia setting");
}

QCoro::Task<> MusicAiEncyclopediaController::updateAutoParse(bool previous, bool wanted) {
    QPointer<MusicAiEncyclopediaController> self(this);
    QPointer<AiEncyclopediaSource> source(m_source);
    const std::optional<AiEncyclopediaSettings> reply =
        source ? co_await source->updateAiEncyclopediaSettings(wanted) : std::nullopt;
    if (!self || m_closed) co_return;
    if (reply && reply->accepted) {
        // The player's reported value wins over the requested one; the latter is used only when an
        // accepted reply omits it.
        m_autoParseEnabled = reply->autoParseEnabled.value_or(wanted);
    } else {
        m_autoParseEnabled = previous;
        showSnack(text("aiEncyclopediaAutoParseUpdateFailedRetry"));
    }
    m_updatingAutoParse = false;
    emit stateChanged();
}
#include "moc_music_ai_encyclopedia_controller.cpp"
