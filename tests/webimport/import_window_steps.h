#pragma once

// A user's steps in the import window: a choice in a list, an entry of a tree.

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Picks `text` in the list as a user does (the window hears `activated`); false when the list
// does not hold it.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int i = combo ? combo->findText(text) : -1;
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    return true;
}

// The first entry of the tree, top to bottom, whose caption starts with `startsWith`.
inline QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &startsWith)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(startsWith))
            return *it;
    return nullptr;
}
