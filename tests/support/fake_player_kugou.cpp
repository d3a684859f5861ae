#include "fake_player_kugou.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace {
QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }

FakeReply reply(const QJsonObject& o, int status = 200) {
    return FakeReply::json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

// The credentials as the app's public key lets only the app read them.
QByteArray encryptTo(const QString& modulusHex, const QString& exponentHex, const QByteArray& plain) {
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    BN_hex2bn(&n, modulusHex.toLatin1().constData());
    BN_hex2bn(&e, exponentHex.toLatin1().constData());
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    QByteArray out;
    if (EVP_PKEY_fromdata_init(ctx) == 1 && EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) == 1) {
        EVP_PKEY_CTX* enc = EVP_PKEY_CTX_new(key, nullptr);
        size_t length = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
        if (EVP_PKEY_encrypt_init(enc) == 1 && EVP_PKEY_CTX_set_rsa_padding(enc, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_encrypt(enc, nullptr, &length, in, size_t(plain.size())) == 1) {
            out.resize(qsizetype(length));
            if (EVP_PKEY_encrypt(enc, reinterpret_cast<unsigned char*>(out.data()), &length, in, size_t(plain.size())) == 1)
                out.truncate(qsizetype(length));
            else out.clear();
        }
        EVP_PKEY_CTX_free(enc);
    }
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(n);
    BN_free(e);
    return out;
}
}  // namespace

FakePlayerKugou::FakePlayerKugou(FakePlayer& player) : m_player(player) {
    m_player.setRouteHandler("POST", "/kugou/music/credentials", [this](const RecordedRequest& r) {
        const QJsonObject key = bodyOf(r).value("publicKey").toObject();
        const QByteArray plain = QJsonDocument(QJsonObject{{"pid", pid}, {"pkey", pkey}, {"expiresAt", expiresAt},
                                                           {"profile", "test"}})
                                     .toJson(QJsonDocument::Compact);
        const QByteArray cipher = encryptTo(key.value("modulus").toString(), key.value("exponent").toString(), plain);
        return reply({{"code", 200}, {"data", QJsonObject{{"encryptedPayload", QString::fromLatin1(cipher.toBase64())}}}});
    });
    auto loginState = [this] {
        QJsonObject auth{{"deviceId", deviceId}};
        if (loggedIn) {
            auth.insert("userId", userId);
            auth.insert("token", token);
            auth.insert("expireTime", loginExpire);
        }
        return QJsonObject{{"code", 200}, {"data", QJsonObject{{"isLogin", loggedIn}, {"auth", auth}}}};
    };
    m_player.setRouteHandler("POST", "/kugou/music/auth/status", [loginState](const RecordedRequest&) { return reply(loginState()); });
    m_player.setRouteHandler("POST", "/kugou/music/login", [loginState](const RecordedRequest&) { return reply(loginState()); });
    m_player.setRouteHandler("POST", "/kugou/music/auth/apply", [this](const RecordedRequest& r) {
        if (refuseAuthApply) return reply({{"code", 500}, {"message", ""}});
        const QJsonObject b = bodyOf(r);
        loggedIn = true;
        userId = b.value("userId").toString();
        token = b.value("token").toString();
        return reply({{"code", 200}});
    });
    m_player.setRouteHandler("POST", "/kugou/music/logout", [this](const RecordedRequest&) {
        loggedIn = false;
        return reply({{"code", 200}, {"data", QJsonObject{{"loggedOut", true}}}});
    });
    m_player.setRouteHandler("POST", "/kugou/music/single", [this](const RecordedRequest& r) {
        ++m_playRequests;
        const QJsonObject b = bodyOf(r);
        const QJsonArray tracks = b.value("tracks").toArray();
        const QString songId = tracks.at(b.value("currentIndex").toInt()).toObject().value("id").toString();
        m_polls = 0;
        if (playMode == PlayMode::NeverAnswers) return FakeReply::hold();
        if (playRefusal) return reply(*playRefusal);
        if (playMode == PlayMode::Immediate) {
            m_playingSongId = songId;
            return reply({{"code", 200}, {"message", "success"}, {"data", QJsonObject{{"playbackState", "playing"}}}});
        }
        m_pendingSongId = songId;
        return reply({{"code", 200},
                      {"message", "accepted"},
                      {"data", QJsonObject{{"requestId", b.value("requestId")}, {"playbackState", "pending"}}}});
    });
    m_player.setRouteHandler("GET", "/kugou/music/single/result", [this](const RecordedRequest& r) {
        const QString requestId = r.queryValue("requestId");
        if (resultOverride) return reply(*resultOverride, resultOverride->value("code").toInt(200));
        if (playMode == PlayMode::PendingThenPlaying && ++m_polls > pollsBeforePlaying) {
            m_playingSongId = m_pendingSongId;
            return reply({{"code", 200}, {"message", "play_success"},
                          {"data", QJsonObject{{"requestId", requestId}, {"playbackState", "playing"}}}});
        }
        return reply({{"code", 200}, {"data", QJsonObject{{"requestId", requestId}, {"playbackState", "buffering"}}}});
    });
    m_player.setRouteHandler("POST", "/kugou/music/quality", [this](const RecordedRequest&) {
        return reply({{"code", 200}, {"data", QJsonObject{{"quality", qualityState}}}});
    });
    m_player.setRouteHandler("POST", "/kugou/music/quality/set", [this](const RecordedRequest& r) {
        const QJsonObject body = bodyOf(r);
        const QString key = body.value("qualityKey").toString();
        if (refusedQualityKeys.contains(key))
            return reply({{"code", 500}, {"message", "refused"},
                          {"data", QJsonObject{{"failureReason", refusedQualityKeys.value(key)}}}});
        const bool current = body.value("selectionMode").toString() == QStringLiteral("current");
        const QString shown = current && !confirmedQualityKey.isEmpty() ? confirmedQualityKey : key;
        QString label = shown;
        for (const QJsonValue& o : qualityState.value("options").toArray())
            if (o.toObject().value("key").toString() == shown) label = o.toObject().value("label").toString();
        QJsonObject quality = qualityState;
        quality.insert("current", QJsonObject{{"key", shown}, {"label", label}});
        if (!current) {
            quality.insert("defaultQualityKey", shown);
            quality.insert("defaultQualityLabel", label);
        }
        return reply({{"code", 200}, {"data", QJsonObject{{"quality", quality}}}});
    });
    m_player.setRouteHandler("POST", "/kugou/music/list/add", [](const RecordedRequest&) { return reply({{"code", 200}}); });
    m_player.setRouteHandler("POST", "/kugou/music/bi", [](const RecordedRequest&) { return reply({{"code", 200}}); });
}

void FakePlayerKugou::reportPlaying(const QString& songId, const QString& title, const QString& artist) {
    const QString path = QStringLiteral("external_com.vessany.kugouhifi:") + songId;
    const QJsonObject snapshot{
        {"code", 1},
        {"serviceInstanceId", "svc"},
        {"snapshotRevision", ++m_nowPlayingRevision},
        {"controlContextId", "kugou-ctx"},
        {"active", true},
        {"source", QJsonObject{{"packageName", "com.vessany.kugouhifi"}, {"kind", "app"}}},
        {"track", QJsonObject{{"title", title}, {"artist", artist}, {"mediaId", songId}, {"songPath", path}, {"identity", path}}},
        {"playback", QJsonObject{{"isPlaying", true}, {"positionMs", 1000}, {"durationMs", 200000}}}};
    m_player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
}
