/*
 * Collects the key names services register and merges them with the shared names on request.
 */
#include "domain/streaming/streaming_frame_keys.h"
#include <QList>

namespace StreamingFrameKeys {
namespace {
// A function-local static is built on first use, so static initializers in other source files can
// add keys in whatever order they run.
QList<Keys>& added() {
    static QList<Keys> all;
    return all;
}
}  // namespace

bool add(const Keys& keys) {
    added().append(keys);
    return true;
}

QStringList around(Field field, const QStringList& shared) {
    QStringList before, after;
    for (const Keys& k : added())
        if (k.field == field) {
            before += k.before;
            after += k.after;
        }
    return before + shared + after;
}

QStringList inDescription(Field field, const QStringList& shared) {
    QStringList own;
    for (const Keys& k : added())
        if (k.field == field) own += k.inDescription;
    return own + shared;
}
}  // namespace StreamingFrameKeys
