// Every RadioReference call against the local test service: the records each fills, the text
// rules (commas, "All", null counties, band-plan offsets, numbers from text) and that a failed
// call leaves its target alone.
#include "test_helpers.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

#include <QTest>

#include <memory>

using namespace jov;

// Qt Test runs init before and cleanup after each private slot, so every test below starts with a
// freshly started service, a new temporary folder, a new client and a new RRService, and nothing
// carries over between slots.
class TestRRService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectLookups();
    void countryAndState();
    void county();
    void agency();
    void trunkedSystem();
    void talkgroups();
    void frequencies();
    void failedCallsKeepTargets();
    void nameTables_data();
    void nameTables();
    void operationNames();

private:
    // The local test service every call in this class goes to; it also records requests and
    // refusals, which cleanup and the tests inspect.
    std::unique_ptr<RRTestService> m_service;
    // Folder handed to testConfig together with the service; assigning a new one in the next init
    // removes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SoapClient> m_client;
    // Built on top of m_client, so it is created last and reset first.
    std::unique_ptr<RRService> m_rr;
};

void TestRRService::init()
{
    m_service = std::make_unique<RRTestService>();
    // A failing QVERIFY in init marks the slot as failed and its body does not run.
    QVERIFY(m_service->start());
    m_dir = std::make_unique<QTemporaryDir>();
    // The service is started before its settings go into testConfig.
    m_client = std::make_unique<SoapClient>(testConfig(*m_service, *m_dir));
    // The login is set before InitSoap, because downloadFailures shows that a wrong password
    // already makes InitSoap fail with the login refused message.
    m_client->setLogin(m_service->user, m_service->password);
    // Without a successful InitSoap there is no parsed service description, and no RR call can be
    // prepared.
    QVERIFY(m_client->InitSoap());
    // Every RR call in the tests goes through this client.
    m_rr = std::make_unique<RRService>(*m_client);
}

void TestRRService::cleanup()
{
    // Any message the client collected during the slot fails the test here, so a slot that expects
    // errors must take them itself, as failedCallsKeepTargets does with takeMessages.
    QVERIFY2(m_client->messages().isEmpty(), qPrintable(m_client->messages().join(u'\n')));
    // Every request passed the service's own strict reading.
    QVERIFY2(m_service->refusals().isEmpty(), qPrintable(m_service->refusals().join(u'\n')));
    // Teardown runs in the reverse order of construction: the RRService built on the client, then
    // the client, then the service.
    m_rr.reset();
    m_client.reset();
    m_service.reset();
}

void TestRRService::connectLookups()
{
    RRService &rr = *m_rr;
    // loggedIn is false before the first call and turns true only after getUserData has filled
    // rr.user.
    QVERIFY(!rr.loggedIn());
    QVERIFY(rr.getUserData());
    QCOMPARE(rr.user.username, QStringLiteral("scanfan"));
    QCOMPARE(rr.user.subExpireDate, QStringLiteral("2027-01-31"));
    QVERIFY(rr.loggedIn());

    QVERIFY(rr.getTrsFlavor());
    // Each lookup fills its own list on rr; the checks pick one entry by index, for example the
    // third flavor (index 2) with type 2, flavor 10.
    QCOMPARE(rr.systemFlavors.size(), 3);
    QCOMPARE(rr.systemFlavors.at(2).sType, 2);
    QCOMPARE(rr.systemFlavors.at(2).sFlavor, 10);
    QCOMPARE(rr.systemFlavors.at(2).sFlavorDescr, QStringLiteral("Narrowband"));

    QVERIFY(rr.getTrsType());
    // The fourth entry (index 3) links type number 8 to "Project 25", the same pair that
    // SystemTypeNames returns in nameTables.
    QCOMPARE(rr.systemTypes.size(), 4);
    QCOMPARE(rr.systemTypes.at(3).sType, 8);
    QCOMPARE(rr.systemTypes.at(3).sTypeDescr, QStringLiteral("Project 25"));

    // Items given as references to elements elsewhere in the body.
    QVERIFY(rr.getTrsVoice());
    QCOMPARE(rr.systemVoices.size(), 2);
    QCOMPARE(rr.systemVoices.at(1).sType, 8);
    QCOMPARE(rr.systemVoices.at(1).sVoice, 2);
    QCOMPARE(rr.systemVoices.at(1).sVoiceDescr, QStringLiteral("Digital"));

    QVERIFY(rr.getMode());
    QCOMPARE(rr.modes.size(), 4);
    QCOMPARE(rr.modes.at(0).mode, 1);
    QCOMPARE(rr.modes.at(0).modeName, QStringLiteral("FM"));

    QVERIFY(rr.getTag());
    QCOMPARE(rr.tags.size(), 4);
    QCOMPARE(rr.tags.at(2).tagId, 3);
    QCOMPARE(rr.tags.at(2).tagDescr, QStringLiteral("EMS, Tac")); // no comma rule here
    // Non-ASCII text arrives as Unicode: two accented letters and an en dash.
    QCOMPARE(rr.tags.at(3).tagDescr, QString::fromUtf8("S\u00e9curit\u00e9 \u2013 Ops"));
    // countOf counts the requests the service received per operation; a count of one shows that
    // getTag made a single request.
    QCOMPARE(m_service->countOf(QStringLiteral("getTag")), 1);
}

void TestRRService::countryAndState()
{
    RRService &rr = *m_rr;
    // getCountryInfo fills rr.states, a list separate from the stateInfo record that getStateInfo
    // fills.
    QVERIFY(rr.getCountryInfo(1));
    QCOMPARE(rr.states.size(), 3);
    QCOMPARE(rr.states.at(1).stid, 6);
    QCOMPARE(rr.states.at(1).stateName, QStringLiteral("California"));
    QCOMPARE(rr.states.at(1).stateCode, QStringLiteral("CA"));

    QVERIFY(rr.getStateInfo(6));
    // stateInfo holds three lists at once: trunked systems, agencies and counties.
    const RRStateInfo &s = rr.stateInfo;
    QCOMPARE(s.stid, 6);
    QCOMPARE(s.stateName, QStringLiteral("California"));
    QCOMPARE(s.stateEntityType, QStringLiteral("State"));
    QCOMPARE(s.trsList.size(), 2);
    QCOMPARE(s.trsList.at(1).sid, 101);
    // In the state's system list the comma inside the name stays as it is.
    QCOMPARE(s.trsList.at(1).sName, QStringLiteral("Alameda County, Type I"));
    QCOMPARE(s.trsList.at(1).sType, 1);
    QCOMPARE(s.trsList.at(1).sFlavor, 1);
    QCOMPARE(s.trsList.at(1).sVoice, 1);
    QCOMPARE(s.trsList.at(1).sCity, QStringLiteral("Hayward"));
    QCOMPARE(s.trsList.at(1).lastUpdated, QStringLiteral("2026-10-01 08:30:00"));
    QCOMPARE(s.agencyList.size(), 2);
    QCOMPARE(s.agencyList.at(0).aid, 5);
    // The comma also stays in this agency name as the state list gives it; getAgencyInfo further
    // down returns this agency's name with a semicolon.
    QCOMPARE(s.agencyList.at(0).aName, QStringLiteral("California Highway Patrol, Golden Gate"));
    QCOMPARE(s.agencyList.at(0).aType, 2);
    QCOMPARE(s.countyList.size(), 3);
    QCOMPARE(s.countyList.at(2).ctid, 3);
    QCOMPARE(s.countyList.at(2).countyName, QStringLiteral("Yolo"));
    // A county has both a short name and a header text.
    QCOMPARE(s.countyList.at(2).countyHeader, QStringLiteral("Yolo County"));

    // Null, missing and empty lists all count 0; the new reply replaces the old one completely.
    QVERIFY(rr.getStateInfo(7));
    // Colorado replaces California in the same stateInfo record, so the three list sizes of 0 also
    // show that no entry from the California reply is left.
    QCOMPARE(rr.stateInfo.stateName, QStringLiteral("Colorado"));
    QCOMPARE(rr.stateInfo.trsList.size(), 0);
    QCOMPARE(rr.stateInfo.agencyList.size(), 0);
    QCOMPARE(rr.stateInfo.countyList.size(), 0);
}

void TestRRService::county()
{
    RRService &rr = *m_rr;
    QVERIFY(rr.getCountyInfo(1));
    const RRCountyInfo &c = rr.countyInfo;
    QCOMPARE(c.ctid, 1);
    QCOMPARE(c.countyName, QStringLiteral("Alameda"));
    QCOMPARE(c.countyHeader, QStringLiteral("Alameda County"));
    QCOMPARE(c.stid, 6);
    // QCOMPARE on doubles uses Qt's fuzzy comparison, so small rounding while the text is read
    // does not fail the check.
    QCOMPARE(c.lat, 37.65);
    QCOMPARE(c.lon, -121.91);
    QCOMPARE(c.range, 30.0);
    QCOMPARE(c.lastUpdated, QStringLiteral("2026-11-20 12:00:00"));
    QCOMPARE(c.cats.size(), 2);
    QCOMPARE(c.cats.at(0).cid, 10);
    // Category names keep their comma, just as the subcategory name below does in a county reply.
    QCOMPARE(c.cats.at(0).cName, QStringLiteral("Law, Enforcement"));
    QCOMPARE(c.cats.at(0).subcats.size(), 2);
    QCOMPARE(c.cats.at(0).subcats.at(0).scid, 100);
    QCOMPARE(c.cats.at(0).subcats.at(0).scName,
             QStringLiteral("Sheriff, Dispatch")); // county: kept
    QCOMPARE(c.cats.at(1).subcats.size(), 0);      // null list
    QCOMPARE(c.trsList.size(), 1);
    // The county reply has its own system and agency lists; here it has one of each.
    QCOMPARE(c.trsList.at(0).sName, QStringLiteral("East Bay Regional"));
    QCOMPARE(c.agencyList.size(), 1);
    QCOMPARE(c.agencyList.at(0).aid, 5);
}

void TestRRService::agency()
{
    RRService &rr = *m_rr;
    QVERIFY(rr.getAgencyInfo(5));
    const RRAgencyInfo &a = rr.agencyInfo;
    QCOMPARE(a.aid, 5);
    // agencyType is text here, while the agency entries in the state list carry an integer aType.
    QCOMPARE(a.agencyName, QStringLiteral("California Highway Patrol; Golden Gate"));
    QCOMPARE(a.agencyType, QStringLiteral("State"));
    QCOMPARE(a.ctid, 0);
    QCOMPARE(a.stid, 6);
    QCOMPARE(a.lat, 37.8);
    QCOMPARE(a.lon, -122.27);
    QCOMPARE(a.range, 60.5);
    QCOMPARE(a.lastUpdated, QStringLiteral("2026-09-09 09:09:09"));
    QCOMPARE(a.cats.size(), 1);
    // In the agency reply the category name keeps its comma, while the subcategory name below has
    // a semicolon, so the difference lies between the two levels.
    QCOMPARE(a.cats.at(0).cName, QStringLiteral("Dispatch, Primary"));
    const QList<RRSubcategory> &subs = a.cats.at(0).subcats;
    QCOMPARE(subs.size(), 2);
    QCOMPARE(subs.at(0).scName, QStringLiteral("Oakland; Area")); // agency: replaced
    // Subcategories carry their own position and range, separate from the agency's.
    QCOMPARE(subs.at(0).lat, 37.8);
    QCOMPARE(subs.at(0).lon, -122.27);
    QCOMPARE(subs.at(0).range, 25.0);
    // Non-numeric and empty numbers read as 0.
    QCOMPARE(subs.at(1).lat, 0.0);
    QCOMPARE(subs.at(1).lon, 0.0);
    QCOMPARE(subs.at(1).range, 5.5);
}

void TestRRService::trunkedSystem()
{
    RRService &rr = *m_rr;
    // getTrsSites fills rr.sites for system 100; each site record also repeats that system id in
    // sid.
    QVERIFY(rr.getTrsSites(100));
    QCOMPARE(rr.sites.size(), 3);
    const RRSite &s0 = rr.sites.at(0);
    QCOMPARE(s0.siteId, 1);
    QCOMPARE(s0.sid, 100);
    QCOMPARE(s0.siteNumber, 1);
    QCOMPARE(s0.siteDescr, QStringLiteral("Simulcast, North"));
    // Neighbours stay a single text "2,3" and are not split into a list.
    QCOMPARE(s0.siteNeighbors, QStringLiteral("2,3"));
    QCOMPARE(s0.siteLocation, QStringLiteral("Oakland"));
    // The county id of a site is kept as text, which is how a null county and the text "Null" can
    // both come out as an empty QString.
    QCOMPARE(s0.siteCtid, QStringLiteral("1"));
    QCOMPARE(s0.siteCt, QStringLiteral("Alameda"));
    QCOMPARE(s0.siteModulation, QStringLiteral("CQPSK"));
    QCOMPARE(s0.siteNotes, QStringLiteral("main site"));
    QCOMPARE(s0.range, 20.0);
    // Licenses become a QStringList, in the order they were sent.
    QCOMPARE(s0.siteLicenses, (QStringList{QStringLiteral("WQAB123"), QStringLiteral("KB456")}));
    QCOMPARE(s0.siteFreqs.size(), 3);
    QCOMPARE(s0.siteFreqs.at(0).lcn, 1);
    QCOMPARE(s0.siteFreqs.at(0).freq, 851.0125);
    QCOMPARE(s0.siteFreqs.at(0).use, QStringLiteral("d"));
    QCOMPARE(s0.siteFreqs.at(1).use, QStringLiteral("a"));
    QCOMPARE(s0.siteFreqs.at(2).freq, 852.5);
    // A frequency without a use reads as a null QString, not as "a" or "d".
    QCOMPARE(s0.siteFreqs.at(2).use, QString());
    // A null county and the text "Null" both leave the county empty.
    const RRSite &s1 = rr.sites.at(1);
    QCOMPARE(s1.siteCtid, QString());
    QCOMPARE(s1.siteFreqs.size(), 0);
    QCOMPARE(s1.siteLicenses.size(), 0);
    QCOMPARE(s1.lat, 37.7); // numbers sent as text
    QCOMPARE(s1.lon, -122.1);
    // A range that is absent or not a number reads as 0.
    QCOMPARE(s1.range, 0.0);
    const RRSite &s2 = rr.sites.at(2);
    QCOMPARE(s2.siteCtid, QString());
    QCOMPARE(s2.siteFreqs.size(), 1);
    QCOMPARE(s2.siteFreqs.at(0).lcn, 7);
    QCOMPARE(s2.siteFreqs.at(0).freq, 0.0); // empty frequency text

    // A reply in ISO-8859-1 is decoded by its declaration.
    QVERIFY(rr.getTrsSites(101));
    QCOMPARE(rr.sites.size(), 1);
    // The é decoded from the ISO-8859-1 reply must equal the same letter written in UTF-8 in the
    // source.
    QCOMPARE(rr.sites.at(0).siteDescr, QString::fromUtf8("Montr\u00e9al Nord"));

    // getTrsDetails fills the single record rr.trsDetails.
    QVERIFY(rr.getTrsDetails(100));
    const RRTrsDetails &d = rr.trsDetails;
    QCOMPARE(d.sName, QStringLiteral("East Bay Regional"));
    QCOMPARE(d.sType, 8);
    QCOMPARE(d.sFlavor, 6);
    QCOMPARE(d.sVoice, 2);
    QCOMPARE(d.sCity, QStringLiteral("Oakland"));
    // Counties and states of a system are lists of integers: system 100 lies in counties 1 and 2.
    QCOMPARE(d.sCounty, (QList<qint32>{1, 2}));
    QCOMPARE(d.sState, QList<qint32>{6});
    QCOMPARE(d.sCountry, QStringLiteral("USA"));
    QCOMPARE(d.lat, 37.8);
    QCOMPARE(d.range, 40.0);
    QCOMPARE(d.lastUpdated, QStringLiteral("2026-11-02 10:00:00"));
    QCOMPARE(d.sysid.size(), 1);
    // System id, county and WACN are kept as the text that was sent.
    QCOMPARE(d.sysid.at(0).sysid, QStringLiteral("3A1"));
    QCOMPARE(d.sysid.at(0).ct, QStringLiteral("1"));
    QCOMPARE(d.sysid.at(0).wacn, QStringLiteral("BEE00"));
    QCOMPARE(d.bandplan.size(), 2);
    // Band-plan values stay text as well, so "851.00625" keeps all of its digits.
    QCOMPARE(d.bandplan.at(0).base, QStringLiteral("851.00625"));
    QCOMPARE(d.bandplan.at(0).offset, QStringLiteral("0")); // empty offset
    QCOMPARE(d.bandplan.at(0).spacing, QStringLiteral("0.00625"));
    QCOMPARE(d.bandplan.at(1).offset, QStringLiteral("30"));
    // System 100 has a band plan and no fleet map; system 101 further down has a fleet map and no
    // band plan.
    QVERIFY(!d.hasFleetmap);

    QVERIFY(rr.getTrsDetails(101));
    QVERIFY(rr.trsDetails.hasFleetmap);
    // The fleet map is read by position; position 3 is empty while positions 0, 2 and 7 hold text.
    QCOMPARE(rr.trsDetails.fleetmap[0], QStringLiteral("A"));
    QCOMPARE(rr.trsDetails.fleetmap[2], QStringLiteral("2"));
    QCOMPARE(rr.trsDetails.fleetmap[3], QString());
    QCOMPARE(rr.trsDetails.fleetmap[7], QStringLiteral("F"));
    QCOMPARE(rr.trsDetails.bandplan.size(), 0);
    // A list that is missing from the reply counts 0, just as a null list does.
    QCOMPARE(rr.trsDetails.sCounty.size(), 0); // missing list

    QVERIFY(rr.getTrsTalkgroupCats(100));
    // A category name that is empty or null becomes "All", while a named category keeps its name.
    QCOMPARE(rr.talkgroupCats.size(), 3);
    const RRTalkgroupCat &c0 = rr.talkgroupCats.at(0);
    QCOMPARE(c0.tgCid, 1);
    QCOMPARE(c0.sid, 100);
    QCOMPARE(c0.tgCname, QStringLiteral("Law Dispatch"));
    // Sort number and sort-by flag are read as integers for each category.
    QCOMPARE(c0.tgSort, 1);
    QCOMPARE(c0.tgSortBy, 0);
    QCOMPARE(c0.lat, 37.8);
    QCOMPARE(c0.range, 10.0);
    QCOMPARE(c0.lastUpdated, QStringLiteral("2026-11-01"));
    QCOMPARE(rr.talkgroupCats.at(1).tgCname, QStringLiteral("All")); // empty
    QCOMPARE(rr.talkgroupCats.at(1).tgSortBy, 1);
    QCOMPARE(rr.talkgroupCats.at(2).tgCname, QStringLiteral("All")); // null
}

void TestRRService::talkgroups()
{
    RRService &rr = *m_rr;
    QVERIFY(rr.getTrsTalkgroupCats(100));
    // list refers to the talkgroup list inside the first category, so getTrsTalkgroups fills that
    // category's own list in place.
    QList<RRTalkgroup> &list = rr.talkgroupCats[0].talkgroups;
    // The arguments are the system 100, the category 1 and the list to fill.
    QVERIFY(rr.getTrsTalkgroups(100, 1, list));
    QCOMPARE(list.size(), 3);
    const RRTalkgroup &t0 = list.at(0);
    QCOMPARE(t0.tgId, 101);
    QCOMPARE(t0.tgDec, 101);
    // A missing subfleet reads as an empty QString and a missing LTR flag as false.
    QCOMPARE(t0.tgSubfleet, QString());
    QCOMPARE(t0.tgLtr, false);
    QCOMPARE(t0.tgDescr, QStringLiteral("Sheriff; Dispatch"));
    QCOMPARE(t0.tgAlpha, QStringLiteral("SO DISP; 1"));
    QCOMPARE(t0.tgMode, QStringLiteral("D"));
    // Tags are a list of tag ids, here 1 and 3; the second talkgroup has none.
    QCOMPARE(t0.tags, (QList<qint32>{1, 3}));
    QCOMPARE(t0.tgCid, 1);
    QCOMPARE(t0.tgSort, 1);
    QCOMPARE(t0.tgDate, QStringLiteral("2026-10-10"));
    const RRTalkgroup &t1 = list.at(1);
    QCOMPARE(t1.tgSubfleet, QStringLiteral("1"));
    QCOMPARE(t1.tgLtr, true);
    QCOMPARE(t1.tgDescr, QStringLiteral("Police; Tac"));
    QCOMPARE(t1.tags.size(), 0);
    QCOMPARE(t1.tgCid, 2); // kept; the window filters by category
    const RRTalkgroup &t2 = list.at(2);
    QCOMPARE(t2.tgDec, 12345); // sent as text
    QCOMPARE(t2.tgLtr, true);  // "1"
    // A missing alpha tag reads as an empty QString.
    QCOMPARE(t2.tgAlpha, QString());

    // A null result empties the list it fills.
    QList<RRTalkgroup> &second = rr.talkgroupCats[1].talkgroups;
    // The second list is first filled with a copy of the three talkgroups, so that the check can
    // see the null result clear it.
    second = list;
    QVERIFY(rr.getTrsTalkgroups(100, 2, second));
    QCOMPARE(second.size(), 0);
    // The first category still holds three talkgroups: the call wrote only through the list it was
    // given.
    QCOMPARE(rr.talkgroupCats.at(0).talkgroups.size(), 3);
}

void TestRRService::frequencies()
{
    RRService &rr = *m_rr;
    QVERIFY(rr.getCountyInfo(1));
    // freqs refers to the list inside the first subcategory of the first category, the one with
    // scid 100 in the county reply.
    QList<RRFrequency> &freqs = rr.countyInfo.cats[0].subcats[0].freqs;
    // getSubcatFreqs fills the list it is given for subcategory 100.
    QVERIFY(rr.getSubcatFreqs(100, freqs));
    QCOMPARE(freqs.size(), 3);
    const RRFrequency &f0 = freqs.at(0);
    QCOMPARE(f0.fid, 1000);
    QCOMPARE(f0.out, 851.0125);
    // The input frequency is 0.0 here, while the third entry has 458.25.
    QCOMPARE(f0.in, 0.0);
    QCOMPARE(f0.callsign, QStringLiteral("WQAB123"));
    QCOMPARE(f0.descr, QStringLiteral("Dispatch; North"));
    QCOMPARE(f0.alpha, QStringLiteral("SO; N"));
    QCOMPARE(f0.tone, QStringLiteral("67.0 PL"));
    // mode stays text here, while the mode lookup in connectLookups gives integer numbers.
    QCOMPARE(f0.mode, QStringLiteral("1"));
    QCOMPARE(f0.freqClass, QStringLiteral("BM"));
    // Tags are read as a list of integers, in the same way as for talkgroups.
    QCOMPARE(f0.tags, QList<qint32>{1});
    QCOMPARE(f0.sort, 1);
    QCOMPARE(f0.lastUpdated, QStringLiteral("2026-11-11"));
    // An element without fields leaves its entry empty.
    QCOMPARE(freqs.at(1).fid, 0);
    QCOMPARE(freqs.at(1).descr, QString());
    QCOMPARE(freqs.at(1).out, 0.0);
    const RRFrequency &f2 = freqs.at(2);
    QCOMPARE(f2.out, 453.25);
    QCOMPARE(f2.in, 458.25);
    QCOMPARE(f2.tone, QStringLiteral("114 DPL"));
    // Sort order is taken from the reply and is not the position: the third entry has sort 7.
    QCOMPARE(f2.sort, 7);
    QCOMPARE(f2.tags.size(), 0);

    QList<RRFrequency> &other = rr.countyInfo.cats[0].subcats[1].freqs;
    // The copy of three entries shows the null reply for subcategory 101 emptying the list.
    other = freqs;
    QVERIFY(rr.getSubcatFreqs(101, other)); // null result
    QCOMPARE(other.size(), 0);
    // The list of the first subcategory is unchanged by the call on the second.
    QCOMPARE(rr.countyInfo.cats[0].subcats[0].freqs.size(), 3);
}

// A call that fails in any way leaves the record of the previous reply in place.
void TestRRService::failedCallsKeepTargets()
{
    RRService &rr = *m_rr;
    QVERIFY(rr.getCountryInfo(1));
    QVERIFY(rr.getTrsSites(100));
    QVERIFY(rr.getTrsTalkgroupCats(100));
    // getSubcatFreqs fills whatever list it is passed; a local list works just as well as one
    // inside countyInfo.
    QList<RRFrequency> freqs;
    // These four calls succeed and leave 3 states, 3 sites, 3 categories and 3 frequencies, the
    // sizes checked again after the failures.
    QVERIFY(rr.getSubcatFreqs(100, freqs));

    QVERIFY(!rr.getCountryInfo(9003));     // fault
    QVERIFY(!rr.getTrsSites(9002));        // connection dropped
    QVERIFY(!rr.getTrsTalkgroupCats(777)); // no such record: fault
    QVERIFY(!rr.getSubcatFreqs(9002, freqs));
    // Worked count: a fault adds two messages, the fault text and the HTTP 500 line, as
    // faultIsShownAndLogged shows, and a dropped connection adds one, so 2 + 1 + 2 + 1 = 6.
    QCOMPARE(m_client->messages().size(), 2 + 1 + 2 + 1);
    // The messages are taken so that cleanup's check for an empty message list passes.
    m_client->takeMessages();

    QCOMPARE(rr.states.size(), 3);
    QCOMPARE(rr.sites.size(), 3);
    QCOMPARE(rr.talkgroupCats.size(), 3);
    QCOMPARE(freqs.size(), 3);
}

void TestRRService::nameTables_data()
{
    QTest::addColumn<bool>("flavor");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Adds one row per type number with the flavor column false; the row name carries the number,
    // for example "type 8".
    const auto type = [](int n, const char *name) {
        QTest::addRow("type %d", n) << false << n << QString::fromLatin1(name);
    };
    type(0, "Motorola");
    // Numbers 0 and 1 give the same name.
    type(1, "Motorola");
    type(2, "Edacs");
    type(3, "LTR");
    type(4, "MPT-1327");
    type(5, "TETRA");
    type(6, "Midland CMS");
    type(7, "OpenSky");
    type(8, "Project 25");
    type(9, "iDEN");
    type(10, "SmarTrunk");
    // Numbers without a name, such as 11, 92 and -1, expect an empty string, so the table has gaps
    // and gives nothing for negative numbers.
    type(11, "");
    type(90, "Other");
    type(91, "Unknown");
    type(92, "");
    type(-1, "");
    // The same as the type lambda, but with the flavor column true, so those rows test
    // SystemFlavorNames.
    const auto flavor = [](int n, const char *name) {
        QTest::addRow("flavor %d", n) << true << n << QString::fromLatin1(name);
    };
    flavor(0, "-");
    flavor(1, "Type I");
    flavor(3, "Type IIi");
    flavor(5, "Type II SmartZone Omnilinx");
    flavor(7, "Standard w/ESK");
    flavor(11, "Narrowband");
    flavor(13, "Multinet");
    flavor(15, "Standard and Passport");
    // Several flavor numbers, 16, 21 and 27, share the name "Standard".
    flavor(16, "Standard");
    flavor(21, "Standard");
    flavor(22, "Scat");
    flavor(23, "Type II");
    flavor(24, "Type II Smartnet");
    flavor(27, "Standard");
    flavor(28, "Unknown");
    flavor(29, "Unknown");
    // Flavor 30 has no name and gives an empty string.
    flavor(30, "");
}

void TestRRService::nameTables()
{
    QFETCH(bool, flavor);
    QFETCH(int, number);
    QFETCH(QString, name);
    // The flavor column chooses which of the two name tables is asked for the number.
    QCOMPARE(flavor ? SystemFlavorNames::name(number) : SystemTypeNames::name(number), name);
}

void TestRRService::operationNames()
{
    // Every number names an operation the service description declares, and only those.
    const QByteArray wsdl = readAll(RRTestService::fixtureDir() + QStringLiteral("/rr.wsdl"));
    // The names go into a set; two numbers with the same name would make it smaller than
    // RROperationCount.
    QSet<QString> names;
    for (int n = 0; n < RROperationCount; ++n) {
        const QString name = rr_operation_name(n);
        // Each name must appear as the exact text of an operation element in the fixture
        // description.
        QVERIFY(wsdl.contains("<operation name=\"" + name.toUtf8() + "\">"));
        names.insert(name);
    }
    // The set size equals the count, so no two operation numbers share a name.
    QCOMPARE(names.size(), RROperationCount);
    QCOMPARE(rr_operation_name(RROperation::getUserData), QStringLiteral("getUserData"));
    // The numbering follows its own order: 0 is getTrsTalkgroups and 17 is getSubcatFreqs.
    QCOMPARE(rr_operation_name(0), QStringLiteral("getTrsTalkgroups"));
    QCOMPARE(rr_operation_name(17), QStringLiteral("getSubcatFreqs"));
    // Numbers outside the table, such as 29 and -1, give an empty string and do not fail.
    QCOMPARE(rr_operation_name(29), QString());
    QCOMPARE(rr_operation_name(-1), QString());
}

// QTEST_GUILESS_MAIN builds main with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestRRService)
#include "tst_rr_service.moc"
