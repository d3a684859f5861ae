#pragma once
#include "fake_player.h"
#include "fake_tls_platform.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A throw-away RSA key of this test process: the fake player signs queries
// with it, the app's own signing reads its PEM, and the fake OpenAPI checks
// every signature against it.
class NetEaseTestKey {
public:
    static NetEaseTestKey& shared();
    QString sign(const QString& text) const;
    bool verify(const QString& text, const QString& signatureBase64) const;
    QByteArray pkcs8Pem() const;
    QByteArray pkcs1Pem() const;
    // Writes the PKCS#8 PEM to `path`, readable by its owner only.
    bool writeOwnerOnly(const QString& path) const;
    ~NetEaseTestKey();

private:
    NetEaseTestKey();
    struct Key;
    std::unique_ptr<Key> m_key;
};

// NetEase Cloud Music's routes on a FakePlayer: its login, the sign route
// (which seals a signed query to the app's public key, as firmware does),
// the single play and the queue append.
class FakeNetEasePlayer {
public:
    explicit FakeNetEasePlayer(FakePlayer& player) : m_player(player) {}
    void install();

    QString accessToken = QStringLiteral("T");
    QString firmwareSign = QStringLiteral("1.0.6");
    QString appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Statuses the sign route answers first, one each (503, 500, 404...); then 200.
    QList<int> signStatuses;
    // Changes the package content before it is sealed (a wrong path, an expiry).
    std::function<void(QJsonObject& content)> editPackage;
    // What "/netease/music/login" answers instead of a login with `accessToken`.
    std::optional<QByteArray> loginReply;
    // What "/netease/music/single" answers.
    FakeReply singleReply = FakeReply::json(R"({"code":200,"message":"ok"})");

    // The queries the sign route sealed, in order.
    QList<QJsonObject> sealedQueries;
    // The bodies of the sign requests, and of the plays, in order.
    QList<QJsonObject> signRequests() const;
    QList<QJsonObject> plays() const;
    // The queue appends ("/netease/music/list/add"): action, card and tracks decoded.
    QList<QJsonObject> listAdds() const;
    // From now on "/music/now_playing/v2" reports this NetEase song playing
    // (as CD-quality audio of `format`, when given).
    void reportPlaying(const QString& songId, const QString& title, const QString& artist, const QString& format = {});

private:
    FakeReply signReply(const RecordedRequest& request);
    FakePlayer& m_player;
    int m_nowPlayingRevision = 0;
};

// The NetEase OpenAPI on a FakeTlsPlatform: a small catalogue, the anonymous
// login, the user's liked songs; every request's signature is checked.
class FakeNetEaseOpenApi : public FakeTlsPlatform {
public:
    explicit FakeNetEaseOpenApi(QObject* parent = nullptr) : FakeTlsPlatform(parent) {}
    void install();

    QJsonArray songs;       // records of the song search
    QJsonArray likedSongs;  // records of the liked-music playlist
    QString starPlaylistId = QStringLiteral("star-1");
    QString anonymousToken = QStringLiteral("anon-1");
    // A reply for any route that replaces the catalogue's (an expired token, say).
    std::optional<QByteArray> overrideBody;

    // The business contents of the requests to `path`, in order.
    QList<QJsonObject> bizContents(const QString& path) const;

    // Serves `path`: {"code":200,"data": data(bizContent)} once the signature checks out.
    void serveData(const QString& path, std::function<QJsonValue(const QJsonObject& biz)> data,
                   const QByteArray& method = QByteArrayLiteral("GET"));

    // Serves a generated cover picture (a PNG of `side` pixels in a colour of its own)
    // on this host and answers its https address.
    QString serveCover(const QString& name, int side = 240);
    // Requests whose signature did not check out.
    int badSignatures() const { return m_badSignatures; }
    static QJsonObject songRecord(const QString& id, const QString& name, const QString& artist);
    // The query of a request as a map (decoded).
    static QJsonObject queryOf(const RecordedRequest& request);

    // The envelope of `data` once the request's signature checks out (a route of the test's own).
    FakeReply answer(const RecordedRequest& request, const std::function<QJsonValue(const QJsonObject&)>& data);

private:
    int m_badSignatures = 0;
};
