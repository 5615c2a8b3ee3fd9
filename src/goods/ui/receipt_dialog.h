#pragma once

#include "core/ui/edit_dialog.h"
#include "goods/goods_movement.h"

#include <functional>
#include <optional>

class DateBox;
class MoneyBox;
class PersonField;
class QLineEdit;
class QSpinBox;

// "Поступление товаров": one receipt (batch) of a good. The good comes from
// the goods catalogue with the button beside "Товар:".
class TfmAddEditZurnalMaterial : public EditDialog
{
    Q_OBJECT
public:
    struct Good {
        qint64 kod = 0;
        QString name;
    };
    // Asks the user for one good; nothing when the choice was cancelled.
    using GoodChooser = std::function<std::optional<Good>(QWidget *parent)>;

    explicit TfmAddEditZurnalMaterial(QWidget *parent = nullptr);
    void setGoodChooser(GoodChooser chooser) { m_chooseGood = std::move(chooser); }
    PersonField *person() const { return m_person; }

    void load(const ReceiptData &receipt, const QString &goodName);
    ReceiptData receipt() const;

private:
    qint64 m_good = 0;
    qint64 m_proposed = 0;
    GoodChooser m_chooseGood;
    QLineEdit *m_goodName;
    QLineEdit *m_code;
    QLineEdit *m_barCode;
    QLineEdit *m_article;
    MoneyBox *m_buy;
    MoneyBox *m_sell;
    QSpinBox *m_count;
    QSpinBox *m_num;
    DateBox *m_date;
    PersonField *m_person;
    QLineEdit *m_note;
};
