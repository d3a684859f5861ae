#pragma once
#include "app_export.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_discovery_result.h"
#include <QCoroTask>
#include <QStringList>
#include <optional>

// What the grouping sheet asks of its opener: the search, the confirm and the unlink.
class APP_EXPORT MultiRoomSheetActions {
public:
    virtual ~MultiRoomSheetActions() = default;
    // The candidates or a message to show instead; none when the search itself failed.
    virtual QCoro::Task<std::optional<MultiRoomPrototypeDiscoveryResult>> discover() = 0;
    virtual QCoro::Task<bool> submit(QStringList ids) = 0;
    virtual QCoro::Task<bool> unlink() = 0;
};
