#pragma once
#include "app_export.h"
#include "presentation/screens/settings/mobile_support_source.h"
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class AsyncLatch;
class Clock;
class ClockTimer;

// The support page: a problem report with the diagnostic log, or the log
// alone, each held back by its own per-player cooldown that outlives the
// page (the cooldown store keeps it) and counts down once a second.
class APP_EXPORT MobileFeedbackController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MobileSupportSource* source READ source WRITE setSource NOTIFY collaboratorsChanged REQUIRED)
    // Catalogue keys of the problem types, in menu order.
    Q_PROPERTY(QStringList problemTypeKeys READ problemTypeKeys CONSTANT)
    Q_PROPERTY(int problemType READ problemType WRITE setProblemType NOTIFY changed)
    Q_PROPERTY(bool attachLogs READ attachLogs WRITE setAttachLogs NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool uploadingLogs READ uploadingLogs NOTIFY changed)
    Q_PROPERTY(int feedbackRemaining READ feedbackRemaining NOTIFY changed)
    Q_PROPERTY(int logRemaining READ logRemaining NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY changed)
    Q_PROPERTY(bool logsEnabled READ logsEnabled NOTIFY changed)
    // Button labels as pieces {key, args} joined with " · ".
    Q_PROPERTY(QVariantList submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(QVariantList logsLabel READ logsLabel NOTIFY changed)

public:
    static constexpr int kCooldownSeconds = 60;
    static constexpr int kMinimumContentLength = 10;
    static constexpr int kMaximumContentLength = 2000;
    static constexpr int kMaximumContactLength = 255;

    struct Message {
        QString key;
        QVariantList args;
        bool operator==(const Message&) const = default;
    };

    static QStringList problemTypeValues();
    // Seconds shown for a cooldown ending at `end`: 60 at its start, 1 in its
    // last second and for up to a second after it, then 0.
    static int remainingSeconds(const std::optional<QDateTime>& end, const QDateTime& now);
    // A refusal's retry-after as a cooldown: 1 to 60 s; none without one.
    static std::optional<int> retryCooldown(const MobileSupportError& error);
    static Message errorMessage(const MobileSupportError& error);
    static QVariantList submitLabelOf(bool submitting, int remaining, bool sent);
    static QVariantList logsLabelOf(bool uploading, int remaining);

    explicit MobileFeedbackController(QObject* parent = nullptr);
    explicit MobileFeedbackController(Clock& clock, QObject* parent = nullptr);
    ~MobileFeedbackController() override;

    MobileSupportSource* source() const { return m_source; }
    void setSource(MobileSupportSource* source);
    QStringList problemTypeKeys() const;
    int problemType() const { return m_problemType; }
    void setProblemType(int index);
    bool attachLogs() const { return m_attachLogs; }
    void setAttachLogs(bool on);
    bool submitting() const { return m_submitting; }
    bool uploadingLogs() const { return m_uploadingLogs; }
    int feedbackRemaining() const { return remainingSeconds(m_feedbackEnd, nowUtc()); }
    int logRemaining() const { return remainingSeconds(m_logEnd, nowUtc()); }
    bool submitEnabled() const { return !m_submitting && feedbackRemaining() == 0; }
    bool logsEnabled() const { return !m_uploadingLogs && logRemaining() == 0; }
    QVariantList submitLabel() const { return submitLabelOf(m_submitting, feedbackRemaining(), m_feedbackSent); }
    QVariantList logsLabel() const { return logsLabelOf(m_uploadingLogs, logRemaining()); }

    // Restores the current player's cooldowns; once, when the page opens.
    Q_INVOKABLE void start();
    Q_INVOKABLE void submit(const QString& description, const QString& contact);
    Q_INVOKABLE void uploadLogsOnly();

signals:
    void collaboratorsChanged();
    void changed();
    void messageRequested(const QString& key, const QVariantList& args);
    // Feedback went out: the page clears its fields.
    void submitted();
    void ticketDialogRequested(const QString& ticketNo);

private:
    enum class Kind { feedback, logs };
    Clock& clockRef() const;
    QDateTime nowUtc() const;
    QCoro::Task<> restore();
    QCoro::Task<bool> waitForRestore();
    QCoro::Task<> activateFor(MobileDeviceIdentity identity);
    // Waits for the restore, resolves the player and loads its cooldowns;
    // none (after saying why) when no player is known.
    QCoro::Task<std::optional<MobileDeviceIdentity>> resolveIdentity(Kind kind);
    void startCooldown(Kind kind, const MobileDeviceIdentity& identity, int seconds);
    void ensureTicker();
    // Logs, starts the retry-after cooldown (with a known player) and tells the user.
    void reportFailure(Kind kind, const std::optional<MobileDeviceIdentity>& identity, const MobileSupportError& error);
    QCoro::Task<> runSubmit(QString category, QString contact, QString content);
    QCoro::Task<> runUploadLogs();

    QPointer<MobileSupportSource> m_source;
    Clock& m_clock;
    int m_problemType = 0;
    bool m_attachLogs = true;
    bool m_submitting = false;
    bool m_uploadingLogs = false;
    bool m_feedbackSent = false;
    std::optional<QDateTime> m_feedbackEnd;
    std::optional<QDateTime> m_logEnd;
    std::optional<QString> m_activeIdentifier;
    std::shared_ptr<AsyncLatch> m_restored;
    std::unique_ptr<ClockTimer> m_ticker;
};
