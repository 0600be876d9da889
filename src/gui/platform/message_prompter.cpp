/*
 * Shows the program's prompts as modal QMessageBox dialogs and turns the button that was pressed
 * back into a Prompter answer or an index. question and ask both go through run, which picks the
 * standard buttons and a default icon from the button set. message and choose build their own
 * boxes.
 */
#include "gui/platform/message_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace jov {

static QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// The box belongs to the window that raised it; with none named, to an open modal window (a box
// under it could not be answered) or else to the main window.
QWidget *MessageBoxPrompter::boxParent() const
{
    if (auto *w = qobject_cast<QWidget *>(owner()); w && w->isVisible())
        return w->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

void MessageBoxPrompter::message(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle(title), text, QMessageBox::Ok, boxParent());
    box.exec();
}

Prompter::Answer MessageBoxPrompter::question(const QString &text, const QString &title,
                                              Buttons buttons)
{
    // An icon of -1 tells run to keep the default icon of the button set.
    return run(text, title, buttons, -1);
}

Prompter::Answer MessageBoxPrompter::ask(const QString &text, const QString &title, Buttons buttons,
                                         Icon icon)
{
    // Indexed by the Icon value in this order, so the value must lie within these five entries.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Question,
                                              QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    return run(text, title, buttons, icons[icon]);
}

int MessageBoxPrompter::choose(const QString &text, const QString &title,
                               const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(title), text, QMessageBox::NoButton, m_parent);
    QList<QAbstractButton *> added;
    // Buttons get roles by place: the first accepts, the last rejects and any between are actions,
    // so {"Save", "Discard", "Cancel"} gives Accept, Action, Reject. A single button is tested as
    // last first, so it rejects.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added << box.addButton(buttons.at(i),
                               i + 1 == buttons.size()
                                   ? QMessageBox::RejectRole
                                   : (i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
    // An empty list still gives a box with one Ok button, and the result is then 0.
    if (added.isEmpty())
        added << box.addButton(QMessageBox::Ok);
    // The safe answer is the one Enter and Escape give.
    box.setDefaultButton(qobject_cast<QPushButton *>(added.last()));
    box.setEscapeButton(added.last());
    box.exec();
    // A close that matches no added button gives -1 from indexOf; it is mapped to the last index,
    // the same answer Escape gives.
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return int(chosen < 0 ? added.size() - 1 : chosen);
}

Prompter::Answer MessageBoxPrompter::run(const QString &text, const QString &title, Buttons buttons,
                                         int givenIcon)
{
    QMessageBox::StandardButtons set;
    QMessageBox::Icon icon = QMessageBox::Question;
    // Each button set has its own default icon: none for OkOnly, information for OkCancel,
    // question for YesNo and warning for YesNoCancel.
    switch (buttons) {
    case OkOnly:
        set = QMessageBox::Ok;
        icon = QMessageBox::NoIcon;
        break;
    case OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        icon = QMessageBox::Information;
        break;
    case YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        icon = QMessageBox::Warning;
        break;
    }
    if (givenIcon >= 0)
        icon = QMessageBox::Icon(givenIcon);
    QMessageBox box(icon, boxTitle(title), text, set, boxParent());
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Any other result, such as Cancel or a box closed without a button, reads as No when there is
    // no Cancel button, and as Cancel otherwise.
    default:
        return buttons == YesNo ? No : Cancel;
    }
}

} // namespace jov
