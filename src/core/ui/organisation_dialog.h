#pragma once

#include "core/directories/organisation_details.h"

#include <QDialog>
#include <QHash>

class Database;
class QLineEdit;

// "Справочник основных сведений": the salon's own name, addresses, codes,
// bank details and signatories. Anyone may look; "Сохранить" needs the
// right and otherwise keeps the dialog open with the refusal.
class TfmSpravkaOsnova : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSpravkaOsnova(Database &db, QWidget *parent = nullptr);

    bool Prava = false;

    void load();
    OrganisationDetails::Values values() const;

public Q_SLOTS:
    // "Сохранить"
    void accept() override;

private:
    Database &m_db;
    QHash<QString, QLineEdit *> m_fields;   // by column of SMAIN
};
