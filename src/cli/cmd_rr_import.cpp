// jov433-cli rr-import: browse to a county, agency or trunked system as the import window does,
// tick rows and import them into one bank of a channel data file.
#include "cli/cli_common.h"
#include "cli/rr_login.h"

#ifdef HAVE_JOV_WEBIMPORT

#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"
#include "webimport/rr_browse.h"
#include "webimport/rr_import.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

namespace {

using namespace jov;

// Shown after "jov433-cli " by bad() and handed to the registrar as the help line for "rr-import".
const char *const kUsage =
    "rr-import --endpoint URL --user U --password-file F [--allow-http] [--appkey K] "
    "[--cache DIR] [--timeout SECONDS] (--county CTID | --agency AID | --system SID) --bank N "
    "[--start CH] [--all | --tick KEY,...] [--remove-spaces] [--display-tags] "
    "[--upper] [--primary-cc] [--alternate-cc] [--name keep | --name agency | --name custom:TEXT] "
    "--into DOC.rsm -o OUT.rsm";

int bad(const QString &why)
{
    return jovcli::usage(QStringLiteral("jov433-cli rr-import: ") + why +
                         QStringLiteral("\nusage: jov433-cli ") + QString::fromLatin1(kUsage));
}

// Turns carriage returns into line feeds so that messages broken with '\r' print as separate
// lines, then ends the text with a newline.
void print(FILE *to, const QString &text)
{
    QString t = text;
    t.replace(u'\r', u'\n');
    const QByteArray b = t.toUtf8();
    std::fprintf(to, "%s\n", b.constData());
}

// Parses the arguments and reads the channel file, then logs in and browses the chosen county,
// agency or trunked system into import tables. It ticks the rows asked for, imports them into one
// bank and writes the result to a new file. Every check that needs no network runs before the
// password is read.
int runRrImport(const QStringList &args)
{
    jovcli::RrLogin login;
    // The bank name is kept unless --name says otherwise.
    QString into, output, ticks, name = QStringLiteral("keep");
    enum { None, County, Agency, System } target = None;
    int targetId = 0, bank = 0;
    bool all = false;
    ImportOptions o;
    // Every tag option and both colour-code options start off, so only the flags given on the
    // command line turn them on.
    o.tags = TagOptions{false, false, false};
    o.primaryCc = o.alternateCc = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString v;
        // Takes the next argument into v and moves i past it. It returns false when no argument
        // follows.
        const auto value = [&] {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        // Reads the next argument as an int within [lo, hi]. When the value is missing, out
        // becomes 0 and the call fails. --bank therefore accepts 1..RealBankCount only.
        const auto number = [&](int lo, int hi, int *out) {
            bool ok = false;
            *out = value() ? v.toInt(&ok) : 0;
            return ok && *out >= lo && *out <= hi;
        };
        QString why;
        // The shared login options are tried first, so they are accepted anywhere on the line.
        const jovcli::OptionTaken taken = jovcli::take_login_option(args, i, login, &why);
        if (taken == jovcli::OptionTaken::Bad)
            return bad(why);
        if (taken == jovcli::OptionTaken::Yes)
            continue;
        if (a == u"--county" || a == u"--agency" || a == u"--system") {
            // A second target option is refused even when it repeats the same kind.
            if (target != None)
                return bad(QStringLiteral("give one of --county, --agency, --system"));
            target = a == u"--county" ? County : a == u"--agency" ? Agency : System;
            if (!number(1, std::numeric_limits<int>::max(), &targetId))
                return bad(a + QStringLiteral(" needs a number"));
        } else if (a == u"--bank") {
            if (!number(1, RealBankCount, &bank))
                return bad(QStringLiteral("--bank needs a bank number 1..10"));
        } else if (a == u"--start") {
            if (!value())
                return bad(QStringLiteral("--start needs a channel"));
            o.startText = v;
        } else if (a == u"--all") {
            all = true;
        } else if (a == u"--tick") {
            if (!value() || v.isEmpty())
                return bad(QStringLiteral("--tick needs keys"));
            // Repeated --tick options add up: "--tick a,b --tick c" gives "a,b,c".
            ticks += (ticks.isEmpty() ? QString() : QStringLiteral(",")) + v;
        } else if (a == u"--remove-spaces") {
            o.tags.removeSpaces = true;
        } else if (a == u"--display-tags") {
            o.tags.displayTags = true;
        } else if (a == u"--upper") {
            o.tags.upperCase = true;
        } else if (a == u"--primary-cc") {
            o.primaryCc = true;
        } else if (a == u"--alternate-cc") {
            o.alternateCc = true;
        } else if (a == u"--name") {
            if (!value())
                return bad(QStringLiteral("--name needs keep, agency or custom:TEXT"));
            name = v;
        } else if (a == u"--into") {
            if (!value())
                return bad(QStringLiteral("--into needs a file"));
            into = v;
        } else if (a == u"-o") {
            if (!value())
                return bad(QStringLiteral("-o needs a file"));
            output = v;
        } else {
            return bad(QStringLiteral("unknown argument ") + a);
        }
    }
    if (QString why; !jovcli::login_complete(login, &why))
        return bad(why);
    if (target == None)
        return bad(QStringLiteral("give one of --county, --agency, --system"));
    if (bank == 0)
        return bad(QStringLiteral("--bank is required"));
    // True when both --all and --tick were given, or when neither was. For example, all=false with
    // no ticks compares false with false and is refused.
    if (all == !ticks.isEmpty())
        return bad(QStringLiteral("give either --all or --tick KEY,..."));
    if (into.isEmpty() || output.isEmpty())
        return bad(QStringLiteral("--into DOC.rsm and -o OUT.rsm are required"));
    if (name == u"keep") {
        o.nameChoice = BankNameChoice::Keep;
    } else if (name == u"agency") {
        o.nameChoice = BankNameChoice::AgencyName;
    } else if (name.startsWith(u"custom:")) {
        o.nameChoice = BankNameChoice::Custom;
        // Drops the 7-character "custom:" prefix, so "custom:" alone leaves an empty custom name.
        o.customName = name.mid(7);
    } else {
        return bad(QStringLiteral("--name is keep, agency or custom:TEXT"));
    }
    // From here on the bank is zero-based, as ImportOptions and mem.banks use it.
    o.bank = bank - 1;

    Memory mem;
    // The input file is read before the login, so an unreadable or invalid file fails without
    // reading the password or using the network.
    const ReadResult read = read_channel_file(into, mem);
    if (!read.ok)
        return jovcli::fail(into + QStringLiteral(": ") + read.message());

    QString password, loginError;
    if (!jovcli::prepare_login(login, &password, &loginError))
        return jovcli::fail(QStringLiteral("jov433-cli rr-import: ") + loginError);

    SoapClient client(login.config);
    client.setLogin(login.user, password);
    RRService rr(client);
    // Prints the messages the client gathered, then the optional reason, and returns the failure
    // code. Every network step below ends through it.
    const auto failed = [&](const QString &why) {
        for (const QString &m : client.takeMessages())
            print(stderr, m);
        if (!why.isEmpty())
            print(stderr, why);
        return jovcli::ExitFailure;
    };
    // The && short-circuits, so getUserData runs only after InitSoap succeeds. A false loggedIn()
    // after a successful call gets its own message.
    if (!client.InitSoap() || !rr.getUserData())
        return failed(QString());
    if (!rr.loggedIn())
        return failed(QStringLiteral("No Response From Web Service."));
    // Runs once, before any tree is built or any system details are set.
    fetch_lookup_lists(rr);

    ImportTables tables;
    SystemDetails system;
    // --system keeps TrunkSystems, --county uses Conventional and --agency uses Agencies.
    ImportView view = ImportView::TrunkSystems;
    if (target == County) {
        view = ImportView::Conventional;
        if (!rr.getCountyInfo(targetId))
            return failed(QString());
        // Any result other than FetchResult::Done counts as a failure.
        if (fetch_subcat_freqs(rr, rr.countyInfo.cats) != FetchResult::Done)
            return failed(QString());
        build_frequency_tree(rr.countyInfo.cats, rr.modes, tables);
        o.agencyName = rr.countyInfo.countyName;
    } else if (target == Agency) {
        view = ImportView::Agencies;
        if (!rr.getAgencyInfo(targetId))
            return failed(QString());
        if (fetch_subcat_freqs(rr, rr.agencyInfo.cats) != FetchResult::Done)
            return failed(QString());
        build_frequency_tree(rr.agencyInfo.cats, rr.modes, tables);
        o.agencyName = rr.agencyInfo.agencyName;
    } else {
        // The three calls use the same system id and run in this order. The first one that fails
        // stops the rest.
        if (!rr.getTrsSites(targetId) || !rr.getTrsDetails(targetId) ||
            !rr.getTrsTalkgroupCats(targetId))
            return failed(QString());
        set_system_details(system, rr.trsDetails, rr.systemTypes, rr.systemFlavors,
                           rr.systemVoices);
        if (fetch_talkgroups(rr, targetId, rr.talkgroupCats) != FetchResult::Done)
            return failed(QString());
        build_site_tree(rr.sites, tables);
        build_talkgroup_tree(rr.talkgroupCats, tables);
        o.agencyName = trunked_system_text(rr.trsDetails.sName, rr.trsDetails.sType);
    }
    // The messages from browsing are printed even when every call succeeded.
    for (const QString &m : client.takeMessages())
        print(stderr, m);

    if (all) {
        const QStringList keys = tables.keys();
        // --all ticks every key the tables hold.
        tick_rows(tables, QSet<QString>(keys.begin(), keys.end()));
    } else {
        // Empty pieces are skipped, so "a,,b" ticks a and b. Any key that matches no row stops the
        // command before anything is imported or written.
        const QStringList unknown = tick_rows_below(tables, ticks.split(u',', Qt::SkipEmptyParts));
        if (!unknown.isEmpty())
            return jovcli::fail(QStringLiteral("jov433-cli rr-import: no row has the key ") +
                                unknown.join(QStringLiteral(", ")));
    }

    ImportOutcome outcome;
    // The import's messages go to stdout whether it succeeded or not. A message with a title
    // prints as "title: text".
    const bool ok = ImportSelection(mem, tables, view, system, o, outcome);
    for (const ImportMessage &m : outcome.messages)
        print(stdout, m.title.isEmpty() ? m.text : m.title + QStringLiteral(": ") + m.text);
    if (!ok)
        return jovcli::ExitFailure;
    // Run over the whole memory before it is written.
    check_table(mem, CheckOptions{});
    QString error;
    if (!write_channel_file(mem, output, &error))
        return jovcli::fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    // Uses the 1-based bank number from the command line and the bank's name after the import,
    // which the --name choice may have changed.
    print(stdout, QStringLiteral("Bank %1 (%2): %3 channels, %4 talkgroups imported")
                      .arg(bank)
                      .arg(mem.banks[size_t(o.bank)].name)
                      .arg(outcome.channelsWritten)
                      .arg(outcome.talkgroupsWritten));
    return jovcli::ExitOk;
}

const jovcli::CommandRegistrar registrar("rr-import", runRrImport, kUsage);

} // namespace

#endif
