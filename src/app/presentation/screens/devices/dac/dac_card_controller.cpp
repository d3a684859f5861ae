/*
 * Backs a DAC card by joining three sources: the entry set from QML, the providers taken from the
 * services object, and the local state of a volume drag. Getters compute their values on demand
 * through DacCardRules, so nothing derived is cached and a change is announced by signal alone.
 * The entry setters emit entryChanged for the texts and, where status or connection may differ,
 * stateChanged as well. Commands run as detached coroutines that toast on failure, and they have
 * to check that the card still exists after each wait.
 */
#include "presentation/screens/devices/dac/dac_card_controller.h"
#include "core/async/detached_task.h"
#include "presentation/screens/devices/dac/dac_card_rules.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_volume_provider.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include "app_localizations.h"
#include <algorithm>
#include <cmath>

// A card reads offline until QML sets the online property.
DacCardController::DacCardController(QObject* parent) : QObject(parent) { m_entry.isOnline = false; }

DevicesServices* DacCardController::services() const { return m_services; }

void DacCardController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    // The old provider is cut off before the pointer is replaced; otherwise its changes would keep
    // refreshing a card that no longer reads from it.
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_services = services;
    m_provider = services ? services->dacProvider() : nullptr;
    m_volume = services ? services->dacVolume() : nullptr;
    if (m_provider) connect(m_provider, &DacDeviceProvider::changed, this, &DacCardController::stateChanged);
    emit servicesChanged();
    emit stateChanged();
}

void DacCardController::setName(const QString& v) {
    if (v == m_entry.name) return;
    m_entry.name = v;
    emit entryChanged();
    emit stateChanged();
}

void DacCardController::setAddress(const QString& v) {
    if (v == m_entry.address) return;
    m_entry.address = v;
    // The host name follows the address, so code that reads either field of the entry gets the
    // same value.
    m_entry.hostName = v;
    emit entryChanged();
    emit stateChanged();
}

void DacCardController::setPort(int v) {
    if (v == m_entry.port) return;
    m_entry.port = v;
    // The port is part of settingsPageKey, whose binding listens to entryChanged.
    emit entryChanged();
}

void DacCardController::setModel(const QString& v) {
    // An empty text from QML becomes "no value", so setting "" on an entry without a model changes
    // nothing and emits nothing.
    const auto next = v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    if (next == m_entry.model) return;
    m_entry.model = next;
    emit entryChanged();
    emit stateChanged();
}

void DacCardController::setSerial(const QString& v) {
    const auto next = v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    if (next == m_entry.sn) return;
    m_entry.sn = next;
    emit entryChanged();
    emit stateChanged();
}

QVariantMap DacCardController::attributes() const {
    QVariantMap out;
    for (auto it = m_entry.attributes.cbegin(); it != m_entry.attributes.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}

void DacCardController::setAttributes(const QVariantMap& v) {
    QMap<QString, QString> next;
    for (auto it = v.cbegin(); it != v.cend(); ++it) next.insert(it.key(), it.value().toString());  // any value by its text
    // The comparison runs on the converted texts, so replacing the number 1 with the text "1"
    // emits no signal.
    if (next == m_entry.attributes) return;
    m_entry.attributes = next;
    emit entryChanged();
    emit stateChanged();
}

void DacCardController::setOnline(bool v) {
    if (v == m_entry.isOnline) return;
    m_entry.isOnline = v;
    emit entryChanged();
    emit stateChanged();
}

QString DacCardController::displayName() const { return DacCardRules::displayName(m_entry); }
QString DacCardController::modelName() const { return DacCardRules::modelName(m_entry).value_or(QString()); }
bool DacCardController::showModelOnIdle() const { return DacCardRules::showModelOnIdleCard(m_entry); }
QString DacCardController::imageSource() const { return DacCardRules::imageSource(m_entry); }
QString DacCardController::settingsPageKey() const { return DacCardRules::settingsPageKey(m_entry); }

QString DacCardController::status() const {
    // Either source is enough: the provider recognising the entry, or the attribute holding
    // exactly "true". A boolean true set from QML also matches, since setAttributes() stores it as
    // that text.
    const bool configured = (m_provider && m_provider->isConfiguredDevice(m_entry)) ||
                            m_entry.attributes.value(QStringLiteral("dacConfigured")) == u"true";
    switch (DacCardRules::status(configured, m_entry.isOnline)) {
    case DacCardRules::Status::configured: return QStringLiteral("configured");
    case DacCardRules::Status::online: return QStringLiteral("online");
    case DacCardRules::Status::offline: return QStringLiteral("offline");
    }
    return {};
}

QColor DacCardController::statusColor() const {
    const QString s = status();
    if (s == u"configured") return QColor(0x4C, 0x8D, 0xFF);
    if (s == u"online") return QColor(0x34, 0xC7, 0x59);
    return QColor(Qt::gray);
}

bool DacCardController::connected() const { return m_provider && m_provider->isConnectedTo(m_entry); }
// Asks about the provider as a whole, not this entry, so a connect to another DAC also blocks the
// volume and mute commands here.
bool DacCardController::connecting() const { return m_provider && m_provider->isConnecting(); }
bool DacCardController::muted() const { return m_volume && m_volume->muted(); }

double DacCardController::volume() const {
    // Without a volume provider the card shows 50, which volumeLabel() turns into "-30 dB".
    return DacCardRules::shownVolume(m_dragging, m_dragValue, m_volume ? m_volume->volumePercent() : 50.0);
}

QString DacCardController::volumeLabel() const { return DacCardRules::volumeDbLabel(volume()); }

void DacCardController::beginVolumeDrag(double value) {
    if (connecting()) return;
    m_dragging = true;
    // With dragging passed as false, shownVolume() returns its third argument made finite and
    // clamped, so it serves here as a plain range check: 120 becomes 100.
    m_dragValue = DacCardRules::shownVolume(false, 0, value);
    emit stateChanged();
}

void DacCardController::updateVolumeDrag(double value) {
    if (!m_dragging || connecting()) return;
    m_dragValue = DacCardRules::shownVolume(false, 0, value);
    emit stateChanged();
}

void DacCardController::endVolumeDrag(double value) {
    if (!m_dragging || connecting()) return;
    // Cleared before the signal, so bindings that re-read volume() get the provider's value again.
    // The command uses the value passed in, not the last m_dragValue.
    m_dragging = false;
    emit stateChanged();
    Async::startDetached(setVolume(DacCardRules::shownVolume(false, 0, value)), "DAC card volume");
}

void DacCardController::toggleMute() {
    if (connecting()) return;
    Async::startDetached(setMuted(!muted()), "DAC card mute");
}

void DacCardController::failed(const QString& fallback) {
    // The reason comes from the device provider, although the commands go through the volume
    // provider. Without one, failureText() returns the fallback.
    const auto reason = m_provider ? m_provider->errorMessage() : std::nullopt;
    if (ScreenFeedback* feedback = m_services ? m_services->feedback() : nullptr)
        feedback->toastFor(DacCardRules::failureText(reason, fallback, feedback->catalogue()), kToastMs);
}

QCoro::Task<> DacCardController::setVolume(double value) {
    if (!m_volume) co_return;
    // The card can be destroyed while the command is pending. The weak pointer lives in the
    // coroutine frame, so it can be tested after the wait without touching the object; failed()
    // may run only once that test has passed.
    std::weak_ptr<bool> alive = m_alive;
    const bool ok = co_await m_volume->setVolume(m_entry, value);
    if (alive.expired() || ok) co_return;
    failed(kVolumeFailed);
}

QCoro::Task<> DacCardController::setMuted(bool muted) {
    if (!m_volume) co_return;
    std::weak_ptr<bool> alive = m_alive;
    // Same rule as in setVolume(): no member is read after this wait until the weak pointer has
    // been tested.
    const bool ok = co_await m_volume->setMuted(m_entry, muted);
    if (alive.expired() || ok) co_return;
    failed(kMuteFailed);
}
#include "moc_dac_card_controller.cpp"
