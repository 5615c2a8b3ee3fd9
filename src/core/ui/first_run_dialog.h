#pragma once

#include <QDialog>

class QLineEdit;

// Asked once, when no settings file exists anywhere: the name and password
// of the salon's first administrator, for the new database.
class FirstRunDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstRunDialog(QWidget *parent = nullptr);

    QString adminName() const;
    QString password() const;

public Q_SLOTS:
    void accept() override;

private:
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
};
