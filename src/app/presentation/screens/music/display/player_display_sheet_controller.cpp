/*
 * Runs the sheets that choose the player's display page, playback style and VU style. opened()
 * captures a binding to the current device and loads the VU catalogue; closed() drops the binding
 * and cancels what is running. Commands run as detached tasks that may finish late, so each
 * carries a number, m_session for the opening or m_vuLoad for the catalogue load, and gives up if
 * it has changed. If the device changes under an open sheet, the sheet asks to be closed.
 */
#include "presentation/screens/music/display/player_display_sheet_controller.h"
#include "core/async/detached_task.h"
#include "data/services/commands/player_display_commands.h"
#include "domain/playback/player_display_style_rules.h"
#include <QDebug>

namespace Rules = PlayerDisplayStyleRules;

namespace {
// The device pages' icons; the playback styles have none.
QString displayPageIcon(DevicePlayerDisplayMode mode) {
    switch (mode) {
    case DevicePlayerDisplayMode::player: return QStringLiteral("icon_player_open_device_screen.svg");
    case DevicePlayerDisplayMode::spectrum: return QStringLiteral("icon_player_show_spectrum.svg");
    case DevicePlayerDisplayMode::vuMeter: return QStringLiteral("icon_player_show_vu_meter.svg");
    case DevicePlayerDisplayMode::lyrics: return QStringLiteral("icon_player_lyrics.svg");
    case DevicePlayerDisplayMode::artLyrics: return QStringLiteral("icon_player_show_art_lyrics.svg");
    default: return {};
    }
}

QVariantList rowsOf(const QList<Rules::Row>& rows) {
    QVariantList out;
    for (const Rules::Row& row : rows) {
        const QString icon = displayPageIcon(row.mode);
        // A row without an icon gets an empty string, not the bare folder prefix, which would name
        // no image.
        out.append(QVariantMap{{QStringLiteral("labelKey"), row.labelKey},
                               {QStringLiteral("icon"), icon.isEmpty() ? QString() : QStringLiteral("qrc:/Vessany/assets/images/svg/") + icon}});
    }
    return out;
}
}  // namespace

// Cancels directly instead of calling closed(), which would emit changed from an object being
// destroyed.
PlayerDisplaySheetController::~PlayerDisplaySheetController() {
    m_catalogueCancel.cancel(QStringLiteral("VU sheet closed"));
    m_applyCancel.cancel(QStringLiteral("VU sheet closed"));
}

void PlayerDisplaySheetController::setDisplay(DevicePlayerDisplay* display) {
    if (m_display == display) return;
    if (m_display) disconnect(m_display, nullptr, this, nullptr);
    m_display = display;
    // Only the signal moves to the new display; the device binding is captured in opened().
    if (m_display) connect(m_display, &DevicePlayerDisplay::deviceChanged, this, &PlayerDisplaySheetController::onDeviceChanged);
    emit displayChanged();
}

QVariantList PlayerDisplaySheetController::controlRows() const { return rowsOf(Rules::controlRows()); }
QVariantList PlayerDisplaySheetController::styleRows() const { return rowsOf(Rules::playbackStyles()); }

QVariantList PlayerDisplaySheetController::vuStyles() const {
    QVariantList out;
    for (const VuDisplayStyle& style : m_visibleVu)
        out.append(QVariantMap{{QStringLiteral("id"), style.id},
                               {QStringLiteral("source"), QStringLiteral("qrc:/") + style.assetPath},
                               {QStringLiteral("selected"), m_selectedVuStyle == style.id}});
    return out;
}

QString PlayerDisplaySheetController::vuMessageKey() const {
    // The catalogue is blank while it loads, so a message drawn from it now would judge a list
    // that has not arrived.
    if (m_vuLoading) return {};
    return Rules::vuCatalogueMessageKey(m_catalogue, !m_visibleVu.isEmpty());
}

bool PlayerDisplaySheetController::bindingCurrent() const {
    // False as well when there is no display or no binding, so callers need no separate check for
    // those.
    return m_display && m_binding && m_display->commands().isVuDisplayDeviceBindingCurrent(*m_binding);
}

void PlayerDisplaySheetController::onDeviceChanged() {
    // A notification may come while the device is still the same, so the binding decides. The flag
    // limits the request to one per opening.
    if (!m_binding || m_closeRequested || bindingCurrent()) return;
    m_closeRequested = true;
    emit closeRequested();
}

void PlayerDisplaySheetController::opened() {
    // Tasks left over from an earlier opening hold the old number and will drop their replies.
    ++m_session;
    m_closeRequested = false;
    m_pendingStyle = -1;
    m_pendingVuStyle.reset();
    // Must come before loadVuStyles, which treats a missing binding as a failed load.
    m_binding = m_display ? m_display->commands().captureVuDisplayDeviceBinding() : std::nullopt;
    loadVuStyles();
}

void PlayerDisplaySheetController::closed() {
    ++m_session;
    // A catalogue load checks only its own number, not the session, so closing has to advance this
    // one too.
    ++m_vuLoad;
    m_binding.reset();
    m_catalogueCancel.cancel(QStringLiteral("VU sheet closed"));
    m_applyCancel.cancel(QStringLiteral("VU sheet closed"));
    m_pendingStyle = -1;
    m_pendingVuStyle.reset();
    m_vuLoading = false;
    emit changed();
}

void PlayerDisplaySheetController::selectControl(int index) {
    if (!m_display || index < 0 || index >= Rules::controlRows().size()) return;
    if (!m_display->isReachable()) {
        emit feedback(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    Async::startDetached(runControl(index, m_session), "device display page");
}

QCoro::Task<> PlayerDisplaySheetController::runControl(int index, quint64 session) {
    QPointer<PlayerDisplaySheetController> self(this);
    const Rules::Row row = Rules::controlRows().at(index);
    const Outcome<> shown = co_await m_display->commands().showDevicePlayerDisplay(row.mode);
    // `self` is tested before m_session, since the sheet may be gone. After a close or reopening
    // the outcome is dropped without feedback.
    if (!self || m_session != session) co_return;
    if (shown.ok())
        emit feedback(QStringLiteral("deviceNowDisplaying"), row.labelKey);
    else
        emit feedback(QStringLiteral("operationFailedRetry"), {});
}

void PlayerDisplaySheetController::selectStyle(int index) {
    // One style change at a time. -1 means none is pending; 0 is a real index, hence the >= 0
    // test.
    if (!m_display || m_pendingStyle >= 0 || index < 0 || index >= Rules::playbackStyles().size()) return;
    // Set before the task starts: if the task finished at once, setting it afterwards would undo
    // the reset and block further choices.
    m_pendingStyle = index;
    emit changed();
    Async::startDetached(runStyle(index, m_session), "playback display style");
}

QCoro::Task<> PlayerDisplaySheetController::runStyle(int index, quint64 session) {
    QPointer<PlayerDisplaySheetController> self(this);
    const Rules::Row row = Rules::playbackStyles().at(index);
    const PlayerDisplayCommandResult result = co_await m_display->commands().showDevicePlayerDisplayCommand(row.mode);
    // A stale task leaves m_pendingStyle alone: opened() and closed() have reset it, and it may
    // now belong to a newer choice.
    if (!self || m_session != session) co_return;
    m_pendingStyle = -1;
    emit changed();
    emit feedback(Rules::playbackStyleMessageKey(result), row.labelKey);
}

void PlayerDisplaySheetController::loadVuStyles() {
    const quint64 load = ++m_vuLoad;
    m_catalogueCancel.cancel(QStringLiteral("VU catalogue refreshed"));
    // The new load needs a token of its own, or it would start out cancelled along with the old
    // one.
    m_catalogueCancel = CancelToken();
    m_vuLoading = true;
    m_catalogue = VuDisplayStylesResult{};
    m_visibleVu.clear();
    emit changed();
    if (!m_binding) {
        // No device to ask: the sheet shows the list as failed, with its retry.
        m_vuLoading = false;
        emit changed();
        return;
    }
    Async::startDetached(runVuLoad(load), "VU style catalogue");
}

QCoro::Task<> PlayerDisplaySheetController::runVuLoad(quint64 load) {
    QPointer<PlayerDisplaySheetController> self(this);
    const VuDisplayStylesResult catalogue =
        co_await m_display->commands().fetchDeviceVuDisplayStyles(*m_binding, m_catalogueCancel);
    // If load 1 is still waiting when a retry starts load 2, m_vuLoad is 2 and reply 1 is dropped,
    // leaving the loading state to load 2.
    if (!self || m_vuLoad != load) co_return;
    // The catalogue belongs to the device it was asked of; if that is no longer current, the reply
    // is not shown.
    if (!bindingCurrent()) {
        onDeviceChanged();
        co_return;
    }
    m_catalogue = catalogue;
    // Combines the app's own previews with the device's catalogue; selectVuStyle takes its index
    // into this result.
    m_visibleVu = Rules::visibleVuStyles(m_display->appVuStyles(), catalogue);
    m_selectedVuStyle = catalogue.lastSelectedStyleId;
    m_vuLoading = false;
    emit changed();
}

int PlayerDisplaySheetController::previewWidth(double tileWidth, double devicePixelRatio) const {
    return Rules::previewDecodeWidth(tileWidth, devicePixelRatio);
}

void PlayerDisplaySheetController::selectVuStyle(int index) {
    if (!m_display || m_pendingVuStyle || index < 0 || index >= m_visibleVu.size()) return;
    // The binding may have gone stale before its notification arrives, so it is checked again
    // before a command is sent.
    if (!bindingCurrent()) {
        onDeviceChanged();
        return;
    }
    // The previous token may have been cancelled when the sheet closed, so each change gets a new
    // one.
    m_applyCancel = CancelToken();
    m_pendingVuStyle = m_visibleVu.at(index).id;
    emit changed();
    // Passes the id, not the index: a reload during the await may reorder or empty m_visibleVu.
    Async::startDetached(runVuStyle(*m_pendingVuStyle, m_session), "VU display style");
}

QCoro::Task<> PlayerDisplaySheetController::runVuStyle(QString styleId, quint64 session) {
    QPointer<PlayerDisplaySheetController> self(this);
    const PlayerDisplayCommandResult result =
        co_await m_display->commands().showDeviceVuDisplayCommand(styleId, *m_binding, m_applyCancel);
    if (!self || m_session != session) co_return;
    // Cleared before the device check, so neither way out leaves the styles blocked.
    m_pendingVuStyle.reset();
    if (!bindingCurrent()) {
        emit changed();
        onDeviceChanged();
        co_return;
    }
    // The mark moves only once the device has applied the style; after any other status the
    // earlier one stays selected.
    if (result.status == PlayerDisplayCommandStatus::applied) m_selectedVuStyle = styleId;
    emit changed();
    const QString key = Rules::vuStyleMessageKey(result);
    // An empty key means this result has no message for the user.
    if (!key.isEmpty()) emit feedback(key, {});
}
#include "moc_player_display_sheet_controller.cpp"
