// Sub-commands on the scanner link: send, read and frame.
#include "cli/cli_common.h"

#ifdef HAVE_JOV_COMMS

#include "comms/comm_session.h"
#include "comms/frame.h"
#include "comms/link_settings.h"
#include "comms/records.h"
#include "comms/send_parts.h"
#include "comms/send_verify.h"
#include "comms/serial_port.h"
#include "comms/transfer_progress.h"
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
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

namespace {

using namespace jovcli;

// Options shared by send and read, filled by parse_link_args; a few of them apply only to one of
// the two.
struct LinkArgs
{
    // The device given to --port, or "auto"; port_choice turns it into the session's choice.
    QString port;
    // The file read writes; only read accepts -o.
    QString output;
    // Model index 0, 1 or 2 (PRO-433, 528, 2051) as parse_model returns it.
    int model = 0;
    // Which banks and which kinds (freqs, trunk, chain) go over the link; --banks and --kinds
    // replace its parts.
    jov::CommSession::Selection sel;
    // First delay in milliseconds; a value given with --delay is passed through
    // Pacing::clampDelay1.
    int delay1 = 250;
    // Factor that Pacing::scaled applies to the timings; parse_link_args takes it only above 0 and
    // up to 10.
    double pace = 1.0;
    bool verify = false;
    bool changed = false;
    bool resume = false;
    // Set by --model, so --resume keeps the recorded model unless the user named one.
    bool modelGiven = false;
    // Cleared by --no-backup; when set, the document is kept before a send and each read is kept
    // as received.
    bool backup = true;
    QString backupDir;
};

// "1,3,5-10" -> banks 1, 3 and 5 to 10.
bool parse_banks(const QString &text, std::array<bool, 10> &banks)
{
    // Clears every bank first, so the list replaces any earlier selection instead of adding to it.
    banks.fill(false);
    // One item is a number or a range "a-b"; "5-" or "x" does not match and rejects the whole
    // list.
    static const QRegularExpression item(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
    // Empty items from doubled commas are dropped, so "1,,3" reads as "1,3", while "," alone
    // leaves nothing and fails.
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        // Items are trimmed, so "1, 3" is accepted.
        const auto m = item.match(part.trimmed());
        if (!m.hasMatch())
            return false;
        // A number too large for int converts to 0, which the a < 1 test then rejects.
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).isEmpty() ? a : m.captured(2).toInt();
        // Banks are 1 to 10; "0", "11" and a reversed range such as "7-3" are rejected, the range
        // failing on a > b.
        if (a < 1 || b > 10 || a > b)
            return false;
        // Marks each bank in a..b, stored zero-based: "5-10" sets indices 4 to 9.
        for (int i = a; i <= b; ++i)
            banks[size_t(i - 1)] = true;
    }
    return true;
}

bool parse_kinds(const QString &text, jov::CommSession::Selection &sel)
{
    // All three kinds are cleared first, so the list names exactly the kinds that go over the
    // link.
    sel.freqs = sel.trunk = sel.chain = false;
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    // Items are compared untrimmed, so "freq, trunk" is rejected because of the space before
    // "trunk".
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

// Accepts either the model index or the model number; on anything else *ok is false and 0 is
// returned.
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
    // Options may come in any order; a repeated option overwrites the earlier value, and --banks
    // and --kinds replace theirs.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the next argument as this option's value and moves i past it; returns false when
        // the option is the last argument.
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
            // The comma expression stores the parsed model before testing ok, so a failed --model
            // leaves 0 in a.model as the error returns.
            if (!value(&v) || (a.model = parse_model(v, &ok), !ok))
                return QStringLiteral("--model takes 0, 1 or 2 (433, 528, 2051)");
            a.modelGiven = true;
        } else if (arg == QLatin1String("--banks")) {
            if (!value(&v) || !parse_banks(v, a.sel.banks))
                return QStringLiteral("--banks takes a list like 1,3,5-10 (banks 1 to 10)");
        } else if (arg == QLatin1String("--kinds")) {
            if (!value(&v) || !parse_kinds(v, a.sel))
                return QStringLiteral("--kinds takes a list of freq, trunk, search");
        } else if (arg == QLatin1String("--delay") && !forRead) {
            bool ok = false;
            // The same pattern stores the converted delay first; on success it is clamped below.
            if (!value(&v) || (a.delay1 = v.toInt(&ok), !ok))
                return QStringLiteral("--delay takes milliseconds");
            a.delay1 = jov::Pacing::clampDelay1(a.delay1);
        } else if (arg == QLatin1String("--pace")) {
            bool ok = false;
            // Non-numeric text, 0, negatives and values above 10 are all rejected.
            if (!value(&v) || (a.pace = v.toDouble(&ok), !ok) || a.pace <= 0 || a.pace > 10)
                return QStringLiteral("--pace takes a factor above 0 and up to 10");
        } else if (arg == QLatin1String("--verify") && !forRead) {
            a.verify = true;
        } else if (arg == QLatin1String("--changed") && !forRead) {
            a.changed = true;
        } else if (arg == QLatin1String("--resume") && !forRead) {
            a.resume = true;
        } else if (arg == QLatin1String("--no-backup")) {
            a.backup = false;
        } else if (arg == QLatin1String("--backup-dir")) {
            // An empty folder name is refused, as is a missing one.
            if (!value(&a.backupDir) || a.backupDir.isEmpty())
                return QStringLiteral("--backup-dir needs a folder");
        } else if (!arg.startsWith(u'-') && input && input->isEmpty() && !forRead) {
            *input = arg;
        } else {
            // Send-only options given to read, and a second file name given to send, end up here
            // as unknown.
            return QStringLiteral("unknown argument \"%1\"").arg(arg);
        }
    }
    // Required values are checked only after every argument has been read, so their order does not
    // matter.
    if (a.port.isEmpty())
        return QStringLiteral("--port is required");
    if (forRead && a.output.isEmpty())
        return QStringLiteral("-o OUT.rsm is required");
    if (!forRead && input && input->isEmpty())
        return QStringLiteral("the file to send is required");
    // Both decide which parts go out: --changed narrows them by reading first, --resume takes them
    // from the record.
    if (a.changed && a.resume)
        return QStringLiteral("--changed and --resume do not go together");
    // The PRO-2051 has no chain search.
    if (a.model == 2)
        a.sel.chain = false;
    // An empty text means the arguments are accepted.
    return {};
}

// "auto" asks the session to find the port itself; any other text is resolved by pick_port into a
// number and a device.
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
    // An explicit --backup-dir wins and is only cleaned, not resolved against the registry.
    if (!a.backupDir.isEmpty())
        return QDir::cleanPath(a.backupDir);
    jov::Folders folders = jov::Folders::under(QDir::homePath(), jov::Folders::appDataRoot());
    // The backup root comes from the startup values read from the registry store and the settings
    // folder.
    folders.backupRoot = jov::read_startup_values(jov::RegistryStore(), folders.settings).backDir;
    return jov::backup_folder(folders);
}

// Every read that received something is kept in the backup folder as it came from the scanner.
// `failed` is set when the backup could not be written.
void keep_reads(jov::CommSession &session, const LinkArgs &a, bool *failed = nullptr)
{
    // With --no-backup nothing is connected, so reads are not kept and `failed` is never set.
    if (!a.backup)
        return;
    const QString folder = backup_folder_of(a);
    // The session is the connection's context, so the handler lives as long as the session;
    // `failed` must stay valid until then.
    QObject::connect(
        &session, &jov::CommSession::aboutToApplyRead, &session,
        [folder, failed](const jov::ReadReplies &replies) {
            QString path, error;
            // Writes the memory built from the raw replies, taken before the session applies them
            // to the document.
            if (jov::write_transfer_backup(jov::read_memory(replies), folder,
                                           jov::transferbackup::read(),
                                           QDateTime::currentDateTime(), &path, &error)) {
                out(QStringLiteral("Read kept in %1").arg(path));
            } else {
                // A failed backup is reported but does not stop the read; only the caller decides
                // the exit code through `failed`.
                fail(QStringLiteral("The read could not be kept in %1: %2").arg(folder, error));
                if (failed)
                    *failed = true;
            }
        });
}

// SIGINT and SIGTERM end a transfer the way Stop does: the record in flight is finished, the
// closing frame goes out, and what reached the scanner is told.
volatile std::sig_atomic_t g_stopRequested = 0;

// Only sets the flag, which is all a signal handler can do here; run_session's timer turns it into
// session.stop().
void request_stop(int)
{
    g_stopRequested = 1;
}

void catch_stop_signals()
{
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
}

// The resume record is kept in the settings folder; mkpath creates it so the record can be saved
// on a first cut-off.
QString resume_folder()
{
    const QString folder =
        jov::Folders::under(QDir::homePath(), jov::Folders::appDataRoot()).settings;
    QDir().mkpath(folder);
    return folder;
}

// Runs one transfer to its end; prints the status lines and why it ended; returns the outcome.
jov::CommSession::Outcome run_session(jov::CommSession &session, const std::function<bool()> &start)
{
    // Stays Stopped unless the finished signal reports another outcome.
    jov::CommSession::Outcome outcome = jov::CommSession::Outcome::Stopped;
    bool done = false;
    QString lastStatus;
    // Every connection below has `run` as its context and is dropped when this function returns,
    // so a later session on the same port does not print twice.
    QObject run; // the connections of this run end with it
    QObject::connect(&session, &jov::CommSession::statusChanged, &run, [&](const QString &s) {
        // Repeated statuses and the ">" and "Start" statuses are not printed; lastStatus is
        // updated in every case.
        if (s != lastStatus && s != QLatin1String(">") && s != QLatin1String("Start")) {
            out(s);
            std::fflush(stdout); // a script watching the stages sees each as it begins
        }
        lastStatus = s;
    });
    QObject::connect(
        &session, &jov::CommSession::linkOpened, &run,
        [](const QString &device, const QString &reply) {
            static const QRegularExpression model(QStringLiteral("PRO-[0-9]+"));
            // Prints the first "PRO-" plus digits found in the identify reply; with no match the
            // model part is empty.
            out(QStringLiteral("Scanner %1 on %2").arg(model.match(reply).captured(0), device));
        });
    QObject::connect(&session, &jov::CommSession::finished, &run,
                     [&](jov::CommSession::Outcome o, const QString &message) {
                         if (!message.isEmpty()) {
                             QString m = message;
                             // The message is flattened to one line for stderr.
                             fail(m.replace(u'\n', u' '));
                         }
                         outcome = o;
                         done = true;
                         // Ends the event loop started below; `done` lets the caller skip the loop
                         // when this fires before it runs.
                         QCoreApplication::exit(0);
                     });
    QTimer signalWatch;
    signalWatch.setInterval(50);
    // Polls the flag every 50 ms, because the signal handler cannot call into the session itself.
    QObject::connect(&signalWatch, &QTimer::timeout, &run, [&] {
        if (g_stopRequested && session.running())
            session.stop();
    });
    signalWatch.start();
    // A stop asked before the start ends here without touching the link.
    if (g_stopRequested)
        return jov::CommSession::Outcome::Stopped;
    if (!start())
        return jov::CommSession::Outcome::Stopped;
    // A port that cannot be opened ends the transfer before the event loop runs.
    if (!done)
        QCoreApplication::exec();
    // Reached when the event loop ends through the finished handler, which set outcome.
    return outcome;
}

const char *SendUsage = "send IN.rsm --port DEV [--model N] [--banks LIST] [--kinds LIST] "
                        "[--delay MS] [--pace F] [--verify] [--changed | --resume] "
                        "[--backup-dir DIR | --no-backup]";
const char *ReadUsage = "read --port DEV -o OUT.rsm [--model N] [--banks LIST] [--kinds LIST] "
                        "[--pace F] [--backup-dir DIR | --no-backup]";

// After a completed send: reads the same banks and kinds back and prints what differs from what
// the scanner should keep. Exit 0 when nothing differs.
int verify_send(jov::QtSerialPort &port, const LinkArgs &a, const jov::Memory &sent,
                const jov::Pacing &pacing)
{
    // A stop during the send skips the read back.
    if (g_stopRequested)
        return fail(QStringLiteral("verify: stopped"));
    out(QStringLiteral("Verifying"));
    jov::Document back;
    // Reads into empty cells, so the read back holds only what the scanner returned.
    back.empty_all_cells();
    jov::CommSession session(port);
    session.setPacing(pacing);
    session.setPortChoice(port_choice(a.port));
    // The read back is kept as a backup too, but a failure to write it does not change the exit
    // code here.
    keep_reads(session, a);
    const auto outcome = run_session(session, [&] { return session.startRead(back.mem, a.sel); });
    if (outcome != jov::CommSession::Outcome::Completed)
        return fail(QStringLiteral("verify: the read back did not complete"));
    // Compares only the banks and kinds in a.sel, against the memory as sent.
    const QList<jov::MemoryDifference> diffs = jov::verify_differences(sent, back.mem, a.sel);
    if (diffs.isEmpty()) {
        out(jov::verifytext::noDifferences());
        return ExitOk;
    }
    // Tab-separated header for the difference lines that follow.
    out(QStringLiteral("where\tfield\tsent\tread"));
    for (const QString &line : jov::difference_lines(diffs))
        out(line);
    out(jov::verifytext::differences(diffs.size()));
    return ExitFailure;
}

// Send changes only: reads what the scanner holds of the ticked parts and narrows `parts` to those
// that differ. ExitOk with `parts` set, or the exit code when it ends here.
int find_changes(jov::QtSerialPort &port, const LinkArgs &a, const jov::Memory &sending,
                 const jov::Pacing &pacing, jov::SendParts &parts)
{
    // Reads back exactly the parts ticked for sending.
    const jov::CommSession::Selection sel = jov::selection_of(parts);
    // Both the time estimate and the comparison use this form of the document rather than the raw
    // memory.
    jov::Memory asSent = jov::memory_as_sent(sending);
    // Prints the planned time of a full send beside that of the read, so the cost of the extra
    // read can be weighed.
    out(QStringLiteral("Full send about %1; changes only: read about %2, then what differs")
            .arg(jov::duration_text(
                     jov::planned_transfer_ms(jov::CommSession::Kind::Send, sel, asSent, pacing)),
                 jov::duration_text(
                     jov::planned_transfer_ms(jov::CommSession::Kind::Read, sel, asSent, pacing))));
    out(QStringLiteral("Reading what the scanner holds"));
    jov::Document back;
    back.empty_all_cells();
    jov::CommSession session(port);
    session.setPacing(pacing);
    session.setPortChoice(port_choice(a.port));
    // This read is not connected to keep_reads, so it is not kept as a backup.
    const auto outcome = run_session(session, [&] { return session.startRead(back.mem, sel); });
    // Nothing has been sent yet, so a failed read ends the command before any record goes out.
    if (outcome != jov::CommSession::Outcome::Completed)
        return fail(QStringLiteral("The read before the send did not complete. Nothing was sent."));
    // Narrows `parts` to those whose scanner contents differ; the raw replies are passed as well.
    const jov::SendParts changed = jov::changed_parts(asSent, back.mem, session.replies(), parts);
    for (const QString &line : jov::changes_found_lines(parts, changed))
        out(line);
    // May leave no parts; cmd_send then ends with success without sending.
    parts = changed;
    return ExitOk;
}

int cmd_send(const QStringList &args)
{
    LinkArgs a;
    QString input;
    const QString err = parse_link_args(args, false, a, &input);
    if (!err.isEmpty())
        return usage(err + QStringLiteral("\nusage: jov433-cli ") + QLatin1String(SendUsage));
    // The record is loaded on every send, not only with --resume; a cut-off later in this run
    // saves a new one there.
    const QString resumeFolder = resume_folder();
    jov::ResumeRecord record;
    const bool haveRecord = jov::ResumeRecord::load(resumeFolder, record);
    // On resume the recorded selection replaces --banks and --kinds; the model is replaced only
    // when --model was not given.
    if (a.resume) {
        if (!haveRecord)
            return fail(QStringLiteral("There is no send to resume."));
        // The send goes on as it was started.
        if (!a.modelGiven)
            a.model = record.model;
        a.sel.banks = record.banks;
        a.sel.freqs = record.freqs;
        a.sel.trunk = record.trunk;
        a.sel.chain = record.chain;
    }
    jov::Document doc;
    doc.empty_all_cells();
    // The file fills cells emptied just before, so nothing from a default document remains.
    const jov::ReadResult r = jov::read_channel_file(input, doc.mem);
    if (!r.ok)
        return fail(QStringLiteral("%1: %2").arg(input, r.message()));
    doc.subModel = a.model;
    // The table is checked for the chosen model before the records are built from it.
    jov::check_table(doc, jov::CheckOptions{a.model, false, 1});
    jov::SendRecords records;
    jov::build_send_records(doc.mem, records);
    // The digest ties a resume record to this document and model; any change to either refuses the
    // resume.
    const QString digest = jov::document_digest(doc.mem, a.model);
    jov::SendParts parts = jov::SendParts::of(a.sel.banks, a.sel.freqs, a.sel.trunk, a.sel.chain);
    if (a.resume) {
        if (record.digest != digest)
            return fail(jov::resumetext::changed());
        // Only the parts not yet sent when the transfer was cut off go out.
        parts = record.remaining;
        out(QStringLiteral("Resuming the send cut off at %1").arg(record.reached));
    }

    // The document as it will be sent, kept before anything goes out.
    if (a.backup) {
        const QString folder = backup_folder_of(a);
        QString path, error;
        // The backup is written before the signal handlers are installed and before the port
        // opens; a failure ends the command with nothing sent.
        if (!jov::write_transfer_backup(doc.mem, folder, jov::transferbackup::beforeSend(),
                                        QDateTime::currentDateTime(), &path, &error))
            return fail(QStringLiteral("The backup before the send could not be written in %1: "
                                       "%2. Nothing was sent (--no-backup sends without it).")
                            .arg(folder, error));
        out(QStringLiteral("Backup written: %1").arg(path));
    }

    catch_stop_signals();
    jov::QtSerialPort port;
    jov::Pacing pacing;
    pacing.delay1Ms = a.delay1;
    // The delay is set before scaling, so --pace applies to the clamped --delay as well.
    pacing = pacing.scaled(a.pace);
    if (a.changed) {
        const int code = find_changes(port, a, doc.mem, pacing, parts);
        if (code != ExitOk)
            return code;
        // No part differs: nothing is sent and the command succeeds.
        if (parts.empty())
            return ExitOk;
    }
    // A copy of what is being sent, used for the cut-off text, the resume record and the verify
    // selection.
    const jov::SendParts sending = parts;
    {
        jov::CommSession session(port);
        session.setPacing(pacing);
        session.setPortChoice(port_choice(a.port));
        const auto outcome =
            run_session(session, [&] { return session.startSend(doc.mem, records, parts); });
        // A send counts as complete only when the outcome is Completed and the closing frame went
        // out.
        const bool completed =
            outcome == jov::CommSession::Outcome::Completed && session.closingFrameSent();
        if (!completed) {
            const jov::SendPosition pos = session.sendPosition();
            fail(jov::cut_off_text(sending, pos));
            // A record is kept only when the send got past its start; otherwise a plain retry
            // sends the same.
            if (pos.stage != jov::SendPosition::Stage::NotStarted) {
                jov::ResumeRecord cut;
                cut.digest = digest;
                cut.document = QFileInfo(input).absoluteFilePath();
                cut.model = a.model;
                // Stores a.sel, which on resume already holds the recorded selection, so a second
                // cut-off keeps the first selection.
                cut.banks = a.sel.banks;
                cut.freqs = a.sel.freqs;
                cut.trunk = a.sel.trunk;
                cut.chain = a.sel.chain;
                // Computed from `sending`, so with --changed only the changed parts that did not
                // go out remain.
                cut.remaining = jov::remaining_parts(sending, pos);
                // pos.bank is zero-based: a cut in bank index 2 reads "bank 3".
                cut.reached = pos.stage == jov::SendPosition::Stage::Chain
                                  ? QStringLiteral("the search ranges")
                                  : QStringLiteral("bank %1").arg(pos.bank + 1);
                QString error;
                // A failure to save is reported, but the exit code is the send's failure in either
                // case.
                if (cut.save(resumeFolder, &error))
                    out(QStringLiteral("send %1 --resume sends the rest").arg(input));
                else
                    fail(QStringLiteral("The resume point could not be kept: %1").arg(error));
            }
            return fail(QStringLiteral("send did not complete"));
        }
        // A completed send removes any resume record, including one left by an earlier cut-off.
        jov::ResumeRecord::clear(resumeFolder);
        // Prints the send log's size less one as the record count.
        out(QStringLiteral("Sent %1 records").arg(session.sendLog().size() - 1));
    }
    if (a.verify) {
        LinkArgs v = a;
        // Verifies only what this run sent, which with --changed or --resume is less than the
        // file.
        v.sel = jov::selection_of(sending);
        return verify_send(port, v, doc.mem, pacing);
    }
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
    // The chosen model is set on the document before the read fills it.
    doc.subModel = a.model;

    catch_stop_signals();
    jov::QtSerialPort port;
    jov::CommSession session(port);
    // Read has no --delay, so the default pacing is scaled by --pace alone.
    session.setPacing(jov::Pacing().scaled(a.pace));
    session.setPortChoice(port_choice(a.port));
    bool backupFailed = false;
    // backupFailed turns a kept-read failure into exit 1 even when the output file is written.
    keep_reads(session, a, &backupFailed);
    const auto outcome = run_session(session, [&] { return session.startRead(doc.mem, a.sel); });
    if (outcome != jov::CommSession::Outcome::Completed)
        return fail(QStringLiteral("read did not complete; %1 not written").arg(a.output));
    // A file with banks left out would empty them on the scanner when sent back.
    if (!session.leftOut().isEmpty())
        return fail(QStringLiteral("read left out %1; %2 not written")
                        .arg(session.leftOut().join(QStringLiteral(", ")), a.output));
    QString error;
    if (!jov::write_channel_file(doc.mem, a.output, &error))
        return fail(QStringLiteral("%1: %2").arg(a.output, error));
    out(QStringLiteral("Wrote %1").arg(a.output));
    // The output was written; the exit code still reports a backup that failed.
    return backupFailed ? ExitFailure : ExitOk;
}

int cmd_frame(const QStringList &args)
{
    bool okType = false, okDir = false;
    // args.value gives an empty string for a missing argument, whose conversion fails and clears
    // the ok flag.
    const int type = args.value(0).toInt(&okType);
    const int dir = args.value(1).toInt(&okDir);
    // Takes two or three arguments: a type 0 to 255, a direction 0 or 1, and an optional payload.
    if (args.size() < 2 || args.size() > 3 || !okType || !okDir || type < 0 || type > 255 ||
        (dir != 0 && dir != 1))
        return usage(QStringLiteral(
            "usage: jov433-cli frame TYPE DIR PAYLOAD   (DIR 1 = request, 0 = data)"));
    // A missing payload builds a frame with an empty payload; the frame is printed as hex bytes.
    out(jov::hex_bytes(jov::build_frame(type, dir, args.value(2).toLatin1())));
    return ExitOk;
}

// These objects are built during static initialization and append their commands to commands();
// none asks for a GUI application.
const CommandRegistrar sendCmd("send", cmd_send, SendUsage);
const CommandRegistrar readCmd("read", cmd_read, ReadUsage);
const CommandRegistrar frameCmd("frame", cmd_frame, "frame TYPE DIR PAYLOAD");

} // namespace

#endif // HAVE_JOV_COMMS
