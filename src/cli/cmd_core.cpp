// Sub-commands on the core rules and the channel data file.
#include "cli/cli_common.h"

#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"

namespace {

using namespace jovcli;

// Takes "--model N" out of args; false on a bad value.
bool take_model(QStringList &args, int *model)
{
    *model = 0;
    // Only the first "--model" is taken; a second one stays in args and is then handled by the
    // caller as an ordinary argument.
    const qsizetype i = args.indexOf(QStringLiteral("--model"));
    if (i < 0)
        return true;
    // "--model" as the last argument has no value, so this returns false with *model 0 and args
    // unchanged.
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    *model = args.at(i + 1).toInt(&ok);
    // The pair is removed even when the value does not parse, because the false return makes the
    // caller stop anyway.
    args.remove(i, 2);
    // The range is 0 to 2 inclusive: "--model 3" parses to 3 and is rejected, and "--model x"
    // gives ok false.
    return ok && *model >= 0 && *model <= 2;
}

// Parses the whole text as an int and accepts it only inside lo..hi inclusive, so take_int("65",
// 1, 64, &w) is false.
bool take_int(const QString &text, int lo, int hi, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= lo && *value <= hi;
}

int cmd_freq(const QStringList &in)
{
    // Copied because take_model removes the "--model" pair from the list it is given.
    QStringList args = in;
    int model = 0;
    // After "--model N" is removed, at least one text must remain.
    if (!take_model(args, &model) || args.isEmpty())
        return usage(QStringLiteral("usage: jov433-cli freq [--model 0|1|2] TEXT..."));
    // Each text is normalised with the chosen model and printed on its own line, in the order
    // given.
    for (const QString &t : args)
        out(jov::normalise_freq(t, model));
    return ExitOk;
}

int cmd_tag(const QStringList &args)
{
    if (args.isEmpty())
        return usage(QStringLiteral("usage: jov433-cli tag TEXT..."));
    // One output line for each input text, in order.
    for (const QString &t : args)
        out(jov::stored_tag(t));
    return ExitOk;
}

int cmd_fixed(const QStringList &args)
{
    int width = 0, dot = 0;
    // Needs WIDTH, DOT and at least one text, and WIDTH and DOT must each be 1..64; "fixed 10 3
    // 146.52" gives width 10, dot 3 and one text.
    if (args.size() < 3 || !take_int(args[0], 1, 64, &width) || !take_int(args[1], 1, 64, &dot))
        return usage(QStringLiteral("usage: jov433-cli fixed WIDTH DOT TEXT..."));
    for (const QString &t : args.mid(2))
        out(jov::format_freq_fixed(t, width, dot));
    return ExitOk;
}

int cmd_short(const QStringList &args)
{
    int decimals = 0;
    // DECIMALS may be 0..64, and at least one text must follow it.
    if (args.size() < 2 || !take_int(args[0], 0, 64, &decimals))
        return usage(QStringLiteral("usage: jov433-cli short DECIMALS TEXT..."));
    for (const QString &t : args.mid(1))
        out(jov::format_freq_short(t, decimals));
    return ExitOk;
}

bool read_file(const QString &path, jov::Memory &mem, int *rc)
{
    // On failure, the value returned by fail() goes into *rc so the caller can return it. On
    // success *rc is left as it was.
    const jov::ReadResult r = jov::read_channel_file(path, mem);
    if (!r.ok)
        *rc = fail(r.message());
    return r.ok;
}

int cmd_check(const QStringList &in)
{
    QStringList args = in;
    int model = 0;
    // Looked up only to check that "-o" is present; the index may be stale once take_model has
    // run.
    const qsizetype o = args.indexOf(QStringLiteral("-o"));
    if (!take_model(args, &model) || o < 0)
        return usage(QStringLiteral("usage: jov433-cli check [--model 0|1|2] IN.rsm -o OUT.rsm"));
    // Searched again because take_model may have removed the two entries of "--model N" before
    // "-o", which shifts its index.
    const qsizetype oi = args.indexOf(QStringLiteral("-o"));
    if (oi + 1 >= args.size())
        return usage(QStringLiteral("usage: jov433-cli check [--model 0|1|2] IN.rsm -o OUT.rsm"));
    const QString output = args.at(oi + 1);
    args.remove(oi, 2);
    // Once the "-o" pair is gone, exactly one input path must remain.
    if (args.size() != 1)
        return usage(QStringLiteral("usage: jov433-cli check [--model 0|1|2] IN.rsm -o OUT.rsm"));
    jov::Document doc;
    int rc = ExitOk;
    if (!read_file(args.first(), doc.mem, &rc))
        return rc;
    // The table is checked with the chosen model before it is written, so OUT.rsm holds the
    // checked form.
    jov::check_table(doc, jov::CheckOptions{model, false, 1});
    QString error;
    if (!jov::write_channel_file(doc.mem, output, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    return ExitOk;
}

int cmd_info(const QStringList &args)
{
    if (args.size() != 1)
        return usage(QStringLiteral("usage: jov433-cli info IN.rsm"));
    jov::Document doc;
    int rc = ExitOk;
    if (!read_file(args.first(), doc.mem, &rc))
        return rc;
    // One line per real bank, numbered from 1 for the user.
    for (int b = 0; b < jov::RealBankCount; ++b) {
        const jov::Bank &bank = doc.bank(b);
        int channels = 0, talkgroups = 0;
        // Channel numbers are 1-based up to ChannelsPerBank inclusive; each channel that
        // doc.is_empty reports as empty is not counted.
        for (int c = 1; c <= jov::ChannelsPerBank; ++c)
            channels += doc.is_empty(c, b) ? 0 : 1;
        for (int e = 1; e <= jov::TalkgroupsPerBank; ++e)
            talkgroups += bank.talkgroups[size_t(e)][jov::TgId].isEmpty() ? 0 : 1;
        out(QStringLiteral("Bank %1\t%2\tchannels=%3\ttrunk_type=%4\ttalkgroups=%5")
                .arg(b + 1)
                .arg(bank.name)
                .arg(channels)
                .arg(bank.trunkType)
                .arg(talkgroups));
    }
    return ExitOk;
}

// These registrars are objects at namespace scope. Each one passes a command name, its handler and
// a help line when it is constructed, before main runs.
const CommandRegistrar r1("freq", cmd_freq, "freq [--model N] TEXT...      normalised frequencies");
const CommandRegistrar r2("tag", cmd_tag, "tag TEXT...                   cleaned tags (16 characters)");
const CommandRegistrar r3("fixed", cmd_fixed, "fixed WIDTH DOT TEXT...       fixed frequency form");
const CommandRegistrar r4("short", cmd_short, "short DECIMALS TEXT...        short frequency form");
const CommandRegistrar r5("check", cmd_check, "check [--model N] IN.rsm -o OUT.rsm   canonicalise a file");
const CommandRegistrar r6("info", cmd_info, "info IN.rsm                   per-bank summary");

} // namespace
