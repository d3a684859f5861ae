#pragma once
#include "app_export.h"
#include "features/room_correction/presentation/room_profile_list_model.h"
#include "providers/sound_processing_provider.h"
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class MessageCatalogue;

// The room correction home page: everything it shows is derived from the
// sound-processing provider on each change, every action is one provider call.
class APP_EXPORT RoomCorrectionScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY soundChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(bool hasRoomData READ hasRoomData NOTIFY viewChanged)
    Q_PROPERTY(bool filterLoaded READ filterLoaded NOTIFY viewChanged)
    Q_PROPERTY(bool switchValue READ switchValue NOTIFY viewChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY viewChanged)
    Q_PROPERTY(QStringList facts READ facts NOTIFY viewChanged)
    Q_PROPERTY(QString profileCount READ profileCount NOTIFY viewChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY viewChanged)
    Q_PROPERTY(QVariantMap report READ report NOTIFY viewChanged)
    Q_PROPERTY(QString infoSummary READ infoSummary NOTIFY viewChanged)
    Q_PROPERTY(QAbstractListModel* profiles READ profiles CONSTANT)

public:
    explicit RoomCorrectionScreenController(QObject* parent = nullptr);

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    bool hasRoomData() const;
    bool filterLoaded() const;
    bool switchValue() const;
    QString profileName() const;
    // The card's chips: points, sample rate, range.
    QStringList facts() const;
    QString profileCount() const;
    bool hasReport() const;
    QVariantMap report() const;
    // The info dialog's current-measurement box.
    QString infoSummary() const;
    QAbstractListModel* profiles() { return &m_profiles; }

    // Derivations over one state, for the table tests.
    static QString rangeText(const SoundProcessingState& state, const std::optional<QJsonObject>& report,
                             const MessageCatalogue& s);
    static QStringList facts(int pointCount, int sampleRateHz, const QString& range, const MessageCatalogue& s);
    static QString infoSummary(const std::optional<QJsonObject>& report, const MessageCatalogue& s);

    // Profile refresh then report refresh, whatever the first answered.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void select(const QString& profileId);
    Q_INVOKABLE void setCorrectionEnabled(bool enabled);
    Q_INVOKABLE void deleteProfile(const QString& profileId);
    // False when the typed name is blank: the sheet stays open.
    Q_INVOKABLE bool rename(const QString& profileId, const QString& typedName);
    Q_INVOKABLE void renameReplacing(const QString& profileId, const QString& name, const QString& replaceProfileId);
    Q_INVOKABLE QString nameOf(const QString& profileId) const;

signals:
    void soundChanged();
    void localeNameChanged();
    void viewChanged();
    void refreshFinished();
    // A catalogue key to show in a snack bar.
    void messageRequested(const QString& key);
    // Another profile has the typed name: the page asks before replacing it.
    void replaceAsked(const QString& profileId, const QString& name, const QString& otherProfileId, const QString& otherName);

private:
    void rebuild();
    std::optional<RoomCorrectionProfileSummary> profile(const QString& profileId) const;

    QPointer<SoundProcessingProvider> m_sound;
    QString m_localeName = QStringLiteral("en");
    RoomProfileListModel m_profiles;
};
