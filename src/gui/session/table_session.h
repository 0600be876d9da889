#pragma once

#include "core/document.h"
#include "core/memory/freq_rules.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace jov {

class TableStep;

// What the session needs of the window that shows the tables: the grid is a view of one bank.
class TableView
{
public:
    virtual ~TableView() = default;
    // Stores into the tables the grid cells the user changed since the bank was last drawn;
    // false when there were none (drawing a bank and storing it back changes nothing).
    virtual bool storePendingEdits() = 0;
    // The tables changed (a step, an undo, a redo, new tables): redraw. `banks` are the banks the
    // change touched; `reveal` brings one of them on screen when the shown bank is not among them
    // (an undo shows what it changed).
    virtual void tablesChanged(const QList<int> &banks, bool reveal) = 0;
};

// The one door for changes to the tables of a Document. It owns the undo history and the copy of
// the tables as of the last step; every change enters as one named step holding only what it
// changed: a grid edit, a command, a window's Ok, an import, a change of scanner model. New
// tables (File New, Open, a scanner read) start the history over. "Modified" is derived from the
// history and read only.
class TableSession : public QObject
{
    Q_OBJECT
public:
    // A table operation: changes the memory, nothing else. `bank` is the bank shown in the grid.
    using TableOp = std::function<void(Memory &mem, int bank)>;
    using Options = std::function<CheckOptions()>;

    TableSession(Document &doc, Options options, QObject *parent = nullptr);
    ~TableSession() override;

    Document &document() { return m_doc; }
    const Document &document() const { return m_doc; }
    QUndoStack *undoStack() const { return m_undo; }
    void setView(TableView *view) { m_view = view; }

    // The grid's pending edits, if any, as one step `name` (in the checked form of their bank).
    // Returns true when a step was recorded.
    bool commitGrid(const QString &name = QStringLiteral("Typing"));

    // The command sequence: commits the grid, runs `op` on the memory table, brings the tables
    // to their checked form, records what changed as one step `name` ("Sort Ascending" shows as
    // "Undo Sort Ascending") and redraws. Returns true when the tables changed.
    bool run(const QString &name, const TableOp &op);

    // The scanner model of the document was changed: the tables are brought to their checked form
    // under the new model. When that changes values, it is one step ("Change Model to PRO-2051")
    // holding the model too, so that its undo restores both.
    struct ModelChange
    {
        bool recorded = false;
        int channels = 0;   // channels whose cells the new model changed
        int talkgroups = 0; // talkgroup entries it changed
    };
    ModelChange syncModel();

    // The tables were replaced as a whole (File New, Open, a read, a recovery): the history
    // starts over from them in their checked form. `unsaved`: they are in no file yet, so they
    // count as modified until saved.
    void replaceTables(bool unsaved);
    // The tables were just written to the document's file: this is the saved state now.
    void markSaved();

    bool isModified() const { return m_doc.modified(); }
    // Undo and Redo take back or bring back one step; they record nothing themselves (typing the
    // user has not confirmed yet is committed first, so Undo takes back that typing).
    void undo();
    void redo();

    static QString modelStepName(int subModel);

signals:
    // After every step, undo, redo, new tables and save.
    void changed();

private:
    bool record(const QString &name, int modelBefore = -1, int modelAfter = -1);
    void applyStep(const TableStep &step, bool undo);
    void updateModified();
    CheckOptions options() const;

    Document &m_doc;
    Options m_options;
    QUndoStack *m_undo = nullptr;
    TableView *m_view = nullptr;
    Memory m_committed;             // the tables as of the last step
    int m_model = 0;                // the model m_committed was checked under
    bool m_unsavedBaseline = false; // the tables at the clean state were never saved (a read)
    bool m_applying = false;
};

} // namespace jov
