#pragma once

#include "core/db/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// A column of a DatasetModel: the dataset field it shows and its header.
struct DatasetModelColumn {
    QString field;
    QString caption;
    // A moment shown as its time of day alone, where the day stands in a
    // column of its own: «Время» then holds a time, not a date.
    bool timeOfDay = false;
};

// Shows the rows of any dataset in a Qt view, read-only. Money is right
// aligned with two decimals, numbers right aligned, dates as dd.MM.yyyy,
// moments as dd.MM.yyyy hh:mm, times and durations as hh:mm:ss, yes/no as a
// check mark, an empty value as an empty cell.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        SortRole = Qt::UserRole,   // a value that orders rows the way the column reads (money by amount)
        ValueRole,                 // the dataset's own typed value
    };

    explicit DatasetModel(QObject *parent = nullptr);

    // The columns shown, in order. Without any, every field of the dataset
    // is shown under its own name. A field the dataset lacks shows empty
    // and is warned about (lcDatasetFields) once rows with columns arrive.
    void setColumns(const QList<DatasetModelColumn> &columns);
    // Replaces the rows (a model reset); views keep their columns.
    void setDataset(Dataset dataset);
    const Dataset &dataset() const { return m_dataset; }
    // Replaces the values of one row, which views redraw in place: a record
    // brought up to date without reading the rest again.
    void setRow(int row, QVariantList values);

    // The dataset field shown in a column, -1 when the dataset lacks it.
    int fieldIndex(int column) const;
    // The value of a field of a row, whether shown or not.
    QVariant value(int row, QStringView field) const { return m_dataset.value(row, field); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text a cell shows for a value of a kind.
    static QString displayText(const QVariant &value, ColumnKind kind);

private:
    void mapColumns();

    Dataset m_dataset;
    QList<DatasetModelColumn> m_columns;
    QList<DatasetModelColumn> m_shown;   // m_columns, or every field when none were set
    QList<int> m_fields;                 // dataset field of each shown column
};
