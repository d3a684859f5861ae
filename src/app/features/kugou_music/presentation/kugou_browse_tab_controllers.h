#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/presentation/kugou_music_page_controller.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

// Shared hook-up of a tab to the section's state.
class APP_EXPORT KugouSectionTabBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(KugouMusicPageController* section READ section WRITE setSection NOTIFY sectionChanged REQUIRED)
public:
    explicit KugouSectionTabBase(QObject* parent = nullptr) : QObject(parent) {}
    KugouMusicPageController* section() const { return m_section; }
    void setSection(KugouMusicPageController* section);

signals:
    void sectionChanged();
    void changed();
    void openRoute(const QString& route, const QVariantMap& properties);
    void message(const QString& text);
    // A catalogue text to show, by its key.
    void catalogueMessage(const QString& key);

protected:
    KugouMusicHomeProvider* provider() const { return m_section ? m_section->provider() : nullptr; }
    const KugouMusicHomeProvider::State& state() const;

private:
    QPointer<KugouMusicPageController> m_section;
    QMetaObject::Connection m_changed;
};

// The category library: the grid of categories, or the spinner, the failure
// with its retry, or the empty text; a card opens its category's page.
class APP_EXPORT KugouCategoryTabController : public KugouSectionTabBase {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error", "grid" or "empty".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // The cards: each row's category card in its record.
    Q_PROPERTY(StreamingRowModel* categories READ categories CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
public:
    explicit KugouCategoryTabController(QObject* parent = nullptr);
    QString view() const;
    StreamingRowModel* categories() { return &m_categories; }
    QString errorText() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void open(int index);
    // Side, top, row and column spacing of the grid for its width.
    Q_INVOKABLE static QVariantMap spacing(double width);

private:
    StreamingRowModel m_categories;
};

// The curated albums: the recommend home's row, the filter header and the
// section's paged grid of the applied tag filter.
class APP_EXPORT KugouCuratedTabController : public KugouSectionTabBase {
    Q_OBJECT
    QML_ELEMENT
    // "content" once the row or the grid has cards; else "state": the grid's load state speaks.
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // The recommend home's row: each row's album card in its record.
    Q_PROPERTY(StreamingRowModel* rowAlbums READ rowAlbums CONSTANT)
    // The filter's grid, page by page: albums, their picture, quality mark and line drawn.
    Q_PROPERTY(StreamingListPage* grid READ grid NOTIFY sectionChanged)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY changed)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
public:
    explicit KugouCuratedTabController(QObject* parent = nullptr);
    QString view() const;
    StreamingRowModel* rowAlbums() { return &m_rowAlbums; }
    StreamingListPage* grid() const { return section() ? section()->curatedAlbums() : nullptr; }
    QString filterLabel() const;
    bool filterActive() const;
    bool refreshing() const { return m_refreshes > 0; }

    Q_INVOKABLE void openRowAlbum(int index);
    Q_INVOKABLE void playRowAlbum(int index);
    Q_INVOKABLE void openGridAlbum(int index);
    Q_INVOKABLE void refresh();
    // The grid's columns and cell and card sizes for the grid's width.
    Q_INVOKABLE static QVariantMap gridGeometry(double width, double textScale = 1.0);

private:
    void openAlbum(const KugouCollectionItem& item);
    int m_refreshes = 0;
    StreamingRowModel m_rowAlbums;
    QMetaObject::Connection m_gridChanged;
};

// The curated tab's filter sheet: a copy of the applied filter to edit, the
// groups with their chips (six while collapsed) and the two actions.
class APP_EXPORT KugouCuratedFilterController : public KugouSectionTabBase {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "empty" or "groups".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // Each row a tag group (its type id, its title); its record holds the
    // toggle, whether it is open and its chips (id, name, selected).
    Q_PROPERTY(StreamingRowModel* groups READ groups CONSTANT)
    Q_PROPERTY(bool canReset READ canReset NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
public:
    explicit KugouCuratedFilterController(QObject* parent = nullptr);
    QString view() const;
    StreamingRowModel* groups() { return &m_groups; }
    bool canReset() const;
    bool canConfirm() const;

    // The sheet opened: the selection starts from the applied filter.
    Q_INVOKABLE void opened();
    Q_INVOKABLE void toggleTag(const QString& typeId, const QString& tagId);
    Q_INVOKABLE void toggleExpanded(const QString& typeId);
    Q_INVOKABLE void reset();
    // Hands the selection over (the sheet closes first).
    Q_INVOKABLE void confirm();

    KugouTagSelection selection() const { return m_selection; }

private:
    QList<KugouFeaturedAlbumTagGroupDto> shownGroups() const;
    void syncGroups();
    bool expanded(const KugouFeaturedAlbumTagGroupDto& group) const;
    KugouTagSelection m_selection;
    mutable QHash<QString, bool> m_expanded;
    StreamingRowModel m_groups;
};
