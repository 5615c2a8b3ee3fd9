#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

// "Ф.И.О:" of a goods movement: a name typed, or taken from the clients or
// the employees with the button beside it; only the name is kept.
class PersonField : public QWidget
{
    Q_OBJECT
public:
    // Asks the user for a person and gives the name, or nothing when the choice was cancelled.
    using Chooser = std::function<std::optional<QString>(QWidget *parent)>;

    explicit PersonField(QWidget *parent = nullptr);
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    QString text() const;
    void setText(const QString &name);

private:
    QLineEdit *m_name;
    Chooser m_chooser;
};
