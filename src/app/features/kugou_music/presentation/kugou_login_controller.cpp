#include "features/kugou_music/presentation/kugou_login_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/application/kugou_login_provider.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "presentation/widgets/app_clock.h"
#include <algorithm>

namespace {
const QString kLoginTag = QStringLiteral("[KugouLogin] ");
const QString kWrongNumber = QStringLiteral("请输入正确的手机号");
}  // namespace

KugouLoginController::KugouLoginController(QObject* parent) : KugouLoginController(AppClock::forPages(), parent) {}

KugouLoginController::KugouLoginController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    connect(this, &KugouLoginController::changed, this, &KugouLoginController::syncAreas);
}

KugouLoginController::~KugouLoginController() {
    m_left = true;
    if (m_provider) m_provider->dispose();
}

void KugouLoginController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

void KugouLoginController::start() {
    if (m_provider || !m_links || !m_links->service() || !m_links->service()->phoneAreas()) {
        emit changed();
        return;
    }
    m_provider = std::make_unique<KugouLoginProvider>(*m_links->service()->phoneAreas(), m_links->preferences());
    connect(m_provider.get(), &KugouLoginProvider::changed, this, &KugouLoginController::changed);
    Async::startDetached(m_provider->loadPhoneAreas(), "kugou phone areas");
}

void KugouLoginController::retryAreas() {
    if (m_provider) Async::startDetached(m_provider->loadPhoneAreas(), "kugou phone areas");
}

void KugouLoginController::setPhone(const QString& phone) {
    if (m_phone == phone) return;
    m_phone = phone;
    // A new number needs a new code; a running countdown keeps going.
    if (!m_code.isEmpty()) {
        m_code.clear();
        emit codeCleared();
    }
    emit changed();
}

void KugouLoginController::setCode(const QString& code) {
    if (m_code == code) return;
    m_code = code;
    emit changed();
}

QString KugouLoginController::areaCode() const {
    const KugouPhoneAreaRef area = m_provider ? m_provider->selectedArea() : nullptr;
    return area ? area->phoneCode : QStringLiteral("+86");
}

QString KugouLoginController::areaNameKey(const QString& phoneCode) {
    if (phoneCode == u"+86") return QStringLiteral("kugouPhoneRegionMainlandChina");
    if (phoneCode == u"+852") return QStringLiteral("kugouPhoneRegionHongKong");
    if (phoneCode == u"+853") return QStringLiteral("kugouPhoneRegionMacao");
    if (phoneCode == u"+886") return QStringLiteral("kugouPhoneRegionTaiwan");
    return {};
}

void KugouLoginController::syncAreas() {
    if (gone()) return;  // the provider's last words while the page ends
    QList<StreamingRow> rows;
    if (m_provider) {
        const KugouPhoneAreaRef selected = m_provider->selectedArea();
        for (const KugouPhoneAreaRef& a : m_provider->areas()) {
            StreamingRow row;
            row.id = a->phoneCode;
            row.title = a->name;
            row.record = QVariantMap{{"nameKey", areaNameKey(a->phoneCode)},
                                     {"selected", a == selected},
                                     {"key", QStringLiteral("kugou_phone_area_") + a->phoneCode + u'_' + a->name}};
            rows << row;
        }
    }
    m_areas.setRows(std::move(rows));
}

bool KugouLoginController::areasLoading() const { return m_provider && m_provider->isLoading(); }
bool KugouLoginController::areasFailed() const { return !m_provider || m_provider->loadFailed(); }

bool KugouLoginController::showAreaHint() const {
    return !areasLoading() && (areasFailed() || !m_provider || m_provider->areas().isEmpty());
}

QString KugouLoginController::areaHintKey() const {
    return areasFailed() ? QStringLiteral("kugouPhoneRegionsLoadFailed") : QStringLiteral("kugouPhoneRegionsEmpty");
}

QString KugouLoginController::sendLabel() const {
    return m_countdown > 0 ? QString::number(m_countdown) + u's' : kSendLabel;
}

bool KugouLoginController::sendEnabled() const {
    return !busy() && m_countdown == 0 && m_provider && m_provider->selectedArea();
}

bool KugouLoginController::isValidPhone(const KugouPhoneArea* area, const QString& text) {
    return area && area->isValidMobile(KugouPhoneArea::normalizeMobile(text));
}

bool KugouLoginController::loginReady() const {
    return isValidPhone(m_provider ? m_provider->selectedArea().get() : nullptr, m_phone) && !m_code.trimmed().isEmpty();
}

QString KugouLoginController::maskedMobile(const QString& mobile) {
    const QString digits = KugouPhoneArea::normalizeMobile(mobile);
    if (digits.size() <= 4) return QString(digits.size(), u'*');
    return QStringLiteral("****") + digits.right(4);
}

QString KugouLoginController::friendlyError(const QString& message, const QString& fallback) {
    const QString text = message.trimmed();
    return text.isEmpty() ? fallback : text;
}

void KugouLoginController::sendCode() {
    if (busy() || m_countdown > 0 || gone()) return;
    const QString mobile = KugouPhoneArea::normalizeMobile(m_phone);
    if (!isValidPhone(m_provider ? m_provider->selectedArea().get() : nullptr, mobile)) {
        emit toast(kWrongNumber);
        return;
    }
    m_sending = true;
    emit changed();
    Async::startDetached(runSend(mobile, areaCode()), "kugou sms code");
}

QCoro::Task<> KugouLoginController::runSend(QString mobile, QString area) {
    QPointer<KugouLoginController> self(this);
    qCInfo(lcUi).noquote() << kLoginTag + QStringLiteral("code asked for ") + maskedMobile(mobile);
    KugouAuthService* auth = m_links && m_links->service() ? m_links->service()->auth() : nullptr;
    const Outcome<> sent = auth ? co_await auth->requestSmsCode(mobile, area)
                                : Outcome<>(Failure{OutcomeKind::Unsupported, QString()});
    if (!self || self->gone()) co_return;
    if (sent) {
        emit self->toast(QStringLiteral("验证码已发送"));
        self->startCountdown();
    } else {
        qCWarning(lcUi).noquote() << kLoginTag + QStringLiteral("code not sent: ") + sent.message();
        emit self->toast(friendlyError(sent.message(), QStringLiteral("验证码发送失败")));
    }
    self->m_sending = false;
    emit self->changed();
}

void KugouLoginController::startCountdown() {
    if (!m_timer) {
        m_timer = m_clock.createTimer(this);
        m_timer->setSingleShot(false);
        connect(m_timer.get(), &ClockTimer::timeout, this, &KugouLoginController::tick);
    }
    m_timer->stop();
    m_countdown = kCountdownSeconds;
    m_timer->start(1000);
    emit changed();
}

void KugouLoginController::tick() {
    if (gone()) {
        if (m_timer) m_timer->stop();
        return;
    }
    if (m_countdown > 1) {
        --m_countdown;
    } else {
        m_timer->stop();
        m_countdown = 0;
    }
    emit changed();
}

void KugouLoginController::login() {
    if (busy() || gone()) return;
    const QString mobile = KugouPhoneArea::normalizeMobile(m_phone);
    const QString code = m_code.trimmed();
    if (!isValidPhone(m_provider ? m_provider->selectedArea().get() : nullptr, mobile)) {
        emit toast(kWrongNumber);
        return;
    }
    if (code.isEmpty()) {
        emit toast(QStringLiteral("请输入验证码"));
        return;
    }
    m_loggingIn = true;
    emit changed();
    Async::startDetached(runLogin(code, mobile, areaCode()), "kugou sms login");
}

QCoro::Task<> KugouLoginController::runLogin(QString code, QString mobile, QString area) {
    QPointer<KugouLoginController> self(this);
    qCInfo(lcUi).noquote() << kLoginTag + QStringLiteral("login for ") + maskedMobile(mobile);
    KugouAuthService* auth = m_links && m_links->service() ? m_links->service()->auth() : nullptr;
    const Outcome<KugouAuthState> done = auth ? co_await auth->loginWithSmsCode(code, mobile, area)
                                              : Outcome<KugouAuthState>(Failure{OutcomeKind::Unsupported, QString()});
    if (!self || self->gone()) co_return;
    self->m_loggingIn = false;
    emit self->changed();
    if (done) {
        qCInfo(lcUi).noquote() << kLoginTag + QStringLiteral("signed in");
        emit self->toast(QStringLiteral("登录成功"));
        self->m_left = true;
        emit self->succeeded();
        co_return;
    }
    qCWarning(lcUi).noquote() << kLoginTag + QStringLiteral("login failed: ") + done.message();
    emit self->toast(friendlyError(done.message(), QStringLiteral("登录失败")));
}

bool KugouLoginController::beginPicking() {
    if (busy() || m_picking || gone()) return false;
    m_picking = true;
    emit changed();
    return true;
}

void KugouLoginController::endPicking(int index) {
    if (!m_picking) return;
    m_picking = false;
    if (!gone() && m_provider && index >= 0 && index < m_provider->areas().size()) {
        if (m_provider->selectArea(m_provider->areas().at(index)) && !m_code.isEmpty()) {
            m_code.clear();
            emit codeCleared();
        }
    }
    emit changed();
}

void KugouLoginController::leave() {
    m_left = true;
    if (m_timer) m_timer->stop();
}

qreal KugouLoginController::pickerWidth(qreal anchorWidth, qreal availableWidth) {
    return std::max(0.0, std::min({anchorWidth - 24, availableWidth - 32, 440.0}));
}

qreal KugouLoginController::pickerRowHeight(qreal nameHeight, qreal textScale) {
    return std::max({56.0, 20.0 * textScale + 32.0, nameHeight + 24.0});
}

QRectF KugouLoginController::pickerGeometry(const QRectF& anchor, qreal availableWidth, qreal availableHeight,
                                            qreal topInset, qreal bottomInset, qreal keyboardInset,
                                            const QVariantList& rowHeights, bool listShown) {
    const qreal width = pickerWidth(anchor.width(), availableWidth);
    const qreal maxLeft = availableWidth - width - 16;
    const qreal left = maxLeft < 16 ? 16 : std::clamp(anchor.center().x() - width / 2, 16.0, maxLeft);
    qreal content = 144;
    if (listShown) {
        content = 16;
        for (const QVariant& h : rowHeights) content += h.toReal();
    }
    const qreal roomTop = topInset + 16;
    const qreal roomBottom = availableHeight - 16 - std::max(keyboardInset, bottomInset);
    const qreal height = std::clamp(content, 0.0, std::max(0.0, roomBottom - roomTop));
    const qreal lowest = roomBottom - height;
    const qreal top = lowest < roomTop ? roomTop : std::clamp(anchor.top(), roomTop, lowest);
    return {left, top, width, height};
}
#include "moc_kugou_login_controller.cpp"
