/*
 * Turns the settings provider's about and network sections into one flat map for the page, and
 * carries a rename from input to the player's answer. The map is not cached: info() rebuilds it on
 * each read, and infoChanged tells the page when the provider or the unknown text has changed. A
 * rename is checked first, then sent by a detached coroutine that waits a fixed time, reads the
 * answer and adopts the name only on success. That coroutine can outlive the page, so it holds the
 * page, provider and device list through QPointers.
 */
#include "presentation/screens/device/device_info_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/device/device_model_image_resolver.h"
#include "domain/device/device_name_rules.h"
#include "domain/device/memory_size_text.h"

namespace {
QString imageUrl(const std::optional<QString>& model) {
    return QStringLiteral("qrc:/Vessany/") + DeviceModelImageResolver::resolve(model);
}
}  // namespace

// Both branches return the same 13 keys, so the page never meets an undefined value; a new key
// belongs in both. networkKnown tells an address not read yet from one that was read and is empty.
QVariantMap DeviceInfoController::infoOf(const std::optional<DeviceSettingsInfo>& settings, const QString& unknown) {
    if (!settings) {
        // Nothing read yet: no version or size is made up.
        return {{"model", QString()},   {"softwareVersion", unknown}, {"name", QString()},   {"ip", QString()},
                {"mac", QString()},     {"networkKnown", false},      {"mainChip", QString()}, {"decoderConnected", false},
                {"soundChip", QString()}, {"decoderChip", QString()}, {"storage", unknown},
                {"ram", unknown},
                {"image", imageUrl(std::nullopt)}};
    }
    const DeviceAboutSettings& about = settings->data.about;
    const DeviceNetWorkSettings& net = settings->data.network;
    // The total as the player reports it, the storage size standing in. What
    // the player does not know ("未知", its placeholder) is no figure and
    // reads as the page's own "unknown".
    const std::optional<QString> total = about.totalStorage ? about.totalStorage : about.storage;
    // value_or() steps in only for an absent value, not for an empty string. With no
    // softwareVersion and a firmwareVersion of "2.1" the page shows "2.1"; with neither it shows
    // the unknown text.
    return {{"model", about.deviceModel.value_or(QString())},
            {"softwareVersion", about.softwareVersion.value_or(about.firmwareVersion.value_or(unknown))},
            {"name", about.deviceName},
            {"ip", net.ipAddress},
            {"mac", net.ethMacAddress},
            {"networkKnown", true},
            {"mainChip", about.arm.value_or(QString())},
            {"decoderConnected", about.decoderConnect.value_or(false)},
            {"soundChip", about.soundChip.value_or(QString())},
            {"decoderChip", about.decoderChip.value_or(QString())},
            {"storage", MemorySizeText::usedOfTotal(about.useStorage, total).value_or(unknown)},
            {"ram", MemorySizeText::amount(about.ram).value_or(unknown)},
            {"image", imageUrl(about.deviceModel)}};
}

DeviceInfoController::DeviceInfoController(QObject* parent) : DeviceInfoController(AppClock::forPages(), parent) {}

DeviceInfoController::DeviceInfoController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

void DeviceInfoController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    // On the first call the handle is still empty and this does nothing. Later it cuts the
    // previous provider off, whose changes would otherwise keep refreshing this page.
    disconnect(m_connection);
    m_settings = settings;
    if (m_settings) m_connection = connect(m_settings, &DeviceSettingsProvider::changed, this, &DeviceInfoController::infoChanged);
    emit settingsChanged();
    emit infoChanged();
}

void DeviceInfoController::setUnknownText(const QString& text) {
    if (m_unknown == text) return;
    m_unknown = text;
    emit infoChanged();
}

void DeviceInfoController::setDevices(MdnsDeviceProvider* devices) {
    if (m_devices == devices) return;
    m_devices = devices;
    // infoChanged is not needed, as the info map takes nothing from the device list.
    emit settingsChanged();
}

// Empty until settings were read. rename() also passes this name to the rules as the one to
// compare the input with.
QString DeviceInfoController::currentName() const {
    return m_settings && m_settings->settings() ? m_settings->settings()->data.about.deviceName : QString();
}

bool DeviceInfoController::rename(const QString& input) {
    const DeviceNameRules::Verdict verdict = DeviceNameRules::check(input, currentName());
    if (verdict.refusal != DeviceNameRules::Refusal::none) {
        emit messageRequested(DeviceNameRules::messageKey(verdict.refusal));
        return false;
    }
    if (!m_settings) return false;
    // Sends the name the check returned, not the raw input. The true that follows means the
    // request was started, not that the player accepted it; that comes later through
    // messageRequested.
    Async::startDetached(confirmRename(this, m_settings, m_devices, &m_clock, verdict.name), "device rename");
    return true;
}

// Static and fed by value, so nothing depends on the page staying alive. The Clock pointer
// addresses the clock itself, not a member stored in the page.
QCoro::Task<> DeviceInfoController::confirmRename(QPointer<DeviceInfoController> page,
                                                  QPointer<DeviceSettingsProvider> settings,
                                                  QPointer<MdnsDeviceProvider> devices, Clock* clock,
                                                  QString name) {
    settings->updateDeviceName(name);
    co_await clock->sleep(kRenameResultDelayMs);
    // The player's answer is carried into the session even when the page has
    // closed meanwhile; only the messages need the page.
    if (!settings) co_return;
    const QString result = settings->modifyDeviceNameResult();
    if (result == u"success") {
        // The name enters the held settings only after the player's "success"; a refusal leaves
        // the old one in place, with nothing to roll back.
        settings->adoptDeviceName(name);
        if (devices && devices->hasCurrentDevice()) devices->updateCurrentDeviceName(name);
        if (page) emit page->messageRequested(QStringLiteral("toastDeviceNameChangedSuccess"));
    } else if (result == u"fail") {
        qCWarning(lcUi).noquote() << "[DeviceInfo] the player refused the new name";
        if (page) emit page->messageRequested(QStringLiteral("toastDeviceNameChangedFailed"));
    }
    // Cleared after reading, since a leftover "success" could be taken for the answer to the next
    // rename.
    settings->clearModifyDeviceNameResult();
}

// Only the part before the first underscore counts: "zh_Hans_CN" gives "zh" and the full-width
// colon, "en_US" gives "en" and ": ".
QString DeviceInfoController::labelSeparator(const QString& localeName) {
    const QString language = localeName.section(u'_', 0, 0);
    return language == u"zh" || language == u"ja" ? QStringLiteral("\uFF1A") : QStringLiteral(": ");
}
#include "moc_device_info_controller.cpp"
