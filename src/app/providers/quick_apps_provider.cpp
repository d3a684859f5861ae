#include "providers/quick_apps_provider.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include <QPointer>
#include <QVariantMap>

namespace {
constexpr auto kQuickAppsTag = "[HomeQuickApps] ";
}

QuickAppsProvider::QuickAppsProvider(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

QuickAppsProvider* QuickAppsProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::quickAppsProvider); }

void QuickAppsProvider::initialize() {
    if (m_initialized) return;
    m_initialized = true;
    // Not written back here: the cleaned list is stored with the next change.
    m_selection = QuickAppRules::fromStorage(m_services.load ? m_services.load() : QStringList(), naming());
    emit changed();
}

const QuickAppNaming& QuickAppsProvider::naming() const {
    static const QuickAppNaming none;
    return m_services.naming ? *m_services.naming : none;
}

std::optional<QuickAppOption> QuickAppsProvider::option(const QString& id) const {
    for (const auto* list : {&m_installed.streaming, &m_installed.apps, &m_installed.cloud})
        for (const QuickAppOption& o : *list)
            if (o.id() == id) return o;
    for (const QuickAppOption& o : m_selection)
        if (o.id() == id) return o;
    return std::nullopt;
}

QStringList QuickAppsProvider::selectedIds() const {
    QStringList out;
    for (const QuickAppOption& o : m_selection) out.append(o.id());
    return out;
}

bool QuickAppsProvider::isSelected(const QString& id) const {
    return std::any_of(m_selection.cbegin(), m_selection.cend(), [&](const QuickAppOption& o) { return o.id() == id; });
}

QString QuickAppsProvider::setSelected(const QString& id, bool selected) {
    initialize();
    const std::optional<QuickAppOption> picked = option(id);
    if (!picked) return {};
    const QList<QuickAppOption> stored = m_selection;
    QList<QuickAppOption> next = m_selection;
    next.removeIf([&](const QuickAppOption& o) { return o.id() == id; });
    if (selected) next.append(*picked);
    m_selection = std::move(next);
    if (save()) {
        emit changed();
        return {};
    }
    const QString why = m_services.whyNotSaved ? m_services.whyNotSaved() : QString();
    qCWarning(lcApp).noquote() << kQuickAppsTag + QStringLiteral("could not store the picked apps: ") + why;
    // What is shown stays what the next start reads; the store takes the old picks back too.
    m_selection = stored;
    save();
    return why;
}

QString QuickAppsProvider::displayName(const QString& id, const QString& languageCode) const {
    const std::optional<QuickAppOption> o = option(id);
    return o ? o->displayName(languageCode, naming()) : QString();
}

void QuickAppsProvider::refreshInstalledApps() { Async::startDetached(refresh(), "quick apps refresh"); }

QCoro::Task<> QuickAppsProvider::refresh() {
    initialize();
    if (m_isLoading || m_activeDevice.isEmpty() || !m_services.fetch) co_return;
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    m_errorMessage.clear();
    emit changed();

    QPointer<QuickAppsProvider> self(this);
    const FetchReply reply = co_await m_services.fetch();
    if (!self || generation != m_generation) co_return;
    if (!reply.apps) {
        m_errorMessage = reply.error.isEmpty() ? QStringLiteral("Streaming apps response is empty") : reply.error;
        qCWarning(lcApp).noquote() << kQuickAppsTag + QStringLiteral("refresh failed: ") + m_errorMessage;
    } else {
        m_installed = QuickAppRules::installed(*reply.apps, naming());
        QList<QuickAppOption> carried = QuickAppRules::carrySelection(m_selection, m_installed, naming());
        const bool moved = !QuickAppRules::sameIds(carried, m_selection);
        m_selection = std::move(carried);
        if (moved && !save()) m_errorMessage = QStringLiteral("Could not store the picked apps");
    }
    m_isLoading = false;
    emit changed();
}

void QuickAppsProvider::setActiveDevice(const QString& key) {
    initialize();
    const QString trimmed = key.trimmed();
    if (trimmed == m_activeDevice) return;
    m_activeDevice = trimmed;
    // An answer for the previous player is dropped when it comes.
    ++m_generation;
    m_installed = {};
    m_errorMessage.clear();
    m_isLoading = false;
    emit changed();
    if (!m_activeDevice.isEmpty()) refreshInstalledApps();
}

bool QuickAppsProvider::save() {
    QStringList stored;
    for (const QuickAppOption& o : m_selection) stored.append(o.toStorageValue());
    return !m_services.save || m_services.save(stored);
}

QVariantList QuickAppsProvider::toQml(const QList<QuickAppOption>& options) const {
    QVariantList out;
    for (const QuickAppOption& o : options)
        out.append(QVariantMap{{"id", o.id()},
                               {"appName", o.appName},
                               {"category", QuickAppOption::categoryName(o.category)},
                               {"icon", o.homeIconAsset(naming())},
                               {"darkTile", o.hasDarkTile(naming())}});
    return out;
}
#include "moc_quick_apps_provider.cpp"
