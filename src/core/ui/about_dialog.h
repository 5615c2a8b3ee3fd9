#pragma once

#include <QDialog>

class QLabel;

// "О программе": the program's name, version and the date of its file.
class TfmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget *parent = nullptr);

    // "Версия 0.1.0 от 12.12.2026": the build's version and the date the
    // program file was last written (30.12.1899 when it cannot be read).
    static QString versionLine();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_version;
};
