/*
 * Builds the staff part of the main window: the long-lived employee directory, its chooser hook
 * and the three dialogs about one employee, then menu factories for directory tabs, the work
 * schedule and the payroll journal. One InfoWindows value holds the three dialogs and the rights.
 * It is copied into every command lambda, and each copy points at the same dialogs, so all
 * commands reuse them. Directory commands open on the month current when clicked; payroll commands
 * open on the payroll's own month.
 */
#include "staff/ui/staff_windows.h"

#include "core/ui/directory_chooser.h"
#include "core/ui/directory_registration.h"
#include "core/ui/main_window.h"
#include "core/ui/require_right.h"
#include "staff/ui/bonus_work_window.h"
#include "staff/ui/employee_directory_window.h"
#include "staff/ui/payroll_dialog.h"
#include "staff/ui/payroll_journal_window.h"
#include "staff/ui/work_done_window.h"
#include "staff/ui/work_pay_salary_window.h"
#include "staff/ui/work_schedule_window.h"

namespace Staff {

namespace {

// The three windows about one employee, each behind its own right.
struct InfoWindows {
    TfmInfoVipRabota *fmInfoVipRabota;
    TfmBonusWork *fmBonusWork;
    TfmWorkPaySalary *fmWorkPaySalary;
    const Rights *rights;

    // The dialog opens only when requireRight accepts this window's right; the dialog's parent is
    // passed to it along with the right.
    void vipRabota(qint64 kod_swork, int year, int month) const
    {
        if (requireRight(rights->fmInfoVipRabota.Prava, fmInfoVipRabota->parentWidget()))
            fmInfoVipRabota->open(kod_swork, year, month);
    }
    void bonusWork(qint64 kod_swork, int year, int month) const
    {
        if (requireRight(rights->fmBonusWork.Prava, fmBonusWork->parentWidget()))
            fmBonusWork->open(kod_swork, year, month);
    }
    // Takes no month, because this window lists every month kept for the employee.
    void workPaySalary(qint64 kod_swork) const
    {
        if (requireRight(rights->fmWorkPaySalary.Prava, fmWorkPaySalary->parentWidget()))
            fmWorkPaySalary->open(kod_swork);
    }
};

// The payroll opens them on its own month, year included.
void giveInfoCommands(TfmRashetSotr &rashet, const InfoWindows &info)
{
    using Info = TfmRashetSotr::Info;
    // Each lambda copies info, so it keeps working after the caller's value is gone.
    rashet.setInfoCommand(Info::VipRabota, [info](qint64 w, const PayrollMonth &p) { info.vipRabota(w, p.year, p.month); });
    rashet.setInfoCommand(Info::BonusWork, [info](qint64 w, const PayrollMonth &p) { info.bonusWork(w, p.year, p.month); });
    // The payroll month is ignored here for the same reason: this window shows all months.
    rashet.setInfoCommand(Info::WorkPaySalary, [info](qint64 w, const PayrollMonth &) { info.workPaySalary(w); });
}

} // namespace

void registerWindows(TfmMain &main)
{
    auto *employees = registerDirectory<TfmMDIWork>(main, MenuCommand::MDIWork, new TfmSpravkaSotr(main.dm()),
                                                    main.rights().fmSpravkaSotr);
    // The widget argument is ignored; the choice always comes from the long-lived directory.
    main.fmViborSpravka()->setEmployeeChooser([employees](QWidget *) { return employees->chooseEmployee(); });

    // Parented to the main window, so they live as long as it does and are shared by every tab and
    // journal.
    const InfoWindows info{new TfmInfoVipRabota(main.dm(), &main), new TfmBonusWork(main.dm(), &main),
                           new TfmWorkPaySalary(main.dm(), &main), &main.rights()};
    // The directory opens them on the current month.
    const auto thisMonth = [info](void (InfoWindows::*open)(qint64, int, int) const) {
        // The date is read each time the command runs, not when it is registered, so a window left
        // open past the end of a month opens on the new one.
        return [info, open](qint64 kod_swork) {
            const QDate today = QDate::currentDate();
            (info.*open)(kod_swork, today.year(), today.month());
        };
    };
    const auto directoryInfo = [info, thisMonth](TfmSpravkaSotr *directory) {
        directory->setInfoCommand(TfmSpravkaSotr::Info::VipRabota, thisMonth(&InfoWindows::vipRabota));
        directory->setInfoCommand(TfmSpravkaSotr::Info::BonusWork, thisMonth(&InfoWindows::bonusWork));
        directory->setInfoCommand(TfmSpravkaSotr::Info::WorkPaySalary,
                                  [info](qint64 kod_swork) { info.workPaySalary(kod_swork); });
    };
    // The long-lived directory and every tab made below get the same three commands.
    directoryInfo(employees);
    // Each menu click makes a new tab over the same directory, and that tab needs its own
    // commands.
    main.setWindowFactory(MenuCommand::MDIWork, {[employees, directoryInfo](TfmMain &) -> QWidget * {
                                                     auto *tab = new TfmMDIWork(*employees);
                                                     directoryInfo(tab);
                                                     return tab;
                                                 },
                                                 {}});

    main.setWindowFactory(MenuCommand::GrafRabSotr,
                          {[](TfmMain &m) -> QWidget * { return new TfmGrafRabSotr(m.dm()); }, {}});
    // Each new journal's payroll dialog gets commands bound to the month it shows.
    main.setWindowFactory(MenuCommand::ZurnalNashPerson, {[info](TfmMain &m) -> QWidget * {
                              auto *journal = new TfmZurnalNashPerson(m.dm());
                              giveInfoCommands(*journal->fmRashetSotr(), info);
                              return journal;
                          },
                          {}});
}

} // namespace Staff
