#include "core/ui/window_memory.h"

#include "core/safe_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <memory>

namespace WindowMemory {

namespace {

std::unique_ptr<QSettings> &file()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

// Windows are known by the name of the salon window they are, the nearest
// "fm…" among the widget and its parents, so the tabbed copy of a directory
// and its chooser keep their columns apart.
QString windowName(const QWidget *widget)
{
    QStringList path;
    for (const QObject *at = widget; at; at = at->parent()) {
        const QString name = at->objectName();
        if (name.isEmpty())
            continue;
        path.prepend(name);
        if (name.startsWith(QLatin1String("fm")))
            break;
    }
    return path.join(QLatin1Char('/'));
}

// Saves a window's geometry when it is moved or resized, and once more when
// it closes.
class GeometryKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Close: {
            auto *window = static_cast<QWidget *>(watched);
            setValue(window, QStringLiteral("geometry"), window->saveGeometry());
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// Runs `restore` once, when the control is first shown: by then its window
// has its final name (a tabbed copy renames the directory it is made from).
class FirstShow : public QObject
{
public:
    FirstShow(QWidget *control, std::function<void()> restore)
        : QObject(control)
        , m_restore(std::move(restore))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            m_restore();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_restore;
};

void whenFirstShown(QWidget *control, std::function<void()> restore)
{
    if (isOn())
        new FirstShow(control, std::move(restore));
}

} // namespace

void useFileBeside(const QString &settingsFile)
{
    if (settingsFile.isEmpty()) {
        file().reset();
        return;
    }
    const QString path = QFileInfo(settingsFile).dir().filePath(QStringLiteral("Tavrenix-user.ini"));
    // QSettings keeps the mode of the file it rewrites: made private first,
    // it stays so.
    SafeFile::makePrivateFile(path);
    file() = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool isOn() { return file() != nullptr; }

QVariant value(const QWidget *window, const QString &key, const QVariant &fallback)
{
    if (!isOn())
        return fallback;
    return file()->value(windowName(window) + QLatin1Char('/') + key, fallback);
}

void setValue(const QWidget *window, const QString &key, const QVariant &value)
{
    if (isOn())
        file()->setValue(windowName(window) + QLatin1Char('/') + key, value);
}

bool restoreColumns(QHeaderView *header)
{
    if (!isOn())
        return false;
    const QByteArray saved = value(header->parentWidget(), QStringLiteral("columns")).toByteArray();
    // A state saved for another set of columns (the window changed in an
    // update) is ignored rather than applied to the wrong columns.
    const QByteArray count = QByteArray::number(header->count()) + ':';
    return saved.startsWith(count) && header->restoreState(saved.mid(count.size()));
}

void saveColumns(const QHeaderView *header)
{
    const QByteArray state = QByteArray::number(header->count()) + ':' + header->saveState();
    setValue(header->parentWidget(), QStringLiteral("columns"), state);
}

bool keepColumns(QHeaderView *header)
{
    if (!isOn())
        return false;
    const bool restored = restoreColumns(header);
    auto save = [header] { saveColumns(header); };
    QObject::connect(header, &QHeaderView::sectionResized, header, save);
    QObject::connect(header, &QHeaderView::sectionMoved, header, save);
    return restored;
}

void keepFilter(QComboBox *choice)
{
    whenFirstShown(choice, [choice] {
        const int index = choice->findText(value(choice, QStringLiteral("choice"), choice->currentText()).toString());
        if (index >= 0)
            choice->setCurrentIndex(index);
        QObject::connect(choice, &QComboBox::currentTextChanged, choice,
                         [choice](const QString &text) { setValue(choice, QStringLiteral("choice"), text); });
    });
}

void keepFilter(QCheckBox *tick)
{
    whenFirstShown(tick, [tick] {
        tick->setChecked(value(tick, QStringLiteral("ticked"), tick->isChecked()).toBool());
        QObject::connect(tick, &QCheckBox::toggled, tick,
                         [tick](bool ticked) { setValue(tick, QStringLiteral("ticked"), ticked); });
    });
}

void keepFilter(QLineEdit *text)
{
    whenFirstShown(text, [text] {
        text->setText(value(text, QStringLiteral("text"), text->text()).toString());
        QObject::connect(text, &QLineEdit::textChanged, text,
                         [text](const QString &typed) { setValue(text, QStringLiteral("text"), typed); });
    });
}

void keepFilter(QTabBar *page)
{
    whenFirstShown(page, [page] {
        const int saved = value(page, QStringLiteral("page"), page->currentIndex()).toInt();
        if (saved >= 0 && saved < page->count())
            page->setCurrentIndex(saved);
        QObject::connect(page, &QTabBar::currentChanged, page,
                         [page](int index) { setValue(page, QStringLiteral("page"), index); });
    });
}

bool keepGeometry(QWidget *window)
{
    if (!isOn())
        return false;
    const QByteArray saved = value(window, QStringLiteral("geometry")).toByteArray();
    const bool restored = !saved.isEmpty() && window->restoreGeometry(saved);
    window->installEventFilter(new GeometryKeeper(window));
    return restored;
}

} // namespace WindowMemory
