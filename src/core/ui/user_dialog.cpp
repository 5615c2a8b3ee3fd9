/*
 * Builds the user dialog from RightsString::table(). Each grouped right goes into a shared group
 * box, and each loose right is a free check box. The dialog is then arranged in the three columns
 * listed in `columns`. prava() and getprava() convert between the ticks and the rights string, one
 * character per 1-based position. setUser() and clearForNew() fill the whole dialog, and user()
 * collects it back into a UserData.
 */
#include "core/ui/user_dialog.h"

#include "core/rights.h"
#include "core/ui/column_limit.h"
#include "core/ui/dialog_frame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Where the groups and loose boxes stand, column by column, each named by
// one position it holds.
const QList<QList<int>> columns = {
    {1, 2, 64, 3, 16, 17, 62},
    {18, 24, 27, 30, 33, 36},
    {39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 57, 59, 63},
};

// A directory's add, edit and delete share one row of its group.
int directoryColumn(const RightDef &right)
{
    // Directory rights are told apart by their flag name. Add, edit and delete get columns 0 to 2
    // of the group's first row, and any other flag gets -1.
    const QLatin1String flag(right.flag);
    if (flag == QLatin1String("PravaAdd"))
        return 0;
    if (flag == QLatin1String("PravaEdit"))
        return 1;
    if (flag == QLatin1String("PravaDelete"))
        return 2;
    return -1;
}

} // namespace

TfmAddEditUser::TfmAddEditUser(QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setObjectName("fmAddEditUser");
    setWindowTitle(QStringLiteral("Сведения о пользователе программой"));
    plainTitleBar(this);
    m_name->setObjectName("USERNAME");
    limitToColumn(m_name, QStringLiteral("SUSER"), QStringLiteral("USERNAME"));
    m_password->setObjectName("PASS");
    m_password->setEchoMode(QLineEdit::Password);

    auto *who = new QFormLayout;
    who->addRow(QStringLiteral("Ф.И.О.:"), m_name);
    who->addRow(QStringLiteral("Пароль:"), m_password);

    // The widget standing for each position in the columns: a group box for
    // a grouped right, the check box itself for a loose one.
    QHash<QString, QGroupBox *> groups;
    QHash<int, QWidget *> placed;
    // A group box is made the first time its group name appears and reused after that. Every
    // position of the group maps to that same box in `placed`, so `columns` can name a group by
    // any one of its positions.
    for (const RightDef &right : RightsString::table()) {
        const QString group = QString::fromUtf8(right.group);
        QGroupBox *box = nullptr;
        if (!group.isEmpty()) {
            box = groups.value(group);
            if (!box) {
                box = new QGroupBox(group, this);
                new QGridLayout(box);
                groups.insert(group, box);
            }
            placed.insert(right.position, box);
        }
        // A group tick adds no check box: the group box itself becomes checkable, and prava()
        // reads the right from the box's own state.
        if (right.isGroupTick()) {
            box->setCheckable(true);
            box->setObjectName(QStringLiteral("group%1").arg(right.position));
            m_groupTicks.insert(right.position, box);
            continue;
        }
        // A grouped right's box lives inside its group box; a loose one belongs to the dialog
        // directly.
        auto *check = new QCheckBox(QString::fromUtf8(right.box), box ? static_cast<QWidget *>(box) : this);
        // The dialog numbers its boxes from the fourth position on.
        check->setObjectName(QStringLiteral("box%1").arg(right.position - 3));
        // For example, position 16 is named "box13".
        m_boxes.insert(right.position, check);
        if (box) {
            auto *grid = static_cast<QGridLayout *>(box->layout());
            const int column = directoryColumn(right);
            // Directory rights sit side by side in the top row. Any other right of the group is
            // added below them as a new row spanning all three columns.
            if (column >= 0)
                grid->addWidget(check, 0, column);
            else
                grid->addWidget(check, grid->rowCount(), 0, 1, 3);
        } else
            placed.insert(right.position, check);
    }

    auto *grid = new QHBoxLayout;
    for (const QList<int> &column : columns) {
        auto *stack = new QVBoxLayout;
        for (int position : column)
            stack->addWidget(placed.value(position));
        stack->addStretch();
        grid->addLayout(stack);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addLayout(grid);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Закрыть")));
}

QString TfmAddEditUser::prava() const
{
    // Every character starts as '0', so a position that has no widget is written as not granted.
    // Position p is character p-1; ticking position 1 gives a string that begins with "1".
    QString prava(RightsString::length, QLatin1Char('0'));
    auto put = [&prava](int position, bool granted) { prava[position - 1] = granted ? '1' : '0'; };
    for (auto it = m_groupTicks.cbegin(); it != m_groupTicks.cend(); ++it)
        put(it.key(), it.value()->isChecked());
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        put(it.key(), it.value()->isChecked());
    // The unused position is written back exactly as getprava() read it, so saving the dialog
    // never changes that flag.
    put(RightsString::unusedPosition, m_unusedRight);
    return prava;
}

void TfmAddEditUser::getprava(const QString &prava)
{
    auto granted = [&prava](int position) {
        // A string shorter than a position leaves that box unticked. "111" ticks positions 1 to 3
        // and clears every other box.
        return position <= prava.size() && prava.at(position - 1) == QLatin1Char('1');
    };
    for (auto it = m_groupTicks.cbegin(); it != m_groupTicks.cend(); ++it)
        it.value()->setChecked(granted(it.key()));
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(granted(it.key()));
    m_unusedRight = granted(RightsString::unusedPosition);
}

void TfmAddEditUser::clearForNew()
{
    // setUser({}) empties the name, login and password and sets the "не менять" hint. The hint is
    // cleared afterwards, because a new user has no password to keep.
    setUser({});
    getprava(QStringLiteral("111"));
    m_password->setPlaceholderText(QString());
}

void TfmAddEditUser::setUser(const UserData &user)
{
    m_name->setText(user.username);
    m_login = user.login;
    m_password->clear();
    // The hint tells the user that leaving the box empty keeps the stored password.
    m_password->setPlaceholderText(QStringLiteral("не менять"));
    getprava(user.prava);
    m_name->setFocus();
}

UserData TfmAddEditUser::user() const
{
    // The password is empty when the user left the box alone, and the login goes back exactly as
    // setUser received it.
    return {m_name->text(), m_login, m_password->text(), prava()};
}
