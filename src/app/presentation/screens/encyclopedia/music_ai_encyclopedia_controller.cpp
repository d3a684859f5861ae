#include "presentation/screens/encyclopedia/music_ai_encyclopedia_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include <QLocale>
#include <QRegularExpression>

namespace {
QString recordTextOf(const QJsonObject& record, const QString& key) {
    const QJsonValue value = record.value(key);
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// The player's "message", else its "msg".
QString recordMessageOf(const QJsonObject& record) {
    const QString message = recordTextOf(record, QStringLiteral("message"));
    return message.isEmpty() ? recordTextOf(record, QStringLiteral("msg")) : message;
}

bool isNotFoundReply(const QJsonObject& reply) {
    return LyricsPageController::parseCode(reply.value(QStringLiteral("code"))) == 404;
}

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

QString MusicAiEncyclopediaController::cleanSongTitleForQuery(const QString& text) {
    static const QRegularExpression separators(QStringLiteral(R"([/\\])"));
    static const QRegularExpression extension(
        QStringLiteral(R"(\.(mp3|flac|wav|cue|ape|wv|m4a|aac|ogg|opus|dsf|dff|iso|dts|ac3|lrc|txt)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trackNumber(QStringLiteral(R"(^\s*\d{1,3}\s*[-._、]+\s*)"));
    static const QRegularExpression counter(QStringLiteral(R"(\s*\(\d+\)\s*$)"));
    QString title = text.trimmed().split(separators).last();
    title.remove(extension);
    const QRegularExpressionMatch number = trackNumber.match(title);
    if (number.hasMatch()) title.remove(number.capturedStart(), number.capturedLength());
    title.remove(counter);
    return title.trimmed();
}

QString MusicAiEncyclopediaController::queryArtistOf(const QString& artist, const QString& unknownSinger) {
    static const QStringList placeholders{QStringLiteral("null"),           QStringLiteral("unknown"),
                                          QStringLiteral("unknown singer"), QStringLiteral("unknown artist"),
                                          QStringLiteral("未知"),           QStringLiteral("未知歌手"),
                                          QStringLiteral("未知艺术家")};
    const QString trimmed = artist.trimmed();
    if (trimmed.isEmpty() || trimmed == unknownSinger || placeholders.contains(trimmed.toLower())) return {};
    return trimmed;
}

QStringList MusicAiEncyclopediaController::queryTitleCandidates(const QString& rawTitle) {
    QStringList candidates;
    for (const QString& candidate : {cleanSongTitleForQuery(rawTitle).trimmed(), rawTitle.trimmed()})
        if (!candidate.isEmpty() && !candidates.contains(candidate)) candidates << candidate;
    return candidates;
}

bool MusicAiEncyclopediaController::hasEncyclopediaData(const std::optional<QJsonObject>& record) {
    return record && LyricsPageController::parseBool(record->value(QStringLiteral("hasData"))) &&
           !recordTextOf(*record, QStringLiteral("content")).trimmed().isEmpty();
}

bool MusicAiEncyclopediaController::isApiSuccess(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QStringLiteral("code"));
    if (code.isUndefined()) return true;
    return (code.isDouble() && code.toDouble() == 0) || (code.isString() && code.toString() == u"0");
}

QString MusicAiEncyclopediaController::text(const char* key, const QVariantList& arguments) const {
    return encyclopediaCatalogue(m_localeName).message(QString::fromLatin1(key), arguments);
}

QString MusicAiEncyclopediaController::rawQueryTitle() const {
    const QString title = m_title.trimmed();
    return title == text("defaultUnknownSong") ? QString() : title;
}

QString MusicAiEncyclopediaController::queryTitle() const {
    const QString raw = rawQueryTitle();
    if (raw.isEmpty()) return {};
    const QString cleaned = cleanSongTitleForQuery(raw);
    return cleaned.isEmpty() ? raw : cleaned;
}

QString MusicAiEncyclopediaController::queryArtist() const { return queryArtistOf(m_artist, text("unknownSinger")); }

void MusicAiEncyclopediaController::showSnack(const QString& message) {
    emit snackBar(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), message));
}

void MusicAiEncyclopediaController::setStatus(const QString& message, bool exploreButton) {
    m_statusMessage = message;
    m_showExploreButton = exploreButton;
    emit stateChanged();
}

void MusicAiEncyclopediaController::open() {
    if (m_opened || m_closed) return;
    m_opened = true;
    std::optional<QString> cached;
    if (!m_title.trimmed().isEmpty() && m_source)
        cached = m_source->cachedContent({m_deviceKey, m_language, m_trackIdentity, cleanSongTitleForQuery(m_title), m_artist});
    if (cached && !cached->isEmpty())
        m_content = *cached;
    else
        m_loading = true;
    emit stateChanged();
    Async::startDetached(initialize(!m_content.isEmpty()), "open the AI encyclopedia");
}

void MusicAiEncyclopediaController::close() {
    if (m_closed) return;
    m_closed = true;
    ++m_requestGeneration;
    if (m_cancelToken) m_cancelToken->cancel(QStringLiteral("AI百科页面已关闭"));
    m_cancelToken.reset();
}

QCoro::Task<> MusicAiEncyclopediaController::initialize(bool hadContent) {
    QPointer<MusicAiEncyclopediaController> self(this);
    co_await loadAutoParseSettings();
    if (!self || m_closed || hadContent) co_return;
    co_await loadOnEnter();
}

QCoro::Task<> MusicAiEncyclopediaController::loadAutoParseSettings() {
    QPointer<MusicAiEncyclopediaController> self(this);
    QPointer<AiEncyclopediaSource> source(m_source);
    if (!source) co_return;
    const std::optional<QJsonObject> reply = co_await source->getAiEncyclopediaSettings();
    if (!self || m_closed || !reply || !isApiSuccess(*reply)) co_return;
    m_autoParseEnabled = LyricsPageController::parseBool(LyricsPageController::settingOf(
        *reply, QStringLiteral("autoParseEnabled"), QStringLiteral("auto_parse_enabled")));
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
    std::optional<QJsonObject> reply;
    for (const QString& candidate : candidates) {
        reply = source ? co_await source->getEncyclopedia(candidate, artist) : std::nullopt;
        if (!self || m_closed) co_return;
        if (!reply || hasEncyclopediaData(reply) || !isNotFoundReply(*reply)) break;
    }
    if (applyGetResponse(reply)) {
        co_await exploreByAi({.forceWebSearch = false, .fromAutoTrigger = true, .useGlobalLoading = false});
        if (!self || m_closed) co_return;
    }
    m_loading = false;
    emit stateChanged();
}

bool MusicAiEncyclopediaController::applyGetResponse(const std::optional<QJsonObject>& reply) {
    if (!reply) {
        setStatus(text("aiEncyclopediaLoadFailedRetry"), false);
        return false;
    }
    if (hasEncyclopediaData(reply)) {
        const QString content = recordTextOf(*reply, QStringLiteral("content")).trimmed();
        cacheContent(content);
        m_content = content;
        setStatus({}, false);
        return false;
    }
    if (isNotFoundReply(*reply)) {
        if (m_autoParseEnabled) {
            setStatus(text("aiEncyclopediaNoCacheAutoExploring"), false);
            return true;
        }
        setStatus(text("aiEncyclopediaNoCacheClickExplore"), true);
        return false;
    }
    const QString message = recordMessageOf(*reply);
    setStatus(message.isEmpty() ? text("aiEncyclopediaNoContent") : message, false);
    return false;
}

void MusicAiEncyclopediaController::applySearchResponse(const std::optional<QJsonObject>& record) {
    if (!record) {
        setStatus(text("aiEncyclopediaExploreFailedRetry"), true);
        return;
    }
    if (hasEncyclopediaData(record)) {
        const QString content = recordTextOf(*record, QStringLiteral("content")).trimmed();
        cacheContent(content);
        m_content = content;
        setStatus({}, false);
        return;
    }
    // The text streamed so far stays.
    const QString message = recordMessageOf(*record);
    setStatus(message.isEmpty() ? text("aiEncyclopediaExploreNoContent") : message, true);
}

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
    const auto current = [self, generation] {
        return self && !self->m_closed && self->m_requestGeneration == generation;
    };
    std::optional<QJsonObject> last;
    const auto onRecord = [&](const QJsonObject& record) {
        if (!current()) return false;
        last = record;
        const QString content = recordTextOf(record, QStringLiteral("content")).trimmed();
        if (content.isEmpty()) return true;
        const bool isFinal = LyricsPageController::parseBool(record.value(QStringLiteral("done"))) ||
                           recordTextOf(record, QStringLiteral("event")).trimmed().toLower() == u"done";
        if (how.useGlobalLoading) m_loadingDialogVisible = false;
        m_loading = false;
        m_content = content;
        m_statusMessage.clear();
        m_showExploreButton = false;
        emit stateChanged();
        if (isFinal && LyricsPageController::parseBool(record.value(QStringLiteral("hasData")))) cacheContent(content);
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
    if (m_requestGeneration == generation) {
        if (how.useGlobalLoading && m_loadingDialogVisible) {
            m_loadingDialogVisible = false;
            emit stateChanged();
        }
        if (m_cancelToken && m_cancelToken->notifier() == token.notifier()) m_cancelToken.reset();
    }
}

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
    const std::optional<QJsonObject> reply =
        source ? co_await source->updateAiEncyclopediaSettings(wanted) : std::nullopt;
    if (!self || m_closed) co_return;
    if (reply && isApiSuccess(*reply)) {
        if (reply->contains(QStringLiteral("autoParseEnabled")))
            m_autoParseEnabled = LyricsPageController::parseBool(reply->value(QStringLiteral("autoParseEnabled")));
        else if (reply->contains(QStringLiteral("auto_parse_enabled")))
            m_autoParseEnabled = LyricsPageController::parseBool(reply->value(QStringLiteral("auto_parse_enabled")));
        else
            m_autoParseEnabled = wanted;
    } else {
        m_autoParseEnabled = previous;
        showSnack(text("aiEncyclopediaAutoParseUpdateFailedRetry"));
    }
    m_updatingAutoParse = false;
    emit stateChanged();
}
