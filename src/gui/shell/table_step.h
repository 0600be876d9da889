#pragma once

#include "core/memory/memory_delta.h"

#include <QUndoCommand>

#include <functional>

namespace jov {

// One undo step: the cells one user action changed (a confirmed cell entry, a toggle, a paste, a
// command), named after the action ("Undo Sort Ascending").
class TableStep : public QUndoCommand
{
public:
    // apply(step, undo): puts the step's before (undo) or after values into the tables and shows
    // them.
    using Apply = std::function<void(const TableStep &, bool undo)>;

    TableStep(const QString &name, MemoryDelta delta, Apply apply)
        : m_delta(std::move(delta)), m_apply(std::move(apply))
    {
        setText(name);
    }

    const MemoryDelta &delta() const { return m_delta; }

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
    bool m_pushed = false;
};

} // namespace jov
