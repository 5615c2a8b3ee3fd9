#include "clients/client_directory.h"
#include "core/db/sql_query.h"
#include "orders/order_book.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/order_lines_model.h"
#include "support/modal_step.h"
#include "support/salon_cards.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

const QDate Day(2026, 3, 2);

// Types into a field key by key, as the user does (the searches run on each key).
void type(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QString fieldText(QWidget *editor, const char *name)
{
    return editor->findChild<QLineEdit *>(name)->text();
}

} // namespace

// The order editor as the administrator meets it: who the client is, typed,
// picked from the name box or chosen in the directory, and how the window
// fits a small screen.
class TestOrderEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmNewZakaz> m_editor;
    qint64 m_anna3 = 0, m_anna4 = 0, m_black = 0, m_gone = 0, m_olga = 0;

    Database &db() { return m_f->db(); }

    qint64 client(const QString &name, qint64 number, const QString &tel, const QString &karta = {})
    {
        ClientData c = SalonCards::client(name, number);
        c.CLIENTTEL = tel;
        c.CLIENTKARTA = karta;
        return ClientDirectory::add(db(), c);
    }

    // The names the name box offers, as its list shows them.
    QStringList offered()
    {
        QStringList shown;
        const QAbstractItemModel *list = m_editor->clientList()->model();
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->index(row, 0).data().toString();
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Two clients of one name, one black-listed, one taken off.
        m_anna3 = client("Кузнецова Анна", 3, "+7 900 111", "K-1");
        m_anna4 = client("Кузнецова Анна", 4, "+7 900 222");
        m_black = client("Кузнецова Вера", 5, "+7 900 333");
        m_gone = client("Кузьмина Ольга", 6, "+7 900 444");
        m_olga = client("Петрова Ольга", 7, "+7 912 555");
        SqlQuery::run(db(), "update SCLIENT set CLIENTBLACK = 1 where kod = :k", {{"k", m_black}});
        ClientDirectory::remove(db(), m_gone);
        m_editor = std::make_unique<TfmNewZakaz>(m_f->dm(), nullptr, nullptr, nullptr);
        m_editor->prepareNew(OrderState::Booked, Day, QTime(10, 0), QTime(11, 0), 0);
    }

    void cleanup()
    {
        m_editor.reset();
        m_f.reset();
    }

    // The drop-down lists no black-listed or taken-off client; each shows
    // its number and phone, and picking one fills the other fields with
    // that very client, not the first of the name.
    void theNameBoxOffersListedClientsAndPickingOneFillsTheFields()
    {
        QCOMPARE(offered(), QStringList({"Кузнецова Анна   (№ 3, +7 900 111)", "Кузнецова Анна   (№ 4, +7 900 222)",
                                         "Петрова Ольга   (№ 7, +7 912 555)"}));
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        m_editor->clientName()->setFocus();
        type(m_editor->clientName(), "кузн");
        QCompleter *completer = m_editor->clientList()->completer();
        QCOMPARE(completer->completionPrefix(), QStringLiteral("кузн"));
        QCOMPARE(completer->completionCount(), 2);

        QComboBox *box = m_editor->clientList();
        box->showPopup();
        QAbstractItemView *list = box->view();
        const QModelIndex second = list->model()->index(1, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        QCOMPARE(m_editor->kodcl(), m_anna4);
        QCOMPARE(m_editor->clientName()->text(), QStringLiteral("Кузнецова Анна"));
        QCOMPARE(fieldText(m_editor.get(), "clientNumber"), QStringLiteral("4"));
        QCOMPARE(fieldText(m_editor.get(), "clientPhone"), QStringLiteral("+7 900 222"));
        QCOMPARE(fieldText(m_editor.get(), "cardNumber"), QString());
        // The wheel turned over the box scrolls the editor and picks nobody else.
        const QPointF at(5, 5);
        QWheelEvent wheel(at, box->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        box->setFocus();
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(m_editor->kodcl(), m_anna4);
        QCOMPARE(fieldText(m_editor.get(), "clientNumber"), QStringLiteral("4"));

        // A client changed elsewhere is offered as she now is when the editor next opens.
        SqlQuery::run(db(), "update SCLIENT set CLIENTBLACK = 1 where kod = :k", {{"k", m_olga}});
        ClientDirectory::edit(db(), m_anna3, SalonCards::client("Кузнецова Анна Петровна", 3));
        m_editor->prepareNew(OrderState::Booked, Day, QTime(10, 0), QTime(11, 0), 0);
        QCOMPARE(offered(), QStringList({"Кузнецова Анна   (№ 4, +7 900 222)", "Кузнецова Анна Петровна   (№ 3)"}));
        QCOMPARE(m_editor->clientName()->text(), QString());
        m_editor->hide();
    }

    // Typing the beginning of a name finds the first client of it, as
    // before; her whole name shows once the typing is done, and the order
    // is saved for her under it.
    void theNameTypedShowsWhole()
    {
        type(m_editor->clientName(), "кузн");
        QCOMPARE(m_editor->kodcl(), m_anna3);
        QCOMPARE(fieldText(m_editor.get(), "clientNumber"), QStringLiteral("3"));
        QCOMPARE(fieldText(m_editor.get(), "cardNumber"), QStringLiteral("K-1"));
        QCOMPARE(m_editor->clientName()->text(), QStringLiteral("кузн"));
        Q_EMIT m_editor->clientName()->editingFinished();
        QCOMPARE(m_editor->clientName()->text(), QStringLiteral("Кузнецова Анна"));

        // A name nobody has stays as typed: a new client.
        m_editor->clientName()->clear();
        type(m_editor->clientName(), "Кузнецова Дарья");
        Q_EMIT m_editor->clientName()->editingFinished();
        QCOMPARE(m_editor->kodcl(), 0);
        QCOMPARE(m_editor->clientName()->text(), QStringLiteral("Кузнецова Дарья"));
    }

    // The directory's button hands the chooser the name and phone the
    // editor holds; the client chosen fills the fields.
    void theChooserIsAskedForTheClientTyped()
    {
        QStringList asked;
        m_editor->setClientChooser([&](QWidget *, const QString &name, const QString &phone) -> std::optional<qint64> {
            asked << name << phone;
            return m_olga;
        });
        m_editor->findChild<QLineEdit *>("clientPhone")->setText("+7 9");
        m_editor->clientName()->setText("петр");
        clickButton(m_editor.get(), "chooseClient");
        QCOMPARE(asked, QStringList({"петр", "+7 9"}));
        QCOMPARE(m_editor->kodcl(), m_olga);
        QCOMPARE(m_editor->clientName()->text(), QStringLiteral("Петрова Ольга"));
        QCOMPARE(fieldText(m_editor.get(), "clientNumber"), QStringLiteral("7"));
        QCOMPARE(fieldText(m_editor.get(), "clientPhone"), QStringLiteral("+7 912 555"));
    }

    // On the screens a salon has, the editor opens within the screen, its
    // lists scroll inside it and OK and «Отмена» stay in sight; the price,
    // promotion and remark of a line show whole.
    void fitsTheScreenWithASubscriptionLine_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }

    void fitsTheScreenWithASubscriptionLine()
    {
        QFETCH(QSize, screen);
        SalonRows::subscription(db(), m_olga, 10, 0, {SalonRows::rub("1500")});
        SqlQuery::run(db(), "update ABONEMENTCLIENT set abonementnomer = 1024, abonementname = 'Маникюр',"
                            " abonementdatestart = '2026-03-01', abonementdateend = '2026-03-31'");
        SqlQuery::run(db(), "update ABONEMENTCLIENTSERVICE set servicename = 'Маникюр классический', tm = 3600");
        OrderServiceLine colour;
        colour.zakazname = "Окрашивание волос в один тон";
        colour.zakaztime = 7200;
        colour.price = SalonRows::rub("123456.78");
        colour.zaction = Percent::fromWhole(15);
        OrderServiceLine fixed = colour;
        fixed.zakazname = "Стрижка горячими ножницами";
        fixed.candiscount = true;
        fixed.price = SalonRows::rub("2500");
        const qint64 master = SalonRows::employee(db(), "Смирнова Анна");
        SalonRows::shift(db(), master, Day);
        const qint64 good = SqlQuery(db(), "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 0, 'Шампунь')").insert();
        const qint64 delivery = SalonRows::receipt(db(), good, 5, 1, SalonRows::rub("120"), SalonRows::rub("1450"));
        m_editor->prepareNew(OrderState::Booked, Day, QTime(10, 0), QTime(11, 0), master);
        m_editor->goods()->append({OrderEditorData::goodsLine(db(), delivery), 0, 5});
        // As large as the editor opens on such a screen.
        m_editor->resize(std::min(900, screen.width() - 16), std::min(680, screen.height() - 40));
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        type(m_editor->clientName(), "Петрова");
        QCOMPARE(m_f->prompt().messages, QStringList{QStringLiteral("Заполнить услуги из абонемента?")});
        m_editor->services()->append(colour);
        m_editor->services()->append(fixed);
        m_editor->findChild<QLineEdit *>("note")->setText("Клиентка просит мастера Анну");
        Q_EMIT m_editor->clientName()->editingFinished();
        QTest::qWait(20);
        saveShot(m_editor.get(), QStringLiteral("order_editor_subscription_%1").arg(QTest::currentDataTag()));

        for (const char *name : {"ok", "cancel"}) {
            QPushButton *button = m_editor->findChild<QPushButton *>(name);
            QVERIFY2(button->isVisible(), name);
            const QRect where(button->mapTo(m_editor.get(), QPoint(0, 0)), button->size());
            QVERIFY2(m_editor->rect().contains(where), name);
        }
        QVERIFY(m_editor->height() <= screen.height());
        auto *lines = m_editor->findChild<QTableView *>("services");
        QCOMPARE(m_editor->services()->remark(0), QStringLiteral("Абонемент №1024"));
        const QFontMetrics metrics = lines->fontMetrics();
        for (int row = 0; row < 3; ++row)
            for (int column = 2; column < lines->model()->columnCount(); ++column) {
                const QString text = lines->model()->index(row, column).data().toString();
                QVERIFY2(lines->columnWidth(column) > metrics.horizontalAdvance(text), qPrintable(text));
            }
        m_editor->hide();
    }
};

QTEST_MAIN(TestOrderEditor)
#include "tst_order_editor.moc"
