#pragma once

#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/order_state.h"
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
    qint64 begin = 0;   // the day's shift, seconds since midnight
    qint64 end = 0;
};

struct Client {
    qint64 kod;
    int cardPr;
    // What the salon owes the client (a deposit) or, below zero, what the
    // client owes: a visit is paid from the deposit first, and a debt is
    // settled at the next visit.
    Money balance;
};

// One promotion as saved: where several are in force, the one saved last
// gives the percent.
struct Promotion {
    QDate begin;
    QDate end;
    qint64 timeBegin;
    qint64 timeEnd;
    int percent;
    QList<qint64> services;
};

// A subscription type on sale: each visit brings these services, each
// worth its price inside the subscription.
struct SubscriptionType {
    qint64 kod;
    int visits;
    Money price;
    QList<std::pair<int, Money>> lines;   // index into m_services, price of one visit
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
    int type;   // index into m_types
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
    Client &anyClient();
    // The percent of the promotion in force for a service at that moment.
    int promotionPercent(qint64 service, const QDate &date, qint64 seconds) const;
    void addPromotion(const QString &name, const Promotion &promotion);
    bool open(const QDate &date) const { return !isPublicHoliday(date); }
    qint64 param(const char *column);
    void setParam(const char *column, qint64 value);
    qint64 article(const char *name);

    void organisation();
    void staff(const QDate &firstDay);
    void services();
    void offerOnline();
    void promotions();
    void goods();
    void cardsAndClients(const QDate &firstDay);
    void subscriptions(const QDate &firstDay);
    void subscriptionTypes();
    void cashArticles();
    void calendar(int firstYear, int lastYear);

    void prepareDays();
    void day(const QDate &date);
    QList<Master> schedule(const QDate &date);
    void orders(const QDate &date, const QList<Master> &onShift);
    void sellGoods(OrderDraft &order, const Client &client, Money &total);
    OrderState stateAt(const QDate &date, qint64 start, qint64 end) const;
    void pay(const QDateTime &moment, qint64 order, Client &client, const Money &total);
    void counterAndExpenses(const QDate &date);
    void addCash(const CashRow &row);
    void restock(const QDate &date);

    void bonuses(const QDate &date);
    void payroll(const QDate &month);

    Database &m_db;
    Size m_size;
    std::mt19937 m_random;
    QDate m_today;
    QDateTime m_now;
    bool m_restockDue = true;

    QList<Master> m_masters;
    qint64 m_adminId = 0;
    QList<Service> m_services;
    QList<Promotion> m_promotions;
    QList<SubscriptionType> m_types;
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
};

} // namespace DemoData
