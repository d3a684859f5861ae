#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The illustration of the connected player in the audio input/output sheet,
// chosen by the family its serial number's first four characters name, else
// by the family of its model's picture in the model table.
class APP_EXPORT ThisDeviceIconResolver {
public:
    static const QString kPlayerAsset;      // first player family
    static const QString kPlayerBAsset;     // second player family
    static const QString kAllInOneAsset;    // all-in-one family

    // None: the sheet shows its generic device icon.
    static std::optional<QString> resolve(const QString& model, const QString& serialNumber);
};
