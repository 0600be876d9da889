// Sub-commands on the scanner link: send, read and frame.
#include "cli/cli_common.h"

#ifdef HAVE_JOV_COMMS

#include "comms/comm_session.h"
#include "comms/frame.h"
#include "comms/link_settings.h"
#include "comms/records.h"
#include "comms/send_verify.h"
#include "comms/serial_port.h"
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/files/transfer_backup.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "core/settings/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

using namespace jovcli;

struct LinkArgs
{
    QString port;
    QString output;
    int model = 0;
    jov::CommSession::Selection sel;
    int delay1 = 250;
    double pace = 1.0;
    bool verify = false;
    bool backup = true;
    QString backupDir;
};

// "1,3,5-10" -> banks 1, 3 and 5 to 10.
bool parse_banks(const QString &text, std::array<bool, 10> &banks)
{
    banks.fill(false);
    static const QRegularExpression item(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        const auto m = item.match(part.trimmed());
        if (!m.hasMatch())
            return false;
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).isEmpty() ? a : m.captured(2).toInt();
        if (a < 1 || b > 10 || a > b)
            return false;
        for (int i = a; i <= b; ++i)
            banks[size_t(i - 1)] = true;
    }
    return true;
}

bool parse_kinds(const QString &text, jov::CommSession::Selection &sel)
{
    sel.freqs = sel.trunk = sel.chain = false;
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &k : parts) {
        if (k == QLatin1String("freq"))
            sel.freqs = true;
        else if (k == QLatin1String("trunk"))
            sel.trunk = true;
        else if (k == QLatin1String("search"))
            sel.chain = true;
        else
            return false;
    }
    return true;
}

int parse_model(const QString &text, bool *ok)
{
    *ok = true;
    if (text == QLatin1String("0") || text == QLatin1String("433"))
        return 0;
    if (text == QLatin1String("1") || text == QLatin1String("528"))
        return 1;
    if (text == QLatin1String("2") || text == QLatin1String("2051"))
        return 2;
    *ok = false;
    return 0;
}

// Parses the shared options; returns an error text or an empty one.
QString parse_link_args(const QStringList &args, bool forRead, LinkArgs &a, QString *input)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&](QString *v) {
            if (i + 1 >= args.size())
                return false;
            *v = args.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--port")) {
            if (!value(&a.port))
                return QStringLiteral("--port needs a device");
        } else if (arg == QLatin1String("-o") && forRead) {
            if (!value(&a.output))
                return QStringLiteral("-o needs a file");
        } else if (arg == QLatin1String("--model")) {
            bool ok = false;
            if (!value(&v) || (a.model = parse_model(v, &ok), !ok))
                return QStringLiteral("--model takes 0, 1 or 2 (433, 528, 2051)");
        } else if (arg == QLatin1String("--banks")) {
            if (!value(&v) || !parse_banks(v, a.sel.banks))
                return QStringLiteral("--banks takes a list like 1,3,5-10 (banks 1 to 10)");
        } else if (arg == QLatin1String("--kinds")) {
            if (!value(&v) || !parse_kinds(v, a.sel))
                return QStringLiteral("--kinds takes a list of freq, trunk, search");
        } else if (arg == QLatin1String("--delay") && !forRead) {
            bool ok = false;
            if (!value(&v) || (a.delay1 = v.toInt(&ok), !ok))
                return QStringLiteral("--delay takes milliseconds");
            a.delay1 = jov::Pacing::clampDelay1(a.delay1);
        } else if (arg == QLatin1String("--pace")) {
            bool ok = false;
            if (!value(&v) || (a.pace = v.toDouble(&ok), !ok) || a.pace <= 0 || a.pace > 10)
                return QStringLiteral("--pace takes a factor above 0 and up to 10");
        } else if (arg == QLatin1String("--verify") && !forRead) {
            a.verify = true;
        } else if (arg == QLatin1String("--no-backup")) {
            a.backup = false;
        } else if (arg == QLatin1String("--backup-dir")) {
            if (!value(&a.backupDir) || a.backupDir.isEmpty())
                return QStringLiteral("--backup-dir needs a folder");
        } else if (!arg.startsWith(u'-') && input && input->isEmpty() && !forRead) {
            *input = arg;
        } else {
            return QStringLiteral("unknown argument \"%1\"").arg(arg);
        }
    }
    if (a.port.isEmpty())
        return QStringLiteral("--port is required");
    if (forRead && a.output.isEmpty())
        return QStringLiteral("-o OUT.rsm is required");
    if (!forRead && input && input->isEmpty())
        return QStringLiteral("the file to send is required");
    // The PRO-2051 has no chain search.
    if (a.model == 2)
        a.sel.chain = false;
    return {};
}

jov::CommSession::PortChoice port_choice(const QString &port)
{
    jov::CommSession::PortChoice c;
    if (port == QLatin1String("auto")) {
        c.autodetect = true;
    } else {
        const jov::PortPick pick = jov::pick_port(jov::OtherPortOption, port);
        c.number = pick.number;
        c.device = pick.device;
    }
    return c;
}

// The program's backup folder: the registry's backdir, else the settings folder; + "/backup".
QString backup_folder_of(const LinkArgs &a)
{
    if (!a.backupDir.isEmpty())
        return QDir::cleanPath(a.backupDir);
    jov::Folders folders = jov::Folders::under(QDir::homePath(), jov::Folders::appDataRoot());
    folders.backupRoot = jov::read_startup_values(jov::RegistryStore(), folders.settings).backDir;
    return jov::backup_folder(folders);
}

// Every read that received something is kept in the backup folder as it came from the scanner.
void keep_reads(jov::CommSession &session, const LinkArgs &a)
{
    if (!a.backup)
        return;
    const QString folder = backup_folder_of(a);
    QObject::connect(
        &session, &jov::CommSession::aboutToApplyRead, &session,
        [folder](const jov::ReadReplies &replies) {
            QString path, error;
            if (jov::write_transfer_backup(jov::read_memory(replies), folder,
                                           jov::transferbackup::read(),
                                           QDateTime::currentDateTime(), &path, &error))
                out(QStringLiteral("Read kept in %1").arg(path));
            else
                fail(QStringLiteral("The read could not be kept in %1: %2").arg(folder, error));
        });
}

// Runs one transfer to its end; prints the status lines and why it ended; returns the outcome.
jov::CommSession::Outcome run_session(jov::CommSession &session, const std::function<bool()> &start)
{
    jov::CommSession::Outcome outcome = jov::CommSession::Outcome::Stopped;
    bool done = false;
    QString lastStatus;
    QObject run; // the connections of this run end with it
    QObject::connect(&session, &jov::CommSession::statusChanged, &run, [&](const QString &s) {
        if (s != lastStatus && s != QLatin1String(">") && s != QLatin1String("Start"))
            out(s);
        lastStatus = s;
    });
    QObject::connect(
        &session, &jov::CommSession::linkOpened, &run,
        [](const QString &device, const QString &reply) {
            static const QRegularExpression model(QStringLiteral("PRO-[0-9]+"));
            out(QStringLiteral("Scanner %1 on %2").arg(model.match(reply).captured(0), device));
        });
    QObject::connect(&session, &jov::CommSession::finished, &run,
                     [&](jov::CommSession::Outcome o, const QString &message) {
                         if (!message.isEmpty()) {
                             QString m = message;
                             fail(m.replace(u'\n', u' '));
                         }
                         outcome = o;
                         done = true;
                         QCoreApplication::exit(0);
                     });
    if (!start())
        return jov::CommSession::Outcome::Stopped;
    // A port that cannot be opened ends the transfer before the event loop runs.
    if (!done)
        QCoreApplication::exec();
    return outcome;
}

const char *SendUsage = "send IN.rsm --port DEV [--model N] [--banks LIST] [--kinds LIST] "
                        "[--delay MS] [--pace F] [--verify] [--backup-dir DIR | --no-backup]";
const char *ReadUsage = "read --port DEV -o OUT.rsm [--model N] [--banks LIST] [--kinds LIST] "
                        "[--pace F] [--backup-dir DIR | --no-backup]";

// After a completed send: reads the same banks and kinds back and prints what differs from what
// the scanner should keep. Exit 0 when nothing differs.
int verify_send(jov::QtSerialPort &port, const LinkArgs &a, const jov::Memory &sent,
                const jov::Pacing &pacing)
{
    out(QStringLiteral("Verifying"));
    jov::Document back;
    back.empty_all_cells();
    jov::CommSession session(port);
    session.setPacing(pacing);
    session.setPortChoice(port_choice(a.port));
    keep_reads(session, a);
    const auto outcome = run_session(session, [&] { return session.startRead(back.mem, a.sel); });
    if (outcome != jov::CommSession::Outcome::Completed)
        return fail(QStringLiteral("verify: the read back did not complete"));
    const QList<jov::MemoryDifference> diffs = jov::verify_differences(sent, back.mem, a.sel);
    if (diffs.isEmpty()) {
        out(jov::verifytext::noDifferences());
        return ExitOk;
    }
    out(QStringLiteral("where\tfield\tsent\tread"));
    for (const QString &line : jov::difference_lines(diffs))
        out(line);
    out(jov::verifytext::differences(diffs.size()));
    return ExitFailure;
}

int cmd_send(const QStringList &args)
{
    LinkArgs a;
    QString input;
    const QString err = parse_link_args(args, false, a, &input);
    if (!err.isEmpty())
        return usage(err + QStringLiteral("\nusage: jov433-cli ") + QLatin1String(SendUsage));
    jov::Document doc;
    doc.empty_all_cells();
    const jov::ReadResult r = jov::read_channel_file(input, doc.mem);
    if (!r.ok)
        return fail(QStringLiteral("%1: %2").arg(input, r.message()));
    doc.subModel = a.model;
    jov::check_table(doc, jov::CheckOptions{a.model, false, 1});
    jov::SendRecords records;
    jov::build_send_records(doc.mem, records);

    // The document as it will be sent, kept before anything goes out.
    if (a.backup) {
        const QString folder = backup_folder_of(a);
        QString path, error;
        if (!jov::write_transfer_backup(doc.mem, folder, jov::transferbackup::beforeSend(),
                                        QDateTime::currentDateTime(), &path, &error))
            return fail(QStringLiteral("The backup before the send could not be written in %1: "
                                       "%2. Nothing was sent (--no-backup sends without it).")
                            .arg(folder, error));
        out(QStringLiteral("Backup written: %1").arg(path));
    }

    jov::QtSerialPort port;
    jov::Pacing pacing;
    pacing.delay1Ms = a.delay1;
    pacing = pacing.scaled(a.pace);
    {
        jov::CommSession session(port);
        session.setPacing(pacing);
        session.setPortChoice(port_choice(a.port));
        const auto outcome =
            run_session(session, [&] { return session.startSend(doc.mem, records, a.sel); });
        if (outcome != jov::CommSession::Outcome::Completed || !session.closingFrameSent())
            return fail(QStringLiteral("send did not complete"));
        out(QStringLiteral("Sent %1 records").arg(session.sendLog().size() - 1));
    }
    if (a.verify)
        return verify_send(port, a, doc.mem, pacing);
    return ExitOk;
}

int cmd_read(const QStringList &args)
{
    LinkArgs a;
    const QString err = parse_link_args(args, true, a, nullptr);
    if (!err.isEmpty())
        return usage(err + QStringLiteral("\nusage: jov433-cli ") + QLatin1String(ReadUsage));
    jov::Document doc;
    doc.empty_all_cells();
    doc.subModel = a.model;

    jov::QtSerialPort port;
    jov::CommSession session(port);
    session.setPacing(jov::Pacing().scaled(a.pace));
    session.setPortChoice(port_choice(a.port));
    keep_reads(session, a);
    const auto outcome = run_session(session, [&] { return session.startRead(doc.mem, a.sel); });
    if (outcome != jov::CommSession::Outcome::Completed)
        return fail(QStringLiteral("read did not complete; %1 not written").arg(a.output));
    QString error;
    if (!jov::write_channel_file(doc.mem, a.output, &error))
        return fail(QStringLiteral("%1: %2").arg(a.output, error));
    out(QStringLiteral("Wrote %1").arg(a.output));
    return ExitOk;
}

int cmd_frame(const QStringList &args)
{
    bool okType = false, okDir = false;
    const int type = args.value(0).toInt(&okType);
    const int dir = args.value(1).toInt(&okDir);
    if (args.size() < 2 || args.size() > 3 || !okType || !okDir || type < 0 || type > 255 ||
        (dir != 0 && dir != 1))
        return usage(QStringLiteral(
            "usage: jov433-cli frame TYPE DIR PAYLOAD   (DIR 1 = request, 0 = data)"));
    out(jov::hex_bytes(jov::build_frame(type, dir, args.value(2).toLatin1())));
    return ExitOk;
}

const CommandRegistrar sendCmd("send", cmd_send, SendUsage);
const CommandRegistrar readCmd("read", cmd_read, ReadUsage);
const CommandRegistrar frameCmd("frame", cmd_frame, "frame TYPE DIR PAYLOAD");

} // namespace

#endif // HAVE_JOV_COMMS
