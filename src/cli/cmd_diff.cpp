// diff: every difference between two channel data files.
#include "cli/cli_common.h"

#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/files/memory_diff.h"

namespace {

using namespace jovcli;

// The same text serves both as the usage message and as the registrar's help line.
const char *DiffUsage = "diff A.rsm B.rsm";

bool read_file(const QString &path, jov::Memory &mem, QString *error)
{
    jov::Document doc;
    // Both files are read onto a document whose cells have all been emptied, so they start from
    // the same state. mem is assigned only when the read succeeds.
    doc.empty_all_cells();
    const jov::ReadResult r = jov::read_channel_file(path, doc.mem);
    if (!r.ok) {
        *error = QStringLiteral("%1: %2").arg(path, r.fileMissing ? QStringLiteral("no such file")
                                                                  : r.message());
        return false;
    }
    mem = doc.mem;
    return true;
}

// Exit 0 when the files hold the same tables, 1 when they differ, 2 when one cannot be read.
int cmd_diff(const QStringList &args)
{
    if (args.size() != 2)
        return usage(QStringLiteral("usage: jov433-cli ") + QLatin1String(DiffUsage));
    jov::Memory a, b;
    QString error;
    // Short-circuit: B is not read when A fails. The error names the failing path and is returned
    // through usage.
    if (!read_file(args.at(0), a, &error) || !read_file(args.at(1), b, &error))
        return usage(error);
    const QList<jov::MemoryDifference> diffs =
        jov::compare_memories(a, b, jov::CompareScope::everything());
    if (diffs.isEmpty()) {
        out(QStringLiteral("No differences"));
        return ExitOk;
    }
    out(QStringLiteral("where\tfield\t%1\t%2").arg(args.at(0), args.at(1)));
    for (const QString &line : jov::difference_lines(diffs))
        out(line);
    // Picks singular or plural: "1 difference", "3 differences".
    out(QStringLiteral("%1 difference%2")
            .arg(diffs.size())
            .arg(diffs.size() == 1 ? QString() : QStringLiteral("s")));
    return ExitFailure;
}

const CommandRegistrar diffCmd("diff", cmd_diff, DiffUsage);

} // namespace
