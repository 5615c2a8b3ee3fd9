/*
 * Shows a Dataset in a Qt view through Qt's table model interface. setColumns() and setDataset()
 * each reset the model and call mapColumns(), which rebuilds the shown columns and the dataset
 * field index behind each one. Either can come first, since the mapping is redone each time.
 * data() resolves a cell through fieldIndex() and then formats the stored value by its column kind
 * and the role asked for.
 */
#include "core/db/dataset_model.h"

#include "core/date_time.h"
#include "core/money.h"

DatasetModel::DatasetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DatasetModel::setColumns(const QList<DatasetModelColumn> &columns)
{
    // The reset brackets the change so that views drop every index and row count they hold before
    // the columns move.
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void DatasetModel::setDataset(Dataset dataset)
{
    beginResetModel();
    m_dataset = std::move(dataset);
    mapColumns();
    endResetModel();
}

void DatasetModel::setRow(int row, QVariantList values)
{
    // `row` must be an existing row, and `values` must follow the dataset's field order, not the
    // order of the shown columns. Only dataChanged is emitted, so the row count must not change.
    m_dataset.rows[row] = std::move(values);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::mapColumns()
{
    m_shown = m_columns;
    if (m_shown.isEmpty())
        for (const DatasetColumn &c : m_dataset.columns)
            m_shown.append({c.name, c.name});
    m_fields.clear();
    // Columns are often set before the first rows arrive; a dataset with no
    // columns yet has nothing to check them against.
    const bool loaded = !m_dataset.columns.isEmpty();
    for (const DatasetModelColumn &c : m_shown) {
        // indexOf fails silently and is case-insensitive; the -1 is kept so the column shows empty
        // rather than throwing as requireIndex would.
        const int field = m_dataset.indexOf(c.field);
        if (field < 0 && loaded)
            qCWarning(lcDatasetFields).noquote() << "unknown field" << c.field << "in dataset" << m_dataset.nameShown()
                                                  << "shown as column" << c.caption;
        m_fields.append(field);
    }
}

int DatasetModel::fieldIndex(int column) const
{
    // A column outside the shown range also maps to -1, so data() returns nothing for it.
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : m_dataset.rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString DatasetModel::displayText(const QVariant &value, ColumnKind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Money:
        return value.value<Money>().toDisplayString();
    case ColumnKind::Number: {
        // Four decimals, then trailing zeros and a bare point are dropped and the point becomes a
        // comma: 12.5 gives "12.5000", then "12,5"; 3.0 gives "3.0000", then "3.", then "3".
        QString text = QString::number(value.toDouble(), 'f', 4);
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        return text.replace('.', ',');
    }
    case ColumnKind::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case ColumnKind::Moment:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        return DateTime::secondsText(value.toLongLong());
    case ColumnKind::YesNo:
        return {};   // shown as a check mark
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer:
        return QString::number(value.toLongLong());
    case ColumnKind::Text:
        return value.toString();
    }
    return value.toString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    const QVariant &value = m_dataset.rows.at(index.row()).at(field);
    const ColumnKind kind = m_dataset.columns.at(field).kind;
    switch (role) {
    case Qt::DisplayRole:
        // timeOfDay affects only Moment columns and shows HH:mm; other kinds ignore it.
        if (kind == ColumnKind::Moment && m_shown.at(index.column()).timeOfDay)
            return value.isNull() ? QString() : value.toDateTime().time().toString(QStringLiteral("HH:mm"));
        // Yes/no cells carry no text, so the view draws only the check state below.
        return kind == ColumnKind::YesNo ? QVariant() : QVariant(displayText(value, kind));
    case Qt::CheckStateRole:
        if (kind == ColumnKind::YesNo)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        switch (kind) {
        case ColumnKind::Money:
        case ColumnKind::Number:
        case ColumnKind::Integer:
        case ColumnKind::Key:
        case ColumnKind::Link:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case ColumnKind::YesNo:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case SortRole:
        // Money sorts by its integer units, a plain qint64 that a sort proxy can compare. Every
        // other kind sorts by its stored value.
        if (kind == ColumnKind::Money)
            return value.isNull() ? QVariant() : QVariant(qint64(value.value<Money>().units()));
        return value;
    case ValueRole:
        return value;
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers are answered here, with the caption; vertical headers fall back to
    // the base class.
    if (orientation == Qt::Horizontal && section >= 0 && section < m_shown.size()) {
        if (role == Qt::DisplayRole)
            return m_shown[section].caption;
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is absent, which keeps every cell read-only.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
