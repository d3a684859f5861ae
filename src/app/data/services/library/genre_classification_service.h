#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The genre classification table bundled with the app: genre name -> the
// genre texts that belong to it (each list in the asset's order). Loaded once.
class APP_EXPORT GenreClassificationService {
public:
    using Table = QMap<QString, QStringList>;

    static constexpr auto kDefaultAssetPath = ":/Vessany/assets/data/genreData.json";

    explicit GenreClassificationService(QString assetPath = QString::fromLatin1(kDefaultAssetPath));

    // Reads the asset on the first call only; a missing or bad asset leaves an
    // empty table, and a later call does not read it again.
    QCoro::Task<> initialize();

    bool isLoaded() const { return m_table.has_value(); }
    // Empty until loaded.
    Table table() const { return m_table.value_or(Table{}); }

private:
    QString m_assetPath;
    std::optional<Table> m_table;
};
