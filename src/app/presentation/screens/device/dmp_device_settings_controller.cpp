/*
 * Turns the state held by four device providers into the row maps and option sheets that the
 * settings page shows, and sends the page's choices back through them. A provider's changed signal
 * leads to rebuildRows, which builds the whole map afresh and announces it only when it differs
 * from the last one. Choices go out through the providers and do not edit the rows, so a new value
 * shows once a provider reports it. Providers are held as QPointer and may be null at any time, in
 * which case rows fall back to defaults. Delays, ticks and the current time come from the injected
 * clock.
 */
#include "presentation/screens/device/dmp_device_settings_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "domain/device/volume_display_utils.h"
#include "domain/settings/player_settings_texts.h"
#include "presentation/widgets/app_clock.h"
#include "providers/device_settings_provider.h"
#include <QDate>
#include <algorithm>
#include <cmath>

namespace {
using SettingText = PlayerSettingsTexts::Text;

// Pairs by position with kSettingsStandbyMs below: an entry added, removed or moved here needs the
// same change there. The order is also the order of the standby sheet.
const QStringList kSettingsStandbyKeys = {"time15Seconds", "time30Seconds", "time1Minute",   "time2Minutes", "time5Minutes",
                                  "time10Minutes", "time15Minutes", "time30Minutes", "time1Hour"};
const QList<qint64> kSettingsStandbyMs = {15000, 30000, 60000, 120000, 300000, 600000, 900000, 1800000, 3600000};

// valueIsKey tells a message key from literal text such as a resolution, so the page knows which
// of the two it was given.
QVariantMap settingsRow(const SettingText& value, bool enabled = true, bool visible = true) {
    return {{"value", value.text}, {"valueIsKey", value.isKey}, {"enabled", enabled}, {"visible", visible}};
}
QVariantMap settingsSwitchRow(bool checked, bool enabled = true, bool visible = true) {
    return {{"checked", checked}, {"enabled", enabled}, {"visible", visible}};
}
// Shown only when supported, usable only when it can be toggled now, busy
// while its write runs; the mark is what the device last reported.
QVariantMap outputSwitchRow(const DeviceOutputSwitchesProvider* p, DeviceOutputSwitchesProvider::OutputSwitchKind kind) {
    // Without a provider the row is hidden and carries no busy entry. With one, a state not yet
    // reported shows as off.
    if (!p) return settingsSwitchRow(false, false, false);
    const DeviceOutputSwitchesProvider::OutputSwitch& s = p->outputSwitch(kind);
    QVariantMap row = settingsSwitchRow(s.enabled.value_or(false), p->canToggleOutputSwitch(kind), s.supported);
    row["busy"] = s.writing();
    return row;
}
QVariantMap settingsOption(const QString& value, const SettingText& label, bool checked) {
    return {{"value", value}, {"label", label.text}, {"labelIsKey", label.isKey}, {"checked", checked}};
}
}  // namespace

// Pages get the shared page clock; the other constructor takes the clock as an argument, so time
// can be driven from outside.
DmpDeviceSettingsController::DmpDeviceSettingsController(QObject* parent) : DmpDeviceSettingsController(AppClock::forPages(), parent) {}

// The rows are built before any provider is set, so a binding that reads them early finds every
// row id with its default. The clock is kept by reference and must outlive this object.
DmpDeviceSettingsController::DmpDeviceSettingsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) { rebuildRows(); }

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// complete type to delete it.
DmpDeviceSettingsController::~DmpDeviceSettingsController() = default;

// Null is accepted and detaches the page from the device. The new rows are in place before
// collaboratorsChanged goes out, so its handlers never read rows of the previous provider.
void DmpDeviceSettingsController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    // Without this the previous provider, if still alive, would go on triggering rebuilds. On the
    // first call the connection is empty and disconnecting it does nothing.
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (m_settings)
        m_settingsConnection = connect(m_settings, &DeviceSettingsProvider::changed, this,
                                       &DmpDeviceSettingsController::rebuildRows);
    rebuildRows();
    emit collaboratorsChanged();
}

// Follows the steps of setSettings. With null audio the max volume row stays visible but disabled.
void DmpDeviceSettingsController::setAudio(DeviceAudioProvider* audio) {
    if (m_audio == audio) return;
    disconnect(m_audioConnection);
    m_audio = audio;
    if (m_audio)
        m_audioConnection = connect(m_audio, &DeviceAudioProvider::changed, this, &DmpDeviceSettingsController::rebuildRows);
    rebuildRows();
    emit collaboratorsChanged();
}

// With null switches the mqaUnfold and relayMute rows disappear, since outputSwitchRow hides a row
// that has no provider.
void DmpDeviceSettingsController::setSwitches(DeviceOutputSwitchesProvider* switches) {
    if (m_switches == switches) return;
    disconnect(m_switchesConnection);
    m_switches = switches;
    if (m_switches)
        m_switchesConnection = connect(m_switches, &DeviceOutputSwitchesProvider::changed, this,
                                       &DmpDeviceSettingsController::rebuildRows);
    rebuildRows();
    emit collaboratorsChanged();
}

// With no provider, or one without settings yet, the upsampling row is worded for a missing mode
// and a factor of 1.
void DmpDeviceSettingsController::setUpsampling(PcmUpsamplingProvider* upsampling) {
    if (m_upsampling == upsampling) return;
    disconnect(m_upsamplingConnection);
    m_upsampling = upsampling;
    if (m_upsampling)
        m_upsamplingConnection = connect(m_upsampling, &PcmUpsamplingProvider::changed, this,
                                         &DmpDeviceSettingsController::rebuildRows);
    rebuildRows();
    emit collaboratorsChanged();
}

// No rebuild is needed: the name feeds only the title, which title() works out on each read, and
// the title property notifies through rowsChanged.
void DmpDeviceSettingsController::setDeviceName(const QString& name) {
    if (m_deviceName == name) return;
    m_deviceName = name;
    emit rowsChanged();
}

// The name reported by the device wins over the one set by the page. Trimming serves the test
// only: a name of blanks counts as missing, but a real name is returned with its spaces.
QString DmpDeviceSettingsController::title() const {
    // "未知" is the player's placeholder for no name: the page then says so in the app's language.
    const auto named = [](const QString& name) { return !name.trimmed().isEmpty() && name.trimmed() != u"未知"; };
    if (m_settings && m_settings->settings() && named(m_settings->settings()->data.about.deviceName))
        return m_settings->settings()->data.about.deviceName;
    return named(m_deviceName) ? m_deviceName : QString();
}

// Takes effect at the next tick; unlike a return to the foreground, it starts no round by itself.
void DmpDeviceSettingsController::setScreenOnTop(bool onTop) {
    if (m_screenOnTop == onTop) return;
    m_screenOnTop = onTop;
    emit refreshInputsChanged();
}

void DmpDeviceSettingsController::setMaxVolumeSheetOnTop(bool onTop) {
    if (m_maxVolumeSheetOnTop == onTop) return;
    m_maxVolumeSheetOnTop = onTop;
    emit refreshInputsChanged();
}

// The flag must be set before the tick, because tick() reads it to choose the round. Going to the
// background leaves the timer running, and its ticks then choose no round.
void DmpDeviceSettingsController::setInForeground(bool foreground) {
    if (m_inForeground == foreground) return;
    m_inForeground = foreground;
    emit refreshInputsChanged();
    if (foreground) tick();  // one round at once on return
}

// The order of the tests matters: the background overrules both routes, and the screen overrules
// the sheet. For example (true, false, true) gives audioStatusOnly, while (true, true, true) gives
// full.
DmpDeviceSettingsController::RefreshRound DmpDeviceSettingsController::refreshRound(bool foreground, bool screenOnTop,
                                                                                    bool maxVolumeSheetOnTop) {
    if (!foreground) return RefreshRound::none;
    if (screenOnTop) return RefreshRound::full;
    if (maxVolumeSheetOnTop) return RefreshRound::audioStatusOnly;
    return RefreshRound::none;
}

// Does nothing until settings are set, so it has to be called after that. Calling it again repeats
// the reads but keeps the one timer.
void DmpDeviceSettingsController::start() {
    if (!m_settings) return;
    if (!m_timer) {
        m_timer = m_clock.createTimer();
        connect(m_timer.get(), &ClockTimer::timeout, this, &DmpDeviceSettingsController::tick);
        m_timer->start(kRefreshIntervalMs);
    }
    // The timed rounds do not make this full settings read; they refresh only the output switches
    // and the audio output.
    m_settings->refreshSettings();
    tick();
    // These requests do not depend on the round, so they go out even when the tick above chose
    // none.
    if (m_audio) {
        m_audio->requestAudioOutput();
        m_audio->queryCurrentVolumeAboutInfo();
    }
    // The provider is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with the temporary lambda. The QPointer turns null if
    // the provider is deleted before the read begins.
    Async::startDetached([](QPointer<PcmUpsamplingProvider> p) -> QCoro::Task<> {
        if (p) co_await p->refresh();
    }(m_upsampling), "upsampling read");
}

void DmpDeviceSettingsController::tick() { runRound(refreshRound(m_inForeground, m_screenOnTop, m_maxVolumeSheetOnTop)); }

// Both active rounds end with the audio request; full adds the switch read before it. With no
// settings provider nothing is read, even if audio is set.
void DmpDeviceSettingsController::runRound(RefreshRound round) {
    if (!m_settings || round == RefreshRound::none) return;
    if (round == RefreshRound::full) {
        // Both switches stand in the one settings reply: one read a round.
        Async::startDetached([](QPointer<DeviceOutputSwitchesProvider> p) -> QCoro::Task<> {
            if (p) co_await p->refreshOutputSwitches();
        }(m_switches), "output switch read");
    }
    if (m_audio) m_audio->requestAudioOutput();
}

// Works out all rows from scratch, so the order in which providers arrive or change does not
// matter. Where data is missing each row takes a default instead of being left out.
void DmpDeviceSettingsController::rebuildRows() {
    QVariantMap rows;
    const DeviceSettingsProvider* p = m_settings;
    // Points into the provider's own optional, so it is valid only within this call and must not
    // be stored.
    const DeviceSettingsInfo* info = p && p->settings() ? &*p->settings() : nullptr;
    static const DeviceInfoData kNoSettings = DeviceInfoData::empty();
    const DeviceInfoData& data = info ? info->data : kNoSettings;  // rebuilt on every change: no copy
    const bool has = info != nullptr;
    const DeviceAudioSettings& audio = data.audio;
    const DeviceDisplaySettings& display = data.display;
    const DeviceCommonSettings& common = data.common;
    // Mode 1 is the numeric volume display; a missing mode counts as 0. It drives both the
    // volumeDisplay switch and the wording of the max volume limit.
    const qint64 showMode = has ? audio.volumeShowMode.value_or(0) : 0;

    rows["fileJump"] = settingsSwitchRow(has && audio.jump);
    rows["rememberPlay"] = settingsSwitchRow(has && audio.remember);
    const DeviceAudioProvider* a = m_audio;
    const std::optional<QString> limit = a ? a->effectiveMaxVolumeLimit() : std::nullopt;
    rows["maxVolume"] = settingsRow(PlayerSettingsTexts::maxVolume(limit, showMode), a && a->canAdjustMaxVolume());
    rows["fixedSampleRate"] = settingsRow(PlayerSettingsTexts::sampleRate(has ? data.dsd.fixSamplingOutput : std::nullopt));
    const std::optional<PcmUpsamplingSettings> pcm = m_upsampling ? m_upsampling->settings() : std::nullopt;
    const std::optional<QString> pcmMode = pcm ? std::optional(pcm->mode) : std::nullopt;
    QVariantMap upsampling = settingsRow(PlayerSettingsTexts::upsamplingValue(pcmMode, pcm ? pcm->factor : 1));
    const SettingText upsamplingDescription = PlayerSettingsTexts::upsamplingDescription(pcmMode);
    upsampling["description"] = upsamplingDescription.text;
    upsampling["descriptionIsKey"] = upsamplingDescription.isKey;
    rows["upsampling"] = upsampling;
    // The 1000 shown here for a missing size matches the starting count in playlistInitialCount;
    // change them together.
    rows["playlistCount"] = settingsRow(SettingText::plain(has && audio.playListMaxNum ? *audio.playListMaxNum : QStringLiteral("1000")));
    rows["volumeDisplay"] = settingsSwitchRow(showMode == 1);
    // The settings reply takes precedence, and the audio provider's flag stands in when the reply
    // lacks the field. If neither knows, the switch shows off.
    const std::optional<bool> digital =
        has && audio.digitalSignalOutputVolumeControl ? audio.digitalSignalOutputVolumeControl
                                                      : (a ? a->audio().digitalFixedVolumeEnabled : std::nullopt);
    rows["digitalVolume"] = settingsSwitchRow(digital.value_or(false));
    rows["outputMute"] = settingsSwitchRow(has && audio.volumeReset.value_or(false));
    // This switch defaults to on, unlike its neighbours: it is off only when the device has
    // reported false.
    rows["jumpWithPlay"] = settingsSwitchRow(!has || audio.jumpWithPlay.value_or(true));
    rows["singlePlaylist"] = settingsSwitchRow(has && audio.addSingleSongToList.value_or(false));
    rows["mqaUnfold"] = outputSwitchRow(m_switches, DeviceOutputSwitchesProvider::OutputSwitchKind::mqaUnfold);
    rows["relayMute"] = outputSwitchRow(m_switches, DeviceOutputSwitchesProvider::OutputSwitchKind::relayMute);
    rows["vuMeter"] = settingsRow(PlayerSettingsTexts::vuMeterAlgorithm(has ? audio.vuMeterAlgorithm : std::nullopt));

    // The fallback of 80 is the same one brightnessStart uses, so the row and the slider agree
    // before the first reply.
    rows["brightness"] = settingsRow(SettingText::plain(QString::number(has ? display.brightness.value_or(80) : 80)));
    rows["standby"] = settingsRow(PlayerSettingsTexts::standbyTime(has ? display.standByTime : std::nullopt));
    rows["screensaver"] = settingsRow(PlayerSettingsTexts::screensaverStyle(has ? display.screenSaverStyle : std::nullopt));
    // The row opens a sheet made from this list, so without entries it is disabled.
    const bool hdmiList = has && display.hdmiResolutionList && !display.hdmiResolutionList->isEmpty();
    rows["hdmi"] = settingsRow(SettingText::plain(has ? display.currentHdmiResolution.value_or(QString()) : QString()), hdmiList);
    rows["ambientLight"] = settingsRow(PlayerSettingsTexts::ambientLightSummary(display), true,
                               has && PlayerSettingsTexts::ambientLightRowShown(display));

    const bool knownLanguage = has && !common.language.isEmpty();
    rows["language"] = settingsRow(knownLanguage ? SettingText::plain(common.language) : SettingText::key(QStringLiteral("unknown")));
    const bool knownZone = has && !common.timeZone.isEmpty();
    rows["timezone"] = settingsRow(knownZone ? SettingText::plain(common.timeZone) : SettingText::key(QStringLiteral("unknown")));
    // While the device sets its own time, the date and time rows are shown but cannot be opened.
    const bool autoTime = has && common.autoTime == 1;
    rows["autoTime"] = settingsSwitchRow(autoTime);
    rows["date"] = settingsRow(PlayerSettingsTexts::deviceDate(has ? common.dataNow : QString()), !autoTime);
    rows["time"] = settingsRow(PlayerSettingsTexts::deviceTime(has ? common.timeNow : QString()), !autoTime);
    rows["otg"] = settingsRow(PlayerSettingsTexts::otgMode(has ? common.otgmode : QString()));
    const QString title = this->title();
    // Providers may signal changes that leave the page as it was, and this stops needless updates.
    // The title is compared as well because it shares the rowsChanged signal but is not part of
    // the map.
    if (rows == m_rows && title == m_title) return;
    m_rows = rows;
    m_title = title;
    emit rowsChanged();
}

// Reads the providers at the moment of the call, so a sheet already open does not follow later
// changes. An id without a sheet gives an empty title and no options.
QVariantMap DmpDeviceSettingsController::optionSheet(const QString& rowId) const {
    const DeviceSettingsProvider* p = m_settings;
    static const DeviceInfoData kNoSettings = DeviceInfoData::empty();
    const DeviceInfoData& data = p && p->settings() ? p->settings()->data : kNoSettings;
    const bool has = p && p->settings();
    QVariantList options;
    QString title;
    if (rowId == u"otg") {
        title = QStringLiteral("usbFunctionSwitch");
        // Marks the option by the same text the row shows, so whatever otgMode settles on for a
        // missing mode is ticked here too.
        const QString current = PlayerSettingsTexts::otgMode(has ? data.common.otgmode : QString()).text;
        for (const QString v : {QStringLiteral("OTG"), QStringLiteral("Device")})
            options.append(settingsOption(v, SettingText::plain(v), v == current));
    } else if (rowId == u"language") {
        title = QStringLiteral("selectLanguage");
        const QStringList list = has ? data.common.languageList : QStringList();
        // The placeholder carries an empty value, by which chooseOption recognises it and sends
        // nothing.
        if (list.isEmpty()) options.append(settingsOption({}, SettingText::key(QStringLiteral("unknown")), false));
        for (const QString& v : list) options.append(settingsOption(v, SettingText::plain(v), has && v == data.common.language));
    } else if (rowId == u"hdmi") {
        title = QStringLiteral("selectHdmiResolution");
        for (const QString& v : data.display.hdmiResolutionList.value_or(QStringList()))
            options.append(settingsOption(v, SettingText::plain(v), v == data.display.currentHdmiResolution));
    } else if (rowId == u"standby") {
        title = QStringLiteral("selectScreenStandbyTime");
        // The comparison works on label keys, not milliseconds, so standbyTime must return keys
        // spelled as in kSettingsStandbyKeys for an option to be ticked.
        const QString current = PlayerSettingsTexts::standbyTime(has ? data.display.standByTime : std::nullopt).text;
        for (const QString& key : kSettingsStandbyKeys) options.append(settingsOption(key, SettingText::key(key), key == current));
    } else if (rowId == u"vuMeter") {
        title = QStringLiteral("selectVuMeterAlgorithm");
        // Anything other than "analog", a missing value included, ticks realtime, so exactly one
        // of the two is marked.
        const bool analog = has && data.audio.vuMeterAlgorithm == QStringLiteral("analog");
        options.append(settingsOption(QStringLiteral("realtime"), SettingText::key(QStringLiteral("vuMeterAlgorithmRealtime")), !analog));
        options.append(settingsOption(QStringLiteral("analog"), SettingText::key(QStringLiteral("vuMeterAlgorithmAnalog")), analog));
    } else if (rowId == u"fixedSampleRate") {
        title = QStringLiteral("selectFixedSampleRate");
        const QString current = has ? data.dsd.fixSamplingOutput.value_or(QString()) : QString();
        for (const QString& v : availableSampleRates(m_audio ? m_audio->audio().maxFixSampling.value_or(QString()) : QString()))
            options.append(settingsOption(v, PlayerSettingsTexts::sampleRate(v), v == current));
    }
    return {{"rowId", rowId}, {"title", title}, {"options", options}};
}

// The index is the option's place in the sheet and is used for language and HDMI only; the other
// rows are identified by value. Unknown row ids are ignored.
void DmpDeviceSettingsController::chooseOption(const QString& rowId, int index, const QString& value) {
    if (!m_settings) return;
    if (rowId == u"otg") m_settings->updateOtgMode(value);
    else if (rowId == u"language" && !value.isEmpty()) m_settings->updateLanguage(index, value);
    else if (rowId == u"hdmi") m_settings->updateHdmiResolution(index, value);
    else if (rowId == u"standby") m_settings->updateScreenTimeOut(standbyMilliseconds(value));
    else if (rowId == u"vuMeter") m_settings->updateVuMeterAlgorithm(value);
    else if (rowId == u"fixedSampleRate") {
        // This choice goes out through the audio provider, but the row reads it from the settings.
        // Hence the settings read 300 ms later, made on the provider that was current when the
        // choice was made.
        if (m_audio) m_audio->updateDecoderNumFilterMode(value);
        QPointer<DeviceSettingsProvider> settings = m_settings;
        m_clock.singleShot(kAfterFixSamplingMs, settings, [settings] {
            if (settings) settings->refreshSettings();
        });
    }
}

// Needs the settings provider even for the rows that write through the audio or switches provider.
// An unknown id sends nothing.
void DmpDeviceSettingsController::setSwitch(const QString& rowId, bool value) {
    if (!m_settings) return;
    if (rowId == u"fileJump") m_settings->updateFileJumpSong(value);
    else if (rowId == u"rememberPlay") m_settings->updateRememberPlay(value);
    else if (rowId == u"volumeDisplay") m_settings->updateVolumeDisplayMode(value ? 1 : 0);
    else if (rowId == u"digitalVolume") {
        // The one switch here written through the audio provider; without it the change is
        // dropped.
        if (m_audio) m_audio->modifyDigitalSignalVolumeControlStatus(value);
    }
    else if (rowId == u"outputMute") m_settings->updateOutputMute(value);
    else if (rowId == u"jumpWithPlay") m_settings->updateJumpWithPlay(value);
    else if (rowId == u"singlePlaylist") m_settings->updateAddSingleSongToList(value);
    else if (rowId == u"autoTime") m_settings->updateAutoSetTime(value);
    else if (rowId == u"mqaUnfold") setOutputSwitch(DeviceOutputSwitchesProvider::OutputSwitchKind::mqaUnfold, value);
    else if (rowId == u"relayMute") setOutputSwitch(DeviceOutputSwitchesProvider::OutputSwitchKind::relayMute, value);
}

void DmpDeviceSettingsController::setOutputSwitch(DeviceOutputSwitchesProvider::OutputSwitchKind kind, bool value) {
    // The same test that enables the row, made again at the moment of the toggle because the state
    // may have changed since the row was built.
    if (!m_switches || !m_switches->canToggleOutputSwitch(kind)) return;
    const QString failureKey = kind == DeviceOutputSwitchesProvider::OutputSwitchKind::mqaUnfold
                                   ? QStringLiteral("mqaUnfoldUpdateFailed")
                                   : QStringLiteral("operationFailedRetry");
    Async::startDetached([](QPointer<DmpDeviceSettingsController> self, QPointer<DeviceSettingsProvider> settings,
                            QPointer<DeviceOutputSwitchesProvider> switches, DeviceOutputSwitchesProvider::OutputSwitchKind kind,
                            bool value, QString failureKey) -> QCoro::Task<> {
        // Remembers which player the write was for. The settings provider can move to another
        // device during the wait, and the comparison afterwards then drops the message. setSwitch
        // has already checked that settings exist.
        const QString key = settings->deviceKey();
        const bool confirmed = co_await switches->setOutputSwitch(kind, value);
        // A failure of another player, or after the screen went, shows nothing.
        if (confirmed || !self || !settings || !switches || settings->deviceKey() != key) co_return;
        emit self->switchFailed(failureKey);
    }(this, m_settings, m_switches, kind, value, failureKey), "output switch");
}

// The query's result is not awaited: the audio state is read once, 500 ms later, and a flag still
// unset by then counts as failed. If the controller or the audio provider is gone by that time, no
// answer is emitted.
void DmpDeviceSettingsController::openSampleRates() {
    if (!m_audio) return;
    m_audio->queryCanSettingsFixSamplingOutput();
    QPointer<DmpDeviceSettingsController> self(this);
    m_clock.singleShot(kFixSamplingAnswerMs, this, [self] {
        if (!self || !self->m_audio) return;
        const std::optional<bool> can = self->m_audio->audio().canSettingsFixSamplingOutput;
        if (!can) emit self->sampleRateAnswer(QStringLiteral("failed"), {});
        else if (!*can) emit self->sampleRateAnswer(QStringLiteral("unsupported"), {});
        else emit self->sampleRateAnswer(QStringLiteral("ready"), self->optionSheet(QStringLiteral("fixedSampleRate")));
    });
}

// The two named maximums give rates in ascending order. Any other text, the empty one included,
// gives all ten rates, with the multiples of 44.1 kHz before those of 48 kHz.
QStringList DmpDeviceSettingsController::availableSampleRates(const QString& maxFixSampling) {
    if (maxFixSampling == u"PCM_768000")
        return {"PCM_44100", "PCM_48000", "PCM_88200", "PCM_96000", "PCM_176400",
                "PCM_192000", "PCM_352800", "PCM_384000", "PCM_705600", "PCM_768000"};
    if (maxFixSampling == u"PCM_192000")
        return {"PCM_44100", "PCM_48000", "PCM_88200", "PCM_96000", "PCM_176400", "PCM_192000"};
    return {"PCM_44100", "PCM_88200", "PCM_176400", "PCM_352800", "PCM_705600",
            "PCM_48000", "PCM_96000", "PCM_192000", "PCM_384000", "PCM_768000"};
}

qint64 DmpDeviceSettingsController::standbyMilliseconds(const QString& key) {
    // For example "time2Minutes" is at index 3, which gives 120000. An unknown key has index -1
    // and takes five minutes.
    const qsizetype i = kSettingsStandbyKeys.indexOf(key);
    return i < 0 ? 300000 : kSettingsStandbyMs.at(i);
}

// Missing or unreadable text gives 1000, while a readable number is clamped: "abc" becomes 1000,
// "200" becomes 500 and "12000" becomes 5000.
int DmpDeviceSettingsController::playlistInitialCount() const {
    const std::optional<QString> text =
        m_settings && m_settings->settings() ? m_settings->settings()->data.audio.playListMaxNum : std::nullopt;
    bool ok = false;
    const qint64 n = text ? text->trimmed().toLongLong(&ok) : 0;
    return clampPlaylistCount(ok ? n : 1000);
}

int DmpDeviceSettingsController::clampPlaylistCount(qint64 count) {
    return static_cast<int>(std::clamp<qint64>(count, kPlaylistMin, kPlaylistMax));
}

int DmpDeviceSettingsController::submitPlaylistText(const QString& text, int current) {
    // Digits only; a number too long for any integer saturates at the top.
    const QString digits = text.trimmed();
    qint64 value = current;
    // Empty text, a sign or a letter keeps the current count, so "-5" and "12a" change nothing. A
    // typed number is not rounded to the step: "750" is sent as 750. The length test comes first
    // so that the conversion cannot overflow.
    if (!digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        value = digits.size() > 9 ? kPlaylistMax : digits.toLongLong();
    const int count = clampPlaylistCount(value);
    if (m_settings) m_settings->updatePlayListMaxNum(count);
    return count;
}

int DmpDeviceSettingsController::stepPlaylist(int current, int direction) {
    // The sum is made in 64 bits so it cannot overflow before the clamp. Stepping down from 800
    // gives 300 and ends at 500; a direction of 0 steps up. The count is sent even when it is
    // already at a limit.
    const int count = clampPlaylistCount(qint64(current) + (direction < 0 ? -kPlaylistStep : kPlaylistStep));
    if (m_settings) m_settings->updatePlayListMaxNum(count);
    return count;
}

// The sign is dropped, so "-12.5" and "12.5" both give 12.5. Text that is not a finite number
// gives 0, which means no attenuation, and so does a missing provider.
double DmpDeviceSettingsController::maxVolumeAttenuation() const {
    if (!m_audio) return 0;
    const QString limit = m_audio->maxVolumeLimitText();
    bool ok = false;
    const double v = limit.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::clamp(std::abs(v), 0.0, 64.0) : 0.0;
}

bool DmpDeviceSettingsController::maxVolumeNumeric() const {
    return m_settings && m_settings->settings() && m_settings->settings()->data.audio.volumeShowMode == 1;
}

bool DmpDeviceSettingsController::canAdjustMaxVolume() const { return m_audio && m_audio->canAdjustMaxVolume(); }

void DmpDeviceSettingsController::releaseMaxVolume(double sliderValue) {
    if (!canAdjustMaxVolume()) return;
    // The slider value is first brought to the raw scale for the current display mode, then turned
    // into attenuation from 64: a raw volume of 52 is sent as "12". The mode must be the one the
    // slider was drawn with.
    const double raw = VolumeDisplayUtils::rawVolumeFromDisplayValue(maxVolumeNumeric(), sliderValue);
    m_audio->updateMaxVolume(QString::number(static_cast<int>(std::round(64 - raw))));
}

// Clamped because the device's number is taken as reported, and the slider runs from 0 to 100.
int DmpDeviceSettingsController::brightnessStart() const {
    const qint64 b = m_settings && m_settings->settings() ? m_settings->settings()->data.display.brightness.value_or(80) : 80;
    return static_cast<int>(std::clamp<qint64>(b, 0, 100));
}

// The fraction is cut off, not rounded: 79.9 is sent as 79.
void DmpDeviceSettingsController::releaseBrightness(double value) {
    if (m_settings) m_settings->updateDeviceBrightness(static_cast<int>(std::clamp(value, 0.0, 100.0)));
}

// Starts from the clock's time and replaces hour and minute together, only if both parse, so the
// two sources are never mixed. "7:05:30" gives 7 and 5, the seconds being ignored, and "25:10"
// gives 23 and 10.
QVariantMap DmpDeviceSettingsController::deviceTime() const {
    const QDateTime now = m_clock.now();
    int hour = now.time().hour();
    int minute = now.time().minute();
    const QString text = m_settings && m_settings->settings() ? m_settings->settings()->data.common.timeNow : QString();
    const QStringList parts = text.split(u':');
    if (parts.size() >= 2) {
        bool okH = false, okM = false;
        const int h = parts[0].trimmed().toInt(&okH);
        const int m = parts[1].trimmed().toInt(&okM);
        if (okH && okM) {
            // The picker shows a day's hours and an hour's minutes only.
            hour = std::clamp(h, 0, 23);
            minute = std::clamp(m, 0, 59);
        }
    }
    return {{"hour", hour}, {"minute", minute}};
}

QVariantMap DmpDeviceSettingsController::deviceDate() const {
    QDate date = m_clock.now().date();
    const QString text = m_settings && m_settings->settings() ? m_settings->settings()->data.common.dataNow : QString();
    const QStringList parts = text.split(u'.');
    if (parts.size() == 3) {
        bool a = false, b = false, c = false;
        // Expects year, month and day in that order, separated by dots. A date that does not
        // exist, such as "2024.2.30", is rejected and the clock's date stays.
        const QDate parsed(parts[0].toInt(&a), parts[1].toInt(&b), parts[2].toInt(&c));
        if (a && b && c && parsed.isValid()) date = parsed;
    }
    // Applies to the clock's date as well as the device's, so the picker always starts inside its
    // range: "1970.1.1" becomes 1 January 2007.
    date = std::clamp(date, QDate(2007, 1, 1), QDate(2037, 12, 31));
    return {{"year", date.year()}, {"month", date.month()}, {"day", date.day()}};
}

void DmpDeviceSettingsController::pickTime(int hour, int minute) {
    if (m_settings) m_settings->updateSystemTime(hour, minute);
}

void DmpDeviceSettingsController::pickDate(int year, int month, int day) {
    if (m_settings) m_settings->updateSystemDate(year, month, day);
}

// An empty map means that no settings have been read yet.
QVariantMap DmpDeviceSettingsController::commonSettings() const {
    if (!m_settings || !m_settings->settings()) return {};
    return m_settings->settings()->data.common.toJson().toVariantMap();
}

void DmpDeviceSettingsController::pickTimeZone(const QString& zone, const QString& zoneId) {
    if (m_settings) m_settings->updateTimeZone(zone, zoneId);
}
#include "moc_dmp_device_settings_controller.cpp"
