#pragma once

#include "core/rights.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TDM;

// "Вход в программу": the user picks a name and types the password. The
// dialog is accepted only with the right password; the user may try again
// as often as needed, and "Закрыть" rejects it.
class TfmVhod : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVhod(TDM &dm, QWidget *parent = nullptr);

    // Lists the users again and selects the one with key `id` (the first
    // when there is none such).
    void reload(qint64 id = 0);
    qint64 userKod() const;
    // The flags of the user who logged in; all off before a login.
    const Rights &rights() const { return m_rights; }

public Q_SLOTS:
    // "Вход"
    void accept() override;

private:
    TDM &m_dm;
    QComboBox *m_user;
    QLineEdit *m_password;
    Rights m_rights;
};
