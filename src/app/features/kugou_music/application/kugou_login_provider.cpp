#include "features/kugou_music/application/kugou_login_provider.h"
#include "core/log/log_categories.h"
#include "platform/preferences_plugin.h"

KugouLoginProvider::KugouLoginProvider(KugouPhoneAreas& areas, PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_source(areas), m_preferences(preferences) {}

KugouLoginProvider::~KugouLoginProvider() { *m_disposed = true; }

void KugouLoginProvider::dispose() {
    *m_disposed = true;
    disconnect(this, &KugouLoginProvider::changed, nullptr, nullptr);
}

QCoro::Task<> KugouLoginProvider::loadPhoneAreas() {
    if (m_loading || *m_disposed) co_return;
    m_loading = true;
    m_loadFailed = false;
    emit changed();
    const std::shared_ptr<bool> disposed = m_disposed;
    const Outcome<QList<KugouPhoneAreaRef>> loaded = co_await m_source.fetchAllowedPhoneAreas();
    if (*disposed) co_return;
    if (loaded) {
        const QString preferred = m_preferences.value(kPhoneCodeKey).toString().trimmed();
        m_areas = *loaded;
        m_selected.reset();
        for (const QString& code : {preferred, QStringLiteral("+86")}) {
            if (code.isEmpty()) continue;
            const auto hit = std::find_if(m_areas.begin(), m_areas.end(), [&](const KugouPhoneAreaRef& a) { return a->phoneCode == code; });
            if (hit != m_areas.end()) {
                m_selected = *hit;
                break;
            }
        }
        if (!m_selected && !m_areas.isEmpty()) m_selected = m_areas.first();
    } else {
        qCWarning(lcData).noquote() << QStringLiteral("[KugouLogin] phone areas load failed: ") + loaded.message();
        m_loadFailed = true;
    }
    m_loading = false;
    emit changed();
}

bool KugouLoginProvider::selectArea(const KugouPhoneAreaRef& area) {
    if (*m_disposed || !area || !m_areas.contains(area) || m_selected == area) return false;
    m_selected = area;
    emit changed();
    // A failed write only forgets the choice.
    m_preferences.setValue(kPhoneCodeKey, area->phoneCode);
    return true;
}
#include "moc_kugou_login_provider.cpp"
