// Sub-commands on the talkgroup ID rules and the preset search ranges.
#include "cli/cli_common.h"

#include "core/search/search_ranges.h"
#include "core/trunking/talkgroup_ids.h"
#include "core/trunking/trunk_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

using namespace jovcli;

// --type may stand anywhere. It is removed together with its value, and the remaining arguments
// are the IDs: "tgid 100 --type 3 200" converts 100 and 200 for type 3.
int cmd_tgid(const QStringList &in)
{
    const QString usageText = QStringLiteral("usage: jov433-cli tgid --type 0..8 ID...");
    QStringList args = in;
    const qsizetype i = args.indexOf(QStringLiteral("--type"));
    if (i < 0 || i + 1 >= args.size())
        return usage(usageText);
    bool ok = false;
    const int type = args.at(i + 1).toInt(&ok);
    args.remove(i, 2);
    // The type must be in [0, TrunkTypeCount), and at least one ID must remain.
    if (!ok || type < 0 || type >= jov::TrunkTypeCount || args.isEmpty())
        return usage(usageText);
    // One output line per ID, in the order given.
    for (const QString &id : args)
        out(jov::stored_talkgroup_id(type, id));
    return ExitOk;
}

int cmd_presets(const QStringList &args)
{
    if (args.size() > 1)
        return usage(QStringLiteral("usage: jov433-cli presets [FILE]"));
    // Without an argument, the preset file is read from the folder of the executable.
    const QString path = args.isEmpty()
                             ? QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QString::fromLatin1(jov::SearchPresetFileName))
                             : args.first();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    jov::SearchPresets presets;
    // Presets are used from index 1 up to the count returned, so slot 0 is never printed.
    const int count = jov::read_search_presets(f.readAll(), presets);
    for (int n = 1; n <= count; ++n) {
        const jov::SearchPreset &p = presets[size_t(n)];
        // Start, end and name, separated by tabs, one preset per line.
        out(p.start + u'\t' + p.end + u'\t' + p.name);
    }
    return ExitOk;
}

const CommandRegistrar r1("tgid", cmd_tgid,
                          "tgid --type T ID...           talkgroup IDs as stored for trunk type T");
const CommandRegistrar
    r2("presets", cmd_presets,
       "presets [FILE]                preset search ranges of SRC.TXT (start, end, name)");

} // namespace
