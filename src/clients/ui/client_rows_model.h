#pragma once

#include "clients/client_changes.h"
#include "core/db/dataset_model.h"
#include "core/money.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class Database;

// What the directory's four filters ask for; an empty text does not filter.
struct ClientFilterTexts {
    QString clientkod, clientfio, clientkarta, clienttel;
};

// The rows of the client directory. A balance is worked out the first
// time its row is drawn and kept: a screenful costs a few index look-ups
// per client, where all fifty thousand balances of a ten-year salon take a
// fifth of a second. The rows are drawn first and their balances follow in
// the next turn of the event loop, so the busiest clients at the top of the
// list do not hold up the first painting. Sorting by the balance works them
// all out at once. A write that touches some clients brings just their rows
// up to date, a balance already known moved by what the write changed.
class ClientRowsModel : public DatasetModel
{
    Q_OBJECT
public:
    ClientRowsModel(const Database &db, QObject *parent = nullptr);

    // Reads every client anew; the balances are worked out again as asked.
    void load();
    // Brings the rows of the clients written since the last call up to
    // date: their details and balances. False when a client came or went,
    // so the list must be read anew.
    bool catchUp();

    // Worked out now if need be.
    Money balance(int row) const;
    bool isBlack(int row) const;
    qint64 kod(int row) const;
    // Whether a row's number, name, card and telephone begin with the texts
    // (letter case ignored, in any alphabet).
    bool matches(int row, const ClientFilterTexts &filter) const;
    // The texts the list is filtered by, and whether a row is listed under
    // them: worked out once per change of the texts, from the rows whose
    // fields begin with the same letters, so a keystroke costs what it
    // lists rather than what the salon holds.
    void setFilter(const ClientFilterTexts &filter);
    bool accepted(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The balance if known; otherwise asks for it to be worked out soon.
    std::optional<Money> shownBalance(int row) const;
    void workOutWanted();
    void workOutAll() const;
    // Before balances are worked out anew: they count every write so far.
    void stampWorkedOut() const;

    // The rows whose field begins with one letter, and with two, case
    // folded; each list in row order.
    struct Beginnings {
        QHash<char32_t, QList<int>> one;
        QHash<quint64, QList<int>> two;
    };
    const QList<int> *rowsBeginningLike(int field, const QString &typed) const;
    void workOutAccepted() const;

    const Database &m_db;
    int m_filtered[4] = {};   // the fields the filters compare, in ClientFilterTexts' order
    ClientFilterTexts m_filter;
    mutable std::optional<Beginnings> m_beginnings[4];   // made when a field is first filtered by
    mutable std::vector<bool> m_accepted;
    mutable bool m_acceptedKnown = false;
    // Rows written since the beginnings were made: compared as they stand.
    QSet<int> m_rewritten;
    QHash<qint64, int> m_rowOf;
    mutable QHash<qint64, Money> m_balances;
    mutable bool m_allWorkedOut = false;
    mutable QSet<qint64> m_wanted;
    mutable bool m_workScheduled = false;
    int m_kod = -1, m_balanceColumn = -1, m_black = -1;
    ClientChanges m_changes;
    mutable qint64 m_workedOutAt = 0;   // where m_changes stood at the last balance worked out anew
};
