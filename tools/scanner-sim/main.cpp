// pro433-sim: a simulated PRO-433 family scanner on a pseudo-terminal.
//
// It opens a pseudo-terminal pair, prints the device the program should open on its first line,
// and then answers frames the way the scanner does until it is killed (or, with --once, until
// the closing frame). See docs/scanner-link.md.
#include "sim_scanner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

namespace {

// Written only by the signal handler and read by the main loop's condition; sig_atomic_t makes
// that write valid inside a handler.
volatile std::sig_atomic_t g_quit = 0;
void on_signal(int)
{
    g_quit = 1;
}

// The --log file replaces stderr here when it opens; the file stays open until the process exits.
FILE *g_log = stderr;
void log_line(const QString &line)
{
    const QByteArray b = line.toLocal8Bit();
    // Each line is flushed so the log can be followed while the simulator runs until it is killed.
    std::fprintf(g_log, "pro433-sim: %s\n", b.constData());
    std::fflush(g_log);
}

// Any other --model value falls back to PRO-433, e.g. "999" gives "PRO-433".
QString model_ident(const QString &model)
{
    if (model == QLatin1String("528"))
        return QStringLiteral("PRO-528");
    if (model == QLatin1String("2051"))
        return QStringLiteral("PRO-2051");
    return QStringLiteral("PRO-433");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pro433-sim"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Simulated PRO-433 / PRO-528 / PRO-2051 scanner on a pseudo-terminal."));
    p.addHelpOption();
    const QCommandLineOption modelOpt(QStringLiteral("model"),
                                      QStringLiteral("433, 528 or 2051 (default 433)."),
                                      QStringLiteral("N"), QStringLiteral("433"));
    const QCommandLineOption identOpt(
        QStringLiteral("ident"),
        QStringLiteral("Text answered to the identify frame (default: the model name)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption muteOpt(QStringLiteral("mute"),
                                     QStringLiteral("Never answer anything."));
    const QCommandLineOption memoryOpt(
        QStringLiteral("memory"),
        QStringLiteral("Memory file (the simulator's own record lines) to load at start (when it "
                       "exists) and to save after every closing frame and at exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption onceOpt(QStringLiteral("once"),
                                     QStringLiteral("Exit after the first closing frame."));
    const QCommandLineOption slowOpt(QStringLiteral("slow"),
                                     QStringLiteral("Send replies at this many bytes per second."),
                                     QStringLiteral("BPS"));
    const QCommandLineOption dropOpt(
        QStringLiteral("drop"),
        QStringLiteral("Do not answer requests with these payloads (comma list, e.g. "
                       "C201,I15,B3,J1)."),
        QStringLiteral("LIST"));
    const QCommandLineOption garbleOpt(QStringLiteral("garble"),
                                       QStringLiteral("Corrupt every Nth reply byte."),
                                       QStringLiteral("N"));
    const QCommandLineOption endlessOpt(
        QStringLiteral("endless"),
        QStringLiteral("After the reply to a request with one of these payloads, keep sending "
                       "(the reply over and over) until the closing frame (comma list)."),
        QStringLiteral("LIST"));
    const QCommandLineOption hangupOpt(
        QStringLiteral("hangup-after"),
        QStringLiteral("Close the line and exit after N frames were received."),
        QStringLiteral("N"));
    const QCommandLineOption corruptOpt(
        QStringLiteral("corrupt-store"),
        QStringLiteral("Keep every Nth channel or talkgroup record stored altered (its last "
                       "frequency digit or its lockout flag); each one is logged."),
        QStringLiteral("N"));
    const QCommandLineOption logOpt(QStringLiteral("log"),
                                    QStringLiteral("Write the log here instead of stderr."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption traceOpt(QStringLiteral("trace"),
                                      QStringLiteral("Log every frame received."));
    p.addOptions({modelOpt, identOpt, muteOpt, memoryOpt, onceOpt, slowOpt, dropOpt, garbleOpt,
                  endlessOpt, hangupOpt, corruptOpt, logOpt, traceOpt});
    p.process(app);

    // When the log file cannot be opened, logging stays on stderr without a message.
    if (p.isSet(logOpt)) {
        const QByteArray path = QFile::encodeName(p.value(logOpt));
        if (FILE *f = std::fopen(path.constData(), "a"))
            g_log = f;
    }
    // --ident wins over the name derived from --model.
    QString ident = p.isSet(identOpt) ? p.value(identOpt) : model_ident(p.value(modelOpt));
    if (p.isSet(muteOpt))
        ident.clear();
    jov::sim::SimScanner scanner(ident);
    const QString memoryFile = p.value(memoryOpt);
    // A memory file that does not exist yet is not an error: the scanner starts empty. A file that
    // exists but does not load ends the run with exit code 1, before the pseudo-terminal is
    // opened.
    if (!memoryFile.isEmpty() && QFile::exists(memoryFile)) {
        QString error;
        if (!scanner.load(memoryFile, &error)) {
            log_line(QStringLiteral("cannot load %1: %2").arg(memoryFile, error));
            return 1;
        }
    }
    // Only what arrives over the line goes bad, not what was loaded.
    scanner.setCorruptEvery(p.value(corruptOpt).toInt());
    // Unset options give empty text here and 0 from toInt() below, and 0 turns off slowing,
    // garbling, hanging up and stored-record corruption.
    const QStringList drops = p.value(dropOpt).split(u',', Qt::SkipEmptyParts);
    const QStringList endless = p.value(endlessOpt).split(u',', Qt::SkipEmptyParts);
    const int bytesPerSecond = p.value(slowOpt).toInt();
    const int garbleEvery = p.value(garbleOpt).toInt();
    const int hangupAfter = p.value(hangupOpt).toInt();
    const bool trace = p.isSet(traceOpt);
    const bool mute = p.isSet(muteOpt);

    struct termios raw
    {
    };
    // Raw mode stops the line discipline from echoing or translating bytes, so the 0x0D
    // terminators and other frame bytes pass through unchanged.
    cfmakeraw(&raw);
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        log_line(
            QStringLiteral("openpty failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    // Our own handle on the terminal side keeps the line up while the program closes and
    // reopens its port.
    std::printf("%s\n", name);
    std::fflush(stdout);

    // The handlers only set g_quit; a signal during poll() gives EINTR, and the loop then tests
    // the flag.
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    std::signal(SIGHUP, on_signal);

    // Called after each closing frame and once on leaving the loop; without --memory it does
    // nothing.
    const auto save = [&] {
        if (memoryFile.isEmpty())
            return;
        QString error;
        if (!scanner.save(memoryFile, &error))
            log_line(QStringLiteral("cannot save %1: %2").arg(memoryFile, error));
    };

    jov::sim::FrameDecoder reader;
    QByteArray out;
    qint64 garbleCount = 0;
    int framesSeen = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 sentSince = 0;
    qint64 rateStart = 0;
    QByteArray streaming; // repeated without end while set
    while (!g_quit) {
        // The queue is refilled with whole copies of the stream until it holds at least 64 KiB;
        // e.g. a 20-byte reply is added 3277 times, since 3276 copies give only 65520 bytes.
        while (!streaming.isEmpty() && out.size() < 64 * 1024)
            out += streaming;
        struct pollfd pfd
        {
            master, POLLIN, 0
        };
        if (!out.isEmpty())
            pfd.events |= POLLOUT;
        // With nothing queued, poll waits up to 100 ms; with output pending it returns after 2 ms,
        // so a rate-limited queue is re-checked often. EINTR is not fatal and leads back to the
        // g_quit test.
        const int ready = ::poll(&pfd, 1, out.isEmpty() ? 100 : 2);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && (pfd.revents & POLLIN)) {
            char buf[4096];
            // Reading the master side yields whatever the program wrote to its port.
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                reader.feed(QByteArray(buf, int(n)));
                jov::sim::SimFrame frame;
                QStringList problems;
                QStringList traceLines;
                const auto logBatch = [&] {
                    for (const QString &l : traceLines)
                        log_line(l);
                    for (const QString &l : problems)
                        log_line(l);
                };
                // Every complete frame in the buffer is handled in turn; a partial frame stays in
                // the decoder for the next read.
                while (reader.next(frame, &problems)) {
                    ++framesSeen;
                    // Under --mute handle() is not called, so no record is stored and
                    // closingSeen() never becomes true.
                    QByteArray reply =
                        mute ? QByteArray()
                             : scanner.handle(frame, &problems, trace ? &traceLines : nullptr);
                    // Drops apply only to requests, matched on the whole payload text, e.g.
                    // "C201".
                    if (frame.direction == jov::sim::SimRequest &&
                        drops.contains(QString::fromLatin1(frame.payload))) {
                        traceLines << QStringLiteral("dropping the reply to %1")
                                          .arg(QString::fromLatin1(frame.payload));
                        reply.clear();
                    }
                    // The count runs across all replies, so with N = 3 every third byte sent
                    // overall is XORed with 0x24, whatever the reply boundaries; bytes of dropped
                    // replies are not counted.
                    if (garbleEvery > 0)
                        for (char &c : reply)
                            if (++garbleCount % garbleEvery == 0)
                                c = char(c ^ 0x24);
                    if (frame.direction == jov::sim::SimRequest &&
                        endless.contains(QString::fromLatin1(frame.payload))) {
                        traceLines << QStringLiteral("sending without end after %1")
                                          .arg(QString::fromLatin1(frame.payload));
                        // An empty reply (dropped or unanswered) is replaced by 64 '~' bytes, so
                        // the line still keeps filling.
                        streaming = reply.isEmpty() ? QByteArray(64, '~') : reply;
                    }
                    // Rate accounting restarts when the queue was empty, so idle time earns no
                    // credit for a later burst.
                    if (out.isEmpty()) {
                        rateStart = clock.elapsed();
                        sentSince = 0;
                    }
                    out += reply;
                    // On a closing frame, pending replies and any stream are discarded, bytes
                    // already sent toward the program but still unread on the terminal side are
                    // flushed, and memory is saved.
                    if (scanner.closingSeen()) {
                        out.clear();
                        streaming.clear();
                        tcflush(slave, TCIFLUSH);
                        save();
                    }
                    // Every decoded frame counts, answered or not; this path logs what is pending
                    // and closes both ends, without a save.
                    if (hangupAfter > 0 && framesSeen >= hangupAfter) {
                        logBatch();
                        log_line(QStringLiteral("hanging up after %1 frames").arg(framesSeen));
                        ::close(master);
                        ::close(slave);
                        return 0;
                    }
                }
                logBatch();
                // The flag is cleared only after all frames of this read are handled, so --once
                // exits after the read that held the closing frame.
                if (scanner.closingSeen()) {
                    scanner.clearClosing();
                    if (p.isSet(onceOpt))
                        break;
                }
            }
        }
        if (!out.isEmpty() && ready > 0 && (pfd.revents & POLLOUT)) {
            qsizetype allowed = out.size();
            if (bytesPerSecond > 0) {
                // Bytes allowed so far minus bytes sent, e.g. 960 bytes per second, 500 ms since
                // rateStart and 300 sent gives 480 - 300 = 180.
                const qint64 due =
                    (clock.elapsed() - rateStart) * bytesPerSecond / 1000 - sentSince;
                allowed = qBound<qsizetype>(0, due, out.size());
            }
            if (allowed > 0) {
                const ssize_t w = ::write(master, out.constData(), size_t(allowed));
                if (w > 0) {
                    // A partial write removes only the bytes written; the rest waits for the next
                    // POLLOUT.
                    out.remove(0, w);
                    sentSince += w;
                }
            }
        }
    }
    // Reached through a signal, --once or a poll() error, and saves memory one last time.
    save();
    ::close(master);
    ::close(slave);
    return 0;
}
