#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <qqmlregistration.h>

// The "more" sheet of an album or playlist page: the whole list into the
// player's queue, collect or drop it, and for an album its singer. The collect
// entry keeps the sheet open, stops taking taps while its request runs and
// then shows what the player confirmed; the others close the sheet first.
// Every outcome is one toast. The page's own state does the work.
class APP_EXPORT QqMusicListSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by a QQ Music list page.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString secondaryText READ secondaryText CONSTANT)
    Q_PROPERTY(QString artworkUrl READ artworkUrl CONSTANT)
    Q_PROPERTY(bool roundCover READ roundCover CONSTANT)
    Q_PROPERTY(bool collected READ collected NOTIFY optionsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)

public:
    enum class Kind { album, playlist };
    struct Header {
        QString title;
        QString secondaryText;
        QString artworkUrl;
    };
    struct Actions {
        // The player's answer to the whole list appended; a failure when nothing can be appended.
        std::function<QCoro::Task<Outcome<QqMusicDeviceControl::Reply>>()> addAll;
        // Given the wanted state, the state the player confirmed.
        std::function<QCoro::Task<Outcome<bool>>(bool)> collect;
        // Opens the album's singer; none for a playlist.
        std::function<QCoro::Task<Outcome<>>()> openArtist;
    };
    using Toast = std::function<void(const QString&)>;

    QqMusicListSheet(Kind kind, Header header, bool collected, Actions actions, Toast toast, QObject* parent = nullptr);

    QString title() const { return m_header.title; }
    QString secondaryText() const { return m_header.secondaryText.trimmed(); }
    QString artworkUrl() const { return m_header.artworkUrl.trimmed(); }
    bool roundCover() const { return false; }
    bool collected() const { return m_collected; }
    bool busy() const { return m_busy; }
    // {key, label, icon, enabled}, in the sheet's order.
    QVariantList options() const;

    // An entry was tapped.
    Q_INVOKABLE void choose(const QString& key);
    // The sheet closed; entries already running finish their work.
    Q_INVOKABLE void dismissed() {}

    // The texts of the collect entry's outcome, by kind and the wanted state.
    static QString collectDoneText(Kind kind, bool wanted);
    static QString collectFailedText(Kind kind, bool wanted);

signals:
    void optionsChanged();
    void closeRequested();

private:
    QCoro::Task<> addAll();
    QCoro::Task<> collect();
    QCoro::Task<> openArtist();

    Kind m_kind;
    Header m_header;
    bool m_collected;
    bool m_busy = false;
    Actions m_actions;
    Toast m_toast;
};
