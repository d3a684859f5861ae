/*
 * Plays the player's lyric, lyric search and karaoke routes on a fake player. The lyrics route is
 * installed on construction and looks its reply up by title on each request, so texts can be added
 * or replaced later; the other routes exist only once their setter has run. Most setters install a
 * fixed reply, while the karaoke routes share one state that a mode or volume request changes and
 * the next read reports. The handlers hold a pointer to this object, so it must stay alive while
 * the player serves requests.
 */
#include "fake_lyric_routes.h"
#include <QJsonDocument>
#include <QJsonObject>

FakeLyricRoutes::FakeLyricRoutes(FakePlayer& player) : m_player(player) {
    m_player.setRouteHandler("GET", QString::fromLatin1(kLyricsPath), [this](const RecordedRequest& r) {
        // The title must match exactly. The delay is read per request and is set on this route's
        // replies alone.
        FakeReply reply = FakeReply::json(
            m_bodies.value(r.queryValue(QStringLiteral("title")), R"({"code":200,"status":"not_found","hasData":false})"));
        reply.delayMs = m_delayMs;
        return reply;
    });
}

void FakeLyricRoutes::setSettingsReply(const QByteArray& json) {
    m_player.setRoute("GET", QString::fromLatin1(kSettingsPath), FakeReply::json(json));
}

void FakeLyricRoutes::setSaveReply(const QByteArray& json) {
    m_player.setRoute("POST", QString::fromLatin1(kSavePath), FakeReply::json(json));
}

// Clearing one song's cache and clearing all of it share a reply, so a test tells them apart by
// the path requested.
void FakeLyricRoutes::setClearReply(const QByteArray& json) {
    m_player.setRoute("POST", QString::fromLatin1(kClearCurrentPath), FakeReply::json(json));
    m_player.setRoute("POST", QString::fromLatin1(kClearAllPath), FakeReply::json(json));
}

void FakeLyricRoutes::setSearchReplies(const QByteArray& seed, const QByteArray& candidates, const QByteArray& apply) {
    m_player.setRoute("GET", QString::fromLatin1(kSeedPath), FakeReply::json(seed));
    m_player.setRoute("GET", QString::fromLatin1(kSearchPath), FakeReply::json(candidates));
    m_player.setRoute("POST", QString::fromLatin1(kApplyPath), FakeReply::json(apply));
}

// Replaces whatever the title had before, including a status from setStatus(), since both write to
// the same map.
void FakeLyricRoutes::setLyrics(const QString& title, const QString& lrc, const QString& fetchSource) {
    m_bodies.insert(title, QJsonDocument(QJsonObject{{"code", 200},
                                                     {"hasData", true},
                                                     {"lyrics", lrc},
                                                     {"fetchSource", fetchSource}})
                               .toJson(QJsonDocument::Compact));
}

void FakeLyricRoutes::setStatus(const QString& title, const QString& status) {
    m_bodies.insert(title, QJsonDocument(QJsonObject{{"code", 200}, {"hasData", false}, {"status", status}})
                               .toJson(QJsonDocument::Compact));
}

// Times are cut to hundredths, not rounded: 83456 ms gives minute 1, second 83 % 60 = 23 and 456 /
// 10 = 45, so "[01:23.45]". The text is filled in last, so a "%1" inside it is not taken for a
// placeholder. Lines keep the order given.
QString FakeLyricRoutes::lrc(const QList<QPair<qint64, QString>>& lines) {
    QString out;
    for (const auto& [ms, text] : lines)
        out += QStringLiteral("[%1:%2.%3]%4\n")
                   .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                   .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                   .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'))
                   .arg(text);
    return out;
}

void FakeLyricRoutes::setAiReplies(const QByteArray& manual, const QByteArray& deep) {
    m_player.setRoute("POST", QString::fromLatin1(kAiSearchPath), FakeReply::json(manual));
    m_player.setRoute("POST", QString::fromLatin1(kDeepSearchPath), FakeReply::json(deep));
}

void FakeLyricRoutes::setKaraokeState(const QJsonObject& state) {
    // Calling this again replaces the whole state, including changes made by earlier mode and
    // volume requests.
    m_karaoke = state;
    // The reply names the song it was asked about.
    const auto answer = [this](const RecordedRequest& r, const QJsonObject& state) {
        // The song's ids go into a copy, so one request's song does not stay in the shared state.
        QJsonObject reply = state;
        reply.insert("source_package", r.queryValue(QStringLiteral("source_package")));
        reply.insert("song_id", r.queryValue(QStringLiteral("song_id")));
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    };
    m_player.setRouteHandler("GET", QString::fromLatin1(kKaraokeStatePath),
                             [this, answer](const RecordedRequest& r) { return answer(r, m_karaoke); });
    m_player.setRouteHandler("POST", QString::fromLatin1(kKaraokeModePath), [this, answer](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // Checked before the state is touched, so a refused switch leaves the old mode in the next
        // read. The flag is read per request and can be changed at any time.
        if (m_karaokeRefuses) return FakeReply::json(R"({"code":1,"message":"busy"})");
        // Both modes change at once, so the switch never appears pending. A request without "mode"
        // removes both keys, because inserting an undefined value erases the key.
        m_karaoke.insert("effective_mode", body.value("mode"));
        m_karaoke.insert("requested_mode", body.value("mode"));
        QJsonObject reply = m_karaoke;
        reply.insert("source_package", body.value("source_package"));
        reply.insert("song_id", body.value("song_id"));
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    m_player.setRouteHandler("POST", QString::fromLatin1(kKaraokeVolumePath), [this](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // The level is stored as sent, without a range check, and the refusal flag does not apply
        // here.
        m_karaoke.insert("guide_vocal_volume", body.value("guide_vocal_volume"));
        QJsonObject reply = m_karaoke;
        reply.insert("source_package", body.value("source_package"));
        reply.insert("song_id", body.value("song_id"));
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}
