#include "clients/ui/client_rows_model.h"

#include "clients/client_balance.h"
#include "clients/clients_datasets.h"

#include <QColor>
#include <QTimer>

#include <algorithm>
#include <utility>

ClientRowsModel::ClientRowsModel(const Database &db, QObject *parent)
    : DatasetModel(parent)
    , m_db(db)
    , m_changes(db)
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
    m_changes.take();   // every row is read as it stands now
    Dataset rows = clientList(m_db);
    m_kod = rows.requireIndex(u"kod");
    m_black = rows.requireIndex(u"CLIENTBLACK");
    m_balances.clear();
    m_wanted.clear();
    m_allWorkedOut = false;
    const char16_t *filtered[] = {u"CLIENTKOD", u"CLIENTFIO", u"CLIENTKARTA", u"CLIENTTEL"};
    for (int i = 0; i < 4; ++i)
        m_filtered[i] = rows.requireIndex(filtered[i]);
    // Ready before the rows are handed over: a filtering view reads them at once.
    m_rowOf.clear();
    m_rowOf.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        m_rowOf.insert(rows.integer(row, m_kod), row);
    setDataset(std::move(rows));
}

bool ClientRowsModel::catchUp()
{
    // A balance worked out after the first of these writes already counts
    // some of them: then the touched balances are worked out anew.
    const bool knownBefore = m_workedOutAt <= m_changes.seen();
    for (const ClientChanges::Touch &touch : m_changes.take()) {
        const qint64 client = touch.kod;
        if (client <= 0)
            continue;   // the cash desk's own rows and a new card's draft
        const Dataset fresh = clientList(m_db, client);
        const auto row = m_rowOf.constFind(client);
        if ((row == m_rowOf.constEnd()) != (fresh.rowCount() == 0))
            return false;
        const auto known = m_balances.constFind(client);
        const std::optional<Money> before =
            known == m_balances.constEnd() ? std::nullopt : std::optional<Money>(*known);
        m_balances.remove(client);
        if (row == m_rowOf.constEnd())
            continue;
        QVariantList values = fresh.rows.first();
        const Money balance = before && touch.balanceChange && knownBefore ? *before + *touch.balanceChange
                                                                           : ClientBalance::of(m_db, client);
        values[fresh.requireIndex(u"calcbalance")] = QVariant::fromValue(balance);
        m_balances.insert(client, balance);
        setRow(*row, std::move(values));
    }
    return true;
}

void ClientRowsModel::stampWorkedOut() const
{
    m_workedOutAt = m_changes.position();
}

qint64 ClientRowsModel::kod(int row) const
{
    return dataset().integer(row, m_kod);
}

bool ClientRowsModel::isBlack(int row) const
{
    return dataset().yesNo(row, m_black);
}

std::optional<Money> ClientRowsModel::shownBalance(int row) const
{
    const qint64 client = kod(row);
    const auto known = m_balances.constFind(client);
    if (known != m_balances.constEnd())
        return *known;
    // Worked out once the view has drawn what it can: a screenful of the
    // busiest clients would otherwise hold the first painting up.
    m_wanted.insert(client);
    if (!m_workScheduled) {
        m_workScheduled = true;
        QTimer::singleShot(0, this, &ClientRowsModel::workOutWanted);
    }
    return std::nullopt;
}

void ClientRowsModel::workOutWanted()
{
    m_workScheduled = false;
    stampWorkedOut();
    int first = rowCount(), last = -1;
    for (const qint64 client : std::exchange(m_wanted, {})) {
        const auto row = m_rowOf.constFind(client);
        if (row == m_rowOf.constEnd() || m_balances.contains(client))
            continue;
        m_balances.insert(client, ClientBalance::of(m_db, client));
        first = std::min(first, *row);
        last = std::max(last, *row);
    }
    if (last >= 0)
        Q_EMIT dataChanged(index(first, m_balanceColumn), index(last, m_balanceColumn));
}

Money ClientRowsModel::balance(int row) const
{
    const qint64 client = kod(row);
    const auto known = m_balances.constFind(client);
    if (known != m_balances.constEnd())
        return *known;
    stampWorkedOut();
    const Money worked = ClientBalance::of(m_db, client);
    m_balances.insert(client, worked);
    return worked;
}

void ClientRowsModel::workOutAll() const
{
    if (m_allWorkedOut)
        return;
    stampWorkedOut();
    const QHash<qint64, ClientBalance::Parts> parts = ClientBalance::partsOf(m_db);
    for (auto it = m_rowOf.constBegin(); it != m_rowOf.constEnd(); ++it)
        m_balances.insert(it.key(), parts.value(it.key()).calcbalance());
    m_allWorkedOut = true;
}

bool ClientRowsModel::matches(int row, const ClientFilterTexts &filter) const
{
    // Case is folded letter by letter as far as the text typed goes, which
    // costs less than folding fifty thousand names ahead.
    const QVariantList &cells = dataset().rows[row];
    const QString *typed[] = {&filter.clientkod, &filter.clientfio, &filter.clientkarta, &filter.clienttel};
    for (int i = 0; i < 4; ++i)
        if (!typed[i]->isEmpty()) {
            const QVariant &cell = cells[m_filtered[i]];
            if (!cell.toString().startsWith(*typed[i], Qt::CaseInsensitive))
                return false;
        }
    return true;
}

QVariant ClientRowsModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == m_balanceColumn) {
        switch (role) {
        case Qt::DisplayRole:
            if (const std::optional<Money> shown = shownBalance(index.row()))
                return shown->toDisplayString();
            return QString();
        case ValueRole:
            return QVariant::fromValue(balance(index.row()));
        case SortRole:
            workOutAll();
            return qint64(balance(index.row()).units());
        case Qt::ForegroundRole: {
            // A debt stands out in red.
            const std::optional<Money> shown = shownBalance(index.row());
            return shown && shown->isNegative() ? QVariant(QColor(200, 0, 0)) : QVariant();
        }
        default:
            break;
        }
    }
    return DatasetModel::data(index, role);
}
