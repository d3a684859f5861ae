/*
 * Builds the list of VU styles from asset file names alone; load() gathers the bundled paths and
 * fromAssets() parses, checks and sorts them.
 */
#include "data/models/playback/vu_display_style.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

std::optional<QList<VuDisplayStyle>> VuDisplayStyle::fromAssets(const QStringList& paths, QString* error) {
    // "assets/images/vu_style_2_classic.png" gives order 2 and id "classic"; paths that don't
    // match are skipped.
    static const QRegularExpression pattern(QStringLiteral("^assets/images/vu_style_([0-9]+)_([a-z][a-z0-9_]{0,63})\\.png$"));
    QList<VuDisplayStyle> styles;
    QSet<QString> seen;
    for (const QString& path : paths) {
        const auto m = pattern.match(path);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const qint64 order = m.captured(1).toLongLong(&ok);
        // A number too large for qint64 drops that file without failing the list.
        if (!ok) continue;
        const QString id = m.captured(2);
        // Ids must be unique even across orders: vu_style_1_a and vu_style_2_a together fail the
        // whole list.
        if (seen.contains(id)) {
            if (error) *error = QStringLiteral("Duplicate VU style asset: ") + id;
            return std::nullopt;
        }
        seen.insert(id);
        styles.append({id, order, path});
    }
    // Compares orders as numbers, so 10 follows 9; the id settles ties whatever order the paths
    // came in.
    std::sort(styles.begin(), styles.end(), [](const VuDisplayStyle& a, const VuDisplayStyle& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    return styles;
}

std::optional<QList<VuDisplayStyle>> VuDisplayStyle::load(QString* error) {
    QStringList paths;
    QDirIterator it(QStringLiteral(":/assets/images"), QDir::Files);
    while (it.hasNext()) paths.append(it.next().mid(2));  // ":/assets/..." → "assets/..."
    return fromAssets(paths, error);
}
