#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace jov {

// Open and save dialogs behind one small interface, so every file command can be driven by a
// scripted answer in tests. Filters use Qt's form ("Name (*.ext);;All Files (*.*)").
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen existing file, or an empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // The chosen file name (the dialog asks before overwriting), or empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
};

// The platform's dialogs.
class QtFileDialogs : public FileDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
};

// Answers from a queue of names (an empty name = the user cancelled); records what was asked.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QStringList nextNames;
    QStringList asked; // "open:<filter>" / "save:<filter>"
    QStringList folders;

    QString openFileName(QWidget *, const QString &, const QString &folder,
                         const QString &filter) override
    {
        asked << QStringLiteral("open:") + filter;
        folders << folder;
        return nextNames.isEmpty() ? QString() : nextNames.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &, const QString &folder,
                         const QString &filter) override
    {
        asked << QStringLiteral("save:") + filter;
        folders << folder;
        return nextNames.isEmpty() ? QString() : nextNames.takeFirst();
    }
};

} // namespace jov
