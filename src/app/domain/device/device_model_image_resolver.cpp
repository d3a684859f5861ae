/*
 * Maps a reported model name to the asset path of its picture. The name is upper-cased and
 * trimmed, then tried against an ordered table in which the first matching rule wins. A name that
 * matches no rule falls to a series prefix test and finally to the generic picture, so a path
 * always comes back.
 */
#include "domain/device/device_model_image_resolver.h"
#include <QStringList>

namespace {
struct ModelPictureRule {
    QStringList names;
    const QString* picture;
};

const QList<ModelPictureRule>& modelPictureRules() {
    // Names must be upper case, because the key is upper-cased before the comparison.
    static const QList<ModelPictureRule> rules{
        {{"VSN-DMP", "VSN-DMP PRO", "VSN-DMP MINI"}, &DeviceModelImageResolver::kPlayer},
        {{"TRM-DMP", "TRM-DMP PRO"}, &DeviceModelImageResolver::kPlayerWide},
        {{"VSN-DMP PLUS"}, &DeviceModelImageResolver::kPlayerWide},
        {{"VSN-STREAMER", "VSN-STREAMER PRO"}, &DeviceModelImageResolver::kStreamer},
        {{"DAC-ZOD1", "DAC-ZOD1 PRO", "DAC-ZOD2", "DAC-ZOD2 PRO"}, &DeviceModelImageResolver::kDac},
        {{"DAC-ZOD3", "DAC-ZOD3 PRO"}, &DeviceModelImageResolver::kDacStack},
        {{"VSN-AIO"}, &DeviceModelImageResolver::kAllInOne},
        // Taken before the series prefix below catches the rest of the series.
        {{"VSN-AIO MINI"}, &DeviceModelImageResolver::kAllInOneCompact},
    };
    return rules;
}

bool modelPictureNameMatches(const QString& model, const QString& name) {
    // Only "-" continues a name: "VSN-DMP-2" matches "VSN-DMP", while "VSN-DMP PLUS" does not and
    // so reaches its own rule further down.
    return model == name || (model.startsWith(name) && model.size() > name.size() && model.at(name.size()) == u'-');
}
}  // namespace

QString DeviceModelImageResolver::resolve(const std::optional<QString>& model) {
    const QString key = model ? model->toUpper().trimmed() : QString();
    if (key.isEmpty()) return kGenericPlayer;
    for (const ModelPictureRule& rule : modelPictureRules())
        for (const QString& name : rule.names)
            if (modelPictureNameMatches(key, name)) return *rule.picture;
    // The rest of the all-in-one series.
    if (key.startsWith(u"VSN-AIO")) return kAllInOne;
    return kGenericPlayer;
}
