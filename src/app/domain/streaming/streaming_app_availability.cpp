/*
 * Reports two built-in sources as installed whatever their state says, matching names without
 * case, spaces, underscores or hyphens, so "Web-DAV" matches "webdav".
 */
#include "domain/streaming/streaming_app_availability.h"
#include <QRegularExpression>

StreamingApp StreamingAppAvailability::normalizeNetfileApp(const StreamingApp& app) {
    if (app.isInstalled()) return app;
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    const QString key = app.appName.trimmed().toLower().remove(separators);
    if (key == u"百度网盘" || key == u"webdav") return {app.appName, QStringLiteral("true")};
    return app;
}
