/*
 * Runs a whole-library action by handing the device one request and then polling the task until
 * its state is terminal. run() builds the request, stores it if there are preferences, sends it
 * and passes the replies through accept(), where each becomes m_status or a failure. m_submitted
 * and m_outcomePending record how far a create or retry got; complete(), outcomeUnknown() and the
 * can... questions are derived from such flags and m_status. m_running keeps run() and
 * refreshStatus() from overlapping. restore() rebuilds the task from the stored entry, so that a
 * repeated create carries the same ID.
 */
#include "data/services/library_batch/device_local_library_batch_task.h"
#include "data/services/device_api/api_call_helpers.h"
#include "core/async/clock.h"
#include "platform/preferences_plugin.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include "core/log/log_categories.h"

// The request is kept in the preferences until the player answers it: the store must take the largest one.
static_assert(DeviceLocalLibraryBatchTask::kMaxRequestBytes <= PreferencesPlugin::kMaxTextUnits);


namespace {
// QJsonObject keeps its keys sorted by name, so the sending order is fixed here. A key missing
// from this list is dropped from both the sent text and the stored entry, so a new request field
// must be added here too.
const QStringList kRequestOrder{"action",       "clientCommandId", "deviceSn",         "selection", "sortType",
                                "format",       "playlistName",    "playlistId",       "expectedRevision",
                                "excluded"};

OrderedJson orderedRequestOf(const QJsonObject& request) {
    OrderedJson ordered;
    for (const QString& key : kRequestOrder)
        if (request.contains(key)) ordered.set(key, request.value(key));
    return ordered;
}

QByteArray requestTextOf(const QJsonObject& request) { return orderedRequestOf(request).toJson(); }

// A stored JSON number as an integer; none for other kinds or past 64 bits.
std::optional<qint64> storedTaskInteger(const QJsonValue& v) {
    if (v.isDouble()) return JsonReader::wholeNumber(v);
    return std::nullopt;
}
}  // namespace

DeviceLocalLibraryBatchTask::DeviceLocalLibraryBatchTask(Options options, std::optional<QJsonObject> restoredRequest,
                                                         bool submitted)
    : LocalLibraryBatchTask(std::move(options)),
      m_restored(restoredRequest.has_value()),
      m_request(std::move(restoredRequest)),
      m_submitted(submitted) {
    m_identity = m_options.gateway->deviceIdentity();
    m_serial = deviceSnNow();
    if (m_request) m_requestText = requestTextOf(*m_request);
    // A stored request without the submitted mark may have reached the device before its reply was
    // lost, so its outcome counts as unknown until the device settles it.
    m_outcomePending = m_restored && !m_submitted;
}

QString DeviceLocalLibraryBatchTask::deviceSnNow() const { return m_options.gateway->deviceSn().trimmed().toUpper(); }

QString DeviceLocalLibraryBatchTask::taskId() const {
    return m_request ? m_request->value("clientCommandId").toString() : QString();
}

// Both parts must match: the identity catches a new endpoint, the serial another device behind the
// same one.
bool DeviceLocalLibraryBatchTask::isForCurrentDevice() const {
    return m_options.gateway->deviceIdentity() == m_identity && deviceSnNow() == m_serial;
}

std::optional<LocalLibraryBatchTask::Failure> DeviceLocalLibraryBatchTask::check() const {
    if (!isForCurrentDevice()) return Failure{QStringLiteral("device_changed")};
    if (!isActive()) return Failure{QStringLiteral("cancelled")};
    return std::nullopt;
}

// Turns a device reply into the new m_status, or into a failure that leaves the old m_status as it
// was. `submission` marks the reply to a create, where a definite refusal also settles the outcome
// and sets m_rejected.
std::optional<LocalLibraryBatchTask::Failure> DeviceLocalLibraryBatchTask::accept(
    const ApiResult<LocalLibraryAllTaskStatus>& result, bool submission) {
    if (!result.ok()) return Failure{result.error.toString()};
    const LocalLibraryAllTaskStatus& status = *result;
    // The reply was awaited, so the device may have changed or the task been cancelled meanwhile;
    // such a reply must not touch the state below.
    if (auto failure = check()) return failure;
    qCInfo(lcLibrary).noquote() << "[LibraryBatch] receipt task=" + taskId() + " action=" + nameOf(action()) +
                             " accepted=" + (status.success ? "true" : "false") + " state=" + status.state +
                             " reason=" + status.reason + " unknown=" + (status.outcomeUnknown ? "true" : "false");
    if (!status.success) {
        if (status.reason == u"DEVICE_CHANGED") return Failure{QStringLiteral("device_changed")};
        if (submission && !status.outcomeUnknown) {
            m_outcomePending = false;
            m_rejected = true;
        }
        return Failure{status.reason};
    }
    // These checks come before the assignment to m_status, so that a receipt for another task or
    // playlist can't be taken for this task's progress.
    if (status.taskId != taskId()) return Failure{QStringLiteral("Wrong device task ID")};
    if (action() == LocalLibraryBatchAction::assignPlaylist &&
        status.playlistId != storedTaskInteger(m_request->value("playlistId")))
        return Failure{QStringLiteral("Wrong device playlist ID")};
    m_status = status;
    m_queryFailed = false;
    m_missing = false;
    m_options.playlistId = status.playlistId;
    m_lastReason = status.reason;
    return std::nullopt;
}

std::optional<LocalLibraryBatchTask::Failure> DeviceLocalLibraryBatchTask::buildRequest() {
    QSet<QString> found;
    QJsonArray excluded;
    for (const MusicModel& song : m_options.selection.songs) {
        const QString key = song.playbackIdentity();
        if (!m_options.selection.excludedKeys.contains(key)) continue;
        found.insert(key);
        excluded.append(LocalLibraryBatchRequest::trackReference(song));
    }
    // An excluded song is sent as a track reference, so it must be among the loaded songs. With 3
    // excluded keys and just 2 found, the request would let the action reach the third song, so
    // the task stops instead.
    if (found.size() != m_options.selection.excludedKeys.size()) return Failure{QStringLiteral("selection_changed")};
    QJsonObject request{{"action", wireValue(action())},
                        {"clientCommandId", ApiCallHelpers::randomUuidV4()},
                        {"deviceSn", m_serial},
                        {"selection", "all"},
                        {"sortType", m_options.sortType.isEmpty() ? QStringLiteral("NAME_ASC") : m_options.sortType},
                        {"format", m_options.format},
                        {"excluded", excluded}};
    if (!m_options.playlistName.isEmpty()) request.insert("playlistName", m_options.playlistName);
    // runSteps has already turned away a missing playlist ID or revision, so both optionals hold a
    // value here.
    if (action() == LocalLibraryBatchAction::assignPlaylist) {
        request.insert("playlistId", *m_options.playlistId);
        request.insert("expectedRevision", *m_options.expectedRevision);
    }
    m_request = request;
    m_requestText = requestTextOf(request);
    return std::nullopt;
}

QByteArray DeviceLocalLibraryBatchTask::requestText() const { return m_requestText; }

void DeviceLocalLibraryBatchTask::persist() {
    if (!m_options.preferences || !m_request) return;
    OrderedJson entry{{QStringLiteral("deviceSn"), m_serial}};
    entry.set(QStringLiteral("request"), orderedRequestOf(*m_request));
    // After a restore this mark decides whether run() queries the task or sends the create again.
    entry.set(QStringLiteral("submitted"), m_submitted);
    m_options.preferences->setValue(storageKey(m_serial), QString::fromUtf8(entry.toJson()));
}

void DeviceLocalLibraryBatchTask::forget() {
    if (!m_options.preferences) return;
    const QString key = storageKey(m_serial);
    const QJsonObject stored = QJsonDocument::fromJson(m_options.preferences->value(key).toString().toUtf8()).object();
    // There is one entry per serial, so the ID is compared first: a later task for the same device
    // may have replaced the entry, and that one must stay.
    if (!stored.isEmpty() && stored.value("request").toObject().value("clientCommandId").toString() == taskId())
        m_options.preferences->remove(key);
}

QCoro::Task<std::optional<LocalLibraryBatchTask::Failure>> DeviceLocalLibraryBatchTask::runSteps(Progress progress) {
    if (auto failure = check()) co_return failure;
    if (m_serial.isEmpty()) co_return Failure{QStringLiteral("device_changed")};
    if (action() == LocalLibraryBatchAction::assignPlaylist) {
        if (m_options.playlistId.value_or(0) < 1) co_return Failure{QStringLiteral("INVALID_ARGUMENT")};
        // A request that is already built or restored carries its own revision, so the option is
        // needed just for building one.
        if (!m_request && m_options.expectedRevision.value_or(0) < 1)
            co_return Failure{QStringLiteral("UNSUPPORTED_VERSION")};
    }
    if (!m_request)
        if (auto failure = buildRequest()) co_return failure;
    if (m_requestText.size() > kMaxRequestBytes) co_return Failure{QStringLiteral("PAYLOAD_TOO_LARGE")};
    // Storing comes before sending: if the app stops between the two, restore() finds the request
    // and the create is repeated with the same ID.
    persist();

    const QString id = taskId();
    if (m_submitted) {
        if (canRetryFailedItems()) {
            qCInfo(lcLibrary).noquote() << "[LibraryBatch] retry task=" + id + " action=" + nameOf(action());
            // Pending until the reply is accepted. A failure here makes outcomeUnknown() true and
            // so canRetryFailedItems() false, and the next run queries the task instead of
            // retrying it once more.
            m_outcomePending = true;
            if (auto failure = accept(co_await m_options.gateway->retryAllTask(id))) co_return failure;
            m_outcomePending = false;
        } else {
            if (auto failure = accept(co_await m_options.gateway->getAllTask(id))) co_return failure;
        }
    } else {
        // Set before the await, so a lost reply leaves the outcome unknown. The next run then
        // sends the same text with the same ID, as m_submitted is still false.
        m_outcomePending = true;
        qCInfo(lcLibrary).noquote() << "[LibraryBatch] submit task=" + id + " action=" + nameOf(action());
        if (auto failure = accept(co_await m_options.gateway->createAllTask(m_requestText), true)) co_return failure;
        m_submitted = true;
        m_outcomePending = false;
        persist();
    }
    if (auto failure = check()) co_return failure;
    // Progress is reported before the test for the end, so the final counts reach the caller too.
    // An unfinished task is asked for again after a pause of 1,000 ms.
    for (;;) {
        if (progress) progress(m_status ? m_status->succeeded : 0, m_status ? m_status->total : 0);
        if (m_status && m_status->terminal()) break;
        co_await m_options.clock->sleep(kPollIntervalMs);
        if (auto failure = check()) co_return failure;
        if (auto failure = accept(co_await m_options.gateway->getAllTask(id))) co_return failure;
        if (auto failure = check()) co_return failure;
    }
    // A task that ended with failures keeps its entry, so its failed items can still be retried
    // after a restart.
    if (complete()) forget();
    co_return std::nullopt;
}

// Nothing is returned, so callers learn of a failure from lastReason(). A call made while another
// run or a refresh is going on does nothing.
QCoro::Task<> DeviceLocalLibraryBatchTask::run(Progress progress) {
    if (m_running) co_return;
    m_running = true;
    m_lastReason.clear();
    m_rejected = false;
    if (const auto failure = co_await runSteps(std::move(progress))) {
        m_lastReason = failure->text;
        qCWarning(lcLibrary).noquote() << "[LibraryBatch] execution_failed task=" + taskId() + " reason=" + m_lastReason;
        // The device refused the create for certain, so the stored entry would just repeat a
        // refused request. After a lost reply the entry stays, since the device may hold the task.
        if (m_rejected && !m_submitted) forget();
    }
    m_running = false;
}

QCoro::Task<std::optional<LocalLibraryBatchTask::Failure>> DeviceLocalLibraryBatchTask::queryStatus() {
    if (auto failure = check()) co_return failure;
    if (taskId().isEmpty()) co_return Failure{QStringLiteral("UNSUPPORTED_VERSION")};
    qCInfo(lcLibrary).noquote() << "[LibraryBatch] query task=" + taskId() + " action=" + nameOf(action());
    const auto result = co_await m_options.gateway->getAllTask(taskId());
    if (auto failure = check()) co_return failure;
    // Noted before accept(), which turns an unsuccessful reply into a plain failure. This is the
    // one place that sets m_missing, so endTracking() needs a refreshStatus() first, even if
    // polling in run() met the same reason.
    if (result.ok() && !result->success &&
        (result->reason == u"NOT_FOUND" || result->reason == u"TASK_NOT_FOUND"))
        m_missing = true;
    if (auto failure = accept(result)) co_return failure;
    // The device knows the task, so a create whose reply was lost did arrive: from now on run()
    // queries it rather than sending it again.
    m_submitted = true;
    m_outcomePending = false;
    if (complete()) forget();
    else persist();
    co_return std::nullopt;
}

QCoro::Task<> DeviceLocalLibraryBatchTask::refreshStatus() {
    if (m_running) co_return;
    m_running = true;
    m_missing = false;
    m_lastReason.clear();
    if (const auto failure = co_await queryStatus()) {
        // Keeps complete() false even if m_status still holds an older, finished result; the next
        // accepted reply clears it.
        m_queryFailed = true;
        m_lastReason = failure->text;
        qCWarning(lcLibrary).noquote() << "[LibraryBatch] query_failed task=" + taskId() + " reason=" + m_lastReason;
    }
    m_running = false;
}

// An empty result says just that the retry was allowed and run() has returned; a failure during
// the run itself is found in lastReason().
QCoro::Task<std::optional<LocalLibraryBatchTask::Failure>> DeviceLocalLibraryBatchTask::retryFailedItems(Progress progress) {
    if (auto failure = check()) co_return failure;
    if (!canRetryFailedItems()) co_return Failure{QStringLiteral("task_not_retryable")};
    co_await run(std::move(progress));
    co_return std::nullopt;
}

void DeviceLocalLibraryBatchTask::discardTerminal() {
    if (canDiscard()) forget();
}

std::optional<LocalLibraryBatchTask::Failure> DeviceLocalLibraryBatchTask::endTracking() {
    // canEndTracking() would refuse a changed device too, but checking first gives that case its
    // own code.
    if (auto failure = check()) return failure;
    if (!canEndTracking()) return Failure{QStringLiteral("task_result_not_missing")};
    qCWarning(lcLibrary).noquote() << "[LibraryBatch] end_tracking task=" + taskId() + " action=" + nameOf(action());
    forget();
    return std::nullopt;
}

// The counts must agree as well as the state: 5 of 5 is complete, while 4 of 5 or 0 of 0 is not,
// even in the state "succeeded".
bool DeviceLocalLibraryBatchTask::complete() const {
    if (m_outcomePending || m_queryFailed || !m_status || m_status->outcomeUnknown) return false;
    if (m_status->state != u"succeeded" || m_status->total <= 0) return false;
    return m_status->succeeded == m_status->total;
}

// True while a create or retry has no settled answer, and for a submitted task whose last status
// isn't terminal or whose last query failed. A terminal status with 3 of 5 and no unknown mark
// gives false, which is what lets canRetryFailedItems() allow a retry.
bool DeviceLocalLibraryBatchTask::outcomeUnknown() const {
    if (m_outcomePending) return true;
    if (!m_submitted || complete()) return false;
    if (m_queryFailed || !m_status || !m_status->terminal()) return true;
    return m_status->outcomeUnknown;
}

bool DeviceLocalLibraryBatchTask::canDiscard() const {
    if (m_running) return false;
    if (m_status && m_status->terminal() && !outcomeUnknown()) return true;
    // A refused create leaves no terminal status behind, so m_rejected is what allows its entry to
    // be dropped.
    return m_rejected && !m_submitted;
}

bool DeviceLocalLibraryBatchTask::canRetryFailedItems() const {
    return m_submitted && m_status && m_status->terminal() && !complete() && !outcomeUnknown();
}

bool DeviceLocalLibraryBatchTask::canEndTracking() const { return !m_running && m_missing && isForCurrentDevice(); }

// accept() copies the status reason into m_lastReason, so an unfinished task that reports a reason
// doesn't count as in progress.
bool DeviceLocalLibraryBatchTask::isInProgress() const {
    return m_status && !m_status->terminal() && m_lastReason.isEmpty();
}

// The device's counts don't name the songs, so the list is worked out from the loaded ones by
// applying the selection and the format filter again. That fits just a complete task, hence the
// empty list otherwise; a restored task gives none either.
QList<MusicModel> DeviceLocalLibraryBatchTask::succeeded() const {
    if (!complete() || m_restored) return {};
    const QString filter = m_options.format.trimmed().toLower();
    QSet<QString> extensions;
    if (filter == u"dsd") extensions = {"dsf", "dff"};
    else if (filter == u"midi") extensions = {"mid", "midi"};
    else if (filter == u"dolby") extensions = {"ac3", "eac3", "ec3"};
    else if (filter == u"aiff") extensions = {"aif", "aiff"};
    else if (!filter.isEmpty()) {
        // Other filters are lists of extensions: "flac,wav" keeps a song whose format is "FLAC"
        // and drops one without a format.
        const QStringList parts = filter.split(u',');
        extensions = QSet<QString>(parts.begin(), parts.end());
    }
    QList<MusicModel> out;
    for (const MusicModel& song : m_options.selection.songs) {
        if (!m_options.selection.includes(song)) continue;
        if (!filter.isEmpty() && !extensions.contains(song.format.value_or(QString()).trimmed().toLower())) continue;
        out.append(song);
    }
    return out;
}

// Null without an error text means there is no task to take up for this device; null with one
// means an entry exists but can't be used. The entry stays stored in both cases.
std::unique_ptr<DeviceLocalLibraryBatchTask> DeviceLocalLibraryBatchTask::restore(Options options, QString* error) {
    const auto unreadable = [error](const QString& why) {
        if (error) *error = why;
        return nullptr;
    };
    const QString identity = options.gateway->deviceIdentity();
    const QString serial = options.gateway->deviceSn().trimmed().toUpper();
    if (serial.isEmpty() || !options.preferences) return nullptr;
    const QVariant raw = options.preferences->value(storageKey(serial));
    if (!raw.isValid()) return nullptr;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(raw.toString().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return unreadable(QStringLiteral("Invalid stored library task"));
    const QJsonObject entry = doc.object();
    if (!entry.value("request").isObject() || !entry.value("deviceSn").isString())
        return unreadable(QStringLiteral("Invalid stored library task"));
    const QJsonObject request = entry.value("request").toObject();
    if (entry.value("deviceSn").toString() != serial || request.value("deviceSn").toString() != serial) return nullptr;

    QList<MusicModel> excludedSongs;
    QSet<QString> excludedKeys;
    for (const QJsonValue& v : request.value("excluded").toArray()) {
        const QJsonObject ref = v.toObject();
        MusicModel song;
        song.path = ref.value("path").toString();
        song.trackId = storedTaskInteger(ref.value("trackId")).value_or(0);
        song.startOffset = storedTaskInteger(ref.value("startOffset")).value_or(0);
        song.endOffset = storedTaskInteger(ref.value("endOffset")).value_or(0);
        // The keys are computed again from the stored fields, since the entry is read as track
        // references and not as keys.
        excludedKeys.insert(song.playbackIdentity());
        excludedSongs.append(song);
    }
    LocalLibrarySelectionSnapshot selection;
    selection.allExcept = true;
    selection.excludedKeys = excludedKeys;
    selection.libraryWide = true;
    selection.songs = options.selection.songs + excludedSongs;

    const auto act = localLibraryBatchActionFromWire(request.value("action").toString());
    if (!act) return unreadable(QStringLiteral("Unknown library task action"));
    options.action = *act;
    options.selection = selection;
    options.playlistId = storedTaskInteger(request.value("playlistId"));
    options.expectedRevision = storedTaskInteger(request.value("expectedRevision"));
    options.playlistName = request.value("playlistName").toString();
    options.sortType = request.value("sortType").toString();
    options.format = request.value("format").toString();
    if (options.gateway->deviceIdentity() != identity) return nullptr;
    // The stored request is passed on whole, so its command ID survives. A missing submitted mark
    // reads as false, and run() then sends the create again.
    return std::make_unique<DeviceLocalLibraryBatchTask>(std::move(options), request,
                                                         entry.value("submitted").toBool());
}
