/*
 * Reads the playing track's qualities from the device service, turns them into the rows of a sheet
 * and switches between them. Loading and switching are coroutines that store their answer and then
 * emit changed, which the constructor ties to syncRows, so the row model follows the state. Both
 * reach the device through the links; with no device, a load ends as failed and a switch as
 * unconfirmed. After close(), load and select return at once and answers still on their way are
 * dropped.
 */
#include "features/kugou_music/presentation/kugou_player_quality_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include <QSet>
#include <algorithm>

namespace {
// Keys have to be lower-case ASCII, because rowsOf looks them up among lower-cased offers and
// reads them as Latin-1; the subtitles are read as UTF-8.
struct KugouSheetQuality {
    const char* key;
    const char* subtitle;
};
// The sheet lists these alone, in this order; each goes by its key's name.
const KugouSheetQuality kSheetQualities[] = {
    {"dsd", "原生无损DSD硬解 听见音乐细节"},
    {"tape_192khz", "高精度采样，专业级标杆听感"},
    {"tape_96khz", "精准解析，呈现本真细节"},
    {"hires2", ""},
    {"flac", ""},
};
const QString kQualityTag = QStringLiteral("[KugouQualitySheet] ");
}  // namespace

KugouPlayerQualityController::KugouPlayerQualityController(QObject* parent) : QObject(parent) {
    connect(this, &KugouPlayerQualityController::changed, this, &KugouPlayerQualityController::syncRows);
}
KugouPlayerQualityController::~KugouPlayerQualityController() { m_closed = true; }

void KugouPlayerQualityController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

qreal KugouPlayerQualityController::sizeFactor(qreal width) { return std::clamp(width / 402.0, 0.8, 1.2); }

// Takes the current quality if its key isn't blank, else the first option flagged as selected,
// else the default key. The result is trimmed and lower-cased, so " FLAC " gives "flac", and it
// may be empty.
QString KugouPlayerQualityController::selectedKey(const KugouMusicQualityState& state) {
    if (state.current && !state.current->key.trimmed().isEmpty()) return state.current->key.trimmed().toLower();
    for (const KugouMusicQualityOption& o : state.options)
        if (o.selected) return o.key.trimmed().toLower();
    return state.defaultQualityKey.trimmed().toLower();
}

QList<KugouPlayerQualityController::Row> KugouPlayerQualityController::rowsOf(const KugouMusicQualityState& state) {
    QSet<QString> offered;
    for (const KugouMusicQualityOption& o : state.options) offered.insert(o.key.trimmed().toLower());
    const QString selected = selectedKey(state);
    QList<Row> out;
    for (const KugouSheetQuality& q : kSheetQualities) {
        const QString key = QString::fromLatin1(q.key);
        // The table drives the loop, so an offer outside it gets no row: offers "FLAC" and "320"
        // give the single row "flac". If the selected key is such an offer, no row is marked.
        if (!offered.contains(key)) continue;
        out << Row{key, KugouQualityBadgePolicy::keyName(key).value_or(key), QString::fromUtf8(q.subtitle),
                   !selected.isEmpty() && key == selected};
    }
    return out;
}

QString KugouPlayerQualityController::titleKey() { return S::streamingQualityTitleKey(); }

KugouPlayerQualityController::Message KugouPlayerQualityController::failureMessage(KugouCurrentTrackQualityFailure failure) {
    using F = KugouCurrentTrackQualityFailure;
    switch (failure) {
    case F::unsupported: return {S::streamingQualityUnsupportedForCurrentSongKey(), {}};
    case F::noCurrentSong: return {{}, QStringLiteral("当前没有可切换音质的酷狗歌曲")};
    case F::trackChanged: return {S::streamingQualityTrackChangedKey(), {}};
    case F::serviceNotReady: return {{}, QStringLiteral("酷狗服务暂未就绪，请稍后重试")};
    case F::invalidRequest: return {S::streamingQualityInvalidRequestKey(), {}};
    case F::resultUnconfirmed:
    case F::unknown: break;
    }
    return {{}, kUnconfirmed};
}

void KugouPlayerQualityController::syncRows() {
    QList<StreamingRow> rows;
    // A reload keeps the previous m_state until its answer comes, so the flags, not the state
    // alone, decide whether rows show.
    if (m_state && !m_loading && !m_failed)
        for (const Row& r : rowsOf(*m_state)) {
            StreamingRow row;
            row.id = r.key;
            row.title = r.title;
            row.subtitle = r.subtitle;
            row.record = QVariantMap{{"selected", r.selected}, {"switching", r.key == m_switchingKey}};
            rows << row;
        }
    m_rows.setRows(std::move(rows));
}

void KugouPlayerQualityController::load() {
    if (m_closed) return;
    m_loading = true;
    m_failed = false;
    emit changed();
    Async::startDetached(runLoad(), "kugou quality sheet load");
}

QCoro::Task<> KugouPlayerQualityController::runLoad() {
    QPointer<KugouPlayerQualityController> self(this);
    // Numbers this load so that only the latest one lands: if a second load starts while the first
    // waits, the first resumes with 1 against 2 and leaves the state and the loading flag alone.
    const int generation = ++m_loadGeneration;
    KugouMusicDeviceControlService* device = m_links && m_links->service() ? m_links->service()->deviceControl() : nullptr;
    const std::optional<KugouMusicQualityState> state = device ? co_await device->fetchQuality() : std::nullopt;
    // The object may have been destroyed during the wait, so self is tested before any member is
    // read.
    if (!self || self->m_closed || generation != self->m_loadGeneration) co_return;
    self->m_state = state;
    self->m_loading = false;
    self->m_failed = !state;
    emit self->changed();
}

void KugouPlayerQualityController::select(const QString& key) {
    if (m_closed || !m_switchingKey.isEmpty() || !m_state) return;
    const QString k = key.trimmed().toLower();
    if (k.isEmpty()) return;
    // Choosing the quality already in use just closes the sheet; nothing is sent to the device.
    if (k == selectedKey(*m_state)) {
        emit closeRequested();
        return;
    }
    m_switchingKey = k;
    emit changed();
    Async::startDetached(runSwitch(k), "kugou quality switch");
}

QCoro::Task<> KugouPlayerQualityController::runSwitch(QString key) {
    QPointer<KugouPlayerQualityController> self(this);
    KugouMusicDeviceControlService* device = m_links && m_links->service() ? m_links->service()->deviceControl() : nullptr;
    using TrackQuality = KugouMusicDeviceControlService::TrackQuality;
    // An outcome has three cases: an error, a success with the new state, and a success without
    // one. The last also stands for a missing device and ends in the unconfirmed message.
    const TrackQuality done = device ? co_await device->setCurrentTrackQuality(key)
                                     : TrackQuality::success(std::nullopt);
    if (!self || self->m_closed) co_return;
    // Cleared before changed goes out, so the rebuilt rows drop their switching mark and select
    // accepts a key again.
    self->m_switchingKey.clear();
    if (done && *done) {
        self->m_state = **done;
        emit self->changed();
        emit self->closeRequested();
        co_return;
    }
    emit self->changed();
    if (!done) {
        qCInfo(lcUi).noquote() << kQualityTag + QStringLiteral("switch to ") + key + QStringLiteral(" refused: ") +
                                      QString::number(int(done.error()));
        self->show(failureMessage(done.error()));
    } else {
        self->show({{}, kUnconfirmed});
    }
}

void KugouPlayerQualityController::show(const Message& m) {
    if (!m.key.isEmpty()) emit toastKey(m.key);
    else emit toast(m.text);
}

void KugouPlayerQualityController::close() { m_closed = true; }
#include "moc_kugou_player_quality_controller.cpp"
