#include "clients/ui/client_rows_model.h"

#include "clients/client_balance.h"
#include "clients/clients_datasets.h"

#include <QColor>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// A text cell is compared where it lies; a number is written out first.
bool startsWith(const QVariant &cell, const QString &typed)
{
    if (cell.typeId() == QMetaType::QString)
        return static_cast<const QString *>(cell.constData())->startsWith(typed, Qt::CaseInsensitive);
    return cell.toString().startsWith(typed, Qt::CaseInsensitive);
}

QString textOf(const QVariant &cell)
{
    return cell.typeId() == QMetaType::QString ? *static_cast<const QString *>(cell.constData()) : cell.toString();
}

// The first two letters of a text folded as a case-blind startsWith folds
// them, a surrogate pair being one letter; how many there were (0 to 2).
int foldedBeginning(QStringView text, char32_t (&letters)[2])
{
    int count = 0;
    for (qsizetype i = 0; i < text.size() && count < 2; ++i) {
        char32_t letter = text[i].unicode();
        if (QChar::isHighSurrogate(letter) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            letter = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        letters[count++] = QChar::toCaseFolded(letter);
    }
    return count;
}

quint64 pair(const char32_t (&letters)[2])
{
    return quint64(letters[0]) << 32 | letters[1];
}

} // namespace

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
    for (std::optional<Beginnings> &beginnings : m_beginnings)
        beginnings.reset();
    m_rewritten.clear();
    m_acceptedKnown = false;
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
        // A filtering view asks at once whether the row is still listed.
        m_rewritten.insert(*row);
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
            if (!startsWith(cells[m_filtered[i]], *typed[i]))
                return false;
        }
    return true;
}

void ClientRowsModel::setFilter(const ClientFilterTexts &filter)
{
    m_filter = filter;
    m_acceptedKnown = false;
}

bool ClientRowsModel::accepted(int row) const
{
    if (!m_acceptedKnown)
        workOutAccepted();
    if (!m_rewritten.isEmpty() && m_rewritten.contains(row))
        return matches(row, m_filter);
    return row < int(m_accepted.size()) && m_accepted[row];
}

const QList<int> *ClientRowsModel::rowsBeginningLike(int field, const QString &typed) const
{
    std::optional<Beginnings> &beginnings = m_beginnings[field];
    if (!beginnings) {
        beginnings.emplace();
        const Dataset &rows = dataset();
        for (int row = 0; row < rows.rowCount(); ++row) {
            char32_t letters[2];
            const int count = foldedBeginning(textOf(rows.rows[row][m_filtered[field]]), letters);
            if (count >= 1)
                beginnings->one[letters[0]].append(row);
            if (count == 2)
                beginnings->two[pair(letters)].append(row);
        }
    }
    static const QList<int> none;
    char32_t letters[2];
    switch (foldedBeginning(typed, letters)) {
    case 1: {
        const auto found = beginnings->one.constFind(letters[0]);
        return found == beginnings->one.constEnd() ? &none : &*found;
    }
    case 2: {
        const auto found = beginnings->two.constFind(pair(letters));
        return found == beginnings->two.constEnd() ? &none : &*found;
    }
    default:
        return &none;   // no letter typed: not asked
    }
}

void ClientRowsModel::workOutAccepted() const
{
    m_acceptedKnown = true;
    const int count = dataset().rowCount();
    const QString *typed[] = {&m_filter.clientkod, &m_filter.clientfio, &m_filter.clientkarta, &m_filter.clienttel};
    const QList<int> *fewest = nullptr;
    for (int i = 0; i < 4; ++i)
        if (!typed[i]->isEmpty())
            if (const QList<int> *rows = rowsBeginningLike(i, *typed[i]); !fewest || rows->size() < fewest->size())
                fewest = rows;
    if (!fewest) {
        m_accepted.assign(count, true);
        return;
    }
    // Only rows beginning with the typed letters can be listed; each is
    // compared whole, and so is every row written since the beginnings
    // were made, whatever it began with before.
    m_accepted.assign(count, false);
    for (const int row : *fewest)
        m_accepted[row] = matches(row, m_filter);
    for (const int row : m_rewritten)
        if (row < count)
            m_accepted[row] = matches(row, m_filter);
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
