#pragma once

#include "core/prompter.h"

#include <QPointer>
#include <QWidget>

namespace jov {

// The program's Prompter: modal message boxes over the window that raised them (owner()), else
// over the given parent window.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(const QString &text, const QString &title = QString()) override;
    Answer question(const QString &text, const QString &title, Buttons buttons) override;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    int choose(const QString &text, const QString &title, const QStringList &buttons) override;

private:
    QWidget *boxParent() const;
    Answer run(const QString &text, const QString &title, Buttons buttons, int icon);

    QPointer<QWidget> m_parent;
};

} // namespace jov
