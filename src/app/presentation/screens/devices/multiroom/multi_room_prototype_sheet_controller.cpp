/*
 * Drives the grouping sheet through three coroutines: search, confirm and unlink. The invokable
 * methods launch them detached; after its co_await, each goes on only if the controller still
 * exists and the sheet is still open. m_busy is the shared lock: while a confirm or unlink runs,
 * it holds off new searches, toggles and dismissal. A successful action and a dismissal both end
 * in close(), which stores the result before closed() is emitted.
 */
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include <QPointer>
#include <QSet>

MultiRoomPrototypeSheetController::MultiRoomPrototypeSheetController(MultiRoomPrototypeSheetMode mode,
                                                                     MultiRoomPrototypeDevice currentDevice,
                                                                     QList<MultiRoomPrototypeDevice> devices,
                                                                     QStringList selectedIds,
                                                                     std::unique_ptr<MultiRoomSheetActions> actions,
                                                                     S texts, QObject* parent)
    : QObject(parent), m_mode(mode), m_current(std::move(currentDevice)), m_devices(std::move(devices)),
      m_initiallySelected(selectedIds), m_selected(selectedIds), m_actions(std::move(actions)),
      m_texts(std::move(texts)) {
    // toggle() removes a single occurrence, so with [A, A] one tap would leave A chosen; the list
    // must hold each id once.
    m_selected.removeDuplicates();
}

MultiRoomPrototypeSheetController::~MultiRoomPrototypeSheetController() = default;

QString MultiRoomPrototypeSheetController::currentSubtitle() const {
    return MultiRoomDeviceMapping::rowSubtitle(m_current.ipAddress, m_texts.multiRoomPrimaryDeviceLocked());
}

QVariantList MultiRoomPrototypeSheetController::candidates() const {
    QVariantList out;
    for (const MultiRoomPrototypeDevice& d : m_devices) {
        // The status follows m_initiallySelected while "chosen" follows m_selected, so a tap moves
        // the tick but leaves the subtitle alone.
        const QString status = m_texts.message(
            MultiRoomDeviceMapping::candidateStatusKey(m_initiallySelected.contains(d.id), d.isReady));
        out << QVariantMap{{"id", d.id},
                           {"name", d.name},
                           {"subtitle", MultiRoomDeviceMapping::rowSubtitle(d.ipAddress, status)},
                           {"chosen", m_selected.contains(d.id)}};
    }
    return out;
}

bool MultiRoomPrototypeSheetController::confirmEnabled() const {
    // An empty selection cannot be confirmed, so dissolving a group goes through unlinkAll().
    // m_discovering starts out true, which keeps confirm disabled until the first search is
    // answered.
    return !m_selected.isEmpty() && !m_busy && !m_discovering && m_message.isEmpty();
}

QString MultiRoomPrototypeSheetController::confirmLabel() const {
    if (confirmRunning()) return m_texts.multiRoomConnecting();
    return editMode() ? m_texts.multiRoomSaveChanges() : m_texts.multiRoomConfirmLink();
}

void MultiRoomPrototypeSheetController::start() { Async::startDetached(discover(), "multi-room sheet search"); }
void MultiRoomPrototypeSheetController::retry() { start(); }
void MultiRoomPrototypeSheetController::confirm() { Async::startDetached(submit(), "multi-room sheet confirm"); }
void MultiRoomPrototypeSheetController::unlinkAll() { Async::startDetached(unlinkGroup(), "multi-room sheet unlink"); }

QCoro::Task<> MultiRoomPrototypeSheetController::discover() {
    if (m_busy || !m_open) co_return;
    m_discovering = true;
    m_message.clear();
    emit changed();
    // Taken before the co_await because the controller can be deleted while the coroutine is
    // suspended. Afterwards self has to be tested before m_open, which is itself a member.
    QPointer<MultiRoomPrototypeSheetController> self(this);
    std::optional<MultiRoomPrototypeDiscoveryResult> answer;
    // Without actions the answer stays empty and is handled like a failed search.
    if (m_actions) answer = co_await m_actions->discover();
    if (!self || !m_open) co_return;
    if (!answer) qCWarning(lcUi).noquote() << "[MultiRoomSheet] search failed";
    const MultiRoomPrototypeDiscoveryResult result =
        answer ? *answer : MultiRoomPrototypeDiscoveryResult::withMessage(m_texts.multiRoomDiscoveryFailed());
    m_discovering = false;
    m_message = result.message.value_or(QString());
    // A message leaves the previous devices and picks in place.
    if (!result.message) {
        m_devices = result.devices;
        QStringList next = result.selectedDeviceIds;
        next.removeDuplicates();
        // A different preselection replaces the user's unconfirmed picks; an equal one keeps them.
        const auto asSet = [](const QStringList& l) { return QSet<QString>(l.begin(), l.end()); };
        // With preselection [A, B] and B unticked, an answer of [B, A] keeps the pick [A], while
        // [A, C] replaces it with [A, C]. The comparison needs the old m_initiallySelected, so it
        // comes before the assignment below.
        if (asSet(next) != asSet(m_initiallySelected)) m_selected = next;
        m_initiallySelected = next;
    }
    emit changed();
}

void MultiRoomPrototypeSheetController::toggle(const QString& id) {
    if (m_busy || !m_open) return;
    // A newly ticked id goes to the end: tapping A twice turns [A, B] into [B] and then [B, A].
    if (!m_selected.removeOne(id)) m_selected << id;
    emit changed();
}

QCoro::Task<> MultiRoomPrototypeSheetController::submit() {
    if (m_busy || !m_open || !confirmEnabled()) co_return;
    const QStringList ids = m_selected;
    m_busy = true;
    emit changed();
    QPointer<MultiRoomPrototypeSheetController> self(this);
    const bool ok = m_actions && co_await m_actions->submit(ids);
    if (!self || !m_open) co_return;
    if (ok) {
        close(MultiRoomPrototypeSheetResult::saved(ids));
        co_return;
    }
    // After a failure the sheet stays open with its picks, so the user can confirm again.
    m_busy = false;
    emit changed();
}

QCoro::Task<> MultiRoomPrototypeSheetController::unlinkGroup() {
    if (m_busy || !m_open || !editMode()) co_return;
    m_busy = true;
    // Tells the two busy runs apart: confirmRunning() is false while this is set, so the confirm
    // button does not show the connecting label during an unlink.
    m_unlinking = true;
    emit changed();
    QPointer<MultiRoomPrototypeSheetController> self(this);
    const bool ok = m_actions && co_await m_actions->unlink();
    if (!self || !m_open) co_return;
    if (ok) {
        close(MultiRoomPrototypeSheetResult::dissolved());
        co_return;
    }
    m_busy = false;
    m_unlinking = false;
    emit changed();
}

bool MultiRoomPrototypeSheetController::requestClose() {
    if (!m_open) return true;
    if (m_busy) return false;
    close(std::nullopt);
    return true;
}

void MultiRoomPrototypeSheetController::close(std::optional<MultiRoomPrototypeSheetResult> result) {
    // Cleared before the signals, so a slot that calls requestClose() gets true without closing a
    // second time.
    m_open = false;
    m_result = std::move(result);
    emit changed();
    emit closed();
}
#include "moc_multi_room_prototype_sheet_controller.cpp"
