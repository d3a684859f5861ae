#include "features/kugou_music/data/kugou_recent_plays.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QSet>
#include <algorithm>

namespace {
using RecentR = KugouValueReaders;
using RecentAnswer = KugouPlatformClient::Result<KugouMineRecentSongsPayload>;
const QString kRecentTag = QStringLiteral("[KugouMine][RecentPlayed] ");
}  // namespace

struct KugouRecentPlays::Flight {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    RecentAnswer outcome;
};

KugouRecentPlays::KugouRecentPlays(KugouPlatformClient& platform, KugouRuntimeConfig& config, KugouAuthService& auth)
    : m_platform(platform), m_config(config), m_auth(auth) {}

KugouRecentPlays::~KugouRecentPlays() { *m_alive = false; }

QString KugouRecentPlays::cacheKey(std::optional<qint64> budgetMs) const {
    return m_config.userId().trimmed() + u'|' + m_config.deviceId().trimmed() + u'|' + QString::number(kWanted) + u'|' +
           QString::number(budgetMs.value_or(0));
}

QCoro::Task<RecentAnswer> KugouRecentPlays::fetchMineRecentPlayedSongs(bool force, std::optional<qint64> budgetMs) {
    co_await m_auth.restoreFromStorageIfNeeded();
    if (!m_config.hasUserAuth()) co_return RecentAnswer::success({});
    const QString key = cacheKey(budgetMs);
    const std::optional<Kept> kept = m_cache.contains(key) ? std::optional<Kept>(m_cache.value(key)) : std::nullopt;
    if (!force && kept) {
        const qint64 age = kept->cachedAt.msecsTo(m_config.clock().now());
        // A clock moved back makes it stale.
        if (age >= 0 && age < kFreshMs) co_return RecentAnswer::success(kept->payload);
    }
    if (const std::shared_ptr<Flight> running = m_inFlight.value(key)) {
        co_await AsyncLatch::wait(running->done, m_config.clock(), -1);
        const RecentAnswer shared = running->outcome;
        co_return shared;
    }
    auto flight = std::make_shared<Flight>();
    m_inFlight.insert(key, flight);
    const std::shared_ptr<bool> alive = m_alive;
    RecentAnswer outcome = co_await fetchWithFallback(budgetMs);
    if (!*alive) co_return outcome;
    if (outcome) m_cache.insert(key, {*outcome, m_config.clock().now()});
    else if (outcome.kind() != OutcomeKind::LoginExpired && kept) outcome = RecentAnswer::success(kept->payload);
    flight->outcome = outcome;
    flight->done->open();
    if (m_inFlight.value(key) == flight) m_inFlight.remove(key);
    co_return outcome;
}

QCoro::Task<RecentAnswer> KugouRecentPlays::fetchWithFallback(std::optional<qint64> budgetMs) {
    Clock& clock = m_config.clock();
    const qint64 started = clock.nowMs();
    const RecentAnswer byOffset = co_await fetchScheme(false, budgetMs);
    if (byOffset || byOffset.kind() == OutcomeKind::LoginExpired) co_return byOffset;
    qCWarning(lcData).noquote() << kRecentTag + QStringLiteral("offset pagination failed, fallback to cursor pagination: ") +
                                       byOffset.message();
    std::optional<qint64> left;
    if (budgetMs) {
        left = *budgetMs - (clock.nowMs() - started);
        if (*left <= 0) co_return RecentAnswer(Failure{OutcomeKind::Refused, kTimedOut});
    }
    co_return co_await fetchScheme(true, left);
}

QCoro::Task<RecentAnswer> KugouRecentPlays::fetchScheme(bool byCursor, std::optional<qint64> budgetMs) {
    Clock& clock = m_config.clock();
    const qint64 started = clock.nowMs();
    const QString path = byCursor ? QStringLiteral("/playhistory/get") : QStringLiteral("/playhistory/get_recent");
    const QStringList listKeys = byCursor
        ? QStringList{"songs", "list", "records", "recents", "play_history", "playHistory", "song_list", "songList"}
        : QStringList{"records", "songs", "list", "recents", "play_history", "playHistory", "song_list", "songList"};
    const QStringList cursorKeys = byCursor ? QStringList{"bp", "next_bp", "nextBp"} : QStringList{"next_offset", "nextOffset"};
    QHash<QString, Record> records;
    QSet<QString> used;
    int nextOrder = 0;
    int pages = 0;
    QString cursor;
    while (true) {
        if (pages >= kMaxPages) co_return RecentAnswer(Failure{OutcomeKind::Refused, kUnfinished});
        used.insert(cursor);
        OrderedJson payload = m_platform.commonPayload();
        if (byCursor) {
            payload.set("bp", cursor);
        } else {
            payload.set("page_size", 100);
            if (!cursor.isEmpty()) payload.set("offset", cursor);
        }
        qint64 timeoutMs = KugouPlatformClient::kTimeoutMs;
        if (budgetMs) {
            timeoutMs = *budgetMs - (clock.nowMs() - started);
            if (timeoutMs <= 0) co_return RecentAnswer(Failure{OutcomeKind::Refused, kTimedOut});
        }
        const auto data = co_await m_platform.postWithSignature(kFailed, path, payload, timeoutMs);
        if (!data) co_return RecentAnswer(data.failure());
        nextOrder = merge(RecentR::extractFirstNonEmptyListOfMaps(*data, listKeys), records, nextOrder);
        const qint64 visible = std::count_if(records.cbegin(), records.cend(), [](const Record& r) { return !r.hidden; });
        if (visible >= kWanted) break;
        if (!RecentR::readBool(*data, {"has_more", "hasMore"})) break;
        const QString next = RecentR::readString(*data, cursorKeys);
        if (next.isEmpty() || next == cursor || used.contains(next)) co_return RecentAnswer(Failure{OutcomeKind::Refused, kCursorFault});
        ++pages;
        cursor = next;
    }
    const KugouMineRecentSongsPayload out = build(records);
    qCInfo(lcData).noquote() << kRecentTag + QStringLiteral("loaded=%1 pages=%2").arg(out.total).arg(used.size()) +
                                    (byCursor ? QString() : QStringLiteral(" source=get_recent"));
    co_return RecentAnswer::success(out);
}

int KugouRecentPlays::merge(const QList<QJsonObject>& items, QHash<QString, Record>& records, int nextOrder) {
    for (const QJsonObject& item : items) {
        const QJsonObject merged = RecentR::flatten(item, {"base", "song", "info"});
        const KugouPlaylistSongDto song = KugouSongRecords::parseFavoriteSong(item);
        QString key = song.songId.trimmed();
        if (key.isEmpty()) {
            if (song.songName.trimmed().isEmpty()) continue;
            key = song.songName.trimmed() + u'|' + song.singerName.trimmed() + u'|' + song.albumId.trimmed();
        }
        const auto action = RecentR::firstValue(merged, {"action_type", "actionType"});
        Record r{song, RecentR::readInt(merged, {"operate_time", "operateTime"}), nextOrder++,
                 action && RecentR::asInt(*action) == 0};
        const auto it = records.constFind(key);
        // Equal times keep the one that came first.
        if (it == records.constEnd() || it->operateTime < r.operateTime) records.insert(key, r);
    }
    return nextOrder;
}

KugouMineRecentSongsPayload KugouRecentPlays::build(const QHash<QString, Record>& records) {
    QList<Record> shown;
    for (const Record& r : records)
        if (!r.hidden) shown.append(r);
    std::sort(shown.begin(), shown.end(), [](const Record& a, const Record& b) {
        return a.operateTime != b.operateTime ? a.operateTime > b.operateTime : a.order < b.order;
    });
    KugouMineRecentSongsPayload out;
    for (int i = 0; i < std::min<int>(kWanted, shown.size()); ++i) out.songs.append(shown.at(i).song);
    out.total = out.songs.size();
    return out;
}
