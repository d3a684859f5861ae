#include "presentation/screens/device/screensaver_settings_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"

const QList<ScreensaverSettingsController::Option>& ScreensaverSettingsController::options() {
    static const QList<Option> table{
        {"digital_clock", 0, "screensaverStyleDigitalClock"},
        {"warm_glow", 7, "screensaverStyleWarmGlow"},
        {"spectrum", 1, "screensaverStyleSpectrumJump"},
        {"vu_meter", 2, "screensaverStyleVuMeter"},
        {"vinyl", 3, "screensaverStyleVinylRecord"},
        {"off", 4, "screensaverBlackScreen"},
        {"floating_lyric", 5, "screensaverFloatingLyric"},
        {"spatial_lyric", 6, "screensaverSpatialLyric"},
    };
    return table;
}

ScreensaverSettingsController::ScreensaverSettingsController(QObject* parent) : ScreensaverSettingsController(AppClock::forPages(), parent) {}

ScreensaverSettingsController::ScreensaverSettingsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, &ScreensaverSettingsController::requestApply);
}

ScreensaverSettingsController::~ScreensaverSettingsController() = default;

void ScreensaverSettingsController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    emit collaboratorsChanged();
}

QVariantList ScreensaverSettingsController::optionsForQml() const {
    QVariantList list;
    for (const Option& o : options())
        list << QVariantMap{{"id", QString::fromLatin1(o.id)}, {"style", o.style}, {"nameKey", QString::fromLatin1(o.nameKey)}};
    return list;
}

std::optional<int> ScreensaverSettingsController::reportedStyle() const {
    if (!m_settings || !m_settings->settings()) return std::nullopt;
    const std::optional<qint64> style = m_settings->settings()->data.display.screenSaverStyle;
    for (const Option& o : options())
        if (style && *style == o.style) return o.style;
    return std::nullopt;
}

void ScreensaverSettingsController::setHighlighted(std::optional<int> style) {
    if (m_highlighted == style) return;
    m_highlighted = style;
    emit highlightedChanged();
}

void ScreensaverSettingsController::start() { setHighlighted(reportedStyle()); }

void ScreensaverSettingsController::select(int style) {
    if (m_highlighted == style) return;
    setHighlighted(style);
    m_send->pending = style;
    if (m_timer) m_timer->start(kApplyDelayMs);
}

void ScreensaverSettingsController::requestApply() {
    if (m_send->applying) m_send->reapply = true;
    else applyPending();
}

void ScreensaverSettingsController::leave() {
    m_send->left = true;
    if (m_timer) m_timer->stop();
    if (!m_send->pending) return;
    m_send->reapply = true;
    if (!m_send->applying) applyPending();
}

void ScreensaverSettingsController::applyPending() {
    if (m_send->applying || !m_send->pending || !m_settings) return;
    // One send at a time; what was chosen meanwhile goes next, also after the page went.
    Async::startDetached([](QPointer<ScreensaverSettingsController> self, QPointer<DeviceSettingsProvider> settings,
                            std::shared_ptr<SendState> send) -> QCoro::Task<> {
        while (send->pending && settings) {
            const int style = *send->pending;
            send->pending.reset();
            send->reapply = false;
            send->applying = true;
            const bool taken = co_await settings->applyScreenSaverStyle(style);
            send->applying = false;
            if (self && !send->left && !taken && !send->pending) self->setHighlighted(self->reportedStyle());
            const bool timerWaits = self && self->m_timer && self->m_timer->isActive();
            if (!send->reapply || (!send->left && timerWaits)) co_return;
        }
    }(this, m_settings, m_send), "screensaver style");
}
#include "moc_screensaver_settings_controller.cpp"
