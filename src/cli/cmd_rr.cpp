// jov433-cli rr: one RadioReference call from the command line, the record printed as JSON.
#include "cli/cli_common.h"

#include "core/settings/folders.h"

#ifdef HAVE_JOV_WEBIMPORT

#include "webimport/rr_json.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <functional>

namespace {

using namespace jov;

const char *const kUsage =
    "rr --endpoint URL --user NAME --password-file FILE [--appkey KEY] [--cache DIR] "
    "[--allow-http] [--timeout SECONDS] OPERATION [NAME=VALUE...]";

struct Operation
{
    const char *name;
    QList<QPair<const char *, int>> params; // name and default; -1 = required
    std::function<bool(RRService &, const QHash<QString, int> &, QJsonValue &)> run;
};

template <class T> QJsonValue json(const T &v)
{
    return to_json(v);
}

const QList<Operation> &operations()
{
    using P = QHash<QString, int>;
    static const QList<Operation> ops = {
        {"getUserData",
         {},
         [](RRService &rr, const P &, QJsonValue &out) {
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

QString defaultCacheFolder()
{
    return jov::Folders::appDataRoot() + QStringLiteral("/vemarsoap/JOV433");
}

int bad(const QString &why)
{
    return jovcli::usage(QStringLiteral("jov433-cli rr: ") + why + QStringLiteral("\nusage: ") +
                         QString::fromLatin1(kUsage));
}

void printMessages(const QStringList &messages)
{
    for (const QString &m : messages) {
        const QByteArray b = m.toUtf8();
        std::fprintf(stderr, "%s\n", b.constData());
    }
}

int runRr(const QStringList &args)
{
    SoapConfig config;
    QString user, passwordFile;
    bool haveUser = false;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--endpoint")) {
            if (!value(config.endpoint))
                return bad(QStringLiteral("--endpoint needs a URL"));
            if (!config.endpoint.endsWith(u'/'))
                config.endpoint += u'/';
        } else if (a == QLatin1String("--user")) {
            if (!value(user))
                return bad(QStringLiteral("--user needs a name"));
            haveUser = true;
        } else if (a == QLatin1String("--password-file")) {
            if (!value(passwordFile))
                return bad(QStringLiteral("--password-file needs a file"));
        } else if (a == QLatin1String("--appkey")) {
            bool ok = false;
            if (!value(v) || (config.appKey = v.toUInt(&ok), !ok))
                return bad(QStringLiteral("--appkey needs a decimal number"));
        } else if (a == QLatin1String("--cache")) {
            if (!value(config.dataFolder))
                return bad(QStringLiteral("--cache needs a folder"));
        } else if (a == QLatin1String("--allow-http")) {
            config.allowPlainHttp = true;
        } else if (a == QLatin1String("--timeout")) {
            bool ok = false;
            const int s = value(v) ? v.toInt(&ok) : 0;
            if (!ok || s <= 0)
                return bad(QStringLiteral("--timeout needs a number of seconds"));
            config.timeoutMs = s * 1000;
        } else if (a == QLatin1String("--password")) {
            return bad(QStringLiteral(
                "the password is read from --password-file, never from the command line"));
        } else if (a.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("unknown option ") + a);
        } else {
            rest << a;
        }
    }
    if (!haveUser || user.isEmpty())
        return bad(QStringLiteral("--user is required"));
    if (passwordFile.isEmpty())
        return bad(QStringLiteral("--password-file is required"));
    if (rest.isEmpty())
        return bad(QStringLiteral("no operation given"));

    const QString opName = rest.takeFirst();
    const Operation *op = nullptr;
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
        const qsizetype eq = r.indexOf(u'=');
        const QString name = r.left(eq);
        bool known = false;
        for (const auto &p : op->params)
            known = known || QLatin1String(p.first) == name;
        if (eq <= 0 || !known)
            return bad(QStringLiteral("%1 takes no parameter \"%2\"").arg(opName, r));
        bool ok = false;
        const int value = r.mid(eq + 1).toInt(&ok);
        if (!ok)
            return bad(QStringLiteral("%1 must be a whole number").arg(name));
        params.insert(name, value);
    }
    for (const auto &p : op->params) {
        const QString name = QString::fromLatin1(p.first);
        if (!params.contains(name)) {
            if (p.second < 0)
                return bad(QStringLiteral("%1 needs %2=NUMBER").arg(opName, name));
            params.insert(name, p.second);
        }
    }

    QFile pf(passwordFile);
    if (!pf.open(QIODevice::ReadOnly))
        return jovcli::fail(QStringLiteral("jov433-cli rr: cannot read the password file: ") +
                            pf.errorString());
    QByteArray pw = pf.readLine();
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);

    if (config.dataFolder.isEmpty())
        config.dataFolder = defaultCacheFolder();
    if (!QDir().mkpath(config.dataFolder))
        return jovcli::fail(QStringLiteral("jov433-cli rr: cannot create the folder ") +
                            config.dataFolder);

    SoapClient client(config);
    client.setLogin(user, QString::fromUtf8(pw));
    RRService rr(client);
    QJsonValue result;
    const bool ok = client.InitSoap() && op->run(rr, params, result);
    printMessages(client.takeMessages());
    if (!ok)
        return jovcli::ExitFailure;
    const QByteArray out = result.isArray() ? QJsonDocument(result.toArray()).toJson()
                                            : QJsonDocument(result.toObject()).toJson();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return jovcli::ExitOk;
}

const jovcli::CommandRegistrar registrar("rr", runRr, kUsage);

} // namespace

#endif
