#include "presentation/navigation/app_navigator.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include "presentation/navigation/app_route_rules.h"
#include "presentation/navigation/app_route_table.h"
#include "presentation/widgets/list_key_scrolling.h"
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
// An enum option as a page hands it over: absent, or a whole number that names
// one of the enum's values. Anything else (a text such as "hidden", a number
// past the enum) is refused: read as 0 it would open the page with the wrong chrome.
template <class E>
struct EnumOption {
    std::optional<E> value;
    bool refused = false;
};

template <class E>
EnumOption<E> enumOption(const QVariantMap& options, const char* key) {
    const QVariant v = options.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) return {};
    // A number as C++ or a script hands it over (a script's arrives as a double); never a
    // text or a bool, which Qt would turn into a number all the same.
    const QMetaType type = v.metaType();
    const bool numeric = type == QMetaType::fromType<E>() || type == QMetaType::fromType<int>() ||
                         type == QMetaType::fromType<uint>() || type == QMetaType::fromType<qlonglong>() ||
                         type == QMetaType::fromType<double>();
    // Bounded before the cast: a huge number must not overflow it.
    const double value = numeric ? v.toDouble() : -1;
    const int number = value >= 0 && value < 256 ? int(value) : -1;
    if (number >= 0 && value == double(number) && QMetaEnum::fromType<E>().valueToKey(number))
        return {static_cast<E>(number), false};
    return {std::nullopt, true};
}

QString optionText(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? u'"' + v.toString() + u'"' : v.toString();
}

QVariant callNavigator(QQuickItem* navigator, const char* function, const QVariant& a = {}, const QVariant& b = {}) {
    QVariant answer;
    if (!QMetaObject::invokeMethod(navigator, function, Q_RETURN_ARG(QVariant, answer), Q_ARG(QVariant, a),
                                   Q_ARG(QVariant, b)))
        qCWarning(lcUi).noquote() << "[AppNavigator] navigator has no" << function;
    return answer;
}
// Where Tab (or Backtab) goes when the window's chain would put the keys on a page another
// covers, the way Qt's own step goes on but past that page's controls; null when the chain's
// next stop is in reach (Qt moves the keys itself) or nothing in reach takes them. A covered
// page stays drawn while the page over it slides in, so the chain still holds its controls.
QQuickItem* tabPastCoveredPages(QQuickWindow* window, const QKeyEvent* key) {
    if (!window || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return nullptr;
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backward && key->key() != Qt::Key_Tab) return nullptr;
    // Qt steps on from the first of the focused item and its ancestors that is a Tab stop itself,
    // else from the window's top: a page that kept no control focused starts the chain anew.
    QQuickItem* const holder = window->activeFocusItem();
    QQuickItem* focused = holder;
    while (focused && !focused->activeFocusOnTab()) focused = focused->parentItem();
    if (!focused) focused = window->contentItem();
    QQuickItem* next = focused->nextItemInFocusChain(!backward);
    if (!next || !AppNavigator::isCovered(next)) return nullptr;
    // Bounded: the chain wraps around, and one of a window's stops may lead back to itself.
    for (int step = 0; next && next != focused && step < 4096; ++step) {
        if (!AppNavigator::isCovered(next) && next != window->contentItem()) return next;
        next = next->nextItemInFocusChain(!backward);
    }
    // No stop in reach: the keys stay where they are rather than on a page the user cannot use.
    return holder ? holder : window->contentItem();
}
}  // namespace

AppNavigator::AppNavigator(Clock& clock, const StreamingServiceRegistry* streaming, QObject* parent)
    : QObject(parent), m_clock(clock), m_streaming(streaming) {}

AppNavigator::~AppNavigator() = default;

AppNavigator* AppNavigator::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::appNavigator); }

QQuickItem* AppNavigator::rootNavigator() const { return m_rootNavigator; }

void AppNavigator::setRootNavigator(QQuickItem* navigator) {
    if (m_rootNavigator == navigator) return;
    if (m_rootNavigator) disconnect(m_rootNavigator.data(), nullptr, this, nullptr);
    m_rootNavigator = navigator;
    if (navigator) connect(navigator, &QQuickItem::windowChanged, this, &AppNavigator::watchWindow);
    watchWindow(navigator ? navigator->window() : nullptr);
    emit rootNavigatorChanged();
}

void AppNavigator::watchWindow(QQuickWindow* window) {
    if (m_watchedWindow == window) return;
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window) window->installEventFilter(this);
    m_focusRings.watch(window);
}

bool AppNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_rootNavigator) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat()) QMetaObject::invokeMethod(m_rootNavigator.data(), "goBack", Qt::QueuedConnection);
            return true;
        }
        if (QQuickItem* to = tabPastCoveredPages(m_watchedWindow.data(), key)) {
            to->forceActiveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? Qt::TabFocusReason
                                                                                                     : Qt::BacktabFocusReason);
            return true;
        }
        if (ListKeyScrolling::isScrollKey(key->key(), key->modifiers()))
            return ListKeyScrolling::scroll(m_watchedWindow.data(), key->key(), m_pointer) || QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseMove) m_pointer = static_cast<QMouseEvent*>(event)->scenePosition();
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && m_rootNavigator) {
        // Taken before any item sees it: a list under the pointer must not swallow it.
        if (release) QMetaObject::invokeMethod(m_rootNavigator.data(), "goBack", Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool AppNavigator::isCovered(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        const QQuickItem* holder = at->parentItem();
        if (!holder || !holder->property("isAppNavigator").toBool()) continue;
        const auto* front = holder->property("frontItem").value<QQuickItem*>();
        const auto* current = holder->property("currentItem").value<QQuickItem*>();
        if (at != front && at != current) return true;
    }
    return false;
}

QUrl AppNavigator::pageUrlFor(const QString& routeName) {
    const QUrl url = AppRouteTable::pageUrl(routeName);
    return url.isEmpty() ? AppRouteTable::placeholderUrl() : url;
}

QUrl AppNavigator::builtUrlFor(const QString& routeName) { return AppRouteTable::pageUrl(routeName); }
QStringList AppNavigator::windowLayerUrls() {
    QStringList out;
    for (const QUrl& url : AppRouteTable::windowLayerUrls()) out << url.toString();
    return out;
}

QQuickItem* AppNavigator::nearestNavigator(QQuickItem* context) {
    for (QQuickItem* item = context; item; item = item->parentItem())
        if (item->property("isAppNavigator").toBool()) return item;
    return nullptr;
}

bool AppNavigator::holdsKeyboard(const QQuickItem* route) {
    const QQuickWindow* window = route ? route->window() : nullptr;
    const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    return focused && (focused == route || route->isAncestorOf(focused));
}

bool AppNavigator::handFocusBack(QQuickItem* opener, bool ringed) {
    if (!opener || !opener->window() || !opener->isVisible() || !opener->isEnabled()) return false;
    if (opener->hasActiveFocus()) {
        if (!ringed || opener->property("visualFocus").toBool()) return true;
        // A focus scope below gave it back already, for no reason a ring shows for: given again.
        opener->setFocus(false);
    }
    opener->forceActiveFocus(ringed ? Qt::TabFocusReason : Qt::OtherFocusReason);
    return opener->hasActiveFocus();
}

QObject* AppNavigator::push(QQuickItem* context, const QVariant& page, const QVariantMap& options) {
    const auto chromeOption = enumOption<AppRouteChrome::Value>(options, "chrome");
    const auto motionOption = enumOption<AppRouteMotion::Value>(options, "motion");
    const auto behaviorOption = enumOption<BottomBarBehavior::Value>(options, "bottomBarBehavior");
    for (const auto& [key, refused] : {std::pair{"chrome", chromeOption.refused}, std::pair{"motion", motionOption.refused},
                                       std::pair{"bottomBarBehavior", behaviorOption.refused}}) {
        if (!refused) continue;
        qCWarning(lcUi).noquote() << "[AppNavigator] push of" << page.toString() << "refused:" << key
                                  << optionText(options.value(QLatin1String(key))) << "is not one of its values";
        return nullptr;
    }
    const auto chrome = chromeOption.value.value_or(AppRouteChrome::Standard);
    const auto givenMotion = motionOption.value;
    const auto givenBehavior = behaviorOption.value;
    const QVariant rootOption = options.value(QStringLiteral("rootNavigator"));
    const std::optional<bool> root = rootOption.isValid() && !rootOption.isNull() ? std::optional(rootOption.toBool())
                                                                                   : std::nullopt;

    QQuickItem* navigator = AppRouteRules::usesRootNavigator(chrome, root) ? m_rootNavigator.data()
                                                                           : nearestNavigator(context);
    if (!navigator) {
        qCWarning(lcUi).noquote() << "[AppNavigator] no navigator for the push";
        return nullptr;
    }
    const auto motion = AppRouteRules::effectiveMotion(chrome, givenMotion);
    if (!tryLockTransition(navigator, motion)) return nullptr;

    QVariantMap settings = options.value(QStringLiteral("settings")).toMap();
    // A streaming service's page carries its entry, so the shell can find it open later.
    if (!settings.contains(QStringLiteral("arguments")) && page.typeId() == QMetaType::QString)
        if (const QString entry = StreamingSourceEntries(m_streaming).ofRoute(page.toString()); !entry.isEmpty())
            settings.insert(QStringLiteral("arguments"), entry);
    // Who holds the keyboard now gets it back when the page closes (Escape, Back, its own back).
    QQuickItem* opener = navigator->window() ? navigator->window()->activeFocusItem() : nullptr;
    const int reason = opener ? opener->property("focusReason").toInt() : Qt::OtherFocusReason;
    const bool ringed = opener && (opener->property("visualFocus").toBool() || reason == Qt::TabFocusReason ||
                                   reason == Qt::BacktabFocusReason);
    // A page given as a URL or a Component is one of the app's screens.
    const auto kind = page.typeId() == QMetaType::QString ? AppRouteTable::pageKind(page.toString())
                                                          : AppRouteRules::PageKind::Screen;
    QVariantMap routeRequest{
        {QStringLiteral("opener"), QVariant::fromValue<QObject*>(opener)},
        {QStringLiteral("openerRinged"), ringed},
        {QStringLiteral("chrome"), int(chrome)},
        {QStringLiteral("motion"), int(motion)},
        {QStringLiteral("bottomBarBehavior"), int(AppRouteRules::bottomBarBehaviorOf(kind, chrome, givenBehavior))},
        {QStringLiteral("opaque"), AppRouteRules::opaque(chrome, givenMotion)},
        {QStringLiteral("wrapsBackground"), AppRouteRules::wrapsInBackground(givenMotion)},
        {QStringLiteral("forwardMs"), AppRouteRules::forwardMs(motion)},
        {QStringLiteral("reverseMs"), AppRouteRules::reverseMs(motion)},
        {QStringLiteral("routeName"), settings.value(QStringLiteral("name"))},
        {QStringLiteral("arguments"), settings.value(QStringLiteral("arguments"))},
        {QStringLiteral("properties"), options.value(QStringLiteral("properties")).toMap()},
    };
    if (page.typeId() == QMetaType::QString && AppRouteTable::contains(page.toString())) {
        const QString name = page.toString();
        const QUrl url = AppRouteTable::pageUrl(name);
        routeRequest.insert(QStringLiteral("source"), url.isEmpty() ? AppRouteTable::placeholderUrl() : url);
        QVariantMap properties = AppRouteTable::properties(name, routeRequest.value(QStringLiteral("properties")).toMap());
        if (url.isEmpty()) properties.insert(QStringLiteral("screenName"), AppRouteTable::displayName(name));
        routeRequest.insert(QStringLiteral("properties"), properties);
        if (routeRequest.value(QStringLiteral("routeName")).toString().isEmpty()) routeRequest.insert(QStringLiteral("routeName"), name);
    } else if (qvariant_cast<QQmlComponent*>(page)) {
        routeRequest.insert(QStringLiteral("component"), page);
    } else {
        routeRequest.insert(QStringLiteral("source"), page.toUrl());
    }
    return qvariant_cast<QObject*>(callNavigator(navigator, "pushRoute", routeRequest));
}

bool AppNavigator::maybePopNestedNavigator(QQuickItem* navigator) {
    if (!navigator || navigator->property("depth").toInt() <= 1) return false;
    callNavigator(navigator, "popTop");
    return true;
}

bool AppNavigator::dismissRouteExactly(QQuickItem* navigator, QObject* route, const QVariant& result) {
    if (!navigator || !route) return false;
    const int index = callNavigator(navigator, "routeIndex", QVariant::fromValue(route)).toInt();
    if (index < 0) return false;
    if (index == navigator->property("depth").toInt() - 1)
        callNavigator(navigator, "popTop", result);
    else
        callNavigator(navigator, "removeRoute", QVariant::fromValue(route), result);
    return true;
}

bool AppNavigator::tryLockTransition(QObject* navigator, AppRouteMotion::Value motion) {
    if (!navigator || m_transitionLockedNavigators.contains(navigator)) return false;
    ClockTimer* timer = m_clock.createTimer(this).release();  // parented to this
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this, [this, navigator] { unlock(navigator); });
    // A navigator that goes away must not leave a stale entry for a new one at the same address.
    connect(navigator, &QObject::destroyed, timer, [this, navigator] { unlock(navigator); });
    timer->start(AppRouteRules::lockMs(motion));
    m_transitionLockedNavigators.insert(navigator, timer);
    return true;
}

bool AppNavigator::isTransitionLocked(const QObject* navigator) const {
    return m_transitionLockedNavigators.contains(navigator);
}

void AppNavigator::unlock(QObject* navigator) {
    // deleteLater: this may run inside the timer's own signal.
    if (ClockTimer* timer = m_transitionLockedNavigators.take(navigator)) {
        timer->stop();
        timer->deleteLater();
        emit transitionUnlocked(navigator);
    }
}
#include "moc_app_navigator.cpp"
