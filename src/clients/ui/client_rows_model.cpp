#include "clients/ui/client_rows_model.h"

#include "clients/client_balance.h"
#include "clients/clients_datasets.h"

#include <QColor>

ClientRowsModel::ClientRowsModel(const Database &db, QObject *parent)
    : DatasetModel(parent)
    , m_db(db)
{
    setColumns({{"CLIENTKOD", QStringLiteral("№ п/п")},
                {"CLIENTFIO", QStringLiteral("Ф.И.О.:")},
                {"CLIENTTEL", QStringLiteral("Телефон:")},
                {"CLIENTADRES", QStringLiteral("Адрес:")},
                {"CLIENTDAY", QStringLiteral("Дата рождения:")},
                {"CLIENTKARTA", QStringLiteral("Номер карты")},
                {"CLIENTKARTAPR", QStringLiteral("Скидка:")},
                {"calcbalance", QStringLiteral("Баланс")}});
    m_balanceColumn = 7;
}

void ClientRowsModel::load()
{
    Dataset rows = clientList(m_db);
    m_kod = rows.requireIndex(u"kod");
    m_black = rows.requireIndex(u"CLIENTBLACK");
    m_balances.clear();
    m_allWorkedOut = false;
    m_rowOf.clear();
    m_rowOf.reserve(rows.rowCount());
    m_folded.clear();
    m_folded.reserve(rows.rowCount());
    // Ready before the rows are handed over: a filtering view reads them at once.
    for (int row = 0; row < rows.rowCount(); ++row) {
        m_rowOf.insert(rows.integer(row, m_kod), row);
        m_folded.append(fold(rows, row));
    }
    setDataset(std::move(rows));
}

bool ClientRowsModel::refresh(const QList<qint64> &clients)
{
    for (const qint64 client : clients) {
        if (client <= 0)
            continue;   // the cash desk's own rows and a new card's draft
        const Dataset fresh = clientList(m_db, client);
        const auto row = m_rowOf.constFind(client);
        if ((row == m_rowOf.constEnd()) != (fresh.rowCount() == 0))
            return false;
        m_balances.remove(client);
        if (row == m_rowOf.constEnd())
            continue;
        QVariantList values = fresh.rows.first();
        const Money balance = ClientBalance::of(m_db, client);
        values[fresh.requireIndex(u"calcbalance")] = QVariant::fromValue(balance);
        m_balances.insert(client, balance);
        m_folded[*row] = fold(fresh, 0);
        setRow(*row, std::move(values));
    }
    return true;
}

qint64 ClientRowsModel::kod(int row) const
{
    return dataset().integer(row, m_kod);
}

bool ClientRowsModel::isBlack(int row) const
{
    return dataset().yesNo(row, m_black);
}

Money ClientRowsModel::balance(int row) const
{
    const qint64 client = kod(row);
    const auto known = m_balances.constFind(client);
    if (known != m_balances.constEnd())
        return *known;
    const Money worked = ClientBalance::of(m_db, client);
    m_balances.insert(client, worked);
    return worked;
}

void ClientRowsModel::workOutAll() const
{
    if (m_allWorkedOut)
        return;
    const QHash<qint64, ClientBalance::Parts> parts = ClientBalance::partsOf(m_db);
    for (auto it = m_rowOf.constBegin(); it != m_rowOf.constEnd(); ++it)
        m_balances.insert(it.key(), parts.value(it.key()).calcbalance());
    m_allWorkedOut = true;
}

ClientRowsModel::Folded ClientRowsModel::fold(const Dataset &d, int row)
{
    return {d.text(row, u"CLIENTKOD").toCaseFolded(), d.text(row, u"CLIENTFIO").toCaseFolded(),
            d.text(row, u"CLIENTKARTA").toCaseFolded(), d.text(row, u"CLIENTTEL").toCaseFolded()};
}

bool ClientRowsModel::matches(int row, const ClientFilterTexts &filter) const
{
    const Folded &f = m_folded[row];
    return f.clientkod.startsWith(filter.clientkod) && f.clientfio.startsWith(filter.clientfio)
           && f.clientkarta.startsWith(filter.clientkarta) && f.clienttel.startsWith(filter.clienttel);
}

QVariant ClientRowsModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == m_balanceColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return balance(index.row()).toDisplayString();
        case ValueRole:
            return QVariant::fromValue(balance(index.row()));
        case SortRole:
            workOutAll();
            return qint64(balance(index.row()).units());
        case Qt::ForegroundRole:
            // A debt stands out in red.
            return balance(index.row()).isNegative() ? QVariant(QColor(200, 0, 0)) : QVariant();
        default:
            break;
        }
    }
    return DatasetModel::data(index, role);
}
