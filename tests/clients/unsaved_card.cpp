// A workstation that opens a new client card, sells a subscription on it,
// takes the money with a cash order and is then killed before the card is
// saved.
//
//   unsaved_card LOCATION TYPE   prints the card's draft key, then waits
#include "cash/cash_operations.h"
#include "clients/client_account.h"
#include "clients/client_subscriptions.h"
#include "core/counters.h"
#include "core/db/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Database db(QString::fromLocal8Bit(argv[1]));
    const ClientAccount::DraftHold card(db);
    const QDateTime soldAt(QDate(2026, 3, 2), QTime(11, 0));
    SubscriptionSale sale;
    sale.abonementnomer = sale.proposed = Counters::propose(db, Counter::Subscription);
    sale.kod_abonement = QByteArray(argv[2]).toLongLong();
    sale.abonementdatestart = soldAt.date();
    sale.abonementdateend = soldAt.date().addDays(30);
    sale.abonementcount = 4;
    sale.toCash = Money::fromUnits(10'000'000);
    sale.soldAt = soldAt;
    ClientSubscriptions::sell(db, card.key(), sale);
    CashOperation prepaid;
    prepaid.KassaData = soldAt;
    prepaid.amount = Money::fromUnits(5'000'000);
    prepaid.kod_sarticle = 1;
    prepaid.kod_sclient = card.key();
    prepaid.KassaPrim = QStringLiteral("Предоплата");
    CashOperations::add(db, prepaid, true);
    std::printf("%lld\n", static_cast<long long>(card.key()));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}
