#pragma once
#include "app_export.h"
#include "providers/sound_processing_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The ten-band tone EQ page: the page's own copy of the bands and switch,
// every change sent at once through the provider, and the player's state
// adopted only when no drag or write of the page's own is under way.
class APP_EXPORT ToneEqualizerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY soundChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(QVariantList bands READ bands NOTIFY viewChanged)
    Q_PROPERTY(QStringList valueLabels READ valueLabels NOTIFY viewChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY viewChanged)
    Q_PROPERTY(bool adjustmentsEnabled READ adjustmentsEnabled NOTIFY viewChanged)
    Q_PROPERTY(QString selectedPresetId READ selectedPresetId NOTIFY viewChanged)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY localeNameChanged)
    Q_PROPERTY(QStringList bandLabels READ bandLabels CONSTANT)

public:
    explicit ToneEqualizerController(QObject* parent = nullptr);

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    QVariantList bands() const;
    QStringList valueLabels() const;
    bool enabled() const { return m_enabled; }
    bool adjustmentsEnabled() const;
    QString selectedPresetId() const { return m_selectedPresetId; }
    QVariantList presets() const;
    QStringList bandLabels() const;

    // A level as the page writes it: L × 5 / 12 with one decimal.
    static QString valueLabel(int level);
    // Where the preset row opens (0..1 of its scroll range), or -1 for no scroll.
    Q_INVOKABLE double initialPresetScroll() const;

    Q_INVOKABLE void setSwitch(bool enabled);
    Q_INVOKABLE void beginDrag();
    Q_INVOKABLE void dragBand(int index, double value);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void applyPreset(const QString& id);

signals:
    void soundChanged();
    void localeNameChanged();
    void viewChanged();
    // A catalogue key to show in a snack bar.
    void messageRequested(const QString& key);

private:
    // Takes the player's state; the selected preset only when `matchPreset`.
    void adoptState(bool matchPreset);
    void syncFromPlayer();
    void commit();

    QPointer<SoundProcessingProvider> m_sound;
    QString m_localeName = QStringLiteral("en");
    QList<int> m_bands = QList<int>(SoundProcessingState::kToneBandCount, 0);
    bool m_enabled = false;
    int m_bypassReason = 0;
    bool m_measurementActive = false;
    QString m_selectedPresetId;
    bool m_dragging = false;
    quint64 m_commitGeneration = 0;
    int m_pendingCommits = 0;
};
