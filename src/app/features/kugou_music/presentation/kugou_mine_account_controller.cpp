/*
 * Holds the state of the account page and carries its edits to the Kugou services as detached
 * coroutines. Each edit sets its state or busy flag first, awaits the service, then makes sure
 * that the object still exists and has not been left before it touches anything. The changed
 * signal is the hub: besides notifying QML it runs syncOptions, so the option rows follow
 * m_options and m_selectedKey. The links and the user id have to be set before start(), which
 * reads the stored quality choice with both.
 */
#include "features/kugou_music/presentation/kugou_mine_account_controller.h"
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/application/kugou_avatar_pipeline.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "platform/photo_library_plugin.h"

namespace {
const QString kAccountTag = QStringLiteral("[KugouAccount] ");
}  // namespace

// Shown until the player has given a usable list, and used by applicableOptions to name the
// player's own keys. Keys here are lower case with underscores, the form in which that method
// compares them.
const QList<KugouMineAccountController::QualityOption>& KugouMineAccountController::builtInOptions() {
    static const QList<QualityOption> options{
        {QStringLiteral("dsd"), QStringLiteral("DSD"), QStringLiteral("原生无损DSD硬解 听见音乐细节"), true},
        {QStringLiteral("tape_192khz"), QStringLiteral("192khz超母带"), QStringLiteral("高精度采样，专业级标杆听感"), true},
        {QStringLiteral("tape_96khz"), QStringLiteral("96khz母带"), QStringLiteral("精准解析，呈现本真细节"), true},
        {QStringLiteral("hires2"), QStringLiteral("Hi-Res"), QStringLiteral("48-192kHz/24bit"), true},
        {QStringLiteral("flac"), QStringLiteral("无损（FLAC）"), QStringLiteral("44.1kHz/16bit"), true},
        {QStringLiteral("high"), QStringLiteral("高品音质"), QStringLiteral("高品质压缩音频"), true},
        {QStringLiteral("standard"), QStringLiteral("标准音质"), QStringLiteral("流畅播放，节省网络流量"), true},
    };
    return options;
}

KugouMineAccountController::KugouMineAccountController(QObject* parent) : QObject(parent) {
    connect(this, &KugouMineAccountController::changed, this, &KugouMineAccountController::syncOptions);
    syncOptions();
}
KugouMineAccountController::~KugouMineAccountController() { m_left = true; }

void KugouMineAccountController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

void KugouMineAccountController::setUserName(const QString& name) {
    // A rename in flight keeps the page's own name.
    if (m_userName == name || m_nameUpdating) return;
    m_userName = name;
    emit changed();
}

// A different address drops the uploaded picture's bytes, which avatarSource would otherwise go on
// preferring. Writing back the address that runAvatar just stored returns early and keeps them.
// During an upload the host's value is ignored.
void KugouMineAccountController::setAvatarUrl(const QString& url) {
    if (m_avatarUrl == url || m_avatarUploading) return;
    m_avatarUrl = url;
    m_localAvatar.clear();
    emit changed();
}

void KugouMineAccountController::setUserId(const QString& id) {
    if (m_userId == id) return;
    m_userId = id;
    emit changed();
}

QString KugouMineAccountController::displayUserName() const {
    const QString name = m_userName.trimmed();
    return name.isEmpty() ? QStringLiteral("USER NAME") : name;
}

QString KugouMineAccountController::avatarSource() const {
    if (!m_localAvatar.isEmpty()) return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(m_localAvatar.toBase64());
    if (m_avatarUrl.startsWith(u"http://") || m_avatarUrl.startsWith(u"https://")) return m_avatarUrl;
    return kPlaceholderAvatar;
}

const QList<KugouMineAccountController::QualityOption>& KugouMineAccountController::shownOptions() const {
    return m_options.isEmpty() ? builtInOptions() : m_options;
}

StreamingRow KugouMineAccountController::optionRow(const QualityOption& o, bool selected) {
    QString titleKey, subtitleKey;
    const QString spelled = o.key.toLower().replace(u'-', u'_');
    if (o.builtIn && spelled == u"high") {
        titleKey = QStringLiteral("kugouQualityHigh");
        subtitleKey = QStringLiteral("kugouQualityHighDescription");
    } else if (o.builtIn && spelled == u"standard") {
        titleKey = QStringLiteral("kugouQualityStandard");
        subtitleKey = QStringLiteral("kugouQualityStandardDescription");
    }
    StreamingRow row;
    row.id = o.key;
    row.title = o.title;
    row.subtitle = o.subtitle;
    row.record = QVariantMap{{"titleKey", titleKey}, {"subtitleKey", subtitleKey}, {"builtIn", o.builtIn}, {"selected", selected}};
    return row;
}

void KugouMineAccountController::syncOptions() {
    QList<StreamingRow> rows;
    for (const QualityOption& o : shownOptions()) rows << optionRow(o, o.key == m_selectedKey);
    m_qualityOptions.setRows(std::move(rows));
}

StreamingRow KugouMineAccountController::selectedOption() const {
    for (const QualityOption& o : shownOptions())
        if (o.key == m_selectedKey) return optionRow(o, true);
    return {};
}

bool KugouMineAccountController::isHiddenOption(const QualityOption& o) {
    const QString key = o.key.trimmed().toLower();
    const QString title = o.title.trimmed();
    return key == u"dolby" || key == u"viper_atmos" || title.contains(QStringLiteral("杜比")) ||
           title.contains(QStringLiteral("全景声"));
}

// Turns the player's list into page options, keeping its order and its own spelling of each key.
// That spelling is what m_selectedKey is compared with and what setQuality sends back, so only the
// lookup uses the normalised form: TAPE-96KHZ is looked up as tape_96khz, takes the title 96khz母带
// and still has the key TAPE-96KHZ. A blank key is skipped because nothing could be selected by
// it.
QList<KugouMineAccountController::QualityOption> KugouMineAccountController::applicableOptions(
    const KugouMusicQualityState& state) {
    QList<QualityOption> out;
    for (const KugouMusicQualityOption& remote : state.options) {
        const QString key = remote.key.trimmed();
        if (key.isEmpty()) continue;
        QualityOption mapped{key, remote.label.isEmpty() ? key : remote.label, QString(), false};
        // The player's own label may be Chinese whatever the UI's language: a key of ours goes by our name.
        const QString spelled = key.toLower().replace(u'-', u'_');
        for (const QualityOption& b : builtInOptions())
            if (b.key == spelled) mapped = QualityOption{key, b.title, b.subtitle, true};
        if (!mapped.builtIn) {
            if (const auto name = KugouQualityBadgePolicy::keyName(key)) mapped = QualityOption{key, *name, QString(), true};
        }
        if (!isHiddenOption(mapped)) out << mapped;
    }
    return out;
}

// Blank answers do not erase what is known: an empty default key keeps the selection, and a list
// with nothing usable keeps the former options. changed() is emitted either way, which rebuilds
// the rows.
void KugouMineAccountController::applyState(const KugouMusicQualityState& state) {
    const QString key = state.defaultQualityKey.trimmed();
    if (!key.isEmpty()) m_selectedKey = key;
    const QList<QualityOption> kept = applicableOptions(state);
    if (!kept.isEmpty()) m_options = kept;
    emit changed();
}

// Three sources in rising priority: flac, then the choice stored for m_userId, then the default
// key the player reports. The first two are shown at once, and a failed read stays silent.
void KugouMineAccountController::start() {
    m_selectedKey = QStringLiteral("flac");
    if (m_links)
        m_selectedKey = KugouVipQualityPolicy(m_links->preferences()).loadManualQuality(m_userId).value_or(m_selectedKey);
    emit changed();
    Async::startDetached(refreshDeviceQuality(false, false), "kugou account quality");
}

// One read at a time, guarded by m_refreshing. A missing device service counts as a failed read.
// The sheet request goes out after a failure too, since shownOptions still has the built-in list
// to offer.
QCoro::Task<> KugouMineAccountController::refreshDeviceQuality(bool showError, bool thenOpenSheet) {
    if (m_refreshing) co_return;
    m_refreshing = true;
    QPointer<KugouMineAccountController> self(this);
    KugouMusicDeviceControlService* device = m_links && m_links->service() ? m_links->service()->deviceControl() : nullptr;
    const std::optional<KugouMusicQualityState> state = device ? co_await device->fetchQuality() : std::nullopt;
    // After a suspension this object may be destroyed, so members are reached through self, and
    // only once it is known to be alive.
    if (!self || self->m_left) co_return;
    self->m_refreshing = false;
    if (!state) {
        if (showError) emit self->toast(QStringLiteral("默认音质加载失败"));
    } else {
        self->applyState(*state);
    }
    if (thenOpenSheet) emit self->qualitySheetRequested();
}

void KugouMineAccountController::openQualitySheet() {
    if (m_left) return;
    if (m_options.isEmpty()) {
        Async::startDetached(refreshDeviceQuality(true, true), "kugou account quality sheet");
        return;
    }
    emit qualitySheetRequested();
}

// Shows the choice at once and lets the answer confirm or undo it; the previous key travels along
// for the undo. If flac is asked as generation 1 and high as 2 before the first answer, the answer
// to 1 fails the generation test and only 2 is applied.
void KugouMineAccountController::selectQuality(const QString& key) {
    if (m_left || key.trimmed().isEmpty()) return;
    const QString previous = m_selectedKey;
    m_selectedKey = key.trimmed();
    emit changed();
    Async::startDetached(runSelect(m_selectedKey, previous, ++m_selectGeneration), "kugou default quality");
}

QCoro::Task<> KugouMineAccountController::runSelect(QString key, QString previous, int generation) {
    QPointer<KugouMineAccountController> self(this);
    KugouMusicDeviceControlService* device = m_links && m_links->service() ? m_links->service()->deviceControl() : nullptr;
    const std::optional<KugouMusicQualityState> state = device ? co_await device->setQuality(key) : std::nullopt;
    // A newer selection owns the outcome.
    if (!self || self->m_left || generation != self->m_selectGeneration) co_return;
    if (!state) {
        qCInfo(lcUi).noquote() << kAccountTag + QStringLiteral("default quality refused: ") + key;
        self->m_selectedKey = previous;
        emit self->changed();
        emit self->toast(QStringLiteral("默认音质设置失败"));
        co_return;
    }
    self->applyState(*state);
    // What is stored is the key the player reports back, not the one requested, so the next
    // start() begins from what the player accepted.
    if (self->m_links) KugouVipQualityPolicy(self->m_links->preferences()).saveManualQuality(state->defaultQualityKey, self->m_userId);
    emit self->toast(QStringLiteral("已设置默认音质：") + state->defaultQualityLabel);
}

// False comes back for a blank name alone. An unchanged name returns true without a request, so
// the dialog closes. m_nameUpdating is raised before the coroutine is started, which makes
// setUserName ignore the host's value from then on.
bool KugouMineAccountController::submitName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        emit toast(QStringLiteral("昵称不能为空"));
        return false;
    }
    if (name != m_userName.trimmed() && !m_nameUpdating && !m_left) {
        m_nameUpdating = true;
        emit changed();
        Async::startDetached(runRename(name), "kugou nickname");
    }
    return true;
}

// The new name is adopted only after the service agrees; until then the old one stays shown. With
// no service, a refusal with an empty message is made up, which ends in the generic failure text.
QCoro::Task<> KugouMineAccountController::runRename(QString name) {
    QPointer<KugouMineAccountController> self(this);
    KugouMineAccountService* mine = m_links && m_links->service() ? m_links->service()->mineAccount() : nullptr;
    const auto done = mine ? co_await mine->updateMineUserName(name)
                           : KugouMineAccountService::Result<bool>(Failure{OutcomeKind::Refused, QString()});
    if (!self || self->m_left) co_return;
    self->m_nameUpdating = false;
    if (done) {
        self->m_userName = name;
        emit self->toast(QStringLiteral("昵称修改成功"));
    } else {
        const QString text = done.message().trimmed();
        emit self->toast(text.isEmpty() ? QStringLiteral("昵称修改失败") : text);
    }
    emit self->changed();
}

// The flag is raised only after a picture was chosen, so a cancelled picker leaves nothing to
// undo. m_left is tested again because leave() may have been called in the meantime.
void KugouMineAccountController::pickAvatar() {
    if (m_avatarUploading || m_left || !m_links) return;
    PhotoLibraryPlugin* picker = m_links->photoLibrary();
    const QStringList picked = picker ? picker->pickImages(1) : QStringList();
    if (picked.isEmpty() || m_left) return;
    m_avatarUploading = true;
    emit changed();
    Async::startDetached(runAvatar(picked.first()), "kugou avatar");
}

// Two suspensions, building the JPEG and uploading it, each followed by the liveness check. The
// failure text carries the outcome across both: empty means success, anything else becomes the
// toast. The busy flag is cleared on either path, otherwise pickAvatar would refuse later
// attempts.
QCoro::Task<> KugouMineAccountController::runAvatar(QString path) {
    QPointer<KugouMineAccountController> self(this);
    const KugouAvatarPipeline::Result built = co_await KugouAvatarPipeline::buildOnWorker(path);
    if (!self || self->m_left) co_return;
    QString failure = built.error;
    if (failure.isEmpty()) {
        KugouMineAccountService* mine = m_links && m_links->service() ? m_links->service()->mineAccount() : nullptr;
        const auto done = mine ? co_await mine->updateMineUserAvatar(built.jpeg)
                               : KugouMineAccountService::Result<KugouMineUserDto>(Failure{OutcomeKind::Refused, QString()});
        if (!self || self->m_left) co_return;
        if (done) {
            self->m_localAvatar = built.jpeg;
            if (!done->avatarUrl.trimmed().isEmpty()) self->m_avatarUrl = done->avatarUrl.trimmed();
            emit self->toast(QStringLiteral("头像更新成功"));
        } else {
            failure = done.message().trimmed();
            if (failure.isEmpty()) failure = QStringLiteral("头像更新失败");
        }
    } else {
        qCInfo(lcUi).noquote() << kAccountTag + QStringLiteral("avatar refused before upload: ") + failure;
    }
    if (!failure.isEmpty()) emit self->toast(failure);
    self->m_avatarUploading = false;
    emit self->changed();
}

void KugouMineAccountController::leave() { m_left = true; }
#include "moc_kugou_mine_account_controller.cpp"
