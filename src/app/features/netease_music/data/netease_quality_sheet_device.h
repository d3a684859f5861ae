#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// The player's side of the quality sheet: its reply to a read of the playing
// song's quality, and to a switch; none when the player did not answer.
class APP_EXPORT NetEaseQualitySheetDevice {
public:
    virtual ~NetEaseQualitySheetDevice() = default;
    virtual QCoro::Task<std::optional<QJsonObject>> readCurrentQuality() = 0;
    virtual QCoro::Task<std::optional<QJsonObject>> switchCurrentQuality(QString wire) = 0;
};
