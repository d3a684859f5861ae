#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The product picture of a device model, one drawing per model family. A model
// belongs to a rule when it equals one of its names or continues one with "-".
class APP_EXPORT DeviceModelImageResolver {
public:
    static inline const QString kGenericPlayer = QStringLiteral("assets/images/models/generic_player.svg");
    static inline const QString kPlayer = QStringLiteral("assets/images/models/player.svg");
    static inline const QString kPlayerWide = QStringLiteral("assets/images/models/player_wide.svg");
    static inline const QString kStreamer = QStringLiteral("assets/images/models/streamer.svg");
    static inline const QString kAllInOne = QStringLiteral("assets/images/models/all_in_one.svg");
    static inline const QString kAllInOneCompact = QStringLiteral("assets/images/models/all_in_one_compact.svg");
    static inline const QString kDac = QStringLiteral("assets/images/models/dac.svg");
    static inline const QString kDacStack = QStringLiteral("assets/images/models/dac_stack.svg");

    static QString resolve(const std::optional<QString>& model);
    // The same picture as the app's QML loads it.
    static QString imageUrl(const std::optional<QString>& model) { return assetUrl(resolve(model)); }
    static QString assetUrl(const QString& asset) { return QStringLiteral("qrc:/Vessany/") + asset; }
};
