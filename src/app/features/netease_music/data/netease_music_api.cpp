// NetEase Cloud Music routes of the player.
#include "features/netease_music/data/netease_music_api.h"
#include "core/json/json_reader.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/streaming_route_call.h"
#include <QJsonDocument>

namespace {
using NeteaseResult = ApiResult<DeviceServiceReply>;

constexpr int kNeteasePlayV2ReceiveTimeoutMs = 20'000;
const QString kNeteaseCloudMusicPackage = QStringLiteral("com.vessany.vsncloudmusic");
const QString kNeteaseAddSong = QStringLiteral("add_song_to_current_playlist");
const QString kNeteaseAddList = QStringLiteral("add_list_to_current_playlist");

QCoro::Task<NeteaseResult> neteaseReady(NeteaseResult result) {
    co_return result;
}

void neteaseLog(const QString& line) {
    StreamingRouteCall::log(line);
}

bool isNeteaseWireQualityKey(const QString& key) {
    static const QStringList keys{QStringLiteral("standard"), QStringLiteral("exhigh"),   QStringLiteral("lossless"),
                                  QStringLiteral("hires"),    QStringLiteral("jyeffect"), QStringLiteral("sky"),
                                  QStringLiteral("dolby"),    QStringLiteral("vivid"),    QStringLiteral("jymaster")};
    return keys.contains(key);
}

QString neteaseKeyForm(const QString& text) {
    return text.trimmed().toLower().replace(u'-', u'_');
}

void neteasePutText(OrderedJson& o, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty()) o.set(key, value.trimmed());
}

// The first value that is neither blank nor the word "null".
QString neteaseFirstNonBlank(const QList<QJsonValue>& values) {
    for (const QJsonValue& v : values)
        if (const auto text = JsonReader::cleanText(v)) return *text;
    return {};
}

QString neteaseFieldsText(const OrderedJson& fields) {
    return QString::fromUtf8(fields.toJson());
}

StrictUrlQuery neteaseQueryOf(const OrderedJson& fields) {
    StrictUrlQuery query;
    for (const auto& [key, value] : fields.items()) query.add(key, ApiCallHelpers::queryText(value));
    return query;
}

std::optional<OrderedJson> neteasePlayCardFields(const NeteaseMusicApi::PlayCard& card) {
    const QString id = card.id.trimmed();
    const QString title = card.title.trimmed();
    if (id.isEmpty() && title.isEmpty()) return std::nullopt;
    if (id.isEmpty()) {
        neteaseLog(QStringLiteral("netease play card 缺少 id"));
        return std::nullopt;
    }
    if (title.isEmpty()) {
        neteaseLog(QStringLiteral("netease play card 缺少 title"));
        return std::nullopt;
    }
    OrderedJson out;
    out.set(QStringLiteral("id"), id);
    out.set(QStringLiteral("title"), title);
    out.set(QStringLiteral("extSongId"), id);
    neteasePutText(out, QStringLiteral("subtitle"), card.subtitle);
    neteasePutText(out, QStringLiteral("imageUrl"), card.imageUrl);
    neteasePutText(out, QStringLiteral("artist"), card.artist);
    neteasePutText(out, QStringLiteral("resourceType"), card.resourceType);
    neteasePutText(out, QStringLiteral("category"), card.category);
    neteasePutText(out, QStringLiteral("extPlaylistId"), card.extPlaylistId);
    neteasePutText(out, QStringLiteral("queueMode"), card.queueMode);
    return out;
}

// Each track's fields after its id, by `fill(track, position, fields)`; none for no tracks or one without an id
// (never a partial list), logged as the `what` tracks.
template <class Track, class Fill>
std::optional<QList<OrderedJson>> neteaseTrackFields(const QList<Track>& tracks, const char* what, Fill fill) {
    if (tracks.isEmpty()) return std::nullopt;
    QList<OrderedJson> out;
    for (int i = 0; i < tracks.size(); ++i) {
        if (tracks.at(i).id.trimmed().isEmpty()) {
            neteaseLog(QStringLiteral("netease %1 tracks[%2] 缺少 id").arg(QLatin1String(what)).arg(i));
            return std::nullopt;
        }
        OrderedJson t;
        t.set(QStringLiteral("id"), tracks.at(i).id.trimmed());
        fill(tracks.at(i), i, t);
        out.append(t);
    }
    return out;
}

std::optional<QList<OrderedJson>> neteasePlayTrackFields(const QList<NeteaseMusicApi::PlayTrack>& tracks) {
    return neteaseTrackFields(tracks, "play", [](const NeteaseMusicApi::PlayTrack& track, int, OrderedJson& t) {
        neteasePutText(t, QStringLiteral("title"), track.title);
        neteasePutText(t, QStringLiteral("artist"), track.artist);
        neteasePutText(t, QStringLiteral("album"), track.album);
        neteasePutText(t, QStringLiteral("coverUrl"), track.coverUrl);
        if (track.selected) t.set(QStringLiteral("selected"), true);
    });
}

std::optional<OrderedJson> neteaseListAddCardFields(const std::optional<NeteaseMusicApi::ListAddCard>& card) {
    const QString id = card ? card->id.trimmed() : QString();
    if (id.isEmpty()) {
        if (card) neteaseLog(QStringLiteral("netease list add card 缺少 id"));
        return std::nullopt;
    }
    OrderedJson out;
    out.set(QStringLiteral("id"), id);
    out.set(QStringLiteral("resourceType"), QStringLiteral("song"));
    out.set(QStringLiteral("extSongId"), id);
    neteasePutText(out, QStringLiteral("title"), card->title);
    neteasePutText(out, QStringLiteral("subtitle"), card->subtitle);
    neteasePutText(out, QStringLiteral("imageUrl"), card->imageUrl);
    neteasePutText(out, QStringLiteral("artist"), card->artist);
    return out;
}

std::optional<QList<OrderedJson>> neteaseListAddTrackFields(const QList<NeteaseMusicApi::ListAddTrack>& tracks) {
    return neteaseTrackFields(tracks, "list add",
                              [](const NeteaseMusicApi::ListAddTrack& track, int position, OrderedJson& t) {
                                  t.set(QStringLiteral("index"), track.index >= 1 ? track.index : position + 1);
                                  neteasePutText(t, QStringLiteral("title"), track.title);
                              });
}
}  // namespace

NeteaseMusicApi::NeteaseMusicApi(ApiService& api) : m_api(api) {}

// ---- pure rules -------------------------------------------------------------------

std::optional<QString> NeteaseMusicApi::normalizeNeteasePlaybackQualityKey(const QString& text) {
    const QString k = neteaseKeyForm(text);
    if (k == u"sq") return QStringLiteral("lossless");
    if (k == u"hi_res" || k == u"hires2") return QStringLiteral("hires");
    if (k == u"dolby_first") return QStringLiteral("dolby");
    if (k == u"master" || k == u"master_first") return QStringLiteral("jymaster");
    if (isNeteaseWireQualityKey(k)) return k;
    return std::nullopt;
}

QJsonObject NeteaseMusicApi::withActualNeteasePlaybackQuality(const QJsonObject& reply, const QString& actual) {
    QJsonObject out = reply;
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const std::optional<QString> reported = normalizeNeteasePlaybackQualityKey(
        neteaseFirstNonBlank({data.value(QStringLiteral("qualityKey")), reply.value(QStringLiteral("qualityKey"))}));
    if (reported && *reported != actual) data.insert(QStringLiteral("preferenceQualityKey"), *reported);
    data.insert(QStringLiteral("qualityKey"), actual);
    data.insert(QStringLiteral("actualQualityKey"), actual);
    data.insert(QStringLiteral("scope"), QStringLiteral("current_track"));
    out.insert(QStringLiteral("data"), data);
    return out;
}

OrderedJson NeteaseMusicApi::buildNeteaseListAddSourceCard(const QString& defaultAlbum, const QString& defaultCoverUrl,
                                                           const QString& sourceId, const QString& sourceType) {
    OrderedJson card;
    card.set(QStringLiteral("id"), sourceId);
    card.set(QStringLiteral("resourceType"), sourceType);
    card.set(QStringLiteral("category"), sourceType);
    neteasePutText(card, QStringLiteral("title"), defaultAlbum);
    neteasePutText(card, QStringLiteral("subtitle"), defaultAlbum);
    neteasePutText(card, QStringLiteral("imageUrl"), defaultCoverUrl);
    if (sourceType == u"playlist" || sourceType == u"toplist")
        card.set(QStringLiteral("extPlaylistId"), sourceId);
    else if (sourceType == u"album")
        card.set(QStringLiteral("extAlbumId"), sourceId);
    else if (sourceType == u"artist")
        card.set(QStringLiteral("extSingerId"), sourceId);
    return card;
}

OrderedJson NeteaseMusicApi::buildNeteaseListAddSourceTrack(const QString& defaultAlbum, const QString& defaultCoverUrl,
                                                            const QString& sourceId, const QString& sourceType) {
    OrderedJson track;
    track.set(QStringLiteral("id"), sourceId);
    track.set(QStringLiteral("index"), 1);
    track.set(QStringLiteral("resourceType"), sourceType);
    neteasePutText(track, QStringLiteral("title"), defaultAlbum);
    neteasePutText(track, QStringLiteral("coverUrl"), defaultCoverUrl);
    return track;
}

bool NeteaseMusicApi::isNeteaseMusicPlayAcceptedConnectionClose(const ApiError& error) {
    if (!error.isTransport()) return false;
    const QString text = error.message.toLower();
    // The first three are how other HTTP stacks word it; Qt reports the same
    // early close of the peer as "connection closed" on a connection error.
    return text.contains(u"connection closed while receiving data") ||
           text.contains(u"connection closed before full header") || text.contains(u"unexpected end of stream") ||
           (error.kind == ApiError::Kind::Connection && text.contains(u"connection closed"));
}

// ---- login and quality ------------------------------------------------------------

QString NeteaseMusicApi::playerIdentity(const ApiService& api) {
    const auto device = api.boundDevice();
    return device && device->isSet() ? device->serial.value_or(QString()).trimmed() + u'|' + device->address.trimmed()
                                     : QString();
}

std::optional<QJsonObject> NeteaseMusicApi::answeredLoginOf(const QString& player) const {
    if (!m_lastLogin || player.isEmpty() || m_lastLogin->player != player) return std::nullopt;
    return m_lastLogin->raw;
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::neteaseMusicLogin(bool forceRefresh) {
    const QString player = playerIdentity(m_api);
    NeteaseResult reply = co_await askLogin(forceRefresh);
    // Kept only when the same player is still bound: an answer from the one before says nothing of this one.
    if (reply.ok() && !player.isEmpty() && player == playerIdentity(m_api)) m_lastLogin = AnsweredLogin{player, reply->raw};
    co_return reply;
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::askLogin(bool forceRefresh) {
    const QString label = QStringLiteral("neteaseMusicLogin");
    const QString path = QStringLiteral("/netease/music/login");
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return neteaseReady(*failure);
    const std::optional<QString> ip = m_api.localIp();
    if (!ip) return neteaseReady(StreamingRouteCall::refuseNoLocalAddress(label));
    StreamingRouteCall::Call call;
    call.label = label;
    call.request.path = path;
    call.request.query.set(QStringLiteral("ip"), *ip);
    if (forceRefresh) call.request.query.set(QStringLiteral("forceRefresh"), QStringLiteral("true"));
    call.requestLog = ApiService::urlForLog(m_api.resolveRequestUrl(path, call.request.query));
    call.logRawResponse = true;
    call.bodyLog = StreamingRouteCall::BodyLog::Masked;
    return StreamingRouteCall::run(m_api, call);
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::postQuality(QString label, OrderedJson body) {
    if (const std::optional<QString> ip = m_api.localIp()) body.set(QStringLiteral("ip"), *ip);
    StreamingRouteCall::Call call;
    call.label = label;
    call.request.method = "POST";
    call.request.path = QStringLiteral("/netease/music/quality");
    if (label.startsWith(u"set")) call.request.path = QStringLiteral("/netease/music/quality/set");
    StreamingRouteCall::setJsonBody(call.request, body);
    co_return co_await StreamingRouteCall::run(m_api, call);
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::neteaseMusicPlaybackQuality() {
    OrderedJson body;
    body.set(QStringLiteral("requestId"), QStringLiteral("netease_quality_") + QString::number(m_api.nowMicros()));
    const NeteaseResult reply = co_await postQuality(QStringLiteral("neteaseMusicPlaybackQuality"), body);
    if (!reply.ok()) co_return reply;
    const std::optional<QString> actual = co_await loadCurrentNeteasePlaybackQualityKey();
    if (!actual) co_return reply;
    co_return NeteaseResult::success(
        DeviceServiceReply::fromJson(withActualNeteasePlaybackQuality(reply->raw, *actual)));
}

QCoro::Task<std::optional<QString>> NeteaseMusicApi::loadCurrentNeteasePlaybackQualityKey() {
    StreamingRouteCall::Call call;
    call.label = QStringLiteral("neteaseMusicActualPlaybackQuality");
    call.request.path = QStringLiteral("/music/now_playing/v2");
    call.failurePrefix = QStringLiteral("查询网易云实际播放音质失败: ");
    const NeteaseResult reply = co_await StreamingRouteCall::run(m_api, call);
    if (!reply.ok()) co_return std::nullopt;
    const QJsonObject& r = reply->raw;
    const std::optional<qint64> code = JsonReader::integer(r.value(QStringLiteral("code")));
    if (!code || (*code != 1 && *code != 200)) co_return std::nullopt;
    const QString package =
        neteaseFirstNonBlank({r.value(QStringLiteral("source")).toObject().value(QStringLiteral("packageName")),
                              r.value(QStringLiteral("packageName"))})
            .toLower();
    if (package != kNeteaseCloudMusicPackage) co_return std::nullopt;
    const QJsonObject audio = r.value(QStringLiteral("sourceAudio")).toObject();
    co_return normalizeNeteasePlaybackQualityKey(
        neteaseFirstNonBlank({audio.value(QStringLiteral("qualityLabel")), audio.value(QStringLiteral("format"))}));
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::neteaseMusicDefaultPlaybackQuality() {
    OrderedJson body;
    body.set(QStringLiteral("requestId"),
             QStringLiteral("netease_default_quality_") + QString::number(m_api.nowMicros()));
    body.set(QStringLiteral("scope"), QStringLiteral("default"));
    return postQuality(QStringLiteral("neteaseMusicDefaultPlaybackQuality"), body);
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::setNeteaseMusicPlaybackQuality(QString quality) {
    const QString key = neteaseKeyForm(quality);
    if (!isNeteaseWireQualityKey(key))
        return neteaseReady(StreamingRouteCall::refuse(QStringLiteral("setNeteaseMusicPlaybackQuality"),
                                                       QStringLiteral(" 非法音质: ") + quality));
    OrderedJson body;
    body.set(QStringLiteral("requestId"), QStringLiteral("netease_quality_set_") + QString::number(m_api.nowMicros()));
    body.set(QStringLiteral("preference"),
             key == u"dolby" ? QStringLiteral("dolby_first") : QStringLiteral("master_first"));
    body.set(QStringLiteral("qualityKey"), key);
    return postQuality(QStringLiteral("setNeteaseMusicPlaybackQuality"), body);
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::setNeteaseMusicDefaultPlaybackQuality(QString quality) {
    const QString key = neteaseKeyForm(quality);
    if (!isNeteaseWireQualityKey(key))
        return neteaseReady(StreamingRouteCall::refuse(QStringLiteral("setNeteaseMusicDefaultPlaybackQuality")));
    OrderedJson body;
    body.set(QStringLiteral("requestId"),
             QStringLiteral("netease_default_quality_set_") + QString::number(m_api.nowMicros()));
    body.set(QStringLiteral("scope"), QStringLiteral("default"));
    body.set(QStringLiteral("qualityKey"), key);
    return postQuality(QStringLiteral("setNeteaseMusicDefaultPlaybackQuality"), body);
}

// ---- queue and play ----------------------------------------------------------------

QCoro::Task<NeteaseResult> NeteaseMusicApi::neteaseMusicListAdd(QString action, std::optional<QString> ip,
                                                                ListAddOptions options) {
    const QString label = QStringLiteral("neteaseMusicListAdd");
    const QString path = QStringLiteral("/netease/music/list/add");
    const QString trimmedAction = action.trimmed();
    if (trimmedAction != kNeteaseAddSong && trimmedAction != kNeteaseAddList)
        return neteaseReady(StreamingRouteCall::refuse(
            label,
            QStringLiteral(" action 仅支持 add_song_to_current_playlist/add_list_to_current_playlist，当前值: ") +
                action));
    OrderedJson fields;
    fields.set(QStringLiteral("action"), trimmedAction);
    if (trimmedAction == kNeteaseAddSong) {
        const std::optional<OrderedJson> card = neteaseListAddCardFields(options.card);
        if (!card)
            return neteaseReady(StreamingRouteCall::refuse(label, QStringLiteral(" 单曲模式 card 参数为空或格式非法")));
        fields.set(QStringLiteral("card"), QString::fromUtf8(card->toJson()));
    } else {
        const QString sourceId = options.sourceId.trimmed();
        const QString sourceType = options.sourceResourceType.trimmed();
        if (sourceId.isEmpty() || sourceType.isEmpty()) {
            const auto tracks = neteaseListAddTrackFields(options.tracks);
            if (!tracks || tracks->isEmpty())
                return neteaseReady(
                    StreamingRouteCall::refuse(label, QStringLiteral(" 列表模式 tracks 参数为空或格式非法")));
            fields.set(QStringLiteral("tracks"), QString::fromUtf8(OrderedJson::listToJson(*tracks)));
        } else {
            for (const char* key : {"sourceId", "source_id"}) fields.set(QString::fromLatin1(key), sourceId);
            for (const char* key : {"sourceResourceType", "source_resource_type", "resourceType", "resource_type"})
                fields.set(QString::fromLatin1(key), sourceType);
            const OrderedJson card = buildNeteaseListAddSourceCard(
                options.defaultAlbum.trimmed(), options.defaultCoverUrl.trimmed(), sourceId, sourceType);
            const OrderedJson track = buildNeteaseListAddSourceTrack(
                options.defaultAlbum.trimmed(), options.defaultCoverUrl.trimmed(), sourceId, sourceType);
            fields.set(QStringLiteral("card"), QString::fromUtf8(card.toJson()));
            fields.set(QStringLiteral("tracks"), QString::fromUtf8(OrderedJson::listToJson(QList<OrderedJson>{track})));
        }
        neteasePutText(fields, QStringLiteral("defaultAlbum"), options.defaultAlbum);
        neteasePutText(fields, QStringLiteral("defaultCoverUrl"), options.defaultCoverUrl);
    }
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return neteaseReady(*failure);
    if (!ip) ip = m_api.localIp();
    neteasePutText(fields, QStringLiteral("ip"), ip.value_or(QString()));
    StreamingRouteCall::Call call;
    call.label = label;
    call.request.method = "POST";
    call.request.path = path;
    call.request.query = neteaseQueryOf(fields);
    call.requestLog =
        QStringLiteral("path=") + path + QStringLiteral(", mode=flat_params, body=") + neteaseFieldsText(fields);
    call.logRawResponse = true;
    return StreamingRouteCall::run(m_api, call);
}

QCoro::Task<NeteaseResult> NeteaseMusicApi::neteaseMusicPlay(PlayCard card, QString defaultCoverUrl,
                                                             QString requestId, QList<PlayTrack> tracks,
                                                             PlayOptions options) {
    const QString label = QStringLiteral("neteaseMusicPlay");
    const QString path = QStringLiteral("/netease/music/single");
    const QString id = requestId.trimmed();
    if (id.isEmpty()) return neteaseReady(StreamingRouteCall::refuse(label, QStringLiteral(" requestId 为空")));
    const std::optional<OrderedJson> playCard = neteasePlayCardFields(card);
    if (!playCard) return neteaseReady(StreamingRouteCall::refuse(label, QStringLiteral(" card 参数为空或格式非法")));
    const auto playTracks = neteasePlayTrackFields(tracks);
    if (!playTracks || playTracks->isEmpty())
        return neteaseReady(StreamingRouteCall::refuse(label, QStringLiteral(" tracks 参数为空或格式非法")));
    const int currentIndex = qBound(0, options.currentIndex, int(playTracks->size()) - 1);
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return neteaseReady(*failure);
    const QString ip = options.ip ? *options.ip : m_api.localIp().value_or(QString());

    OrderedJson fields;
    fields.set(QStringLiteral("action"), QStringLiteral("add_music_list"));
    fields.set(QStringLiteral("requestId"), id);
    if (options.useCorrelatedResultV2) {
        fields.set(QStringLiteral("card"), *playCard);
        fields.set(QStringLiteral("tracks"), *playTracks);
    } else {
        fields.set(QStringLiteral("card"), QString::fromUtf8(playCard->toJson()));
        fields.set(QStringLiteral("tracks"), QString::fromUtf8(OrderedJson::listToJson(*playTracks)));
    }
    fields.set(QStringLiteral("currentIndex"), currentIndex);
    if (options.useCorrelatedResultV2) fields.set(QStringLiteral("protocolVersion"), 2);
    neteasePutText(fields, QStringLiteral("defaultAlbum"), options.defaultAlbum);
    neteasePutText(fields, QStringLiteral("defaultCoverUrl"), defaultCoverUrl);
    neteasePutText(fields, QStringLiteral("clientSessionId"), options.clientSessionId);
    if (options.sequence && *options.sequence > 0) fields.set(QStringLiteral("sequence"), *options.sequence);
    neteasePutText(fields, QStringLiteral("ip"), ip);

    StreamingRouteCall::Call call;
    call.label = label;
    call.request.method = "POST";
    call.request.path = path;
    call.logRawResponse = true;
    if (options.useCorrelatedResultV2) {
        StreamingRouteCall::setJsonBody(call.request, fields, "application/json; charset=UTF-8");
        call.request.receiveTimeoutMs = kNeteasePlayV2ReceiveTimeoutMs;
        call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", mode=json_v2_no_keep_alive, body=") +
                          neteaseFieldsText(fields);
    } else {
        StreamingRouteCall::setQueryAndForm(call.request, neteaseQueryOf(fields));
        call.requestLog = QStringLiteral("path=") + path +
                          QStringLiteral(", mode=query_and_form_no_keep_alive, body=") + neteaseFieldsText(fields);
        call.recover = [id](const ApiError& error) -> std::optional<DeviceServiceReply> {
            if (!isNeteaseMusicPlayAcceptedConnectionClose(error)) return std::nullopt;
            OrderedJson accepted;
            accepted.set(QStringLiteral("code"), 100);
            accepted.set(QStringLiteral("status"), 100);
            accepted.set(QStringLiteral("accepted"), true);
            accepted.set(QStringLiteral("pending"), true);
            accepted.set(QStringLiteral("requestId"), id);
            accepted.set(QStringLiteral("message"), QStringLiteral("single play request accepted"));
            accepted.set(QStringLiteral("reason"), QStringLiteral("legacy device closed the response after submit"));
            neteaseLog(QStringLiteral("neteaseMusicPlay 旧设备已接收命令但提前关闭响应 <- ") +
                       QString::fromUtf8(accepted.toJson()));
            return DeviceServiceReply::fromJson(QJsonDocument::fromJson(accepted.toJson()).object());
        };
    }
    return StreamingRouteCall::run(m_api, call);
}
