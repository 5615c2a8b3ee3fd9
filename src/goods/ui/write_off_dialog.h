#pragma once

#include "core/ui/edit_dialog.h"
#include "goods/goods_movement.h"

#include <functional>
#include <optional>

class Database;
class DateBox;
class PersonField;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Списание товаров": pieces written off one batch. A new write-off picks
// its batch in the stock window; an edited one keeps its batch, and its
// count may take back its own pieces besides what the batch has left.
class TfmAddEditZurnalMAterialSpisanie : public EditDialog
{
    Q_OBJECT
public:
    struct Batch {
        qint64 kod_umaterial = 0;
        QString name;   // the good's
    };
    // Asks the user for a batch; nothing when the choice was cancelled.
    using BatchChooser = std::function<std::optional<Batch>(QWidget *parent)>;

    explicit TfmAddEditZurnalMAterialSpisanie(Database &db, QWidget *parent = nullptr);
    void setBatchChooser(BatchChooser chooser) { m_chooseBatch = std::move(chooser); }
    PersonField *person() const { return m_person; }

    // kod is the write-off being edited, 0 for a new one.
    void load(qint64 kod, const WriteOffData &writeOff, const QString &goodName);
    WriteOffData writeOff() const;
    qint64 kod() const { return m_kod; }
    qint64 kod_umaterial() const { return m_batch; }

private:
    void chooseBatch();
    // The count box takes at most what the batch holds for this write-off.
    void limitCount();

    Database &m_db;
    BatchChooser m_chooseBatch;
    qint64 m_kod = 0;
    qint64 m_batch = 0;
    DateBox *m_date;
    QLineEdit *m_goodName;
    QToolButton *m_chooseButton;
    QSpinBox *m_count;
    PersonField *m_person;
    QLineEdit *m_note;
};
