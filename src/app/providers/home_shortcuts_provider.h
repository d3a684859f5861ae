#pragma once
#include "app_export.h"
#include "providers/home_layout_list_provider.h"
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The home page's feature shortcuts in the user's order; one stays visible.
class APP_EXPORT HomeShortcutsProvider final : public HomeLayoutListProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HomeShortcutsProvider(Storage storage, QObject* parent = nullptr);
    static HomeShortcutsProvider* create(QQmlEngine*, QJSEngine*);
    bool setVisible(const QString& id, bool visible) override;
};
