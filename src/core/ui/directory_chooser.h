#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QRadioButton;

// "Выбрать справочник": names the person on the other side of a goods
// movement or a cash operation, from the clients or from the employees.
// The last key chosen stays: after a choice from one directory the other
// key is 0; a cancelled directory leaves both as they were.
class TfmViborSpravka : public QDialog
{
    Q_OBJECT
public:
    // Shows a directory as a modal chooser; gives the key of the row chosen,
    // or nothing when the directory was cancelled.
    using Chooser = std::function<std::optional<qint64>(QWidget *parent)>;

    explicit TfmViborSpravka(QWidget *parent = nullptr);

    qint64 kod_sclient = 0;
    qint64 kod_swork = 0;

    // The client and employee directories, given by their subsystems at
    // start; a directory without a chooser cannot be picked.
    void setClientChooser(Chooser clients);
    void setEmployeeChooser(Chooser employees);

public Q_SLOTS:
    // "Ок"
    void accept() override;

private:
    void updateChoices();

    QRadioButton *m_clients;
    QRadioButton *m_employees;
    Chooser m_chooseClient;
    Chooser m_chooseWorker;
};
