#pragma once

#include "core/directories/user_directory.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QGroupBox;
class QLineEdit;

// "Сведения о пользователе программой": a user's name, password and rights.
// Each right is a check box; the three journals are groups whose own tick is
// the right to open the journal, and a box inside an unticked group keeps
// its own state. The stored password is never shown: the box starts empty,
// and left empty it keeps the password the user has.
class TfmAddEditUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditUser(QWidget *parent = nullptr);

    // The rights string of the boxes, RightsString::length characters.
    QString prava() const;
    // Ticks the boxes from a rights string.
    void getprava(const QString &prava);

    // A new user: empty name and password, the three journals ticked and
    // every other box clear.
    void clearForNew();
    void setUser(const UserData &user);
    UserData user() const;

private:
    QLineEdit *m_name;
    QLineEdit *m_password;
    QString m_login;                      // kept but not shown
    bool m_unusedRight = false;           // written back as read
    QHash<int, QGroupBox *> m_groupTicks; // by position
    QHash<int, QCheckBox *> m_boxes;      // by position
};
