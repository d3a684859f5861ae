/*
 * Drives two sheets for choosing the playback quality, sharing the row building and the failure
 * messages. The first controller reads the quality from the player itself and stays open until a
 * switch succeeds; the second shows the home provider's state and closes as soon as a row is
 * chosen. In the first, each request carries the opening number it started under, and closing the
 * sheet raises that number so late replies are ignored.
 */
#include "features/qq_music/presentation/qq_music_quality_sheet_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "features/qq_music/presentation/qq_music_screens.h"

namespace QqMusicQualityRows {

// An empty switchingKey means no switch is running and leaves all rows enabled. Otherwise every
// row is disabled, and only the one with that key is marked as switching.
QVariantList rows(const QqMusicPlaybackQualityState& state, const QString& switchingKey) {
    QVariantList out;
    for (const QString& key : QqMusicDisplayRules::sheetRows(state))
        out.append(QVariantMap{{"key", key},
                               {"titleKey", QqMusicDisplayRules::qualityTitleKey(key)},
                               {"title", QqMusicDisplayRules::qualityFallbackTitle(key)},
                               {"subtitleKey", QqMusicDisplayRules::qualitySubtitleKey(key)},
                               {"membership", QqMusicDisplayRules::qualityMembership(key)},
                               {"selected", key == state.currentQualityKey},
                               {"switching", !switchingKey.isEmpty() && key == switchingKey},
                               {"enabled", switchingKey.isEmpty()}});
    return out;
}

QString failureMessageKey(QqMusicPlaybackQualityFailure failure) {
    using F = QqMusicPlaybackQualityFailure;
    // There is no default case, so a compiler that checks enum switches can point out a failure
    // added later. Whatever has no message of its own gets the general one.
    switch (failure) {
    case F::unsupportedForCurrentSong: return QStringLiteral("qqMusicQualityUnsupportedForCurrentSong");
    case F::deviceUnsupported: return QStringLiteral("qqMusicQualityDeviceUnsupported");
    case F::requiresVip: return QStringLiteral("qqMusicQualityRequiresVip");
    case F::requiresSuperVip: return QStringLiteral("qqMusicQualityRequiresSuperVip");
    case F::permissionUnavailable: return QStringLiteral("qqMusicQualityPermissionUnavailable");
    case F::failed: break;
    }
    return QStringLiteral("qqMusicQualityChangeFailed");
}

}  // namespace QqMusicQualityRows

// Loading outranks an earlier failure, so a retry shows "loading" at once. A running switch does
// not alter the state: the options stay visible with their rows disabled.
QString QqMusicQualitySheetController::state() const {
    if (m_loading) return QStringLiteral("loading");
    return m_failed || !m_quality ? QStringLiteral("failed") : QStringLiteral("options");
}

void QqMusicQualitySheetController::load() {
    if (!m_screens) return;
    m_loading = true;
    m_failed = false;
    emit changed();
    Async::startDetached(loadQuality(m_opening), "qq quality sheet read");
}

QCoro::Task<> QqMusicQualitySheetController::loadQuality(quint64 opening) {
    QPointer<QqMusicQualitySheetController> self(this);
    const QqMusicClient::QualityResult r = co_await m_screens->client().getPlaybackQuality(true);
    // The controller may be destroyed or the sheet closed during the wait. The pointer is tested
    // first, because m_opening is a member and can't be read once the object is gone.
    if (!self || opening != m_opening) co_return;
    m_loading = false;
    if (r.ok()) m_quality = *r;
    else m_failed = true;
    emit changed();
}

// One switch at a time, and only once the options are loaded. Choosing the current quality sends
// nothing and just closes the sheet.
void QqMusicQualitySheetController::select(const QString& key) {
    if (!m_screens || !m_switchingKey.isEmpty() || !m_quality || m_loading) return;
    if (key == m_quality->currentQualityKey) {
        emit closeRequested();
        return;
    }
    // Set before the request starts, so a second tap is turned away by the guard above.
    m_switchingKey = key;
    emit changed();
    Async::startDetached(switchTo(m_opening, key), "qq quality sheet switch");
}

QCoro::Task<> QqMusicQualitySheetController::switchTo(quint64 opening, QString key) {
    QPointer<QqMusicQualitySheetController> self(this);
    // Stays the general failure when the call throws, as no reply then names a reason.
    QqMusicPlaybackQualityFailure failure = QqMusicPlaybackQualityFailure::failed;
    bool ok = false;
    try {
        const QqMusicClient::QualityResult r = co_await m_screens->client().setPlaybackQuality(key, true);
        if (!self || opening != m_opening) co_return;
        if (r.ok()) {
            // The player's reply replaces the whole state, so the selected row follows what it
            // reports and not the key that was asked for.
            m_quality = *r;
            ok = true;
        } else {
            failure = r.error().failure;
            qCInfo(lcUi).noquote() << QStringLiteral("[QqMusicQualitySheet] %1 refused: %2").arg(key, r.error().message);
        }
    } catch (const std::exception& e) {
        if (!self || opening != m_opening) co_return;
        qCWarning(lcUi).noquote() << QStringLiteral("[QqMusicQualitySheet] %1 failed: %2").arg(key, QString::fromUtf8(e.what()));
    }
    // Cleared on success and on failure alike; otherwise the rows would stay disabled and select()
    // would refuse further taps.
    m_switchingKey.clear();
    emit changed();
    if (ok) emit closeRequested();
    else emit noticeRequested(QqMusicQualityRows::failureMessageKey(failure));  // the sheet stays open
}

void QqMusicQualitySheetController::closed() {
    // A request begun under opening 3 finds 4 when it resumes and returns without touching the
    // state or emitting a signal. The fields below go back to "loading", so the next opening does
    // not start with old options.
    ++m_opening;
    m_switchingKey.clear();
    m_loading = true;
    m_failed = false;
    m_quality.reset();
    emit changed();
}

// ---- mine ----------------------------------------------------------------------------------

void QqMusicMineQualitySheetController::setProvider(QqMusicHomeProvider* provider) {
    if (m_provider == provider) return;
    // Without this, changes of the former provider would still reach this sheet.
    disconnect(m_watch);
    m_provider = provider;
    if (provider) m_watch = connect(provider, &QqMusicHomeProvider::changed, this, &QqMusicMineQualitySheetController::changed);
    emit providerChanged();
    emit changed();
}

QVariantList QqMusicMineQualitySheetController::rows() const {
    // Passes no switching key, so these rows are never disabled or marked as switching;
    // switching() tells of a running change instead.
    return m_provider ? QqMusicQualityRows::rows(m_provider->playbackQuality(), QString()) : QVariantList();
}

bool QqMusicMineQualitySheetController::switching() const {
    return m_provider && m_provider->isSwitchingPlaybackQuality();
}

void QqMusicMineQualitySheetController::choose(const QString& key) {
    // The sheet closes before the result is known, so a failure arrives later as a notice.
    emit closeRequested();
    if (!m_provider) return;
    // The values are passed as parameters because a coroutine copies those into its frame, whereas
    // captures would die with the temporary lambda at the first suspension.
    Async::startDetached([](QPointer<QqMusicMineQualitySheetController> self, QPointer<QqMusicHomeProvider> provider,
                            QString key) -> QCoro::Task<> {
        const std::optional<QqMusicPlaybackQualityFailure> failure = co_await provider->setPlaybackQuality(key);
        // No value means the switch succeeded, which needs no notice.
        if (self && failure) emit self->noticeRequested(QqMusicQualityRows::failureMessageKey(*failure));
    }(this, m_provider, key), "qq mine quality switch");
}
#include "moc_qq_music_quality_sheet_controller.cpp"
