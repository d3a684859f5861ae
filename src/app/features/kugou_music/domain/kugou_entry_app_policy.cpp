#include "features/kugou_music/domain/kugou_entry_app_policy.h"
#include <QRegularExpression>

bool KugouEntryAppPolicy::isKugouHifi(const QString& appName) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString key = appName.trimmed().remove(blanks).toLower();
    // The player also reports the Kugou app under its brand name "RODAZ OvAv".
    return key == u"酷狗hifi" || key == u"酷狗音乐" || key == u"kugouhifi" || key == u"rodazovav";
}

QList<StreamingApp> KugouEntryAppPolicy::moveKugouHifiFirst(const QList<StreamingApp>& apps) {
    QList<StreamingApp> kugou, rest;
    for (const auto& app : apps) (isKugouHifi(app.appName) ? kugou : rest).append(app);
    return kugou + rest;
}
