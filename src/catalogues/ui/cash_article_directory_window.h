#pragma once

#include "core/ui/directory_window.h"

class DatasetModel;
class FlatListView;
class QTabBar;
class TDM;
class TfmAddEditArticle;

// "Справочник статей прихода/расхода операций по кассе": the articles that
// classify the operations of the cash desk, income on the tab "Приход",
// expense on "Расход". An article is never deleted from here: the cash rows
// keep naming it, and its kind never changes once added.
class TfmSpravkaArticle : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaArticle(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // True while the tab "Приход" is current.
    bool income() const;
    // The Kod of the current article, 0 when the list is empty.
    qint64 currentKod() const;

    QTabBar *kinds() const { return m_kinds; }
    FlatListView *grid() const { return m_grid; }
    TfmAddEditArticle *fmAddEditArticle() const { return m_dialog; }

protected:
    void addRow() override;
    void editRow() override;
    void reload() override;

private:
    void reloadAt(qint64 kod);

    TDM &m_dm;
    QTabBar *m_kinds;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TfmAddEditArticle *m_dialog;
};

// The tab of the cash article directory opened from the main menu.
class TfmMDIArticle : public TfmSpravkaArticle
{
    Q_OBJECT
public:
    explicit TfmMDIArticle(TfmSpravkaArticle &fmSpravkaArticle);
};
