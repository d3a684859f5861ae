#pragma once
#include "app_export.h"
#include "features/netease_music/domain/netease_quality_badge_policy.h"
#include <QObject>
#include <qqmlregistration.h>

// How a NetEase quality badge is drawn: the kind's icon, then its words (the
// Dolby kind its logo instead) on a gold pill for the top tiers and a grey one
// for the rest. The words are the Chinese ones in a Simplified Chinese UI and
// the catalogue's elsewhere.
class APP_EXPORT NetEaseQualityBadgeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool highlight READ highlight NOTIFY changed)
    Q_PROPERTY(bool dolbyLogo READ dolbyLogo NOTIFY changed)

public:
    using Type = NetEasePlaybackQualityBadgeType;
    using QObject::QObject;

    QString type() const { return m_type; }
    void setType(const QString& type);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& localeName);
    bool valid() const { return kind().has_value(); }
    QString icon() const;
    QString label() const;
    bool highlight() const;
    bool dolbyLogo() const { return kind() == Type::dolby; }

    static std::optional<Type> fromName(const QString& name);
    static QString iconOf(Type type);
    // The badge's words in the language of `localeName`; empty for Dolby, which shows its logo.
    static QString labelOf(Type type, const QString& localeName);
    // Surround, Dolby and master take the gold look.
    static bool isHighlight(Type type);

signals:
    void changed();

private:
    std::optional<Type> kind() const { return fromName(m_type); }
    QString m_type;
    QString m_localeName;
};
