#include "fake_player_netease.h"
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

struct NetEaseTestKey::Key {
    EVP_PKEY* pkey = nullptr;
};

NetEaseTestKey& NetEaseTestKey::shared() {
    static NetEaseTestKey key;
    return key;
}

NetEaseTestKey::NetEaseTestKey() : m_key(std::make_unique<Key>()) { m_key->pkey = EVP_RSA_gen(2048); }
NetEaseTestKey::~NetEaseTestKey() { EVP_PKEY_free(m_key->pkey); }

QString NetEaseTestKey::sign(const QString& text) const {
    const QByteArray data = text.toUtf8();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t length = 0;
    EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, m_key->pkey);
    EVP_DigestSign(md, nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    QByteArray signature(int(length), '\0');
    EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(md);
    return QString::fromLatin1(signature.left(int(length)).toBase64());
}

bool NetEaseTestKey::verify(const QString& text, const QString& signatureBase64) const {
    const QByteArray data = text.toUtf8();
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.toLatin1());
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    const bool ok = EVP_DigestVerifyInit(md, nullptr, EVP_sha256(), nullptr, m_key->pkey) == 1 &&
                    EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(signature.constData()),
                                     size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                                     size_t(data.size())) == 1;
    EVP_MD_CTX_free(md);
    return ok;
}

QByteArray NetEaseTestKey::pkcs8Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, m_key->pkey, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

QByteArray NetEaseTestKey::pkcs1Pem() const {
    unsigned char* der = nullptr;
    const int size = i2d_PrivateKey(m_key->pkey, &der);
    const QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    QByteArray pem = "-----BEGIN RSA PRIVATE KEY-----\r\n";
    const QByteArray b64 = bytes.toBase64();
    for (int i = 0; i < b64.size(); i += 64) pem += b64.mid(i, 64) + "\r\n";
    return pem + "-----END RSA PRIVATE KEY-----\r\n";
}

bool NetEaseTestKey::writeOwnerOnly(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(pkcs8Pem());
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {
QJsonObject objectOf(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

QString canonical(const QJsonObject& query) {
    QStringList keys = query.keys();
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const QString& k : keys) {
        if (k == u"sign") continue;
        const QJsonValue v = query.value(k);
        const QString text = v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
        if (!text.trimmed().isEmpty()) parts << k + u'=' + text;
    }
    return parts.join(u'&');
}

// The package the player seals to the app's public key: AES-256-GCM, its key under RSA PKCS#1 v1.5.
QJsonObject seal(const QByteArray& plain, const QJsonObject& publicKey) {
    const auto big = [](const QString& b64) {
        const QByteArray bytes = QByteArray::fromBase64(b64.toLatin1(), QByteArray::Base64UrlEncoding);
        return BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), nullptr);
    };
    BIGNUM* n = big(publicKey.value(u"modulus").toString());
    BIGNUM* e = big(publicKey.value(u"exponent").toString());
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX* fromData = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(fromData);
    EVP_PKEY_fromdata(fromData, &key, EVP_PKEY_PUBLIC_KEY, params);

    QByteArray aes(32, '\0'), iv(12, '\0');
    for (char& c : aes) c = char(QRandomGenerator::global()->bounded(256));
    for (char& c : iv) c = char(QRandomGenerator::global()->bounded(256));
    EVP_PKEY_CTX* rsa = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(rsa);
    EVP_PKEY_CTX_set_rsa_padding(rsa, RSA_PKCS1_PADDING);
    size_t wrappedLength = 512;
    QByteArray wrapped(512, '\0');
    EVP_PKEY_encrypt(rsa, reinterpret_cast<unsigned char*>(wrapped.data()), &wrappedLength,
                     reinterpret_cast<const unsigned char*>(aes.constData()), size_t(aes.size()));
    wrapped.resize(int(wrappedLength));

    EVP_CIPHER_CTX* gcm = EVP_CIPHER_CTX_new();
    QByteArray sealed(plain.size() + 16, '\0');
    int written = 0, tail = 0;
    EVP_EncryptInit_ex(gcm, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr);
    EVP_EncryptInit_ex(gcm, nullptr, nullptr, reinterpret_cast<const unsigned char*>(aes.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(gcm, reinterpret_cast<unsigned char*>(sealed.data()), &written,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(gcm, reinterpret_cast<unsigned char*>(sealed.data()) + written, &tail);
    QByteArray tag(16, '\0');
    EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
    sealed = sealed.left(written + tail) + tag;

    EVP_CIPHER_CTX_free(gcm);
    EVP_PKEY_CTX_free(rsa);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(fromData);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(n);
    BN_free(e);
    return {{u"algorithm"_qs, u"RSA-PKCS1+A256GCM"_qs},
            {u"encryptedKey"_qs, QString::fromLatin1(wrapped.toBase64())},
            {u"iv"_qs, QString::fromLatin1(iv.toBase64())},
            {u"ciphertext"_qs, QString::fromLatin1(sealed.toBase64())}};
}
}  // namespace

void FakeNetEasePlayer::install() {
    m_player.setRouteHandler("GET", u"/netease/music/login"_qs, [this](const RecordedRequest&) {
        if (loginReply) return FakeReply::json(*loginReply);
        QJsonObject reply{{u"code"_qs, 200}, {u"sign"_qs, firmwareSign}};
        QJsonObject data{{u"is_login"_qs, true}};
        if (!accessToken.isEmpty()) data.insert(u"access_token"_qs, accessToken);
        reply.insert(u"data"_qs, data);
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    m_player.setRouteHandler("POST", u"/netease/openapi/sign"_qs,
                             [this](const RecordedRequest& request) { return signReply(request); });
    m_player.setRouteHandler("POST", u"/netease/music/single"_qs, [this](const RecordedRequest&) { return singleReply; });
    m_player.setRoute("POST", u"/netease/music/list/add"_qs, FakeReply::json(R"({"code":200})"));
}

FakeReply FakeNetEasePlayer::signReply(const RecordedRequest& request) {
    const int attempt = m_player.requests(u"/netease/openapi/sign"_qs).size() - 1;
    if (attempt < signStatuses.size() && signStatuses.at(attempt) != 200)
        return FakeReply::withStatus(signStatuses.at(attempt), R"({"code":-1,"message":"busy"})");
    const QJsonObject body = objectOf(request.body);
    QJsonObject query{{u"appId"_qs, appId},
                      {u"bizContent"_qs, body.value(u"bizContent").toString()},
                      {u"signType"_qs, u"RSA_SHA256"_qs},
                      {u"timestamp"_qs, u"1767268800000"_qs},
                      {u"device"_qs, u"{\"deviceType\":\"soundbox\"}"_qs}};
    if (body.value(u"includeAppSecret").toBool()) query.insert(u"appSecret"_qs, u"fedcba9876543210fedcba9876543210"_qs);
    if (body.contains(u"accessToken")) query.insert(u"accessToken"_qs, body.value(u"accessToken"));
    query.insert(u"sign"_qs, NetEaseTestKey::shared().sign(canonical(query)));
    sealedQueries << query;
    QJsonObject content{{u"method"_qs, body.value(u"method")}, {u"path"_qs, body.value(u"path")},
                        {u"expiresAt"_qs, 0}, {u"query"_qs, query}};
    if (editPackage) editPackage(content);
    const QJsonObject key = objectOf(body.value(u"clientPublicKey").toString().toUtf8());
    const QJsonObject reply{{u"code"_qs, 200},
                            {u"data"_qs, seal(QJsonDocument(content).toJson(QJsonDocument::Compact), key)}};
    return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> FakeNetEasePlayer::signRequests() const {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : m_player.requests(u"/netease/openapi/sign"_qs)) out << objectOf(r.body);
    return out;
}

QList<QJsonObject> FakeNetEasePlayer::plays() const {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : m_player.requests(u"/netease/music/single"_qs)) {
        QUrlQuery form(QString::fromUtf8(r.body));
        const auto value = [&](const char* key) {
            const QString q = r.queryValue(QLatin1String(key));
            return q.isEmpty() ? form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded) : q;
        };
        QJsonObject play = objectOf(r.body);
        if (play.isEmpty()) {
            play.insert(u"card"_qs, objectOf(value("card").toUtf8()));
            play.insert(u"tracks"_qs, QJsonDocument::fromJson(value("tracks").toUtf8()).array());
            play.insert(u"currentIndex"_qs, value("currentIndex").toInt());
            play.insert(u"requestId"_qs, value("requestId"));
        }
        out << play;
    }
    return out;
}

QList<QJsonObject> FakeNetEasePlayer::listAdds() const {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : m_player.requests(u"/netease/music/list/add"_qs)) {
        QJsonObject add{{u"action"_qs, r.queryValue(u"action"_qs)},
                        {u"card"_qs, objectOf(r.queryValue(u"card"_qs).toUtf8())},
                        {u"tracks"_qs, QJsonDocument::fromJson(r.queryValue(u"tracks"_qs).toUtf8()).array()}};
        if (!r.queryValue(u"sourceId"_qs).isEmpty()) add.insert(u"sourceId"_qs, r.queryValue(u"sourceId"_qs));
        out << add;
    }
    return out;
}

void FakeNetEasePlayer::reportPlaying(const QString& songId, const QString& title, const QString& artist,
                                      const QString& format) {
    const QString path = u"external_com.vessany.vsncloudmusic:"_qs + songId;
    QJsonObject snapshot{
        {u"code"_qs, 1},
        {u"serviceInstanceId"_qs, u"svc"_qs},
        {u"snapshotRevision"_qs, ++m_nowPlayingRevision},
        {u"controlContextId"_qs, u"netease-ctx"_qs},
        {u"active"_qs, true},
        {u"source"_qs, QJsonObject{{u"packageName"_qs, u"com.vessany.vsncloudmusic"_qs}, {u"kind"_qs, u"app"_qs}}},
        {u"track"_qs, QJsonObject{{u"title"_qs, title}, {u"artist"_qs, artist}, {u"mediaId"_qs, songId},
                                  {u"songPath"_qs, path}, {u"identity"_qs, path}}},
        {u"playback"_qs, QJsonObject{{u"isPlaying"_qs, true}, {u"positionMs"_qs, 1000}, {u"durationMs"_qs, 200000}}}};
    if (!format.isEmpty())
        snapshot.insert(u"sourceAudio"_qs, QJsonObject{{u"format"_qs, format}, {u"sampleRateHz"_qs, 44100},
                                                       {u"bitDepth"_qs, 16}, {u"channels"_qs, 2}});
    m_player.setRoute("GET", u"/music/now_playing/v2"_qs,
                      FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
}

// ---- the OpenAPI ----------------------------------------------------------------------

QJsonObject FakeNetEaseOpenApi::songRecord(const QString& id, const QString& name, const QString& artist) {
    return {{u"id"_qs, id}, {u"name"_qs, name}, {u"artists"_qs, QJsonArray{QJsonObject{{u"name"_qs, artist}}}},
            {u"album"_qs, QJsonObject{{u"id"_qs, u"al-"_qs + id}, {u"name"_qs, u"Album "_qs + name}}}};
}

QJsonObject FakeNetEaseOpenApi::queryOf(const RecordedRequest& request) {
    QJsonObject out;
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) out.insert(key, value);
    return out;
}

FakeReply FakeNetEaseOpenApi::answer(const RecordedRequest& request,
                                     const std::function<QJsonValue(const QJsonObject&)>& data) {
    const QJsonObject query = queryOf(request);
    if (!NetEaseTestKey::shared().verify(canonical(query), query.value(u"sign").toString())) {
        ++m_badSignatures;
        return FakeReply::json(R"({"code":401,"message":"bad signature"})");
    }
    if (overrideBody) return FakeReply::json(*overrideBody);
    const QJsonObject biz = objectOf(query.value(u"bizContent").toString().toUtf8());
    const QJsonObject reply{{u"code"_qs, 200}, {u"data"_qs, data(biz)}};
    return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

void FakeNetEaseOpenApi::serveData(const QString& path, std::function<QJsonValue(const QJsonObject& biz)> data,
                                   const QByteArray& method) {
    setRouteHandler(method, path, [this, data = std::move(data)](const RecordedRequest& r) { return answer(r, data); });
}

void FakeNetEaseOpenApi::install() {
    const auto page = [](const QJsonArray& all, const QJsonObject& biz) {
        const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt(20);
        QJsonArray slice;
        for (int i = offset; i < all.size() && i < offset + limit; ++i) slice.append(all.at(i));
        return QJsonObject{{u"records"_qs, slice}};
    };
    setRouteHandler("GET", u"/openapi/music/basic/oauth2/login/anonymous"_qs, [this](const RecordedRequest& r) {
        return answer(r, [this](const QJsonObject&) { return QJsonObject{{u"accessToken"_qs, anonymousToken}}; });
    });
    setRouteHandler("GET", u"/openapi/music/basic/search/song/get/v3"_qs, [this, page](const RecordedRequest& r) {
        return answer(r, [this, page](const QJsonObject& biz) { return page(songs, biz); });
    });
    // The user's other lists are empty.
    for (const QString path : {u"/openapi/music/basic/playlist/created/get/v2"_qs, u"/openapi/music/basic/playlist/subed/get/v2"_qs,
                               u"/openapi/music/basic/album/subed/get/v2"_qs, u"/openapi/music/basic/artist/subed/get/v2"_qs})
        setRouteHandler("GET", path, [this](const RecordedRequest& r) {
            return answer(r, [](const QJsonObject&) { return QJsonObject{{u"records"_qs, QJsonArray()}}; });
        });
    setRouteHandler("GET", u"/openapi/music/basic/playlist/star/get/v2"_qs, [this](const RecordedRequest& r) {
        return answer(r, [this](const QJsonObject&) { return QJsonObject{{u"id"_qs, starPlaylistId}}; });
    });
    setRouteHandler("GET", u"/openapi/music/basic/playlist/song/list/get/v3"_qs, [this, page](const RecordedRequest& r) {
        return answer(r, [this, page](const QJsonObject& biz) { return page(likedSongs, biz); });
    });
}

QList<QJsonObject> FakeNetEaseOpenApi::bizContents(const QString& path) const {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : requests(path)) out << objectOf(queryOf(r).value(u"bizContent").toString().toUtf8());
    return out;
}

QString FakeNetEaseOpenApi::serveCover(const QString& name, int side) {
    // The name's own colour, a lighter disc in the middle: covers tell apart at a glance.
    const uint hash = qHash(name, 7u);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(hash % 360), 150, 170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(side * 0.25, side * 0.25, side * 0.5, side * 0.5));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    FakeReply reply = FakeReply::json(png);
    reply.contentType = "image/png";
    const QString path = u"/cover/"_qs + name + u".png"_qs;
    setRoute("GET", path, reply);
    return baseUrl().toString() + path;
}
