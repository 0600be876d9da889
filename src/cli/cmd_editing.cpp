// Sub-commands of the editing rules: sort a bank, list duplicates, the bank empty status, Easy
// Fill.
#include "cli/cli_common.h"

#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/bank_status.h"
#include "core/memory/easy_fill.h"
#include "core/memory/freq_rules.h"
#include "core/memory/sort_dups.h"

#include <QMap>

namespace {

using namespace jovcli;

// Options of one command: "--name value" pairs, "--flag" switches and the positional arguments.
struct Options
{
    // Each valued option may appear only once; parse reports an error for a repeat.
    QMap<QString, QString> values;
    // Switches may repeat and are kept in the order given, so callers can reject duplicates by
    // counting them.
    QStringList flags;
    QStringList positional;
    // Set by the first problem found; parsing stops there, and the fields filled so far stay as
    // they are.
    QString error;
};

// A valued option takes the next argument even when that argument starts with "-". An unknown word
// starting with "--", or an "-o" the command does not accept, is an error. Other words, such as
// "-x", become positional.
Options parse(const QStringList &args, const QStringList &valued, const QStringList &switches)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size() || o.values.contains(a)) {
                o.error = QStringLiteral("option %1 needs one value").arg(a);
                return o;
            }
            o.values.insert(a, args[++i]);
        } else if (switches.contains(a)) {
            o.flags << a;
        } else if (a.startsWith(QLatin1String("--")) || a == QLatin1String("-o")) {
            o.error = QStringLiteral("unknown option %1").arg(a);
            return o;
        } else {
            o.positional << a;
        }
    }
    return o;
}

bool intOption(const Options &o, const QString &name, int lo, int hi, int *value)
{
    // A missing option reads as an empty string, which fails toInt, so every option checked here
    // is required.
    bool ok = false;
    *value = o.values.value(name).toInt(&ok);
    return ok && *value >= lo && *value <= hi;
}

bool modelOption(const Options &o, int *model)
{
    *model = 0;
    // "--model" is optional: absent gives 0 and success, and present must be 0..2.
    return !o.values.contains(QStringLiteral("--model")) ||
           intOption(o, QStringLiteral("--model"), 0, 2, model);
}

bool readInput(const QString &path, jov::Memory &mem, int *rc)
{
    // Same pattern as in the other commands: *rc receives fail()'s value only when the read fails.
    const jov::ReadResult r = jov::read_channel_file(path, mem);
    if (!r.ok)
        *rc = fail(r.message());
    return r.ok;
}

int writeOutput(const jov::Memory &mem, const QString &path)
{
    QString error;
    if (!jov::write_channel_file(mem, path, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(path, error));
    return ExitOk;
}

int cmd_sort(const QStringList &args)
{
    const QString use = QStringLiteral(
        "usage: jov433-cli sort [--model N] IN.rsm --bank N (--asc|--desc) -o OUT.rsm");
    const Options o =
        parse(args, {u"--bank"_qs, u"-o"_qs, u"--model"_qs}, {u"--asc"_qs, u"--desc"_qs});
    int bank = 0, model = 0;
    // flags.size() must be exactly 1, so "--asc --desc", "--asc --asc" and no direction are all
    // refused.
    if (!o.error.isEmpty() || o.positional.size() != 1 || !o.values.contains(u"-o"_qs) ||
        !intOption(o, u"--bank"_qs, 1, jov::RealBankCount, &bank) || !modelOption(o, &model) ||
        o.flags.size() != 1)
        return usage(o.error.isEmpty() ? use : o.error + u'\n' + use);
    jov::Document doc;
    int rc = ExitOk;
    if (!readInput(o.positional.first(), doc.mem, &rc))
        return rc;
    // The table is checked before sorting, so the sort works on the checked form.
    jov::check_table(doc, jov::CheckOptions{model, false, 1});
    // The whole bank, channels 1..ChannelsPerBank, is sorted; true means ascending.
    jov::sort_channels(doc.mem, bank - 1, 1, jov::ChannelsPerBank,
                       o.flags.first() == QLatin1String("--asc"));
    return writeOutput(doc.mem, o.values.value(u"-o"_qs));
}

int cmd_dups(const QStringList &args)
{
    const QString use = QStringLiteral("usage: jov433-cli dups IN.rsm (--bank N | --all)");
    const Options o = parse(args, {u"--bank"_qs}, {u"--all"_qs});
    int bank = 0;
    const bool all = o.flags.contains(u"--all"_qs);
    const bool oneBank = o.values.contains(u"--bank"_qs);
    // all == oneBank rejects both "--all" with "--bank" and neither of them.
    if (!o.error.isEmpty() || o.positional.size() != 1 || all == oneBank ||
        (oneBank && !intOption(o, u"--bank"_qs, 1, jov::RealBankCount, &bank)))
        return usage(o.error.isEmpty() ? use : o.error + u'\n' + use);
    // Only the memory is read here, with no Document and no check, because this command only
    // reports.
    jov::Memory mem;
    int rc = ExitOk;
    if (!readInput(o.positional.first(), mem, &rc))
        return rc;
    const QList<jov::DuplicatePair> pairs =
        all ? jov::find_duplicates_all_banks(mem) : jov::find_duplicates_in_bank(mem, bank - 1);
    for (const jov::DuplicatePair &p : pairs)
        out(p.line());
    return ExitOk;
}

int cmd_status(const QStringList &args)
{
    // Exactly one argument, and it must not look like an option.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("-")))
        return usage(QStringLiteral("usage: jov433-cli status IN.rsm"));
    jov::Memory mem;
    int rc = ExitOk;
    if (!readInput(args.first(), mem, &rc))
        return rc;
    out(jov::bank_empty_status(mem));
    return ExitOk;
}

// "on" / "off" into a ticked switch; false for any other word.
bool onOff(const Options &o, const QString &name, bool *set, bool *on)
{
    *set = o.values.contains(name);
    if (!*set)
        return true;
    const QString v = o.values.value(name);
    *on = v == QLatin1String("on");
    return *on || v == QLatin1String("off");
}

int cmd_easyfill(const QStringList &args)
{
    const QString use = QStringLiteral(
        "usage: jov433-cli easyfill [--model N] IN.rsm --from A --to B [--freq START --step KHZ] "
        "[--tag TEXT [--series]] [--trunk on|off] [--delay on|off] [--lockout on|off] -o OUT.rsm");
    const Options o =
        parse(args,
              {u"--from"_qs, u"--to"_qs, u"--freq"_qs, u"--step"_qs, u"--tag"_qs, u"--trunk"_qs,
               u"--delay"_qs, u"--lockout"_qs, u"-o"_qs, u"--model"_qs},
              {u"--series"_qs});
    jov::EasyFill f;
    int model = 0;
    // "--from" and "--to" number channels across all BankCount banks, from 1 to BankCount ×
    // ChannelsPerBank. Their order is not checked here.
    const int last = jov::BankCount * jov::ChannelsPerBank;
    bool ok = o.error.isEmpty() && o.positional.size() == 1 && o.values.contains(u"-o"_qs) &&
              intOption(o, u"--from"_qs, 1, last, &f.from) &&
              intOption(o, u"--to"_qs, 1, last, &f.to) && modelOption(o, &model);
    f.setFreq = o.values.contains(u"--freq"_qs);
    // "--freq" and "--step" must be given together or not at all.
    ok = ok && f.setFreq == o.values.contains(u"--step"_qs);
    // When these options are absent, the EasyFill defaults are kept.
    f.start = o.values.value(u"--freq"_qs, f.start);
    f.step = o.values.value(u"--step"_qs, f.step);
    f.setTag = o.values.contains(u"--tag"_qs);
    f.tag = o.values.value(u"--tag"_qs);
    f.series = o.flags.contains(u"--series"_qs);
    // "--series" is accepted only together with "--tag".
    ok = ok && (f.setTag || !f.series);
    // Each "on"/"off" option sets its set and on flags. Evaluation stops at the first bad word.
    ok = ok && onOff(o, u"--trunk"_qs, &f.setTrunk, &f.trunkOn) &&
         onOff(o, u"--delay"_qs, &f.setDelay, &f.delayOn) &&
         onOff(o, u"--lockout"_qs, &f.setLockout, &f.lockoutOn);
    if (!ok)
        return usage(o.error.isEmpty() ? use : o.error + u'\n' + use);
    jov::Document doc;
    int rc = ExitOk;
    if (!readInput(o.positional.first(), doc.mem, &rc))
        return rc;
    // The fill runs first and the check after it, so the written file holds the checked result of
    // the fill.
    jov::easy_fill(doc.mem, f);
    jov::check_table(doc, jov::CheckOptions{model, false, 1});
    return writeOutput(doc.mem, o.values.value(u"-o"_qs));
}

const CommandRegistrar
    r1("sort", cmd_sort,
       "sort [--model N] IN.rsm --bank N (--asc|--desc) -o OUT.rsm   sort a bank by frequency");
const CommandRegistrar r2("dups", cmd_dups, "dups IN.rsm (--bank N | --all)   duplicate channels");
const CommandRegistrar r3("status", cmd_status, "status IN.rsm                 bank empty status");
const CommandRegistrar r4("easyfill", cmd_easyfill,
                          "easyfill IN.rsm --from A --to B [...] -o OUT.rsm   Easy Fill");

} // namespace
