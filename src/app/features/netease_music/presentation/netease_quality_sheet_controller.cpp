/*
 * Drives the quality sheet: load() reads the player's current and supported qualities, select()
 * asks the player to switch, and rows() turns the result into two lists, spatial and ordinary.
 * State changes emit stateChanged, which republishes both lists. The player is reached through
 * coroutines that check two things after their await: a shared alive flag, cleared by the
 * destructor, and the generation they started with, which load() and closed() raise. Optional
 * members stand for "unknown" or "nothing pending", and the getters turn these into empty strings.
 */
#include "features/netease_music/presentation/netease_quality_sheet_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "features/netease_music/data/netease_quality_sheet_device.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QRegularExpression>

namespace {
using NetEaseSheetPref = NetEasePlaybackQualityPreference;

// Splits at the first underscore, so "en_US" is looked up as "en" and "US", while "ja" is passed
// whole.
S neteaseSheetCatalogue(const QString& localeName) {
    const int cut = localeName.indexOf(u'_');
    return cut < 0 ? lookupS(localeName) : lookupS(localeName.left(cut), localeName.mid(cut + 1));
}
}  // namespace

NetEaseQualitySheetController::NetEaseQualitySheetController(QObject* parent)
    : QObject(parent), m_spatialRows(new StreamingRowModel(this)), m_qualityRows(new StreamingRowModel(this)) {
    // Connected first, so the rows are current before the sheet re-reads its state.
    connect(this, &NetEaseQualitySheetController::stateChanged, this, &NetEaseQualitySheetController::publishRows);
    connect(this, &NetEaseQualitySheetController::textsChanged, this, &NetEaseQualitySheetController::publishRows);
}

void NetEaseQualitySheetController::publishRows() {
    // The first list holds the sky quality if it is offered; the second holds the remaining ones.
    m_spatialRows->setRows(rows(true));
    m_qualityRows->setRows(rows(false));
}

// Waiting coroutines hold their own copy of the shared pointer, so the flag outlives this object
// and tells them not to touch its members.
NetEaseQualitySheetController::~NetEaseQualitySheetController() { *m_alive = false; }

void NetEaseQualitySheetController::setScreens(NetEaseSheetScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
}

void NetEaseQualitySheetController::setLocaleName(const QString& name) {
    if (name == m_localeName) return;
    m_localeName = name;
    emit textsChanged();
    emit stateChanged();
}

// A device set directly on the controller wins over the one from the screens. Null means no
// player, which load() ends as a failed read and select() as a failed switch.
NetEaseQualitySheetDevice* NetEaseQualitySheetController::device() const {
    if (m_device) return m_device;
    return m_screens ? m_screens->qualityDevice() : nullptr;
}

S NetEaseQualitySheetController::catalogue() const { return neteaseSheetCatalogue(m_localeName); }

QString NetEaseQualitySheetController::current() const {
    return m_current ? NetEasePlaybackQuality::wireValue(*m_current) : QString();
}
QString NetEaseQualitySheetController::switching() const {
    return m_switching ? NetEasePlaybackQuality::wireValue(*m_switching) : QString();
}

QString NetEaseQualitySheetController::title() const { return catalogue().streamingQualityTitle(); }
QString NetEaseQualitySheetController::retryText() const {
    const S s = catalogue();
    return s.loadFailed() + QStringLiteral(" · ") + s.retry();
}
QString NetEaseQualitySheetController::spatialTitle() const {
    if (isSimplifiedChinese(m_localeName)) return QStringLiteral("空间音感");
    // Other locales translate a source string that differs from the fixed title above, so changing
    // one does not change the other.
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), QStringLiteral("空间音频"));
}
QString NetEaseQualitySheetController::qualityTitle() const {
    return isSimplifiedChinese(m_localeName) ? QStringLiteral("音质") : catalogue().neteasePlaybackQualityTitle();
}

// The result follows the order of the list below, not that of `supported`, and a quality missing
// from that list is dropped. Supported standard, lossless, sky comes out as sky, lossless,
// standard.
QList<NetEasePlaybackQualityPreference> NetEaseQualitySheetController::offered(const QList<Preference>& supported) {
    // Lossless stands between Hi-Res and HQ: a player that plays it must find it marked here.
    static const QList<Preference> order{Preference::sky,      Preference::dolby, Preference::jymaster,
                                         Preference::jyeffect, Preference::hires, Preference::lossless,
                                         Preference::exhigh,   Preference::standard};
    QList<Preference> out;
    // The conditional covers the whole test. With nothing reported, six qualities are offered,
    // leaving out Dolby and lossless; otherwise the player's list alone decides.
    for (Preference p : order)
        if (supported.isEmpty() ? p != Preference::dolby && p != Preference::lossless : supported.contains(p)) out << p;
    return out;
}

// Accepts hyphens and underscores and ignores letter case. The first region found decides:
// "zh_Hans_CN" skips the script, reaches CN and gives true, while "zh-Hant-TW" gives false. An
// empty name or another language gives false.
bool NetEaseQualitySheetController::isSimplifiedChinese(const QString& localeName) {
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = localeName.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.first().toLower() != u"zh") return false;
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i);
        // A region is two letters or three digits; a script (Hans, Hant) is not one.
        if (part.size() == 2 || (part.size() == 3 && part.at(0).isDigit())) {
            const QString region = part.toUpper();
            return region != u"TW" && region != u"HK";
        }
    }
    return true;
}

QString NetEaseQualitySheetController::optionTitle(Preference p, bool zh, const S& s) {
    switch (p) {
    case Preference::sky: return zh ? QStringLiteral("沉浸环绕声 (Surround Audio)") : s.neteasePlaybackQualitySky();
    case Preference::dolby: return zh ? QStringLiteral("杜比全景声 (Dolby Atmos)") : s.neteasePlaybackQualityDolby();
    case Preference::jymaster: return zh ? QStringLiteral("超清母带 (Master)") : s.neteasePlaybackQualityJymaster();
    case Preference::jyeffect: return zh ? QStringLiteral("高清臻音 (Spatial Audio)") : s.neteasePlaybackQualityJyeffect();
    case Preference::hires: return zh ? QStringLiteral("高解析度无损 (Hi-Res)") : s.neteasePlaybackQualityHires();
    // Lossless uses the catalogue's text in both cases, so `zh` plays no part here.
    case Preference::lossless: return s.neteasePlaybackQualityLossless();
    case Preference::exhigh: return zh ? QStringLiteral("极高 (HQ)") : s.neteasePlaybackQualityExhigh();
    case Preference::standard: return zh ? QStringLiteral("标准") : s.neteasePlaybackQualityStandard();
    // A preference outside the sheet's list still gets a visible title, its wire value; its
    // description stays empty.
    default: return NetEasePlaybackQuality::wireValue(p);
    }
}

QString NetEaseQualitySheetController::optionDescription(Preference p, bool zh, const S& s) {
    switch (p) {
    case Preference::sky: return zh ? QStringLiteral("沉浸式空间环绕音感") : s.neteasePlaybackQualitySkyDescription();
    case Preference::dolby: return s.neteasePlaybackQualityDolbyDescription();
    case Preference::jymaster:
        return zh ? QStringLiteral("还原音频细节，192kHZ/24bit") : s.neteasePlaybackQualityJymasterDescription();
    case Preference::jyeffect:
        return zh ? QStringLiteral("声音听感增强，96kHz/24bit") : s.neteasePlaybackQualityJyeffectDescription();
    case Preference::hires:
        return zh ? QStringLiteral("高保真无损音质，最高48kHz/16bit") : s.neteasePlaybackQualityHiresDescription();
    case Preference::lossless: return s.neteasePlaybackQualityLosslessDescription();
    case Preference::exhigh:
        return zh ? QStringLiteral("近CD品质的细节体验，最高320kbps") : s.neteasePlaybackQualityExhighDescription();
    case Preference::standard: return zh ? QStringLiteral("128kbps") : s.neteasePlaybackQualityStandardDescription();
    default: return {};
    }
}

QString NetEaseQualitySheetController::iconAsset(Preference p) {
    const QString base = QStringLiteral("qrc:/Vessany/assets/images/netease_quality/");
    switch (p) {
    case Preference::standard: return base + u"quality_standard.svg"_qs;
    case Preference::dolby: return base + u"quality_dolby_atmos.svg"_qs;
    case Preference::hires: return base + u"quality_hires.svg"_qs;
    // The remaining file names are built from the wire value, so an asset must be named after it:
    // a wire value "x" needs quality_x.svg.
    default: return base + u"quality_"_qs + NetEasePlaybackQuality::wireValue(p) + u".svg"_qs;
    }
}

// Standard carries no badge, three qualities carry the SVIP one, and the rest carry the VIP one.
QString NetEaseQualitySheetController::badgeAsset(Preference p) {
    const QString base = QStringLiteral("qrc:/Vessany/assets/images/netease_quality/");
    switch (p) {
    case Preference::standard: return {};
    case Preference::sky:
    case Preference::dolby:
    case Preference::jymaster: return base + u"quality_svip_badge.svg"_qs;
    default: return base + u"quality_vip_badge.svg"_qs;
    }
}

QList<StreamingRow> NetEaseQualitySheetController::rows(bool spatial) const {
    const bool zh = isSimplifiedChinese(m_localeName);
    const S s = catalogue();
    QList<StreamingRow> out;
    for (Preference p : offered(m_supported)) {
        // Skips a quality that belongs to the other list: sky passes only when `spatial` is true,
        // the others only when it is false.
        if ((p == Preference::sky) != spatial) continue;
        const QString wire = NetEasePlaybackQuality::wireValue(p);
        // These are the same three qualities that badgeAsset() gives the SVIP image, so the two
        // must change together or the key will not match the picture.
        const bool svip = p == Preference::sky || p == Preference::dolby || p == Preference::jymaster;
        // The selected and switching entries compare an optional with a value, so both are false
        // while the optional is empty. One pending switch disables each row, not just the chosen
        // one.
        const QVariantMap view{{u"wire"_qs, wire},
                           {u"title"_qs, optionTitle(p, zh, s)},
                           {u"description"_qs, optionDescription(p, zh, s)},
                           {u"icon"_qs, iconAsset(p)},
                           {u"badge"_qs, badgeAsset(p)},
                           {u"badgeKey"_qs, svip ? u"netease-quality-svip-badge-"_qs + wire
                                                 : u"netease-quality-vip-vector-badge"_qs},
                           {u"selected"_qs, m_current == p},
                           {u"switching"_qs, m_switching == p},
                           {u"enabled"_qs, !m_switching.has_value()}};
        StreamingRow row;
        row.id = wire;
        row.title = view.value(u"title"_qs).toString();
        row.subtitle = view.value(u"description"_qs).toString();
        row.record = view;
        out << row;
    }
    return out;
}

// Also serves a repeated load: raising the generation makes an earlier read, still waiting, drop
// its answer.
void NetEaseQualitySheetController::load() {
    m_loading = true;
    m_loadFailed = false;
    emit stateChanged();
    Async::startDetached(runLoad(++m_generation), "NetEase quality sheet load");
}

QCoro::Task<> NetEaseQualitySheetController::runLoad(quint64 generation) {
    std::shared_ptr<bool> alive = m_alive;
    NetEaseQualitySheetDevice* player = device();
    std::optional<QJsonObject> reply;
    // Without a player there is no reply, and the code below handles that like a read that
    // returned nothing.
    if (player) reply = co_await player->readCurrentQuality();
    if (!*alive || generation != m_generation) co_return;
    m_current = reply ? NetEasePlaybackQuality::fromResponse(*reply) : std::nullopt;
    // No reply clears the supported list too, so offered() falls back to its default six.
    m_supported = reply ? NetEasePlaybackQuality::supportedFromResponse(*reply) : QList<Preference>{};
    m_loading = false;
    // Half an answer is enough: a reply that lists supported qualities but names no current one
    // counts as loaded, and no row is selected.
    m_loadFailed = !reply || (!m_current && m_supported.isEmpty());
    if (m_loadFailed) qCDebug(lcUi).noquote() << "[NetEaseQualitySheet] the player's quality read gave nothing usable";
    emit stateChanged();
}

void NetEaseQualitySheetController::select(const QString& wire) {
    // One request at a time. A choice made during a load or another switch is dropped, not queued.
    if (m_switching || m_loading) return;
    const auto choice = NetEasePlaybackQuality::fromWireValue(wire);
    if (!choice) return;
    // Choosing the quality already in use closes the sheet without asking the player.
    if (choice == m_current) {
        emit closeRequested();
        return;
    }
    // Set before the request starts, so the rows are disabled and a second select() is refused
    // while the player answers.
    m_switching = choice;
    emit stateChanged();
    // Passes the current generation without raising it, so a later closed() or load() makes this
    // switch's answer stale.
    Async::startDetached(runSelect(*choice, m_generation), "NetEase quality switch");
}

QCoro::Task<> NetEaseQualitySheetController::runSelect(Preference choice, quint64 generation) {
    using Q = NetEasePlaybackQuality;
    std::shared_ptr<bool> alive = m_alive;
    NetEaseQualitySheetDevice* player = device();
    std::optional<QJsonObject> reply;
    if (player) reply = co_await player->switchCurrentQuality(Q::wireValue(choice));
    // A stale answer is ignored as a whole. After closed() the pending mark is already cleared, so
    // nothing is left to undo here.
    if (!*alive || generation != m_generation) co_return;
    m_switching.reset();
    // The catalogue is fetched after the await, so the message uses the locale in force when the
    // answer arrives.
    const S s = catalogue();
    if (!reply) {
        emit stateChanged();
        emit toastRequested(s.neteasePlaybackQualitySetFailed());
        co_return;
    }
    // Success needs both a success reply and the chosen quality named in it. Only then does
    // m_current change and the sheet close; on the failure paths the earlier selection stays
    // marked.
    if (Q::isSuccessResponse(*reply) && Q::fromResponse(*reply) == choice) {
        m_current = choice;
        emit stateChanged();
        emit closeRequested();
        co_return;
    }
    // A success naming another quality, with no reason of its own, was not confirmed.
    NetEasePlaybackQualityFailure failure = Q::failureFromResponse(*reply);
    // If Hi-Res is chosen and a success reply names HQ, the general failure becomes
    // switchNotConfirmed. A more specific failure taken from the reply is left as it is.
    if (failure == NetEasePlaybackQualityFailure::failed && Q::isSuccessResponse(*reply))
        failure = NetEasePlaybackQualityFailure::switchNotConfirmed;
    // m_switching is already empty here, so this signal enables the rows again before the message
    // appears and the user can choose once more.
    emit stateChanged();
    emit toastRequested(Q::failureMessage(failure, s));
}

void NetEaseQualitySheetController::closed() {
    // Makes pending reads and switches stale. A request already sent to the player is not
    // withdrawn; its answer is just ignored.
    ++m_generation;
    if (m_switching || m_loading) {
        // The stale coroutines return before they would clear these marks, so it has to happen
        // here; otherwise a reopened sheet would refuse select().
        m_switching.reset();
        m_loading = false;
        emit stateChanged();
    }
}
#include "moc_netease_quality_sheet_controller.cpp"
