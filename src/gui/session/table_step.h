#pragma once

#include "core/memory/memory_delta.h"

#include <QUndoCommand>

#include <functional>

namespace jov {

// One undo step: the cells one user action changed (a confirmed cell entry, a toggle, a paste, a
// command), named after the action ("Undo Sort Ascending"). A step that changed the scanner model
// also holds the model before and after, so its undo brings back the values and the model that
// canonicalises them.
class TableStep : public QUndoCommand
{
public:
    // apply(step, undo): puts the step's before (undo) or after values into the tables.
    using Apply = std::function<void(const TableStep &, bool undo)>;

    TableStep(const QString &name, MemoryDelta delta, Apply apply, int modelBefore = -1,
              int modelAfter = -1)
        : m_delta(std::move(delta)), m_apply(std::move(apply)), m_modelBefore(modelBefore),
          m_modelAfter(modelAfter)
    {
        setText(name);
    }

    const MemoryDelta &delta() const { return m_delta; }
    bool changesModel() const { return m_modelBefore != m_modelAfter; }
    int modelBefore() const { return m_modelBefore; }
    int modelAfter() const { return m_modelAfter; }

    void undo() override { m_apply(*this, true); }
    void redo() override
    {
        // The first redo is the push itself: the tables already hold the new values.
        if (m_pushed)
            m_apply(*this, false);
        m_pushed = true;
    }

private:
    MemoryDelta m_delta;
    Apply m_apply;
    int m_modelBefore;
    int m_modelAfter;
    bool m_pushed = false;
};

} // namespace jov
