#pragma once

#include "core/ui/journal_window.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TfmMain;

// «Журнал изменений»: every write to the salon's tables in a period, newest
// first, narrowed to one user, one table and one record when asked; the
// chosen entry's changes are listed under the grid, one field a line, by
// the fields' Russian captions. The log only reads: nothing here changes it.
class TfmZurnalIzmeneniy : public JournalWindow
{
    Q_OBJECT
public:
    explicit TfmZurnalIzmeneniy(TDM &dm, QWidget *parent = nullptr);

    // The changes of the current entry as shown under the grid.
    QString details() const;

protected:
    QString datasetName() const override;
    DatasetParams params() const override;
    void printJournal() override;

private:
    void fillUsers();
    void showDetails();

    QComboBox *m_user;
    QComboBox *m_table;
    QLineEdit *m_record;
    QPlainTextEdit *m_details;
};

// Offers the window to the main menu («Сервис» → «Журнал изменений»).
void registerAuditLogWindow(TfmMain &main);
