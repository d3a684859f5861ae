#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_phone_areas.h"
#include <QObject>
#include <memory>

class PreferencesPlugin;

// The state behind the Kugou login page: the allowed phone areas, loaded when
// the page opens, with the area chosen last time (else "+86") preselected and
// each new choice remembered.
class APP_EXPORT KugouLoginProvider final : public QObject {
    Q_OBJECT
public:
    static inline const QString kPhoneCodeKey = QStringLiteral("kugou_login_phone_code");
    KugouLoginProvider(KugouPhoneAreas& areas, PreferencesPlugin& preferences, QObject* parent = nullptr);
    ~KugouLoginProvider() override;

    const QList<KugouPhoneAreaRef>& areas() const { return m_areas; }
    KugouPhoneAreaRef selectedArea() const { return m_selected; }
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }

    QCoro::Task<> loadPhoneAreas();
    // True when the selection changed; only a listed area (the same object) is taken.
    bool selectArea(const KugouPhoneAreaRef& area);
    // A load that ends afterwards changes nothing and tells no one.
    void dispose();

signals:
    void changed();

private:
    KugouPhoneAreas& m_source;
    PreferencesPlugin& m_preferences;
    QList<KugouPhoneAreaRef> m_areas;
    KugouPhoneAreaRef m_selected;
    bool m_loading = false;
    bool m_loadFailed = false;
    std::shared_ptr<bool> m_disposed = std::make_shared<bool>(false);
};
