#pragma once

#include "core/db/dataset_model.h"
#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>

class Database;

// What the directory's four filters ask for; an empty text does not filter.
struct ClientFilterTexts {
    QString clientkod, clientfio, clientkarta, clienttel;
};

// The rows of the client directory. A balance is worked out the first
// time its row is drawn, sorted or coloured and kept: a screenful costs a
// few index look-ups per client, where all fifty thousand balances of a
// ten-year salon take a fifth of a second. Sorting by the balance works
// them all out at once. A write that touches some clients brings just
// their rows up to date.
class ClientRowsModel : public DatasetModel
{
    Q_OBJECT
public:
    ClientRowsModel(const Database &db, QObject *parent = nullptr);

    // Reads every client anew; the balances are worked out again as asked.
    void load();
    // Brings the rows of these clients up to date: their details and
    // balances. False when a client came or went, so the list must be read
    // anew.
    bool refresh(const QList<qint64> &clients);

    Money balance(int row) const;
    bool isBlack(int row) const;
    qint64 kod(int row) const;
    // Whether a row's number, name, card and telephone begin with the texts
    // (letter case ignored, in any alphabet).
    bool matches(int row, const ClientFilterTexts &filter) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The texts the filters compare, folded once per row.
    struct Folded {
        QString clientkod, clientfio, clientkarta, clienttel;
    };
    static Folded fold(const Dataset &rows, int row);
    void workOutAll() const;

    const Database &m_db;
    QList<Folded> m_folded;
    QHash<qint64, int> m_rowOf;
    mutable QHash<qint64, Money> m_balances;
    mutable bool m_allWorkedOut = false;
    int m_kod = -1, m_balanceColumn = -1, m_black = -1;
};
