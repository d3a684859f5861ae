#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_app_mapper.h"
#include <QList>
#include <QString>
#include <QStringList>

// What the streaming services say about the quick apps that are theirs, for
// the quick-app record and rules, which have no registry: their caller hands
// them one built over the registry's entries. This base knows no service, so
// every app is named and pictured as the shared app tables have it.
class APP_EXPORT QuickAppNaming {
public:
    virtual ~QuickAppNaming() = default;

    // `key` (lower case, without white space, "_" and "-") as the services spell it.
    virtual QString canonicalName(const QString& key) const { return key; }
    // Whether a streaming pick by this canonical name is a service this app browses itself.
    virtual bool isService(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return false;
    }
    // The canonical name of the service's own quick app that `canonicalName` is one
    // spelling of (its English name for its Chinese one); empty: no service's.
    virtual QString serviceQuickApp(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return {};
    }
    // The services' quick apps offered among the streaming ones although the
    // player lists none of them; `listed`: the canonical names the player lists.
    virtual QStringList alwaysOffered(const QStringList& listed) const {
        Q_UNUSED(listed);
        return {};
    }
    // A service's own name for its quick app; empty: the shared tables'.
    virtual QString displayName(const QString& canonicalName, const QString& languageCode) const {
        Q_UNUSED(canonicalName);
        Q_UNUSED(languageCode);
        return {};
    }
    // The name the shared app tables know a service's quick app by; empty: its own.
    virtual QString tableName(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return {};
    }
    // A service's own picture of its streaming quick app; empty: the shared tables'.
    virtual QString icon(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return {};
    }
    virtual bool darkTile(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return false;
    }
    // The services' rows of the shared app tables.
    virtual QList<StreamingAppMapper::Row> appRows() const { return {}; }
};
