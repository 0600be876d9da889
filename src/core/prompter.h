#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace jov {

// Every question and message of the program goes through one Prompter: message boxes in the
// program, scripted answers in tests and the command-line tool.
class Prompter
{
public:
    enum Answer { Ok, Yes, No, Cancel };
    enum Buttons { OkOnly, YesNo, YesNoCancel, OkCancel };
    enum Icon { NoIcon, QuestionIcon, InformationIcon, WarningIcon, ErrorIcon };

    virtual ~Prompter() = default;
    virtual void message(const QString &text, const QString &title = QString()) = 0;
    virtual Answer question(const QString &text, const QString &title, Buttons buttons) = 0;
    // A question shown with a given icon; a prompter without icons asks it as question() does.
    virtual Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon)
    {
        Q_UNUSED(icon);
        return question(text, title, buttons);
    }
    // A question with buttons of its own captions, the last one the button that cancels (also
    // Escape and closing the box). Returns the index of the button chosen. A prompter without
    // such buttons asks a Yes/No/Cancel question: Yes is the first button, No the second.
    virtual int choose(const QString &text, const QString &title, const QStringList &buttons)
    {
        const int last = int(buttons.size()) - 1;
        switch (question(text, title, buttons.size() > 2 ? YesNoCancel : YesNo)) {
        case Yes:
        case Ok:
            return 0;
        case No:
            return qMin(1, last);
        default:
            return last;
        }
    }

    // The window that raises the current message or question (null: the main window). A box
    // belongs to it, so a window beside the main window is not buried by its own messages.
    // Set for the time of one call by WindowPrompter.
    QObject *owner() const { return m_owner; }
    void setOwner(QObject *owner) { m_owner = owner; }

private:
    QPointer<QObject> m_owner;
};

// A window's view of the shared prompter: everything asked through it names the window as owner.
class WindowPrompter : public Prompter
{
public:
    WindowPrompter(Prompter &base, QObject *window) : m_base(base), m_window(window) {}

    void message(const QString &text, const QString &title = QString()) override
    {
        const Scope scope(m_base, m_window);
        m_base.message(text, title);
    }
    Answer question(const QString &text, const QString &title, Buttons buttons) override
    {
        const Scope scope(m_base, m_window);
        return m_base.question(text, title, buttons);
    }
    Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon) override
    {
        const Scope scope(m_base, m_window);
        return m_base.ask(text, title, buttons, icon);
    }
    int choose(const QString &text, const QString &title, const QStringList &buttons) override
    {
        const Scope scope(m_base, m_window);
        return m_base.choose(text, title, buttons);
    }

private:
    struct Scope
    {
        Scope(Prompter &p, QObject *window) : prompter(p), before(p.owner())
        {
            prompter.setOwner(window);
        }
        ~Scope() { prompter.setOwner(before); }
        Prompter &prompter;
        QObject *before;
    };

    Prompter &m_base;
    QObject *m_window;
};

// Answers from a queue (default: the first button of the set); records everything it was shown.
// Strict: every question must have been announced in `expected` (a part of its text, in the order
// asked); a question nobody announced is kept in `unexpected` and answered No or Cancel, so a test
// sees both a question that was added and one that went missing.
class ScriptedPrompter : public Prompter
{
public:
    QList<Answer> answers;
    QStringList messages;  // texts of messages
    QStringList questions; // texts of questions
    QList<int> choices;    // answers to choose() (default: the first button)
    bool strict = false;
    QStringList expected;
    QStringList unexpected;
    QList<QPointer<QObject>> owners; // owner() of every message and question, in order

    void message(const QString &text, const QString &title = QString()) override
    {
        Q_UNUSED(title);
        messages << text;
        owners << owner();
    }
    Answer question(const QString &text, const QString &title, Buttons buttons) override
    {
        Q_UNUSED(title);
        if (!asked(text))
            return buttons == YesNo ? No : Cancel;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == OkOnly || buttons == OkCancel ? Ok : Yes;
    }
    int choose(const QString &text, const QString &title, const QStringList &buttons) override
    {
        Q_UNUSED(title);
        if (!asked(text))
            return int(buttons.size()) - 1;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }

private:
    // Records a question; false when strict and nobody announced it (it is then declined).
    bool asked(const QString &text)
    {
        questions << text;
        owners << owner();
        if (!strict)
            return true;
        if (expected.isEmpty() || !text.contains(expected.first())) {
            unexpected << text;
            return false;
        }
        expected.removeFirst();
        return true;
    }
};

} // namespace jov
