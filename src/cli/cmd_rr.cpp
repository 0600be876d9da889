// jov433-cli rr: one RadioReference call from the command line, the record printed as JSON.
#include "cli/cli_common.h"
#include "cli/rr_login.h"

#ifdef HAVE_JOV_WEBIMPORT

#include "webimport/rr_json.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

#include <QJsonDocument>

#include <functional>

namespace {

using namespace jov;

// Shown by bad() after every argument error and handed to the registrar as the help line for "rr".
const char *const kUsage =
    "rr --endpoint URL --user NAME --password-file FILE [--appkey KEY] [--cache DIR] "
    "[--allow-http] [--timeout SECONDS] OPERATION [NAME=VALUE...]";

// One web-service operation that can be called from the command line. name is matched against the
// first positional argument, params lists the NAME=VALUE pairs it accepts, and run makes the
// service call and turns the record it filled into JSON.
struct Operation
{
    const char *name;
    // runRr fills every name listed here into the hash before run is called, using the default
    // when the name is not given, so the lambdas can index the hash without checking it. runRr
    // treats any negative default as required.
    QList<QPair<const char *, int>> params; // name and default; -1 = required
    // Returns the service call's result. The QJsonValue is written only when the call succeeded.
    std::function<bool(RRService &, const QHash<QString, int> &, QJsonValue &)> run;
};

// Forwards to the to_json overload that matches T, so every lambda below uses the same spelling
// whatever record type the service filled.
template <class T> QJsonValue json(const T &v)
{
    return to_json(v);
}

// A function-local static, built on the first call and shared by the name lookup and by the "one
// of:" list in the error message, which shows the names in this order.
const QList<Operation> &operations()
{
    using P = QHash<QString, int>;
    static const QList<Operation> ops = {
        {"getUserData",
         {},
         [](RRService &rr, const P &, QJsonValue &out) {
             // The comma expression assigns out and then yields true. The lambda therefore returns
             // what the service call returned and writes out only on success. Every entry below
             // uses the same pattern.
             return rr.getUserData() && (out = json(rr.user), true);
         }},
        {"getTrsFlavor",
         {{"id", 0}},
         [](RRService &rr, const P &, QJsonValue &out) {
             return rr.getTrsFlavor() && (out = json(rr.systemFlavors), true);
         }},
        {"getTrsType",
         {{"id", 0}},
         [](RRService &rr, const P &, QJsonValue &out) {
             return rr.getTrsType() && (out = json(rr.systemTypes), true);
         }},
        {"getTrsVoice",
         {{"id", 0}},
         [](RRService &rr, const P &, QJsonValue &out) {
             return rr.getTrsVoice() && (out = json(rr.systemVoices), true);
         }},
        {"getMode",
         {{"mode", 0}},
         [](RRService &rr, const P &, QJsonValue &out) {
             return rr.getMode() && (out = json(rr.modes), true);
         }},
        {"getTag",
         {{"id", 0}},
         [](RRService &rr, const P &, QJsonValue &out) {
             return rr.getTag() && (out = json(rr.tags), true);
         }},
        {"getCountryInfo",
         {{"coid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             // operator[] on a const QHash returns the value. The name is always present here
             // because missing names were filled from their defaults, or refused, before run.
             return rr.getCountryInfo(p[QStringLiteral("coid")]) && (out = json(rr.states), true);
         }},
        {"getStateInfo",
         {{"stid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getStateInfo(p[QStringLiteral("stid")]) && (out = json(rr.stateInfo), true);
         }},
        {"getCountyInfo",
         {{"ctid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getCountyInfo(p[QStringLiteral("ctid")]) &&
                    (out = json(rr.countyInfo), true);
         }},
        {"getAgencyInfo",
         {{"aid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getAgencyInfo(p[QStringLiteral("aid")]) && (out = json(rr.agencyInfo), true);
         }},
        {"getTrsSites",
         {{"sid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getTrsSites(p[QStringLiteral("sid")]) && (out = json(rr.sites), true);
         }},
        {"getTrsDetails",
         {{"sid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getTrsDetails(p[QStringLiteral("sid")]) && (out = json(rr.trsDetails), true);
         }},
        {"getTrsTalkgroupCats",
         {{"sid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             return rr.getTrsTalkgroupCats(p[QStringLiteral("sid")]) &&
                    (out = json(rr.talkgroupCats), true);
         }},
        {"getTrsTalkgroups",
         {{"sid", -1}, {"tgCid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             // This list is local and filled through the out-parameter, unlike the operations
             // above that read a member of rr afterwards.
             QList<RRTalkgroup> list;
             return rr.getTrsTalkgroups(p[QStringLiteral("sid")], p[QStringLiteral("tgCid")],
                                        list) &&
                    (out = json(list), true);
         }},
        {"getSubcatFreqs",
         {{"scid", -1}},
         [](RRService &rr, const P &p, QJsonValue &out) {
             QList<RRFrequency> list;
             return rr.getSubcatFreqs(p[QStringLiteral("scid")], list) && (out = json(list), true);
         }},
    };
    return ops;
}

// Prefixes the command name, appends the usage line and returns whatever jovcli::usage returns as
// the exit code.
int bad(const QString &why)
{
    return jovcli::usage(QStringLiteral("jov433-cli rr: ") + why + QStringLiteral("\nusage: ") +
                         QString::fromLatin1(kUsage));
}

// Writes each message to stderr as UTF-8, one per line.
void printMessages(const QStringList &messages)
{
    for (const QString &m : messages) {
        const QByteArray b = m.toUtf8();
        std::fprintf(stderr, "%s\n", b.constData());
    }
}

int runRr(const QStringList &args)
{
    jovcli::RrLogin login;
    QStringList rest;
    // take_login_option may move i past an option's value, so the loop's ++i skips that value.
    // Anything it does not take is either an unknown "--" option or a positional argument.
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString why;
        switch (jovcli::take_login_option(args, i, login, &why)) {
        case jovcli::OptionTaken::Yes:
            continue;
        case jovcli::OptionTaken::Bad:
            return bad(why);
        case jovcli::OptionTaken::No:
            break;
        }
        // Rejecting every other "--" argument here keeps a mistyped option from being read as the
        // operation name or as a NAME=VALUE pair.
        if (args[i].startsWith(QLatin1String("--")))
            return bad(QStringLiteral("unknown option ") + args[i]);
        rest << args[i];
    }
    // Checked only after the loop, so the login options may appear in any order and anywhere among
    // the positional arguments.
    if (QString why; !jovcli::login_complete(login, &why))
        return bad(why);
    if (rest.isEmpty())
        return bad(QStringLiteral("no operation given"));

    const QString opName = rest.takeFirst();
    const Operation *op = nullptr;
    // The names in operations() are distinct, so at most one entry matches. The match is
    // case-sensitive.
    for (const Operation &o : operations())
        if (QLatin1String(o.name) == opName)
            op = &o;
    if (!op) {
        QStringList names;
        for (const Operation &o : operations())
            names << QString::fromLatin1(o.name);
        return bad(
            QStringLiteral("unknown operation \"%1\"; one of: %2").arg(opName, names.join(u' ')));
    }
    QHash<QString, int> params;
    for (const QString &r : rest) {
        // indexOf gives -1 when there is no '='. left(-1) then returns the whole string, so a bare
        // "sid" gets the known name "sid", and it is the eq <= 0 test that refuses it. "=5" gives
        // eq 0 and is refused too.
        const qsizetype eq = r.indexOf(u'=');
        const QString name = r.left(eq);
        bool known = false;
        for (const auto &p : op->params)
            known = known || QLatin1String(p.first) == name;
        if (eq <= 0 || !known)
            return bad(QStringLiteral("%1 takes no parameter \"%2\"").arg(opName, r));
        bool ok = false;
        // Parsed as a decimal int. "sid=" and "sid=x" fail. A name given twice keeps the later
        // value, so "sid=1 sid=2" runs with 2.
        const int value = r.mid(eq + 1).toInt(&ok);
        if (!ok)
            return bad(QStringLiteral("%1 must be a whole number").arg(name));
        params.insert(name, value);
    }
    // Fills the defaults and refuses missing required names. For example, "getTrsTalkgroups sid=5"
    // stops with "getTrsTalkgroups needs tgCid=NUMBER".
    for (const auto &p : op->params) {
        const QString name = QString::fromLatin1(p.first);
        if (!params.contains(name)) {
            if (p.second < 0)
                return bad(QStringLiteral("%1 needs %2=NUMBER").arg(opName, name));
            params.insert(name, p.second);
        }
    }

    // Runs only after every argument is valid, so a usage error never reads the password file or
    // creates the cache folder.
    QString password, error;
    if (!jovcli::prepare_login(login, &password, &error))
        return jovcli::fail(QStringLiteral("jov433-cli rr: ") + error);

    SoapClient client(login.config);
    client.setLogin(login.user, password);
    RRService rr(client);
    QJsonValue result;
    // The && short-circuits, so the operation runs only when InitSoap succeeds.
    const bool ok = client.InitSoap() && op->run(rr, params, result);
    // The client's messages go to stderr on success and on failure alike, before the exit code is
    // chosen.
    printMessages(client.takeMessages());
    if (!ok)
        return jovcli::ExitFailure;
    // QJsonDocument holds only an array or an object. A result that is not an array is written
    // through toObject(), which in Qt gives an empty object for any other kind of value.
    const QByteArray out = result.isArray() ? QJsonDocument(result.toArray()).toJson()
                                            : QJsonDocument(result.toObject()).toJson();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return jovcli::ExitOk;
}

// A namespace-scope object, so the "rr" command is registered during static initialisation, before
// main looks it up.
const jovcli::CommandRegistrar registrar("rr", runRr, kUsage);

} // namespace

#endif
