#pragma once

#include <QList>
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
};

// Answers from a queue (default: the first button of the set); records everything it was shown.
class ScriptedPrompter : public Prompter
{
public:
    QList<Answer> answers;
    QStringList messages;  // texts of messages
    QStringList questions; // texts of questions

    void message(const QString &text, const QString &title = QString()) override
    {
        Q_UNUSED(title);
        messages << text;
    }
    Answer question(const QString &text, const QString &title, Buttons buttons) override
    {
        Q_UNUSED(title);
        questions << text;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == OkOnly || buttons == OkCancel ? Ok : Yes;
    }
};

} // namespace jov
