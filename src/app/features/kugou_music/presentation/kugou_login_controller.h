#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_phone_areas.h"
#include <QObject>
#include <QPointer>
#include <QRectF>
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;
#include "features/kugou_music/presentation/kugou_account_links.h"
class KugouLoginProvider;

// The Kugou SMS login page's decisions: the phone area and its picker's
// place, the number's check, the send-code countdown (60 × 1 s on the app's
// clock), one send or login at a time, and the messages of each outcome.
// Numbers and codes are never logged; a log line shows the last four digits.
class APP_EXPORT KugouLoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KugouAccountLinks* links READ links WRITE setLinks NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString areaCode READ areaCode NOTIFY changed)
    // The allowed areas: the code as the row's id, the platform's name as its title; the record
    // holds the catalogue key of a name we translate ("nameKey"), "selected" and the row's "key".
    Q_PROPERTY(StreamingRowModel* areas READ areas CONSTANT)
    Q_PROPERTY(bool areasLoading READ areasLoading NOTIFY changed)
    Q_PROPERTY(bool areasFailed READ areasFailed NOTIFY changed)
    Q_PROPERTY(bool showAreaHint READ showAreaHint NOTIFY changed)
    Q_PROPERTY(QString areaHintKey READ areaHintKey NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool loggingIn READ loggingIn NOTIFY changed)
    Q_PROPERTY(bool loginReady READ loginReady NOTIFY changed)
    Q_PROPERTY(bool picking READ picking NOTIFY changed)

public:
    static constexpr int kCountdownSeconds = 60;
    static inline const QString kSendLabel = QStringLiteral("获取验证码");

    explicit KugouLoginController(QObject* parent = nullptr);
    explicit KugouLoginController(Clock& clock, QObject* parent = nullptr);
    ~KugouLoginController() override;

    KugouAccountLinks* links() const { return m_links; }
    void setLinks(KugouAccountLinks* links);

    QString phone() const { return m_phone; }
    void setPhone(const QString& phone);
    QString code() const { return m_code; }
    void setCode(const QString& code);
    QString areaCode() const;
    StreamingRowModel* areas() { return &m_areas; }
    bool areasLoading() const;
    bool areasFailed() const;
    bool showAreaHint() const;
    QString areaHintKey() const;
    int countdown() const { return m_countdown; }
    QString sendLabel() const;
    bool sendEnabled() const;
    bool busy() const { return m_sending || m_loggingIn; }
    bool loggingIn() const { return m_loggingIn; }
    bool loginReady() const;
    bool picking() const { return m_picking; }

    // Builds the page's area state and loads the areas.
    Q_INVOKABLE void start();
    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void login();
    Q_INVOKABLE void retryAreas();
    // Whether the picker may open now (not busy, none open); it is then marked open.
    Q_INVOKABLE bool beginPicking();
    // The picker closed with the row `index`, or none (-1).
    Q_INVOKABLE void endPicking(int index);
    // The page goes: nothing that ends later shows or changes anything.
    Q_INVOKABLE void leave();

    // The picker panel over the phone box: x, y, width, height. `rowHeights`
    // are the rows' own heights when the list shows, else empty.
    Q_INVOKABLE static QRectF pickerGeometry(const QRectF& anchor, qreal availableWidth, qreal availableHeight,
                                             qreal topInset, qreal bottomInset, qreal keyboardInset,
                                             const QVariantList& rowHeights, bool listShown);
    Q_INVOKABLE static qreal pickerWidth(qreal anchorWidth, qreal availableWidth);
    Q_INVOKABLE static qreal pickerRowHeight(qreal nameHeight, qreal textScale);
    static bool isValidPhone(const KugouPhoneArea* area, const QString& text);
    // The catalogue key of an area's shown name, empty when the platform's name shows.
    static QString areaNameKey(const QString& phoneCode);
    // "****8000": what a log line may show of a number.
    static QString maskedMobile(const QString& mobile);
    // The failure's own text, else `fallback`.
    static QString friendlyError(const QString& message, const QString& fallback);

signals:
    void linksChanged();
    void changed();
    void toast(const QString& text);
    void toastKey(const QString& key);
    // The code field empties (a new number or area).
    void codeCleared();
    // Signed in: the page pops with true.
    void succeeded();

private:
    QCoro::Task<> runSend(QString mobile, QString area);
    QCoro::Task<> runLogin(QString code, QString mobile, QString area);
    void startCountdown();
    void tick();
    bool gone() const { return m_left; }
    void syncAreas();

    QPointer<KugouAccountLinks> m_links;
    Clock& m_clock;
    StreamingRowModel m_areas;
    std::unique_ptr<KugouLoginProvider> m_provider;
    std::unique_ptr<ClockTimer> m_timer;
    QString m_phone;
    QString m_code;
    int m_countdown = 0;
    bool m_sending = false;
    bool m_loggingIn = false;
    bool m_picking = false;
    bool m_left = false;
};
