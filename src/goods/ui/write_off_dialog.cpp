/*
 * Implements the write-off editor, bound to a database. It keeps the key of the write-off being
 * edited and the key of its batch. Whenever the batch is set, it asks GoodsMovement how many
 * pieces the batch still has for this write-off and caps the count box at that number. A new
 * write-off may pick its batch, but only one that passes GoodsMovement::requireStock. writeOff()
 * returns the widgets' values together with the batch key.
 */
#include "goods/ui/write_off_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/run_command.h"
#include "goods/ui/person_field.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

TfmAddEditZurnalMAterialSpisanie::TfmAddEditZurnalMAterialSpisanie(Database &db, QWidget *parent)
    : EditDialog(QStringLiteral("Списание товаров"), parent)
    , m_db(db)
    , m_date(new DateBox(this))
    , m_goodName(new QLineEdit(this))
    , m_chooseButton(new QToolButton(this))
    , m_count(new QSpinBox(this))
    , m_person(new PersonField(this))
    , m_note(new QLineEdit(this))
{
    setObjectName("fmAddEditZurnalMAterialSpisanie");
    m_date->setObjectName("dt");
    m_goodName->setObjectName("good");
    m_goodName->setReadOnly(true);
    m_goodName->setMinimumWidth(320);
    m_chooseButton->setObjectName("chooseBatch");
    m_chooseButton->setText(QStringLiteral("…"));
    m_chooseButton->setToolTip(QStringLiteral("Выбрать товар на складе"));
    connect(m_chooseButton, &QToolButton::clicked, this, &TfmAddEditZurnalMAterialSpisanie::chooseBatch);
    m_count->setObjectName("materialcount");
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_note->setObjectName("prim");
    // The note is limited by the UMATERIAL "prim" column, the table where write-off rows are
    // stored.
    limitToColumn(m_note, QStringLiteral("UMATERIAL"), QStringLiteral("prim"));
    auto *goodRow = new QHBoxLayout;
    goodRow->addWidget(m_goodName, 1);
    goodRow->addWidget(m_chooseButton);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Дата создания:"), m_date);
    fields->addRow(QStringLiteral("Товар:"), goodRow);
    fields->addRow(QStringLiteral("Кол-во"), m_count);
    fields->addRow(QStringLiteral("Ф.И.О:"), m_person);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
}

void TfmAddEditZurnalMAterialSpisanie::load(qint64 kod, const WriteOffData &w, const QString &goodName)
{
    m_kod = kod;
    m_batch = w.kod_umaterial;
    m_date->setDate(w.dt);
    m_goodName->setText(goodName);
    // The batch of a write-off never changes once made.
    m_goodName->setEnabled(kod == 0);
    // The batch stays fixed once a write-off exists, so both the good's name and the choose button
    // are active only for a new write-off.
    m_chooseButton->setEnabled(kod == 0);
    // The range is set before the value. Otherwise QSpinBox would clamp the loaded count to the
    // previous batch's limit.
    limitCount();
    m_count->setValue(int(w.materialcount));
    m_person->setText(w.fio);
    m_note->setText(w.prim);
}

WriteOffData TfmAddEditZurnalMAterialSpisanie::writeOff() const
{
    return {m_date->date(), m_batch, m_count->value(), m_person->text(), m_note->text()};
}

void TfmAddEditZurnalMAterialSpisanie::chooseBatch()
{
    if (!m_chooseBatch)
        return;
    // A cancelled choice keeps the current batch.
    const std::optional<Batch> chosen = m_chooseBatch(this);
    if (!chosen)
        return;
    // A batch with nothing left is refused and the dialog keeps its choice.
    if (!runCommand(this, [&] { GoodsMovement::requireStock(m_db, chosen->kod_umaterial); }))
        return;
    // The batch and its name change only after the stock check passes. The limit is then
    // recomputed for the new batch.
    m_batch = chosen->kod_umaterial;
    m_goodName->setText(chosen->name);
    limitCount();
}

void TfmAddEditZurnalMAterialSpisanie::limitCount()
{
    // With no batch, the count may go up to the largest int. With a batch, the limit is what
    // remaining() reports, never below 0. For example, 7 gives 0..7 and -2 gives 0..0.
    qint64 most = std::numeric_limits<int>::max();
    if (m_batch > 0)
        runCommand(this, [&] { most = qMax<qint64>(GoodsMovement::remaining(m_db, m_batch, m_kod), 0); });
    // The qMin keeps a 64-bit remainder from overflowing int.
    m_count->setRange(0, int(qMin<qint64>(most, std::numeric_limits<int>::max())));
}
