#pragma once
#include "app_export.h"
#include "providers/home_layout_list_provider.h"
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The home page's sections in the user's order; library, shortcuts and apps
// always show.
class APP_EXPORT HomeSectionsProvider final : public HomeLayoutListProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HomeSectionsProvider(Storage storage, QObject* parent = nullptr);
    static HomeSectionsProvider* create(QQmlEngine*, QJSEngine*);
    bool setVisible(const QString& id, bool visible) override;
};
