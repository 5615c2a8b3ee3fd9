#pragma once

#include <QDialog>

class DatasetModel;
class FlatListView;
class TDM;

// "Товыры на складе": every receipt with what it received, what left it and
// what is left, exhausted ones included; the write-off dialog picks its
// batch here with "Выбрать".
class TfmSkladMaterial : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSkladMaterial(TDM &dm, QWidget *parent = nullptr);

    // Reads the receipts and shows the window; true when a batch was chosen.
    bool choose();
    // The key of the chosen receipt, 0 when none.
    qint64 batch() const;
    QString goodName() const;

    FlatListView *grid() const { return m_grid; }

private:
    TDM &m_dm;
    DatasetModel *m_rows;
    FlatListView *m_grid;
};
