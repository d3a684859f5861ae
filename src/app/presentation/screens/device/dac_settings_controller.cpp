/*
 * Backs the DAC page by running one settings provider per DAC and turning its state into gated
 * texts, page changes and message signals. setDac() builds the provider and load() hands it the
 * device to read; either may come first, because the device is remembered and replayed. The
 * provider's changed signal is forwarded as this object's own, so bindings re-read title() and
 * texts(), which compute their values on each call. Rename and the firmware steps run as detached
 * coroutines that, after the provider answers, check that the page and its provider are still the
 * same before emitting anything.
 */
#include "presentation/screens/device/dac_settings_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

namespace {
const QString kDacPageTag = QStringLiteral("[DacSettingsScreen] ");
// The names showPage() accepts. title() compares against the same strings, so a new page has to be
// added in both places, or it shows the device name as its title.
const QStringList kDacPages{QStringLiteral("main"), QStringLiteral("bluetooth"), QStringLiteral("network"), QStringLiteral("info")};
}  // namespace

DacSettingsController::DacSettingsController(QObject* parent) : DacSettingsController(AppClock::forPages(), parent) {}

// The clock is held by reference and handed to each provider built later, so it has to outlive
// this object.
DacSettingsController::DacSettingsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

DacSettingsController::~DacSettingsController() {
    if (m_settings) m_settings->dispose();
}

// Setting the same DAC again returns early, which keeps the current provider and what it has
// loaded. Setting null drops the provider, and getters such as loading() and deviceName() then
// fall back to false or an empty string.
void DacSettingsController::setDac(DacDeviceProvider* dac) {
    if (m_dac == dac) return;
    // Drops every connection from the old DAC to this object; without it the old DAC would go on
    // triggering refreshes of the page.
    if (m_dac) disconnect(m_dac, nullptr, this, nullptr);
    m_dac = dac;
    // Its live Bluetooth state and the DAC's own identity show as they change.
    if (m_dac) connect(m_dac, &DacDeviceProvider::changed, this, &DacSettingsController::changed);
    rebuildProvider();
    emit collaboratorsChanged();
}

void DacSettingsController::setDacInputs(DacInputsProvider* inputs) {
    if (m_inputs == inputs) return;
    m_inputs = inputs;
    emit collaboratorsChanged();
    emit changed();
}

void DacSettingsController::setUnknownText(const QString& text) {
    if (m_unknownText == text) return;
    m_unknownText = text;
    emit changed();
}

void DacSettingsController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

void DacSettingsController::rebuildProvider() {
    // Disposed before it is released. Coroutines still waiting on the old provider find that
    // m_settings no longer holds it and end without a message.
    if (m_settings) m_settings->dispose();
    m_settings.reset();
    if (!m_dac) return;
    m_settings = std::make_unique<DacSettingsProvider>(*m_dac, m_clock);
    connect(m_settings.get(), &DacSettingsProvider::changed, this, &DacSettingsController::changed);
    // Replays the device given to load() before a DAC was set, or the one shown with the previous
    // DAC. It comes after the connect so that changes signalled during the load already reach the
    // page.
    if (m_pendingDevice) load(*m_pendingDevice);
    emit changed();
}

// With no locale name set, the application's default QLocale picks the language.
QString DacSettingsController::gate(const QString& text) const {
    const QLocale locale = m_localeName.isEmpty() ? QLocale() : QLocale(m_localeName);
    return localizeHardcodedUiText(UiTextContext::forLocale(locale), text);
}

void DacSettingsController::load(const QVariantMap& device) {
    // Kept even when there is no provider yet, since rebuildProvider() loads it once a DAC
    // arrives.
    m_pendingDevice = device;
    if (!m_settings) return;
    QMap<QString, QString> attributes;
    // Missing keys don't fail here: an absent QVariant converts to an empty map, an empty string
    // or port 0. Model and serial are the exception below, where an empty string becomes nullopt
    // so that "not given" stays distinct from a value.
    const QVariantMap given = device.value(QStringLiteral("attributes")).toMap();
    for (auto it = given.begin(); it != given.end(); ++it) attributes.insert(it.key(), it.value().toString());
    const QString model = device.value(QStringLiteral("model")).toString();
    const QString serial = device.value(QStringLiteral("serial")).toString();
    const QString address = device.value(QStringLiteral("address")).toString();
    const ServiceInfo entry(attributes, device.value(QStringLiteral("name")).toString(), QStringLiteral("_vsnctrl._tcp"),
                            address, address, device.value(QStringLiteral("port")).toLongLong(),
                            model.isEmpty() ? std::nullopt : std::optional(model),
                            serial.isEmpty() ? std::nullopt : std::optional(serial));
    // Each load starts on the main page. The field is set directly because the changed signal at
    // the end covers the page as well as the new device.
    m_page = QStringLiteral("main");
    Async::startDetached(m_settings->load(entry), "dac settings load");
    emit changed();
}

// The Bluetooth and information titles are returned as identifiers, without passing the gate; the
// network title is gated text. The main page falls through to the device name, which is empty
// while there is no provider.
QString DacSettingsController::title() const {
    if (m_page == u"bluetooth") return QStringLiteral("audioPortBluetoothShort");
    if (m_page == u"network") return gate(QStringLiteral("网络状态"));
    if (m_page == u"info") return QStringLiteral("deviceInfo");
    return deviceName();
}

DacSettingsController::LiveValues DacSettingsController::liveValues() const {
    LiveValues live;
    // Only the connected DAC's reports are this page's when it shows that DAC.
    if (!m_dac || !m_settings || !m_settings->device() || !m_dac->isConnectedTo(*m_settings->device())) return live;
    // The condition tests whether a state is known, not whether it is connected. An optional
    // holding false enters and gives "未连接", while nullopt leaves bluetoothText empty and texts()
    // uses the stored status.
    if (const std::optional<bool> connected = m_inputs ? m_inputs->isBluetoothConnected() : std::nullopt)
        live.bluetoothText = *connected ? QStringLiteral("已连接") : QStringLiteral("未连接");
    if (const auto& identity = m_dac->playbackState().identity) {
        // The trimmed copy only decides whether the DAC gave a usable version. A blank or unknown
        // one leaves the field empty, so a value loaded earlier is not replaced by nothing.
        const QString version = identity->firmwareVersion.trimmed();
        if (!version.isEmpty() && version != DacSettingsState::kUnknown)
            live.firmwareVersion = DacSettingsProvider::firmwareText(identity->firmwareVersion);
        if (!identity->modelName.trimmed().isEmpty()) live.modelName = identity->modelName.trimmed();
    }
    return live;
}

// Builds the whole map anew on each read. Labels are keyed by their own Chinese literal and values
// by an English id, so the QML has to use exactly these keys. Live values win over the stored
// state wherever both exist.
QVariantMap DacSettingsController::texts() const {
    if (!m_settings) return {};
    const DacSettingsState& s = m_settings->state();
    const LiveValues live = liveValues();
    const QString firmware = live.firmwareVersion.value_or(s.firmwareVersion);
    // What the DAC did not report reads as the catalogue's "unknown".
    const auto gateOwn = [this](const QString& value) {
        // The unknown placeholder becomes the catalogue's word only when one was set; otherwise it
        // goes through the gate like any other text.
        return value == DacSettingsState::kUnknown && !m_unknownText.isEmpty() ? m_unknownText : gate(value);
    };
    QVariantMap t;
    for (const char* literal : {"重命名", "网络状态", "蓝牙", "设备信息", "网络连接", "网络名称", "MAC地址", "信号强度",
                                "蓝牙名称", "连接状态", "固件版本", "设备型号", "保存", "保存中", "IP"})
        t.insert(QString::fromUtf8(literal), gate(QString::fromUtf8(literal)));
    t.insert(QStringLiteral("bluetoothValue"), gateOwn(live.bluetoothText.value_or(s.bluetoothStatus)));
    t.insert(QStringLiteral("firmwareValue"), gateOwn(firmware));
    t.insert(QStringLiteral("networkStatus"), gateOwn(s.networkStatus));
    // What the DAC reported is shown as it came; the app's own words for
    // "unknown" and the signal grades are ours to translate.
    const auto reported = [&gateOwn](const QString& value) {
        // A network named "蓝牙" is not in this list and is shown untouched, although the same word
        // used as a label above is translated.
        static const QStringList kOwnWords{DacSettingsState::kUnknown, QStringLiteral("非常好"), QStringLiteral("好"),
                                           QStringLiteral("一般"), QStringLiteral("弱")};
        return kOwnWords.contains(value) ? gateOwn(value) : value;
    };
    t.insert(QStringLiteral("wifiName"), reported(s.wifiName));
    t.insert(QStringLiteral("ipAddress"), reported(s.ipAddress));
    t.insert(QStringLiteral("macAddress"), reported(s.macAddress));
    t.insert(QStringLiteral("signalStrength"), reported(s.signalStrength));
    t.insert(QStringLiteral("bluetoothName"), reported(s.bluetoothName));
    t.insert(QStringLiteral("bluetoothConnection"), gateOwn(live.bluetoothText.value_or(s.bluetoothConnectionStatus)));
    t.insert(QStringLiteral("firmwareVersion"), reported(firmware));
    t.insert(QStringLiteral("modelName"), reported(live.modelName.value_or(s.modelName)));
    return t;
}

void DacSettingsController::showPage(const QString& page) {
    // Unknown names and the current page are ignored without a signal, so bindings are not
    // refreshed for nothing.
    if (!kDacPages.contains(page) || page == m_page) return;
    m_page = page;
    emit changed();
}

// From "network" the first call shows the main page and returns true; a second call returns false.
bool DacSettingsController::back() {
    if (m_page == u"main") return false;
    showPage(QStringLiteral("main"));
    return true;
}

void DacSettingsController::rename(const QString& name) {
    if (!m_settings) return;
    // The values are passed as parameters, not captured: a coroutine copies its parameters into
    // its frame, while captures would vanish with the temporary lambda at the first suspension.
    Async::startDetached([](QPointer<DacSettingsController> self, DacSettingsProvider* settings, QString text) -> QCoro::Task<> {
        const bool saved = co_await settings->rename(text);
        // The QPointer turns null once the page is destroyed, and the comparison catches a
        // provider replaced while waiting. The null test has to come first, as the second one
        // reads through self.
        if (!self || self->m_settings.get() != settings) co_return;
        if (saved) {
            emit self->renamed();
            emit self->message(self->gate(QStringLiteral("保存成功")));
            // The device lists show the new name.
            if (self->m_dac) {
                // The name is already saved and reported by now, so the outcome of this reload is
                // ignored and changes nothing the user was told.
                const Outcome<> reloaded = co_await self->m_dac->loadConfiguredDevices();
                Q_UNUSED(reloaded)
            }
            co_return;
        }
        // The provider's own error goes out as it is; only the fallback text is gated.
        emit self->renameFailed(settings->state().errorMessage.value_or(self->gate(QStringLiteral("保存失败"))));
    }(this, m_settings.get(), name), "dac rename");
}

// Returns the text ungated, as a static method has no locale to translate for; the caller decides
// whether to gate it. Without a result, a non-empty error wins over the general text.
std::optional<QString> DacSettingsController::firmwareCheckMessage(const std::optional<DacFirmwareUpdateInfo>& result,
                                                                   const std::optional<QString>& error) {
    if (!result) return error && !error->isEmpty() ? *error : QStringLiteral("设备固件更新接口不可用");
    switch (result->state) {
    case DacFirmwareUpdateState::updateAvailable: return std::nullopt;
    case DacFirmwareUpdateState::upToDate: return QStringLiteral("当前已是最新固件");
    case DacFirmwareUpdateState::checkFailed: return QStringLiteral("设备固件检查失败");
    default: return QStringLiteral("设备未返回有效的固件检查结果");
    }
}

void DacSettingsController::checkFirmware() {
    // A second request during a running check is dropped, so one check gives one answer.
    if (!m_settings || m_settings->isCheckingFirmwareUpdate()) return;
    qCDebug(lcUi).noquote() << kDacPageTag + QStringLiteral("firmware check started");
    Async::startDetached([](QPointer<DacSettingsController> self, DacSettingsProvider* settings) -> QCoro::Task<> {
        const std::optional<DacFirmwareUpdateInfo> result = co_await settings->checkFirmwareUpdate();
        // Closed meanwhile: nothing is shown.
        if (!self || self->m_settings.get() != settings) co_return;
        const std::optional<QString> error = settings->state().errorMessage;
        if (result)
            qCDebug(lcUi).noquote() << kDacPageTag + QStringLiteral("firmware check: state=%1 version=%2 progress=%3 mandatory=%4")
                                                     .arg(int(result->state))
                                                     .arg(result->version.value_or(QStringLiteral("null")))
                                                     .arg(result->progress)
                                                     .arg(result->mandatory ? 1 : 0);
        else
            qCDebug(lcUi).noquote() << kDacPageTag + QStringLiteral("firmware check failed: ") + error.value_or(QString());
        if (const std::optional<QString> text = firmwareCheckMessage(result, error)) {
            // The DAC's own error text is shown as it is; our literals pass the gate.
            emit self->message(!result && error && !error->isEmpty() ? *text : self->gate(*text));
            co_return;
        }
        // Reached only with an update on offer: a missing result and every other state gave a text
        // above, so result can be dereferenced here.
        emit self->firmwareDialogRequested(
            self->gate(result->mandatory ? QStringLiteral("发现重要固件更新") : QStringLiteral("发现新固件")),
            result->version.value_or(QString()), result->summary.value_or(QString()),
            self->gate(QStringLiteral("开始升级后设备将重启，请保持设备供电和网络连接。")));
    }(this, m_settings.get()), "dac firmware check");
}

void DacSettingsController::answerFirmwareDialog(bool update) {
    qCDebug(lcUi).noquote() << kDacPageTag + QStringLiteral("firmware dialog answered: ") + (update ? QStringLiteral("update") : QStringLiteral("later"));
    // Choosing "later" ends here, after the log entry, and sends nothing to the DAC.
    if (!update || !m_settings) return;
    Async::startDetached([](QPointer<DacSettingsController> self, DacSettingsProvider* settings) -> QCoro::Task<> {
        const bool started = co_await settings->startFirmwareUpdate();
        if (!self || self->m_settings.get() != settings) co_return;
        qCDebug(lcUi).noquote() << kDacPageTag + QStringLiteral("firmware start: ") + (started ? QStringLiteral("ok") : QStringLiteral("failed"));
        // On failure a non-empty provider error is shown untranslated, and the gated general text
        // only when there is none.
        const std::optional<QString> error = settings->state().errorMessage;
        if (started) emit self->message(self->gate(QStringLiteral("设备已进入固件升级流程，即将重启")));
        else if (error && !error->isEmpty()) emit self->message(*error);
        else emit self->message(self->gate(QStringLiteral("启动设备固件升级失败")));
    }(this, m_settings.get()), "dac firmware start");
}
#include "moc_dac_settings_controller.cpp"
