/*
 * Turns the connection options that rr and rr-import share into an RrLogin and gets it ready for
 * the first web-service call. The order is fixed: take_login_option is tried on each argument,
 * login_complete runs once all arguments are parsed, and prepare_login runs last, just before the
 * SOAP client is built. Only prepare_login touches the file system. It reads the password file and
 * may create the cache folder, so a command line that fails the first two steps never opens the
 * password file.
 */
#include "cli/rr_login.h"

#ifdef HAVE_JOV_WEBIMPORT

#include "core/settings/folders.h"

#include <QDir>
#include <QFile>

namespace jovcli {

OptionTaken take_login_option(const QStringList &args, qsizetype &i, RrLogin &login, QString *why)
{
    const QString &a = args[i];
    QString v;
    // Takes the next argument into v and moves the caller's index past it, so the caller's loop
    // skips the value.
    const auto value = [&] {
        if (i + 1 >= args.size())
            return false;
        v = args[++i];
        return true;
    };
    // Stores the reason in *why and yields Bad. why must therefore point to a string whenever an
    // option can be refused.
    const auto refuse = [why](const QString &text) {
        *why = text;
        return OptionTaken::Bad;
    };
    if (a == u"--endpoint") {
        if (!value())
            return refuse(QStringLiteral("--endpoint needs a URL"));
        login.config.endpoint = v.endsWith(u'/') ? v : v + u'/';
    } else if (a == u"--user") {
        if (!value())
            return refuse(QStringLiteral("--user needs a name"));
        login.user = v;
    } else if (a == u"--password-file") {
        if (!value())
            return refuse(QStringLiteral("--password-file needs a file"));
        login.passwordFile = v;
    } else if (a == u"--password") {
        return refuse(QStringLiteral(
            "the password is read from --password-file, never from the command line"));
    } else if (a == u"--allow-http") {
        login.config.allowPlainHttp = true;
    } else if (a == u"--appkey") {
        bool ok = false;
        // The comma expression stores the parsed value and then tests ok. A missing value, "12x"
        // or "-1" is refused, because toUInt accepts only unsigned decimal text.
        if (!value() || (login.config.appKey = v.toUInt(&ok), !ok))
            return refuse(QStringLiteral("--appkey needs a decimal number"));
    } else if (a == u"--cache") {
        if (!value())
            return refuse(QStringLiteral("--cache needs a folder"));
        login.config.dataFolder = v;
    } else if (a == u"--timeout") {
        bool ok = false;
        const int s = value() ? v.toInt(&ok) : 0;
        // Accepts 1..3600 seconds and stores milliseconds, so "--timeout 30" gives 30000.
        if (!ok || s < 1 || s > 3600)
            return refuse(QStringLiteral("--timeout needs a number of seconds"));
        login.config.timeoutMs = s * 1000;
    } else {
        // i is left unchanged, so the caller can handle the argument itself.
        return OptionTaken::No;
    }
    return OptionTaken::Yes;
}

bool login_complete(const RrLogin &login, QString *why)
{
    // The user is checked first, so when both are missing only "--user is required" is reported.
    if (login.user.isEmpty())
        *why = QStringLiteral("--user is required");
    else if (login.passwordFile.isEmpty())
        *why = QStringLiteral("--password-file is required");
    else
        return true;
    return false;
}

bool prepare_login(RrLogin &login, QString *password, QString *error)
{
    QFile pf(login.passwordFile);
    if (!pf.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the password file: ") + pf.errorString();
        return false;
    }
    // Only the first line is the password. Trailing CR and LF characters are removed, so
    // "secret\r\n" gives "secret", and an empty file gives an empty password.
    QByteArray pw = pf.readLine();
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);
    *password = QString::fromUtf8(pw);
    // Without --cache, the cache lives in a fixed folder under the application data root.
    if (login.config.dataFolder.isEmpty())
        login.config.dataFolder = jov::Folders::appDataRoot() + QStringLiteral("/vemarsoap/JOV433");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(login.config.dataFolder)) {
        *error = QStringLiteral("cannot create the folder ") + login.config.dataFolder;
        return false;
    }
    return true;
}

} // namespace jovcli

#endif
