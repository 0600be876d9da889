/*
 * Keeps the undo history of the document's memory tables by diffing them against a snapshot of the
 * last recorded state. record turns the difference into a TableStep pushed on a QUndoStack. The
 * step calls back into applyStep, which sets m_applying so that nothing is recorded while undo or
 * redo changes the tables. syncModel records a sub-model change as its own step before any grid
 * edits are stored. After each change to the stack, the modified flag is worked out from the steps
 * between the clean point and the current one.
 */
#include "gui/session/table_session.h"

#include "core/memory/memory_delta.h"
#include "core/memory/value_tables.h"
#include "gui/session/table_step.h"

#include <QScopedValueRollback>
#include <QSet>
#include <QUndoStack>

namespace jov {

TableSession::TableSession(Document &doc, Options options, QObject *parent)
    : QObject(parent), m_doc(doc), m_options(std::move(options))
{
    m_undo = new QUndoStack(this);
    // Beyond 200 steps the oldest ones are dropped.
    m_undo->setUndoLimit(200);
    m_committed = m_doc.mem;
    m_model = m_doc.subModel;
    connect(m_undo, &QUndoStack::cleanChanged, this, &TableSession::updateModified);
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        updateModified();
        emit changed();
    });
}

TableSession::~TableSession()
{
    // The stack deletes its steps as a child, after this object's members are gone.
    m_undo->disconnect(this);
}

CheckOptions TableSession::options() const
{
    CheckOptions o = m_options ? m_options() : CheckOptions{};
    // The sub-model always comes from the document, whatever the callback returns.
    o.subModel = m_doc.subModel;
    return o;
}

QString TableSession::modelStepName(int subModel)
{
    return QStringLiteral("Change Model to ") + submodel_name(subModel);
}

bool TableSession::commitGrid(const QString &name)
{
    if (m_applying)
        return false;
    // The model change goes first so that it becomes its own step, separate from the grid edits.
    syncModel();
    if (!m_view || !m_view->storePendingEdits())
        return false;
    // Compared in the checked form, as every step is.
    const int bank = m_doc.currentBank;
    if (valid_bank(bank))
        check_bank(m_doc.bank(bank), options());
    return record(name);
}

bool TableSession::run(const QString &name, const TableOp &op)
{
    // Pending grid edits become their own step first, so the op's step holds only what the op
    // changed.
    commitGrid();
    op(m_doc.mem, m_doc.currentBank);
    check_table(m_doc.mem, options());
    const bool changed = record(name);
    if (m_view)
        m_view->tablesChanged({m_doc.currentBank}, false);
    return changed;
}

TableSession::ModelChange TableSession::syncModel()
{
    ModelChange result;
    if (m_applying || m_doc.subModel == m_model)
        return result;
    const int before = m_model;
    check_table(m_doc.mem, options());
    const MemoryDelta delta = MemoryDelta::between(m_committed, m_doc.mem);
    QSet<int> channels, talkgroups;
    for (const MemoryDelta::Change &c : delta.changes()) {
        // One key per bank and row, and keys stay distinct while rows are below 1000: bank 2 row
        // 15 gives 2015. Channel and comment cells of one row count once.
        const int key = c.bank * 1000 + c.row;
        if (c.table == MemoryDelta::ChannelCell || c.table == MemoryDelta::CommentCell)
            channels.insert(key);
        else if (c.table == MemoryDelta::TalkgroupCell)
            talkgroups.insert(key);
    }
    result.channels = int(channels.size());
    result.talkgroups = int(talkgroups.size());
    m_model = m_doc.subModel;
    result.recorded = record(modelStepName(m_doc.subModel), before, m_doc.subModel);
    if (result.recorded && m_view)
        m_view->tablesChanged(delta.banks(), false);
    return result;
}

bool TableSession::record(const QString &name, int modelBefore, int modelAfter)
{
    if (m_applying)
        return false;
    MemoryDelta delta = MemoryDelta::between(m_committed, m_doc.mem);
    if (delta.isEmpty())
        return false;
    // The snapshot moves before the push, so the next diff starts from this state.
    m_committed = m_doc.mem;
    m_undo->push(new TableStep(
        name, std::move(delta), [this](const TableStep &s, bool undo) { applyStep(s, undo); },
        modelBefore, modelAfter));
    return true;
}

void TableSession::applyStep(const TableStep &step, bool undo)
{
    const QScopedValueRollback<bool> guard(m_applying, true);
    if (undo)
        step.delta().undo(m_doc.mem);
    else
        step.delta().redo(m_doc.mem);
    if (step.changesModel()) {
        m_doc.subModel = undo ? step.modelBefore() : step.modelAfter();
        m_model = m_doc.subModel;
    }
    // After undo or redo the snapshot matches the tables, so the next record diffs only new edits.
    m_committed = m_doc.mem;
    if (m_view)
        m_view->tablesChanged(step.delta().banks(), true);
}

void TableSession::replaceTables(bool unsaved)
{
    // The history starts over from the tables in the form a commit would leave them, so the first
    // step records only what the user changed.
    check_table(m_doc.mem, options());
    m_committed = m_doc.mem;
    m_model = m_doc.subModel;
    m_unsavedBaseline = unsaved;
    m_undo->clear();
    m_undo->setClean();
    updateModified();
    if (m_view)
        m_view->tablesChanged({}, false);
    emit changed();
}

void TableSession::markSaved()
{
    m_unsavedBaseline = false;
    m_undo->setClean();
    updateModified();
    emit changed();
}

void TableSession::undo()
{
    // Pending edits are recorded first, so undo reverses them instead of dropping them.
    commitGrid();
    m_undo->undo();
}

void TableSession::redo()
{
    commitGrid();
    m_undo->redo();
}

void TableSession::updateModified()
{
    // Modified: the tables differ from what was saved or opened. Steps that touch only the Dummy
    // bank do not count, as that bank is never saved.
    bool modified = m_unsavedBaseline;
    const int clean = m_undo->cleanIndex();
    // A clean index of -1 means the saved state is no longer on the stack, so the tables count as
    // modified.
    if (clean < 0) {
        modified = true;
    } else {
        // With clean 3 and index 5, steps 3 and 4 lie between the saved state and now, and those
        // are the steps checked.
        const int from = qMin(clean, m_undo->index()), to = qMax(clean, m_undo->index());
        for (int i = from; i < to && !modified; ++i)
            if (auto *s = dynamic_cast<const TableStep *>(m_undo->command(i)))
                modified = s->delta().touchesSavedData();
    }
    m_doc.setModified(modified, Document::SessionKey{});
}

} // namespace jov
