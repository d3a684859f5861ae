#pragma once
#include "app_export.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// Where a cover's colours and local files come from: the app's
// implementation loads and caches covers, tests answer from a table.
class APP_EXPORT CoverArtworkSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceCoverArtworkSource.")
public:
    using QObject::QObject;

    // The gradient of a cover (an http URL or an asset of ours), cached under `cacheKey`.
    virtual QCoro::Task<std::optional<QList<QColor>>> gradientColors(QString reference, QString cacheKey) = 0;
    // The same for a detail page's header, whose gradient keeps more of the cover's own colour.
    virtual QCoro::Task<std::optional<QList<QColor>>> detailGradientColors(QString reference, QString cacheKey) {
        return gradientColors(std::move(reference), std::move(cacheKey));
    }
    virtual bool fileExists(const QString& path) const = 0;
};
