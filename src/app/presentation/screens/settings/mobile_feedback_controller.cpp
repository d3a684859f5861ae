/*
 * Sends feedback reports and diagnostic logs and keeps a cooldown for each of the two, per player.
 * Both requests follow one path: a busy flag is set, a detached coroutine waits for the cooldown
 * restore, resolves the player's identity and its stored ends, stops if that cooldown still runs,
 * then sends. A success, or a refusal that names a wait, starts the cooldown, which is saved and
 * counted down by one shared ticker. The coroutines hold the page weakly and check after a wait
 * that it still exists. Texts leave as catalogue keys with arguments.
 */
#include "presentation/screens/settings/mobile_feedback_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include <QTimeZone>
#include <algorithm>

namespace {
QVariantMap piece(const QString& key, const QVariantList& args = {}) {
    return {{QStringLiteral("key"), key}, {QStringLiteral("args"), args}};
}
QVariantMap asArgument(const MobileFeedbackController::Message& m) { return piece(m.key, m.args); }
}  // namespace

// Parallel to problemTypeKeys(): one index picks the label there and the value sent here, so both
// lists must change together.
QStringList MobileFeedbackController::problemTypeValues() {
    return {QStringLiteral("functional_issue"), QStringLiteral("device_connection"), QStringLiteral("playback_control"),
            QStringLiteral("suggestion"), QStringLiteral("other")};
}

QStringList MobileFeedbackController::problemTypeKeys() const {
    return {QStringLiteral("feedbackCategoryFunctional"), QStringLiteral("feedbackCategoryConnection"),
            QStringLiteral("feedbackCategoryPlayback"), QStringLiteral("feedbackCategorySuggestion"),
            QStringLiteral("feedbackCategoryOther")};
}

// With 2500 ms left this is 2 + 1 = 3; 400 ms past the end it is 0 + 1 = 1, and 0 comes a full
// second past it. A missing end gives 0.
int MobileFeedbackController::remainingSeconds(const std::optional<QDateTime>& end, const QDateTime& now) {
    if (!end) return 0;
    // Whole seconds, cut toward zero, so the last second still shows 1.
    const qint64 seconds = now.msecsTo(*end) / 1000;
    return int(std::clamp<qint64>(seconds + 1, 0, kCooldownSeconds));
}

std::optional<int> MobileFeedbackController::retryCooldown(const MobileSupportError& error) {
    if (!error.retryAfterSeconds()) return std::nullopt;
    return std::clamp(*error.retryAfterSeconds(), 1, int(kCooldownSeconds));
}

// An error without a code reads as an empty string and so falls through to the general text. The
// rate_limited text names the platform's own wait, or 60 when it gave none.
MobileFeedbackController::Message MobileFeedbackController::errorMessage(const MobileSupportError& error) {
    const QString code = error.code().value_or(QString());
    if (code == u"missing_device_identity") return {QStringLiteral("feedbackDeviceRequired"), {}};
    if (code == u"invalid_device_identity" || code == u"device_not_found")
        return {QStringLiteral("feedbackDeviceInvalid"), {}};
    if (code == u"rate_limited") return {QStringLiteral("feedbackRetryAfter"), {error.retryAfterSeconds().value_or(60)}};
    if (code == u"daily_quota_exceeded") return {QStringLiteral("feedbackDailyQuota"), {}};
    if (code == u"storage_quota_exceeded") return {QStringLiteral("feedbackStorageQuota"), {}};
    if (code == u"storage_capacity_reached") return {QStringLiteral("feedbackStorageFull"), {}};
    if (code == u"ip_rate_limited") return {QStringLiteral("feedbackNetworkRateLimit"), {}};
    return {QStringLiteral("feedbackRequestFailed"), {}};
}

// The countdown wins over submitting, which matters while logs follow a sent report: the cooldown
// already runs then. With 42 left and sent, the label is the submitted piece followed by the
// countdown piece.
QVariantList MobileFeedbackController::submitLabelOf(bool submitting, int remaining, bool sent) {
    if (remaining <= 0) return {piece(submitting ? QStringLiteral("feedbackSubmitting") : QStringLiteral("feedbackSubmit"))};
    const QVariantMap countdown = piece(QStringLiteral("feedbackRetryAfter"), {remaining});
    if (sent) return {piece(QStringLiteral("feedbackSubmittedButton")), countdown};
    return {countdown};
}

QVariantList MobileFeedbackController::logsLabelOf(bool uploading, int remaining) {
    if (uploading) return {piece(QStringLiteral("feedbackUploadingLogs"))};
    if (remaining <= 0) return {piece(QStringLiteral("feedbackUploadLogsOnly"))};
    return {piece(QStringLiteral("feedbackRetryAfter"), {remaining})};
}

MobileFeedbackController::MobileFeedbackController(QObject* parent) : MobileFeedbackController(AppClock::forPages(), parent) {}

MobileFeedbackController::MobileFeedbackController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

MobileFeedbackController::~MobileFeedbackController() = default;

void MobileFeedbackController::setSource(MobileSupportSource* source) {
    if (m_source == source) return;
    m_source = source;
    emit collaboratorsChanged();
}

// Refusing an index out of range keeps the at() in submit() valid.
void MobileFeedbackController::setProblemType(int index) {
    if (index < 0 || index >= problemTypeValues().size() || index == m_problemType) return;
    m_problemType = index;
    emit changed();
}

void MobileFeedbackController::setAttachLogs(bool on) {
    if (m_attachLogs == on) return;
    m_attachLogs = on;
    emit changed();
}

Clock& MobileFeedbackController::clockRef() const { return m_clock; }

QDateTime MobileFeedbackController::nowUtc() const { return clockRef().now().toUTC(); }

// The latch doubles as the mark that a restore was begun. It is set before the coroutine starts,
// because restore() copies it.
void MobileFeedbackController::start() {
    if (m_restored) return;
    m_restored = AsyncLatch::create();
    Async::startDetached(restore(), "support cooldown restore");
}

QCoro::Task<> MobileFeedbackController::restore() {
    QPointer<MobileFeedbackController> self(this);
    // Held by the coroutine itself, so it can be opened even when the page has gone meanwhile.
    // waitForRestore() waits on it, so each path through here has to open it.
    std::shared_ptr<AsyncLatch> done = m_restored;
    if (m_source) {
        const auto identity = co_await m_source->loadDeviceIdentity();
        // No player known yet: nothing to restore, and nothing to say.
        if (self && identity.ok()) co_await activateFor(*identity);
    }
    done->open();
}

QCoro::Task<bool> MobileFeedbackController::waitForRestore() {
    // A request made before the page called start() begins the restore itself.
    start();
    std::shared_ptr<AsyncLatch> done = m_restored;
    if (!done->isOpen()) co_await AsyncLatch::wait(done, clockRef(), -1);
    co_return true;
}

QCoro::Task<> MobileFeedbackController::activateFor(MobileDeviceIdentity identity) {
    // For the player already active the ends in memory count: a cooldown just started may not have
    // reached the store yet.
    if (m_activeIdentifier == identity.deviceIdentifier || !m_source) co_return;
    QPointer<MobileFeedbackController> self(this);
    const auto state = co_await m_source->cooldowns().load(identity.deviceIdentifier);
    if (!self) co_return;
    m_activeIdentifier = identity.deviceIdentifier;
    // A player with nothing stored gets both ends cleared, so the previous player's countdown
    // doesn't carry over.
    m_feedbackEnd = state ? state->feedbackUntil : std::nullopt;
    m_logEnd = state ? state->diagnosticLogsUntil : std::nullopt;
    ensureTicker();
    emit changed();
}

// An empty answer ends the request in the caller. Only a failed identity read is reported to the
// user; a page or source that went is silent.
QCoro::Task<std::optional<MobileDeviceIdentity>> MobileFeedbackController::resolveIdentity(Kind kind) {
    QPointer<MobileFeedbackController> self(this);
    co_await waitForRestore();
    if (!self || !m_source) co_return std::nullopt;
    const auto identity = co_await m_source->loadDeviceIdentity();
    if (!self) co_return std::nullopt;
    if (!identity.ok()) {
        reportFailure(kind, std::nullopt, identity.error());
        co_return std::nullopt;
    }
    // The player may differ from the one whose cooldowns are shown.
    co_await activateFor(*identity);
    if (!self) co_return std::nullopt;
    co_return *identity;
}

// The end applies in memory first, so the countdown shows at once and the write follows on its
// own. A refused write is only logged and leaves the cooldown in memory alone.
void MobileFeedbackController::startCooldown(Kind kind, const MobileDeviceIdentity& identity, int seconds) {
    const QDateTime end = nowUtc().addSecs(seconds);
    m_activeIdentifier = identity.deviceIdentifier;
    (kind == Kind::feedback ? m_feedbackEnd : m_logEnd) = end;
    ensureTicker();
    emit changed();
    if (!m_source) return;
    const auto type = kind == Kind::feedback ? MobileSupportCooldownType::feedback : MobileSupportCooldownType::diagnosticLogs;
    // The id, type and end are copied into the coroutine; the store is taken by reference and has
    // to outlive the write.
    Async::startDetached(
        [](MobileSupportCooldownStore& store, QString id, MobileSupportCooldownType type, QDateTime end) -> QCoro::Task<> {
            if (!co_await store.save(id, type, end))
                qCWarning(lcSupport).noquote() << "[MobileSupport] persist cooldown failed: write refused";
        }(m_source->cooldowns(), identity.deviceIdentifier, type, end),
        "support cooldown save");
}

// A cooldown starts only when the error names a wait and the caller passes the player to file it
// under.
void MobileFeedbackController::reportFailure(Kind kind, const std::optional<MobileDeviceIdentity>& identity,
                                             const MobileSupportError& error) {
    const bool feedback = kind == Kind::feedback;
    qCWarning(lcSupport).noquote() << (feedback ? QStringLiteral("[MobileSupport] feedback request failed: ")
                                                : QStringLiteral("[MobileSupport] diagnostic log upload failed: ")) +
                                          error.message();
    if (const auto retry = retryCooldown(error); retry && identity) startCooldown(kind, *identity, *retry);
    // The platform's refusals have their own words; anything else is a failed request.
    if (error.code()) {
        const Message m = errorMessage(error);
        emit messageRequested(m.key, m.args);
        return;
    }
    emit messageRequested(feedback ? QStringLiteral("feedbackSubmitFailed") : QStringLiteral("feedbackLogUploadFailed"),
                          {asArgument({QStringLiteral("feedbackRequestFailed"), {}})});
}

// Called after the ends change. One timer serves both countdowns, is made on first need and stops
// only when both have reached 0.
void MobileFeedbackController::ensureTicker() {
    if (feedbackRemaining() == 0 && logRemaining() == 0) {
        if (m_ticker) m_ticker->stop();
        return;
    }
    if (!m_ticker) {
        m_ticker = clockRef().createTimer(this);
        m_ticker->setSingleShot(false);
        connect(m_ticker.get(), &ClockTimer::timeout, this, [this] {
            // The last tick stops the timer and still emits, so the labels leave the countdown.
            if (feedbackRemaining() == 0 && logRemaining() == 0) m_ticker->stop();
            emit changed();
        });
    }
    // A running ticker keeps its beat.
    if (!m_ticker->isActive()) m_ticker->start(1000);
}

// Length is measured after trimming, so outer spaces don't help reach the minimum; overlong text
// and contact are cut, not refused. The cooldown isn't tested here, because the player is only
// known once runSubmit() has resolved it.
void MobileFeedbackController::submit(const QString& description, const QString& contact) {
    const QString content = description.trimmed();
    if (content.size() < kMinimumContentLength) {
        emit messageRequested(QStringLiteral("feedbackContentTooShort"), {});
        return;
    }
    if (m_submitting) return;
    m_submitting = true;
    m_feedbackSent = false;
    emit changed();
    Async::startDetached(runSubmit(problemTypeValues().at(m_problemType), contact.left(kMaximumContactLength),
                                   content.left(kMaximumContentLength)),
                         "support feedback");
}

QCoro::Task<> MobileFeedbackController::runSubmit(QString category, QString contact, QString content) {
    QPointer<MobileFeedbackController> self(this);
    QPointer<MobileSupportSource> source = m_source;
    // Every exit goes through this to release the busy flag; it touches members only while the
    // page exists.
    const auto finish = [&] {
        if (!self) return;
        m_submitting = false;
        emit changed();
    };
    const auto identity = co_await resolveIdentity(Kind::feedback);
    // Tested after the identity, when the end is that of the player being reported for. A running
    // cooldown ends the attempt without a message.
    if (!self || !source || !identity || feedbackRemaining() > 0) co_return finish();

    std::optional<MobileSupportDeviceInfo> info = source->connectedDeviceInfo();
    const auto sent = co_await source->service().submitFeedback(category, contact, content, info, *identity);
    if (!self || !source) co_return finish();
    if (!sent.ok()) {
        reportFailure(Kind::feedback, *identity, sent.error());
        co_return finish();
    }
    // Set before startCooldown(), whose changed() then shows the submitted text and the countdown
    // together. The cooldown begins here, ahead of the logs, as the report has been accepted
    // whatever happens to them.
    m_feedbackSent = true;
    startCooldown(Kind::feedback, *identity, kCooldownSeconds);

    std::optional<Message> logError;
    // Read after the report went out, so a switch flipped while it was sending still counts.
    if (m_attachLogs) {
        if (!info) info = co_await source->loadConnectedDeviceInfo(clockRef());
        if (!self || !source) co_return finish();
        const auto logs = co_await source->service().uploadDiagnosticLogs(info, *identity, sent->feedbackId);
        if (!self || !source) co_return finish();
        if (logs.ok()) {
            // An attached log uses up the log cooldown too, which holds back a separate upload for
            // the same player.
            startCooldown(Kind::logs, *identity, kCooldownSeconds);
        } else if (logs.error().code()) {
            qCWarning(lcSupport).noquote() << "[MobileSupport] diagnostic log upload failed: " + logs.error().message();
            if (const auto retry = retryCooldown(logs.error())) startCooldown(Kind::logs, *identity, *retry);
            logError = errorMessage(logs.error());
        } else {
            // The log could not be packed or sent at all: the report as a whole failed.
            reportFailure(Kind::feedback, std::nullopt, logs.error());
            co_return finish();
        }
    }
    if (logError)
        emit messageRequested(QStringLiteral("feedbackSubmittedWithoutLog"), {sent->ticketNo, asArgument(*logError)});
    else
        emit messageRequested(QStringLiteral("feedbackSubmittedMessage"), {sent->ticketNo});
    emit submitted();
    finish();
}

void MobileFeedbackController::uploadLogsOnly() {
    if (m_uploadingLogs) return;
    m_uploadingLogs = true;
    emit changed();
    Async::startDetached(runUploadLogs(), "support log upload");
}

// The same steps as runSubmit() for logs alone: no feedback id is passed, and the device info is
// loaded each time rather than taken as known.
QCoro::Task<> MobileFeedbackController::runUploadLogs() {
    QPointer<MobileFeedbackController> self(this);
    QPointer<MobileSupportSource> source = m_source;
    const auto finish = [&] {
        if (!self) return;
        m_uploadingLogs = false;
        emit changed();
    };
    const auto identity = co_await resolveIdentity(Kind::logs);
    if (!self || !source || !identity || logRemaining() > 0) co_return finish();
    const auto info = co_await source->loadConnectedDeviceInfo(clockRef());
    if (!self || !source) co_return finish();
    const auto logs = co_await source->service().uploadDiagnosticLogs(info, *identity);
    if (!self || !source) co_return finish();
    if (!logs.ok()) {
        reportFailure(Kind::logs, *identity, logs.error());
        co_return finish();
    }
    startCooldown(Kind::logs, *identity, kCooldownSeconds);
    emit ticketDialogRequested(logs->ticketNo);
    finish();
}
#include "moc_mobile_feedback_controller.cpp"
