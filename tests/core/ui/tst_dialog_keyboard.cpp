#include "cash/ui/cash_journal_operation_dialog.h"
#include "cash/ui/cash_order_dialog.h"
#include "catalogues/ui/cash_article_dialog.h"
#include "catalogues/ui/discount_card_dialog.h"
#include "catalogues/ui/info_action_dialog.h"
#include "catalogues/ui/production_calendar_dialog.h"
#include "catalogues/ui/promotion_dialog.h"
#include "catalogues/ui/service_dialog.h"
#include "catalogues/ui/service_directory_window.h"
#include "catalogues/ui/subscription_type_dialog.h"
#include "clients/ui/client_card_dialog.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "clients/ui/subscription_sale_dialog.h"
#include "core/ui/about_dialog.h"
#include "core/ui/add_choice_dialog.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/first_run_dialog.h"
#include "core/ui/login_window.h"
#include "core/ui/organisation_dialog.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/tree_item_dialog.h"
#include "core/ui/user_dialog.h"
#include "core/ui/user_directory_window.h"
#include "core/ui/year_dialog.h"
#include "goods/ui/receipt_dialog.h"
#include "goods/ui/stock_window.h"
#include "goods/ui/write_off_dialog.h"
#include "orders/ui/add_master_dialog.h"
#include "orders/ui/delete_master_dialog.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/order_payment_dialog.h"
#include "orders/ui/work_mark_dialog.h"
#include "staff/ui/bonus_work_window.h"
#include "staff/ui/employee_card_dialog.h"
#include "staff/ui/payroll_dialog.h"
#include "staff/ui/salary_payment_dialog.h"
#include "staff/ui/work_bonus_dialog.h"
#include "staff/ui/work_done_window.h"
#include "staff/ui/work_pay_salary_window.h"
#include "staff/ui/work_time_dialog.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Makes a dialog; what it needs besides the data module lives in `home`.
using MakeDialog = std::function<QDialog *(TDM &dm, QWidget *home)>;

} // namespace

Q_DECLARE_METATYPE(MakeDialog)

namespace {

template <class Dialog>
MakeDialog plain()
{
    return [](TDM &, QWidget *home) { return new Dialog(home); };
}

template <class Dialog>
MakeDialog withDm()
{
    return [](TDM &dm, QWidget *home) { return new Dialog(dm, home); };
}

TfmViborSpravka *chooser(QWidget *home)
{
    auto *dialog = new TfmViborSpravka(home);
    dialog->setClientChooser([](QWidget *) { return std::optional<qint64>(); });
    return dialog;
}

template <class Dialog>
MakeDialog withServices()
{
    return [](TDM &dm, QWidget *home) { return new Dialog(*new TfmSpravkaUslug(dm, home), home); };
}

template <class Dialog>
MakeDialog withChooser()
{
    return [](TDM &dm, QWidget *home) { return new Dialog(dm, chooser(home), home); };
}

// Every dialog of the program, by its window name.
const QList<std::pair<const char *, MakeDialog>> &dialogs()
{
    static const QList<std::pair<const char *, MakeDialog>> all = {
        {"fmNastr", [](TDM &dm, QWidget *home) { return new TfmNastr(dm.db(), home); }},
        {"fmSpravkaOsnova", [](TDM &dm, QWidget *home) { return new TfmSpravkaOsnova(dm.db(), home); }},
        {"fmAddEditUser", plain<TfmAddEditUser>()},
        {"fmAddEditGroup",
         [](TDM &, QWidget *home) { return new TreeItemDialog("Группа", "Название группы:", 50, home); }},
        {"fmYear", plain<TfmYear>()},
        {"fmVibGroup", [](TDM &, QWidget *home) { return new TfmVibGroup("Добавить товар", "Добавить группу", home); }},
        {"fmViborSpravka", [](TDM &, QWidget *home) { return chooser(home); }},
        {"fmVhod", withDm<TfmVhod>()},
        {"firstRun", plain<FirstRunDialog>()},
        {"fmAbout", plain<TfmAbout>()},
        {"fmSpravkaUser", withDm<TfmSpravkaUser>()},
        {"fmAddEditDiscountCard", plain<TfmAddEditDiscountCard>()},
        {"fmAddEditArticle", plain<TfmAddEditArticle>()},
        {"fmAddEditAction", withServices<TfmAddEditAction>()},
        {"fmAddEditCalendar", plain<TfmAddEditCalendar>()},
        {"fmAddEditAbonement", withServices<TfmAddEditAbonement>()},
        {"fmAddEditService", plain<TfmAddEditService>()},
        {"fmInfoAction", withDm<TfmInfoAction>()},
        {"fmAddEditClient", withDm<TfmAddEditClient>()},
        {"fmAddEditAbonementClient", withDm<TfmAddEditAbonementClient>()},
        {"fmComboAbonement", withDm<TfmComboAbonement>()},
        {"fmAddEditKO", withChooser<TfmAddEditKO>()},
        {"fmOplataKassa", withChooser<TfmOplataKassa>()},
        {"fmOplataUslugiTovar", withDm<TfmOplataUslugiTovar>()},
        {"fmAddMaster", withDm<TfmAddMaster>()},
        {"fmDeleteMaster", withDm<TfmDeleteMaster>()},
        {"fmOtmetkaVipolZakaz", withDm<TfmOtmetkaVipolZakaz>()},
        {"fmNewZakaz",
         [](TDM &dm, QWidget *home) { return new TfmNewZakaz(dm, nullptr, nullptr, nullptr, home); }},
        {"fmAddEditZurnalMaterial", plain<TfmAddEditZurnalMaterial>()},
        {"fmAddEditZurnalMAterialSpisanie",
         [](TDM &dm, QWidget *home) { return new TfmAddEditZurnalMAterialSpisanie(dm.db(), home); }},
        {"fmSkladMaterial", withDm<TfmSkladMaterial>()},
        {"fmSvedeniaSotr", plain<TfmSvedeniaSotr>()},
        {"fmAddEditWorkBonus", withDm<TfmAddEditWorkBonus>()},
        {"fmRashetSotr", withDm<TfmRashetSotr>()},
        {"fmOplataZarplata", plain<TfmOplataZarplata>()},
        {"fmAddEditGraficRab", plain<TfmAddEditGraficRab>()},
        {"fmWorkPaySalary", withDm<TfmWorkPaySalary>()},
        {"fmInfoVipRabota", withDm<TfmInfoVipRabota>()},
        {"fmBonusWork", withDm<TfmBonusWork>()},
    };
    return all;
}

// A widget that takes the focus as a whole; what it holds inside is not a stop of its own.
bool insideWhole(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *at = widget->parentWidget(); at && at != window; at = at->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(at) || qobject_cast<const QComboBox *>(at)
            || qobject_cast<const QAbstractItemView *>(at))
            return true;
    return false;
}

// The controls Tab stops at, in the order Tab visits them.
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *at = window->nextInFocusChain(); at != window; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisible() && !at->focusProxy()
            && !insideWhole(at, window))
            stops << at;
    return stops;
}

// One step on the way from a window down to a control: a nested layout or
// a widget, and where it stands.
struct Step {
    const void *thing;
    QRect place;
};

// The steps from `layout` down to `widget`'s item; empty when it is not there.
QList<Step> stepsIn(QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return {{widget, item->geometry()}};
        if (QLayout *nested = item->layout()) {
            QList<Step> below = stepsIn(nested, widget);
            if (!below.isEmpty()) {
                below.prepend({nested, nested->geometry()});
                return below;
            }
        }
    }
    return {};
}

// The way from the window to a control, through the layouts and boxes that hold it.
QList<Step> way(const QWidget *widget, const QWidget *window)
{
    QList<Step> steps;
    for (const QWidget *at = widget; at != window; at = at->parentWidget()) {
        QWidget *parent = at->parentWidget();
        QList<Step> level = parent->layout() ? stepsIn(parent->layout(), at) : QList<Step>();
        if (level.isEmpty())
            level = {{at, at->geometry()}};   // a child its parent places itself
        steps = level + steps;
    }
    return steps;
}

// Whether `a` reads before `b`: where their ways part, in the layout (or
// box) that holds both, the upper of the two, or in one row (tops a few
// pixels apart) the left one. A box comes before what it holds.
bool readsBefore(const QWidget *a, const QWidget *b)
{
    const QWidget *window = a->window();
    const QList<Step> first = way(a, window);
    const QList<Step> second = way(b, window);
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at].thing == second[at].thing)
        ++at;
    if (at == first.size() || at == second.size())
        return at == first.size();
    const QRect &one = first[at].place;
    const QRect &other = second[at].place;
    if (std::abs(one.top() - other.top()) <= 8)
        return one.left() < other.left();
    return one.top() < other.top();
}

QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 «%2»").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// The first control that takes typing: Enter is pressed there.
QWidget *firstInput(const QList<QWidget *> &stops)
{
    for (QWidget *stop : stops)
        if (qobject_cast<QLineEdit *>(stop) || qobject_cast<QAbstractSpinBox *>(stop)
            || qobject_cast<QComboBox *>(stop))
            return stop;
    return nullptr;
}

QPushButton *defaultButton(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isDefault() && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class TestDialogKeyboard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<QWidget> m_home;

    QDialog *open(const MakeDialog &make)
    {
        QDialog *dialog = make(m_f->dm(), m_home.get());
        dialog->show();
        return dialog;
    }

    static void everyDialog()
    {
        QTest::addColumn<MakeDialog>("make");
        for (const auto &[name, make] : dialogs())
            QTest::newRow(name) << make;
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_home = std::make_unique<QWidget>();
    }

    void cleanup()
    {
        m_home.reset();
        m_f.reset();
    }

    // Tab goes through a dialog's controls as they read: within each layout
    // top to bottom and left to right within a row, a column or a box read
    // through before the next.
    void tabFollowsTheLayout_data() { everyDialog(); }
    void tabFollowsTheLayout()
    {
        QFETCH(MakeDialog, make);
        QDialog *dialog = open(make);
        saveShot(dialog, QStringLiteral("tab_order_") + QTest::currentDataTag());
        const QList<QWidget *> stops = tabStops(dialog);
        QVERIFY(!stops.isEmpty());
        for (qsizetype i = 1; i < stops.size(); ++i)
            QVERIFY2(!readsBefore(stops[i], stops[i - 1]),
                     qPrintable(describe(stops[i]) + QStringLiteral(" reads before ") + describe(stops[i - 1])));
    }

    // Enter in a field presses the dialog's confirming button; Escape
    // closes the dialog, wherever the focus is.
    void enterConfirmsAndEscapeCancels_data() { everyDialog(); }
    void enterConfirmsAndEscapeCancels()
    {
        QFETCH(MakeDialog, make);
        QDialog *dialog = open(make);
        const QList<QWidget *> stops = tabStops(dialog);
        if (QWidget *input = firstInput(stops)) {
            QPushButton *confirm = defaultButton(dialog);
            QVERIFY(confirm);
            QSignalSpy pressed(confirm, &QAbstractButton::clicked);
            QTest::keyClick(input, Qt::Key_Return);
            QCOMPARE(pressed.count(), 1);
            dialog->show();
        }
        QSignalSpy cancelled(dialog, &QDialog::rejected);
        QTest::keyClick(stops.constLast(), Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TestDialogKeyboard)
#include "tst_dialog_keyboard.moc"
