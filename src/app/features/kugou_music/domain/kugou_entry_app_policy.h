#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_app.h"
#include <QList>

// The Kugou entry leads the list of the maker's music apps.
class APP_EXPORT KugouEntryAppPolicy {
public:
    static bool isKugouHifi(const QString& appName);
    static QList<StreamingApp> moveKugouHifiFirst(const QList<StreamingApp>& apps);
};
