/*
 * Checks how a command panel places each command as a push button, a menu entry or both, and when
 * it reads a command's right. One test reads the panel a directory window builds, listing its
 * buttons by object name in layout order and its menu by text. The other builds a panel by hand,
 * inserts a command before a menu-only one, then runs commands by button, by action and by name.
 */
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/directory_window.h"

#include "support/scripted_prompt.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// A directory with two commands of its own in the menu.
class Directory : public DirectoryWindow
{
public:
    Directory()
    {
        // The test below expects these two between separators, after the edit commands and before
        // "Печать".
        addMenuCommand(QStringLiteral("Сведения о работах"));
        addMenuCommand(QStringLiteral("Сведения о премиях"));
    }
};

// Separators become "—" so one list comparison also checks where they fall.
QStringList menuOf(const CommandPanel &panel)
{
    QStringList items;
    for (const QAction *action : panel.menu()->actions())
        items << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return items;
}

// Layout items without a widget, such as spacers or stretches, are skipped, so only real controls
// are named.
QStringList buttonsOf(const CommandPanel &panel)
{
    QStringList names;
    for (int i = 0; i < panel.layout()->count(); ++i)
        if (const QWidget *button = panel.layout()->itemAt(i)->widget())
            names << button->objectName();
    return names;
}

} // namespace

class TestCommandPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directoryCommandsStandInTheirPlaces()
    {
        Directory directory;
        const CommandPanel &panel = *directory.findChild<CommandPanel *>("commands");
        QCOMPARE(buttonsOf(panel), QStringList({"add", "edit", "delete", "refresh"}));
        QCOMPARE(menuOf(panel), QStringList({"Добавить", "Редактировать", "Удалить", "—", "Сведения о работах",
                                             "Сведения о премиях", "—", "Печать"}));
    }

    void commandPlacedBeforeAnotherGoesThereInBoth()
    {
        CommandPanel panel;
        int ran = 0;
        // A null right lets the command run unchecked; "refresh" runs with it and adds 10.
        panel.add({QStringLiteral("Обновить"), "refresh", nullptr, [&] { ran += 10; }});
        // Marked Menu only: "print" gets a menu entry but no button.
        panel.add({QStringLiteral("Печать"), "print", nullptr, {}, CommandPanel::Menu});
        bool granted = false;
        // Goes before "print" in the menu; "print" has no button, so in the button row "add" lands
        // after "refresh".
        panel.add({QStringLiteral("Добавить"), "add", &granted, [&] { ++ran; }}, "print");
        QCOMPARE(buttonsOf(panel), QStringList({"refresh", "add"}));
        QCOMPARE(menuOf(panel), QStringList({"Обновить", "Добавить", "Печать"}));

        // The right is read when the command runs, not when it was added.
        ScriptedPrompt prompt;
        panel.button("add")->click();
        QCOMPARE(ran, 0);
        QCOMPARE(prompt.messages, QStringList({noRightsMessage()}));
        granted = true;
        panel.action("add")->trigger();
        panel.run("refresh");
        // 10 from "refresh" plus 1 from the triggered "add"; the refused button click added
        // nothing.
        QCOMPARE(ran, 11);
    }
};

QTEST_MAIN(TestCommandPanel)
#include "tst_command_panel.moc"
