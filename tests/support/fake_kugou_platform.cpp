/*
 * Plays a signed HTTPS platform whose replies are chosen per path. The public scripting calls
 * store a reply and then call route(), whose handler checks the request and looks the reply up
 * when it arrives, so scripts can be added between requests. Faults are collected in `faults` and
 * do not change the reply, so a test has to look at that list itself.
 */
#include "fake_kugou_platform.h"
#include <QCryptographicHash>
#include <QJsonDocument>

namespace {
const QStringList kCommonOrder{"pid",     "device_id", "client_ip", "timestamp", "nonce", "sdk_ver", "apk_ver",
                               "feature_ver", "client_ver", "sp", "ssl", "device_info", "userid", "token"};
// The entry text's request carries only the first seven.
const QString kEntryPath = QStringLiteral("/config/entry_content");
// Cut from kCommonOrder, so it must be defined after it, and a change among the first seven keys
// there changes this list too.
const QStringList kEntryOrder = kCommonOrder.mid(0, 7);
}

FakeKugouPlatform::FakeKugouPlatform(QString pkey) : m_pkey(std::move(pkey)) {}

FakeReply FakeKugouPlatform::success(const QJsonValue& data) {
    return FakeReply::json(QJsonDocument(QJsonObject{{"error_code", 0}, {"status", 1}, {"data", data}}).toJson(QJsonDocument::Compact));
}

void FakeKugouPlatform::answer(const QString& path, const FakeReply& reply) {
    m_answers.insert(path, reply);
    route(path);
}

void FakeKugouPlatform::answerData(const QString& path, const QJsonValue& data) { answer(path, success(data)); }

void FakeKugouPlatform::queue(const QString& path, const FakeReply& reply) {
    // Replies to one path leave in the order they were queued, each used once.
    m_queued[path].append(reply);
    route(path);
}

void FakeKugouPlatform::route(const QString& path) {
    m_routed.insert(path);
    tls.setRouteHandler("POST", path, [this, path](const RecordedRequest& r) {
        // The hash covers the body's raw bytes followed by the key, so it has to be taken before
        // any parsing: re-written JSON could differ in spacing or order. toHex() gives lower-case
        // digits, and the comparison is exact.
        const QByteArray expected =
            QCryptographicHash::hash(r.body + m_pkey.toUtf8(), QCryptographicHash::Md5).toHex();
        if (r.header("signature") != expected) faults << path + QStringLiteral(": bad signature");
        // The common fields stand first, in their order (the entry text's own fields for its path).
        qsizetype at = -1;
        // Each key's first position must lie beyond the previous one's. A missing key gives -1,
        // which is never greater than `at`, so it is reported as out of order as well. The loop
        // stops there, giving at most one order fault per request.
        for (const QString& key : path == kEntryPath ? kEntryOrder : kCommonOrder) {
            const qsizetype i = r.body.indexOf(QByteArray("\"") + key.toUtf8() + "\":");
            if (i <= at) {
                faults << path + QStringLiteral(": key out of order: ") + key;
                break;
            }
            at = i;
        }
        QList<FakeReply>& queued = m_queued[path];
        // Queued replies go first, then a function set by answerBy(), then the fixed answer, then
        // an empty success. A path with an answerBy() function therefore never reaches its fixed
        // answer.
        if (!queued.isEmpty()) return queued.takeFirst();
        if (const auto by = m_byBody.value(path)) return by(QJsonDocument::fromJson(r.body).object());
        return m_answers.value(path, success(QJsonObject{}));
    });
}

QList<QJsonObject> FakeKugouPlatform::bodies(const QString& path) const {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : tls.requests(path)) out.append(QJsonDocument::fromJson(r.body).object());
    return out;
}

QStringList FakeKugouPlatform::unserved() const {
    QStringList out;
    // Each path is listed once, however often it was asked for.
    for (const RecordedRequest& r : tls.requests())
        if (!m_routed.contains(r.path) && !out.contains(r.path)) out << r.path;
    return out;
}

FakeReply FakeKugouPlatform::refusal(const QString& message, int code) {
    return FakeReply::json(QJsonDocument(QJsonObject{{"error_code", code}, {"status", 0}, {"error_msg", message}})
                               .toJson(QJsonDocument::Compact));
}

void FakeKugouPlatform::script(const QString& path, const QList<FakeReply>& replies) {
    for (const FakeReply& r : replies) queue(path, r);
}

QJsonObject FakeKugouPlatform::songRecord(const QString& id, const QString& name, const QString& singer) {
    // "{size}" stays in the image address as a literal placeholder.
    QJsonObject s{{"song_id", id}, {"album_name", "Album"}, {"album_img", "http://img/{size}/" + id + ".jpg"}};
    // An empty name or singer leaves the key out instead of writing an empty value, which is how
    // songRecords() makes its unnamed songs.
    if (!name.isEmpty()) s.insert("song_name", name);
    if (!singer.isEmpty()) s.insert("singers", QJsonArray{QJsonObject{{"singer_id", "s-" + singer}, {"singer_name", singer}}});
    return s;
}

QJsonObject FakeKugouPlatform::albumRecord(const QString& id, const QString& name, const QString& singer) {
    return {{"album_id", id}, {"album_name", name}, {"singer_name", singer}, {"publish_time", "2019-05-01"}};
}

QJsonObject FakeKugouPlatform::playlistRecord(const QString& id, const QString& name) {
    return {{"playlist_id", id}, {"playlist_name", name}, {"intro", name + " intro"}, {"pic", "http://img/" + id + ".jpg"}};
}

QJsonArray FakeKugouPlatform::songRecords(int count, const QList<int>& unnamed) {
    QJsonArray out;
    // Ids count from 1, so songRecords(3, {2}) gives "Song 1", a record with id "2" and no name,
    // and "Song 3".
    for (int i = 1; i <= count; ++i)
        out.append(songRecord(QString::number(i), unnamed.contains(i) ? QString() : QStringLiteral("Song %1").arg(i)));
    return out;
}

void FakeKugouPlatform::answerBy(const QString& path, std::function<FakeReply(const QJsonObject& body)> reply) {
    m_byBody.insert(path, std::move(reply));
    route(path);
}
