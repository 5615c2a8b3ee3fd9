#pragma once

#include "core/db/sql_query.h"
#include "core/money.h"
#include "demo/demo_data.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <random>
#include <vector>

class Database;
struct OrderDraft;

namespace DemoData {

struct Service {
    qint64 kod;
    QString name;
    qint64 seconds;
    Money cost;
    Money price;
    int prSalary;
    bool noDiscount;
};

struct Batch {
    qint64 receipt;
    int left;
    Money cost;
    Money price;
};

struct Good {
    qint64 kod;
    QString name;
    Money price;
    std::vector<Batch> batches;   // deliveries with pieces left, oldest first
};

struct Master {
    qint64 id;
    int pr;
};

struct Client {
    qint64 kod;
    int cardPr;
};

// One row of the cash desk; income positive, expense negative.
struct CashRow {
    QDateTime moment;
    Money amount;
    QString note;
    qint64 article = 0;
    bool cash = true;
    qint64 client = 0;
    qint64 order = 0;
    qint64 employee = 0;
    qint64 salary = 0;
    qint64 cashOrder = 0;
};

struct Subscription {
    qint64 kod;
    qint64 nomer;
    QDate start;
    QDate end;
    int left;
};

// Builds one salon: the catalogue and people first (demo_catalogue.cpp,
// the small directories in demo_directories.cpp),
// then day after day of shifts, orders and cash (demo_days.cpp), closing each
// month with bonuses, the payroll sheet and its payment (demo_payroll.cpp).
class Generator
{
public:
    Generator(Database &db, const Size &size);
    void run(const std::function<void(int)> &progress);

private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    // Regular clients come far more often than the rest.
    const Client &anyClient();
    qint64 param(const char *column);
    void setParam(const char *column, qint64 value);
    qint64 article(const char *name);

    void organisation();
    void staff(const QDate &firstDay);
    void services();
    void promotions();
    void goods();
    void cardsAndClients(const QDate &firstDay);
    void subscriptions(const QDate &firstDay);
    qint64 subscriptionTypes(const QString &soldType);
    void cashArticles();
    void calendar(int firstYear, int lastYear);

    void prepareDays();
    void day(const QDate &date);
    QList<Master> schedule(const QDate &date);
    void orders(const QDate &date, const QList<Master> &onShift);
    void sellGoods(OrderDraft &order, const Client &client, Money &total);
    void pay(const QDate &date, qint64 seconds, qint64 order, const Client &client, const Money &total);
    void counterAndExpenses(const QDate &date);
    void addCash(const CashRow &row);
    void restock(const QDate &date);

    void bonuses(const QDate &date);
    void payroll(const QDate &month);

    Database &m_db;
    Size m_size;
    std::mt19937 m_random;
    QDate m_today;

    QList<Master> m_masters;
    qint64 m_adminId = 0;
    QList<Service> m_services;
    int m_subscriptionService = 0;
    std::vector<Good> m_goods;
    std::vector<Client> m_clients;
    QHash<qint64, QList<Subscription>> m_subscriptions;   // by client
    qint64 m_orderNumber = 0;
    qint64 m_receiptNumber = 0;
    qint64 m_sick = 0;
    qint64 m_vacation = 0;
    qint64 m_paymentArticle = 0;
    qint64 m_otherIncomeArticle = 0;
    qint64 m_householdArticle = 0;
    qint64 m_purchaseArticle = 0;

    std::optional<SqlQuery> m_shift;
    std::optional<SqlQuery> m_cash;
    std::optional<SqlQuery> m_receipt;
};

} // namespace DemoData
