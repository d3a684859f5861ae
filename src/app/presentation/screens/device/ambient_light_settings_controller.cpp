/*
 * Keeps the ambient light card's state and sends changes to the settings provider. Switches
 * (on/off and mode) are shown at once, block further switches and roll back when refused. Hue and
 * brightness follow the finger and go out through a debounce timer, with one colour request in
 * flight at a time. Coroutines hold the controller by QPointer, so an answer that arrives after it
 * is gone is dropped.
 */
#include "presentation/screens/device/ambient_light_settings_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include <algorithm>
#include <cmath>

// Grey, black and white have no hue and Qt reports -1 for them; they are mapped to 0, which is
// red.
double AmbientLightSettingsController::hueOf(int red, int green, int blue) {
    const double hue = QColor::fromRgb(red, green, blue).hsvHueF();
    return hue < 0 ? 0.0 : hue * 360.0;
}

// Saturation and value are always full, so 120 gives a turn of 1/3 and pure green. Brightness
// travels separately and never darkens this colour.
QColor AmbientLightSettingsController::colorOfHue(double hue) {
    // 360 is red again, as 0 is.
    const double turn = std::fmod(std::clamp(hue, 0.0, 360.0), 360.0) / 360.0;
    return QColor::fromHsvF(float(turn), 1.0f, 1.0f).toRgb();
}

AmbientLightSettingsController::AmbientLightSettingsController(QObject* parent) : AmbientLightSettingsController(AppClock::forPages(), parent) {}

AmbientLightSettingsController::AmbientLightSettingsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    m_debounce = m_clock.createTimer(this);
    m_debounce->setSingleShot(true);
    // A send from the timer is unconfirmed, so its refusal raises no saveFailed.
    connect(m_debounce.get(), &ClockTimer::timeout, this, [this] { sendColor(false); });
}

AmbientLightSettingsController::~AmbientLightSettingsController() = default;

void AmbientLightSettingsController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    emit collaboratorsChanged();
}

void AmbientLightSettingsController::start() {
    if (!m_settings) return;
    Async::startDetached([](QPointer<AmbientLightSettingsController> self,
                            QPointer<DeviceSettingsProvider> settings) -> QCoro::Task<> {
        co_await settings->requestDeviceSettings();
        // The request's result is not looked at: the state is synced from whatever the provider
        // holds, or from defaults, and loading ends either way.
        if (self) self->syncFromProvider();
    }(this, m_settings), "ambient light read");
}

void AmbientLightSettingsController::syncFromProvider() {
    DeviceDisplaySettings display;
    if (m_settings && m_settings->settings()) display = m_settings->settings()->data.display;
    // A missing value takes the fallback and any other is forced into a byte: 300 becomes 255 and
    // -5 becomes 0.
    const auto byte = [](std::optional<qint64> v, int fallback) { return int(std::clamp<qint64>(v.value_or(fallback), 0, 255)); };
    // Only the hue survives the reading. A pale stored colour is shown, and sent next time, as the
    // fully saturated one of the same hue.
    m_hue = hueOf(byte(display.ambientLightRed, 255), byte(display.ambientLightGreen, 200), byte(display.ambientLightBlue, 0));
    const qint64 mode = display.ambientLightMode.value_or(0);
    // An unknown mode such as 3 falls back to 0 instead of being clamped to the nearest one.
    m_mode = mode >= 0 && mode <= 2 ? int(mode) : 0;
    m_enabled = display.ambientLightStatus.value_or(true);
    m_brightness = byte(display.ambientLightBrightness, 128);
    m_loading = false;
    emit stateChanged();
}

void AmbientLightSettingsController::setEnabled(bool value) {
    if (m_updating || value == m_enabled) return;
    runSwitch(false, value);
}

void AmbientLightSettingsController::setMode(int mode) {
    if (!m_enabled || m_updating || mode == m_mode) return;
    runSwitch(true, mode);
}

// On/off and mode show at once, block the card, and go back when refused.
void AmbientLightSettingsController::runSwitch(bool isMode, int value) {
    if (!m_settings) return;
    // One int carries either kind of switch, with on/off as 1 or 0, so the same code can restore
    // both.
    const int old = isMode ? m_mode : int(m_enabled);
    if (isMode) m_mode = value;
    else m_enabled = value != 0;
    m_updating = true;
    emit stateChanged();
    Async::startDetached([](QPointer<AmbientLightSettingsController> self, QPointer<DeviceSettingsProvider> settings,
                            bool isMode, int value, int old) -> QCoro::Task<> {
        bool taken = false;
        if (isMode) taken = co_await settings->updateAmbientLightMode(value);
        else taken = co_await settings->updateAmbientLightEnabled(value != 0);
        if (!self) co_return;
        // With mode 1 changed to 2 and refused, kept is 1 and the card returns to it before
        // saveFailed is emitted.
        const int kept = taken ? value : old;
        if (isMode) self->m_mode = kept;
        else self->m_enabled = kept != 0;
        self->m_updating = false;
        emit self->stateChanged();
        if (!taken) emit self->saveFailed();
    }(this, m_settings, isMode, value, old), "ambient light switch");
}

void AmbientLightSettingsController::updateColor(double x, double width) {
    // Guards the division below before the bar has a width. With width 200, x = 50 gives hue 90,
    // and x = 250 is clamped to the end, 360.
    if (width <= 0) return;
    m_hue = std::clamp(x, 0.0, width) / width * 360.0;
    emit stateChanged();
    scheduleColorUpdate();
}

void AmbientLightSettingsController::setBrightness(double value) {
    m_brightness = std::clamp(value, 0.0, 255.0);
    emit stateChanged();
    scheduleColorUpdate();
}

void AmbientLightSettingsController::scheduleColorUpdate() {
    // Hue and brightness share this timer, and sendColor reads both when it fires, so one request
    // carries the latest of each.
    if (m_debounce) m_debounce->start(kColorDebounceMs);
}

// Stops the timer first, so a direct call replaces the waiting debounced send. While the light is
// off nothing is sent, and that includes a queued follow-up.
void AmbientLightSettingsController::sendColor(bool confirm) {
    if (m_debounce) m_debounce->stop();
    if (!m_enabled || !m_settings) return;
    if (m_sendingColor) {
        // Only the need for another send is queued, not the colour: the follow-up reads the values
        // current at that time. Several calls merge into one, which is confirmed if any of them
        // was.
        m_hasPendingColor = true;
        m_pendingConfirm = m_pendingConfirm || confirm;
        return;
    }
    m_sendingColor = true;
    const QColor color = selectedColor();
    Async::startDetached([](QPointer<AmbientLightSettingsController> self, QPointer<DeviceSettingsProvider> settings,
                            QColor color, int brightness, bool confirm) -> QCoro::Task<> {
        const bool taken = co_await settings->updateAmbientLightColor(color.red(), color.green(), color.blue(),
                                                                      brightness, confirm);
        if (!self) co_return;
        self->m_sendingColor = false;
        if (!taken && confirm) emit self->saveFailed();
        if (self->m_hasPendingColor) {
            const bool next = self->m_pendingConfirm;
            // Both flags and m_sendingColor are cleared before the call; otherwise sendColor would
            // queue itself again instead of sending, or a later follow-up would inherit an old
            // confirm.
            self->m_hasPendingColor = false;
            self->m_pendingConfirm = false;
            self->sendColor(next);
        }
    }(this, m_settings, color, qRound(m_brightness), confirm), "ambient light colour");
}
#include "moc_ambient_light_settings_controller.cpp"
