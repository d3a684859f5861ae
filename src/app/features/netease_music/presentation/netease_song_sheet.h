#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class AsyncLatch;

// The one NetEase song sheet of the process and its playlist picker, as the
// QML sheet draws them: what it shows, which row was tapped. A new question
// while one is open answers the open one with nothing.
class APP_EXPORT NetEaseSongSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the service's sheet state")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showsSubtitle READ showsSubtitle NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString fallbackLetter READ fallbackLetter NOTIFY changed)
    // One row per action: its key as id, its label as title, its icon as cover.
    Q_PROPERTY(StreamingRowModel* options READ options CONSTANT)
    Q_PROPERTY(bool pickerVisible READ isPickerVisible NOTIFY changed)
    Q_PROPERTY(QString pickerTitle READ pickerTitle NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)

public:
    // One row: `key` is handed back, `icon` an asset URL.
    struct Option {
        QString key;
        QString label;
        QString icon;
    };
    struct Content {
        QString title;
        QString subtitle;
        QString cover;
        QList<Option> options;
    };
    struct Playlist {
        QString id;
        QString title;
        QString subtitle;
        QString cover;
    };

    explicit NetEaseSongSheet(QObject* parent = nullptr);
    ~NetEaseSongSheet() override;

    bool isVisible() const { return m_visible; }
    QString title() const { return m_content.title; }
    QString subtitle() const { return m_content.subtitle; }
    bool showsSubtitle() const { return !m_content.subtitle.trimmed().isEmpty(); }
    QString cover() const { return m_content.cover.trimmed(); }
    // The cover's stand-in: the title's first character, else "S".
    QString fallbackLetter() const;
    StreamingRowModel* options() const { return m_optionRows; }
    bool isPickerVisible() const { return m_pickerVisible; }
    QString pickerTitle() const { return m_pickerTitle; }
    StreamingRowModel* playlists() const { return m_playlistRows; }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    // The key of the tapped row; none when the sheet was dismissed.
    QCoro::Task<std::optional<QString>> ask(Content content);
    // The index of the chosen playlist; none when the picker was dismissed.
    QCoro::Task<std::optional<int>> pick(QString title, QList<Playlist> playlists);
    // A message the sheet's owner shows as a toast.
    void toast(const QString& text) { emit toastRequested(text); }

    // The QML sheet: a tapped row closes the sheet, then its action runs.
    Q_INVOKABLE void choose(const QString& key);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void choosePlaylist(int index);
    Q_INVOKABLE void dismissPicker();

signals:
    void changed();
    void localeNameChanged();
    void toastRequested(const QString& text);

private:
    struct Answer;
    void answer(const std::shared_ptr<Answer>& open, std::optional<QString> key);
    void publishRows();

    Content m_content;
    bool m_visible = false;
    bool m_pickerVisible = false;
    QString m_pickerTitle;
    QList<Playlist> m_playlists;
    QString m_localeName = QStringLiteral("en");
    std::shared_ptr<Answer> m_sheetAnswer;
    std::shared_ptr<Answer> m_pickerAnswer;
    StreamingRowModel* m_optionRows = nullptr;
    StreamingRowModel* m_playlistRows = nullptr;
};
