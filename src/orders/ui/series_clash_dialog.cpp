/*
 * Shows the dates of a recurring booking that clash with the master's schedule and asks how to go
 * on; the answer is kept in m_choice. Only the two booking buttons set m_choice, each from its own
 * click handler before accepting, so a cancel, Escape or closed window leaves it empty. ask()
 * builds the dialog, runs it modally and returns that choice.
 */
#include "orders/ui/series_clash_dialog.h"

#include "core/ui/dialog_frame.h"
#include "core/ui/named.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SeriesClashDialog::SeriesClashDialog(const QList<SeriesDate> &clashes, int total, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("seriesClashes");
    setWindowTitle(QStringLiteral("Повторяющаяся запись"));
    plainTitleBar(this);
    // Dates left bookable. Example: a series of 12 with 3 clashes gives free = 9; with free = 0
    // "skip" is disabled and "book all" becomes the default.
    const int free = total - int(clashes.size());
    auto *text = named(new QLabel(QStringLiteral("В %1 из %2 дней серии мастер занят или не на смене:").arg(clashes.size()).arg(total),
                                  this),
                       "clashCaption");
    text->setWordWrap(true);
    // As many as a year of weekly visits: the list scrolls, the buttons stay in sight.
    auto *list = named(new QListWidget(this), "clashList");
    for (const SeriesDate &d : clashes)
        list->addItem(OrderSeries::clashText(d));
    // At least six lines of list stay visible however short the dialog is made.
    list->setMinimumHeight(list->fontMetrics().height() * 6);
    auto *question = new QLabel(free > 0 ? QStringLiteral("Записать остальные %1, пропустив эти дни, или записать все?").arg(free)
                                         : QStringLiteral("Свободных дней в серии нет. Записать все всё равно?"),
                                this);
    question->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    // Both booking buttons have AcceptRole, but the box's accepted signal is not connected; what
    // they choose comes only from the click handlers below.
    auto *skip = named(buttons->addButton(QStringLiteral("Записать остальные"), QDialogButtonBox::AcceptRole), "skipClashes");
    auto *all = named(buttons->addButton(QStringLiteral("Записать все"), QDialogButtonBox::AcceptRole), "bookAll");
    named(buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole), "cancel");
    skip->setEnabled(free > 0);
    (free > 0 ? skip : all)->setDefault(true);
    connect(skip, &QPushButton::clicked, this, [this] {
        m_choice = OrderSeries::Clashes::Skip;
        accept();
    });
    connect(all, &QPushButton::clicked, this, [this] {
        m_choice = OrderSeries::Clashes::BookAnyway;
        accept();
    });
    // Cancel and Escape come here, leaving m_choice empty.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list, 1);
    layout->addWidget(question);
    layout->addWidget(buttons);
    resize(480, 360);
}

std::optional<OrderSeries::Clashes> SeriesClashDialog::ask(QWidget *parent, const QList<SeriesDate> &clashes, int total)
{
    SeriesClashDialog dialog(clashes, total, parent);
    // The result of exec() is not needed: an empty choice already means cancelled.
    dialog.exec();
    return dialog.choice();
}
