/*
 * Keeps one shown volume for the connected DAC and decides which source may change it: a local
 * setting, its confirming read, a DAC report or a playback refresh. A setting saves the shown
 * values, takes a new revision, shows the request, writes it through the link and waits for the
 * read that settles or undoes it. Each new setting and each change of bound device moves the
 * revision, so a resumed coroutine can tell that it was overtaken. Reports can arrive during that
 * wait, so both paths share the pending, latest requested and stale values. Muting changes the
 * shown state only after a successful write.
 */
#include "providers/dac_volume_provider.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "data/services/dac/dac_volume_scale.h"
#include "my_app.h"
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
using DacVolumeResult = Expected<bool, DacNetRemoteError>;
}  // namespace

// The link's changed signal is relayed as this object's own, so the code here emits nothing itself
// and calls m_link.notifyChanged() instead.
DacVolumeProvider::DacVolumeProvider(DacDeviceProvider& link, QObject* parent) : QObject(parent), m_link(link) {
    connect(&link, &DacDeviceProvider::changed, this, &DacVolumeProvider::changed);
    connect(&link, &DacDeviceProvider::boundDeviceChanged, this, &DacVolumeProvider::forget);
    // The target is ignored because queryTunnelVolume goes through the link's own tunnel; a
    // replacement such as legacyNodeVolumeQuery needs it to address the node.
    m_tunnelVolumeQuery = [this](DacNetRemoteTarget, int expectedRaw) {
        return queryTunnelVolume(QStringLiteral("设置音量确认"), expectedRaw);
    };
}

DacVolumeProvider* DacVolumeProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacVolumeProvider); }

// Moving the revision matters as much as clearing the values: a setVolume still waiting on the
// former device then fails its revision test and cannot confirm or restore anything. The
// percentage is kept, so the last position stays until a new value is applied.
void DacVolumeProvider::forget() {
    m_volumeRaw.reset();
    m_tunnelVolumeRaw.reset();
    m_volumeSource.reset();
    ++m_volumeRevision;
    clearRequests();
}

void DacVolumeProvider::clearRequests() {
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
}

// The returned function holds a bare pointer, so the client must outlive it. A failed read and a
// non-numeric answer both end as no reading.
DacVolumeProvider::TunnelVolumeQuery DacVolumeProvider::legacyNodeVolumeQuery(const DacNetRemoteClient& client) {
    const DacNetRemoteClient* c = &client;
    return [c](DacNetRemoteTarget target, int expectedRaw) -> QCoro::Task<std::optional<int>> {
        const QString node = kLegacyVolumeNode;
        const auto read = co_await c->get(target.fsapiPath, target.host, node, target.port, target.scheme,
                                          DacNetRemoteClient::kDefaultTimeoutMs);
        if (!read) co_return std::nullopt;
        bool ok = false;
        const int legacy = read->toInt(&ok);
        const std::optional<int> confirmed = confirmedFromLegacy(ok ? std::optional(legacy) : std::nullopt, expectedRaw);
        co_return confirmed;
    };
}


// Returning expectedRaw keeps rounding from shifting the shown value. With 300 expected, a
// converted 295 or 305 yields 300, while 310 is returned as it is and later counts as a mismatch.
std::optional<int> DacVolumeProvider::confirmedFromLegacy(std::optional<int> legacy, int expectedRaw) {
    const auto converted = DacVolumeScale::legacyToProtocolRaw(legacy);
    if (!converted) return std::nullopt;
    // One legacy step is 600/255 protocol units, rounded to the protocol's steps of 5.
    if (std::abs(*converted - DacVolumeScale::normalizeRaw(expectedRaw)) <= 5) return expectedRaw;
    return converted;
}

// Updates this object and the link's shown state together. No value changes nothing, and
// announcing the change is left to the caller.
void DacVolumeProvider::applyVolumeRaw(std::optional<int> value) {
    if (!value) return;
    const int v = DacVolumeScale::normalizeRaw(*value);
    m_volumePercent = DacVolumeScale::rawToPercent(v);
    m_volumeRaw = v;
    m_link.shownState().volumeRaw = v;
}

// A repeated value keeps its old place in the list, and beyond kStaleVolumeLimit the oldest is
// dropped, so a ninth different value pushes out the first.
void DacVolumeProvider::rememberStaleVolumeRaw(std::optional<int> value) {
    if (!value) return;
    const int v = DacVolumeScale::normalizeRaw(*value);
    if (!m_staleVolumeRaws.contains(v)) m_staleVolumeRaws.append(v);
    while (m_staleVolumeRaws.size() > kStaleVolumeLimit) m_staleVolumeRaws.removeFirst();
}

// Retires the overtaken values before installing the new one. With 200 pending and 300 requested,
// 200 becomes stale; going back to 200 makes 300 stale and takes 200 off the list, or its own
// confirmation would be dropped as an echo.
quint64 DacVolumeProvider::beginVolumeRequest(int value) {
    const int v = DacVolumeScale::normalizeRaw(value);
    rememberStaleVolumeRaw(m_pendingVolumeRaw);
    rememberStaleVolumeRaw(m_latestRequestedVolumeRaw);
    m_staleVolumeRaws.removeAll(v);
    m_pendingVolumeRaw = v;
    m_latestRequestedVolumeRaw = v;
    return ++m_volumeRevision;
}

// The request fields must go too: a pending value left behind would make acceptRemoteVolumeRaw
// refuse each unsolicited report of another value.
void DacVolumeProvider::restoreVolumeBeforeRequest(std::optional<int> savedRaw, std::optional<ValueSource> savedSource,
                                                   double savedPercent) {
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
    m_volumeSource = savedSource;
    m_volumePercent = savedPercent;
    m_volumeRaw = savedRaw;
}

bool DacVolumeProvider::finishVolumeRequest(std::optional<int> read, std::optional<int> savedRaw,
                                            std::optional<ValueSource> savedSource, quint64 revision, int requested,
                                            double savedPercent) {
    // An overtaken request leaves before touching anything, because the pending fields now belong
    // to the newer one.
    if (revision != m_volumeRevision) return false;
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
    // setVolume set the source to localPending, so notifyConfirmed here means that a report was
    // accepted during the wait; its value stands in for the unanswered query.
    if (!read && m_volumeSource == ValueSource::notifyConfirmed) read = m_volumeRaw;
    if (!read) {
        restoreVolumeBeforeRequest(savedRaw, savedSource, savedPercent);
        qCDebug(lcSession).noquote() << "[DacVolumeProvider] DAC协议 音量设置未确认 请求=" + QString::number(requested) + " 设备=<空>";
        m_link.notifyChanged();
        return false;
    }
    applyVolumeRaw(read);
    // A value known only from the query's answer ranks below one that a report confirmed, and
    // takeRefreshedVolume relies on that difference.
    if (m_volumeSource != ValueSource::notifyConfirmed) m_volumeSource = ValueSource::getUnverified;
    // On a mismatch the DAC's value stays shown and the result is still false: 300 requested and
    // 250 read shows 250.
    const bool same = DacVolumeScale::normalizeRaw(*read) == requested;
    qCDebug(lcSession).noquote() << QStringLiteral("[DacVolumeProvider] DAC协议 音量设置确认%1 请求=%2 设备=%3")
                                        .arg(same ? QStringLiteral("完成") : QStringLiteral("不一致"))
                                        .arg(requested)
                                        .arg(*read);
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    return same;
}

QCoro::Task<bool> DacVolumeProvider::setVolume(ServiceInfo device, double percent) {
    // NaN and infinities become 0, since clamp cannot bring a NaN into range.
    const double p = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    QPointer<DacVolumeProvider> self(this);
    const bool connected = co_await m_link.connectToDevice(device);
    if (!self || !connected || !m_link.hasSession()) co_return false;
    const int value = DacVolumeScale::percentToRaw(p);
    // Saved only after connecting, because a change of bound device during that wait runs forget()
    // and would make earlier copies wrong.
    const auto savedRaw = m_volumeRaw;
    const double savedPercent = m_volumePercent;
    const auto savedSource = m_volumeSource;
    const quint64 revision = beginVolumeRequest(value);
    m_volumeSource = ValueSource::localPending;
    applyVolumeRaw(value);
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();

    std::optional<QString> error;
    const QString reason = QStringLiteral("volume");
    const QList<int> payload = DacVolumeScale::volumeSettingPayload(p / 100.0);
    // The callback tells the link whether this setting is still the newest, and also answers false
    // once the provider is gone.
    const auto written = co_await m_link.setTunnelBytes(device, reason, payload, [self, revision] {
        return self && self->m_volumeRevision == revision;
    });
    if (!self) co_return false;
    if (!written) {
        error = written.error().message;
    } else {
        const auto target = m_link.resolveNetRemoteTarget(device);
        if (!target) {
            error = target.error().message;
        } else {
            if (revision != m_volumeRevision) co_return false;  // a newer setting owns the display
            const auto read = co_await m_tunnelVolumeQuery(*target, value);
            if (!self) co_return false;
            co_return finishVolumeRequest(read, savedRaw, savedSource, revision, value, savedPercent);
        }
    }
    // Only the newest request may undo the display; an older failure would otherwise wipe out the
    // value a later setting is showing.
    if (revision == m_volumeRevision) {
        restoreVolumeBeforeRequest(savedRaw, savedSource, savedPercent);
        m_link.setErrorMessage(error);
        m_link.notifyChanged();
    }
    co_return false;
}

QCoro::Task<bool> DacVolumeProvider::setMuted(ServiceInfo device, bool muted) {
    QPointer<DacVolumeProvider> self(this);
    const bool connected = co_await m_link.connectToDevice(device);
    if (!self || !connected || !m_link.hasSession()) co_return false;
    const auto target = m_link.resolveNetRemoteTarget(device);
    // Starts as a failure carrying the resolution error, so an unresolved target falls through to
    // the common error path below without a write.
    DacVolumeResult result = DacVolumeResult::failure(target ? DacNetRemoteError{} : target.error());
    if (target) {
        const DacNetRemoteClient& client = m_link.netRemoteClient();
        const DacNetRemoteTarget t = *target;
        std::function<QCoro::Task<DacVolumeResult>()> write = [&client, t, muted]() -> QCoro::Task<DacVolumeResult> {
            const QString node = kMuteNode;
            const qint64 value = muted ? 1 : 0;
            co_return co_await client.set(t.fsapiPath, t.host, node, t.port, t.scheme, value);
        };
        result = co_await m_link.runInChain(std::move(write));
        if (!self) co_return false;
    }
    if (!result) {
        m_link.setErrorMessage(result.error().message);
        m_link.notifyChanged();
        co_return false;
    }
    m_muted = muted;
    m_link.shownState().muted = muted;
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    co_return true;
}

// Takes reports in three steps. An answer to a query is taken whatever its value and ends all
// bookkeeping. An unsolicited report that differs from the pending value is refused and
// remembered. Otherwise only stale values are refused.
bool DacVolumeProvider::acceptRemoteVolumeRaw(int value, bool answeredQuery) {
    const int v = DacVolumeScale::normalizeRaw(value);
    const auto pending = m_pendingVolumeRaw;
    if (answeredQuery) {
        if (!pending || *pending == v)
            qCDebug(lcSession).noquote() << "[DacVolumeProvider] DAC协议 音量确认成功 来源=通知 数值=" + QString::number(v);
        else
            qCDebug(lcSession).noquote() << QStringLiteral("[DacVolumeProvider] DAC协议 音量确认不一致 来源=通知 请求=%1 设备=%2").arg(*pending).arg(v);
        m_pendingVolumeRaw.reset();
        m_latestRequestedVolumeRaw.reset();
        m_staleVolumeRaws.clear();
        return true;
    }
    if (pending && *pending != v) {
        rememberStaleVolumeRaw(v);
        qCDebug(lcSession).noquote() << QStringLiteral("[DacVolumeProvider] DAC volume remote ignored source=通知 pending=%1 raw=%2").arg(*pending).arg(v);
        return false;
    }
    // The latest request and the stale list outlive the confirmation. After 200 was overtaken by
    // 300, a report of 300 clears the pending value, and a later 200 is still dropped.
    if (!m_staleVolumeRaws.contains(v) || m_latestRequestedVolumeRaw == v) {
        if (pending) {
            qCDebug(lcSession).noquote() << "[DacVolumeProvider] DAC volume remote confirmed source=通知 raw=" + QString::number(v);
            m_pendingVolumeRaw.reset();
        }
        return true;
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DacVolumeProvider] DAC volume remote ignored source=通知 staleRaw=%1 latest=%2")
                                        .arg(v)
                                        .arg(m_latestRequestedVolumeRaw ? QString::number(*m_latestRequestedVolumeRaw)
                                                                        : QStringLiteral("<empty>"));
    return false;
}

// The source is set and announced even when the number is unchanged, since finishVolumeRequest
// reads it to see that a report arrived.
void DacVolumeProvider::applyTunnelVolumeReport(int value, bool answeredQuery) {
    if (!acceptRemoteVolumeRaw(value, answeredQuery)) return;
    const int v = DacVolumeScale::normalizeRaw(value);
    m_tunnelVolumeRaw = v;
    m_volumeSource = ValueSource::notifyConfirmed;
    if (m_volumeRaw != v) applyVolumeRaw(v);
    m_link.notifyChanged();
}

// ---------------------------------------------------------------- the confirming tunnel query

QCoro::Task<std::optional<int>> DacVolumeProvider::queryTunnelVolume(QString reason, std::optional<int> expectedRaw) {
    DacTunnelTransactions::Query q;
    q.bytes = DacTunnelMessage::buildVolumeQuery();
    q.reason = reason;
    q.sourceRevision = m_link.sourceRevision();
    const auto answer = co_await m_link.tunnel().exchange(q);
    // No answer and an answer without a volume both give an empty result. A value other than the
    // expected one is logged but still returned, so the caller decides.
    const std::optional<int> raw = answer ? answer->snapshot.volumeRaw : std::nullopt;
    if (raw && expectedRaw && *raw != *expectedRaw)
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 音量设置未生效 请求=%1 设备=%2").arg(*expectedRaw).arg(*raw);
    co_return raw;
}


// Expects a value that acceptRemoteVolumeRaw has let through; it tests nothing and leaves the
// notification to the caller.
void DacVolumeProvider::takeNotifiedVolume(int raw) {
    m_tunnelVolumeRaw = raw;
    m_volumeSource = ValueSource::notifyConfirmed;
    if (m_volumeRaw != raw) applyVolumeRaw(raw);
}

// Marks only the source, never the value, and cannot displace a better source or a pending
// setting.
void DacVolumeProvider::noteLegacyReading(std::optional<int> legacyRaw) {
    if ((!m_volumeSource || m_volumeSource == ValueSource::legacyFallback) && !m_pendingVolumeRaw && legacyRaw)
        m_volumeSource = ValueSource::legacyFallback;
}

// The first source present wins, so a refresh cannot pull the display back while a setting is
// pending. A remembered tunnel value of 300 also beats a fresh legacy reading. With no source at
// all the shown volume stays.
void DacVolumeProvider::takeRefreshedVolume(std::optional<int> tunnel, std::optional<int> legacy) {
    const auto clamp = [](int v) { return std::clamp(v, 0, DacVolumeScale::kProtocolMax); };
    const auto shownRaw = m_link.playbackState().volumeRaw;
    if (m_pendingVolumeRaw) applyVolumeRaw(m_pendingVolumeRaw);
    else if (tunnel) applyVolumeRaw(clamp(*tunnel));
    else if (m_tunnelVolumeRaw) applyVolumeRaw(clamp(*m_tunnelVolumeRaw));
    else if (m_volumeSource == ValueSource::getUnverified && shownRaw) applyVolumeRaw(clamp(*shownRaw));
    else applyVolumeRaw(DacVolumeScale::legacyToProtocolRaw(legacy));
}
#include "moc_dac_volume_provider.cpp"
