/*
 * Turns the parsed service records into Qt JSON objects, with one key per record field. The public
 * to_json overloads build flat objects directly and use a few private helpers for nested parts.
 * The summary rows embedded in state and county info go through toJson. array maps any list
 * through a converter, idList wraps bare ids as one-key objects, and categories writes category
 * trees. Each function reads only its argument and returns a new object, so nothing is shared
 * between calls.
 */
#include "webimport/rr_json.h"

namespace jov {

namespace {

// Summary row of a trunked system as it appears inside state and county info lists; it carries the
// same seven fields that fillTrsSummary reads.
QJsonObject toJson(const RRTrsSummary &r)
{
    return {{QStringLiteral("sid"), r.sid},
            {QStringLiteral("sName"), r.sName},
            {QStringLiteral("sType"), r.sType},
            {QStringLiteral("sFlavor"), r.sFlavor},
            {QStringLiteral("sVoice"), r.sVoice},
            {QStringLiteral("sCity"), r.sCity},
            {QStringLiteral("lastUpdated"), r.lastUpdated}};
}

// Short agency row used in the agencyList of state and county info.
QJsonObject toJson(const RRAgencySummary &r)
{
    return {{QStringLiteral("aid"), r.aid},
            {QStringLiteral("aName"), r.aName},
            {QStringLiteral("aType"), r.aType}};
}

// County row used only in the countyList of state info; full county details go through
// to_json(RRCountyInfo) instead.
QJsonObject toJson(const RRCounty &r)
{
    return {{QStringLiteral("ctid"), r.ctid},
            {QStringLiteral("countyName"), r.countyName},
            {QStringLiteral("countyHeader"), r.countyHeader}};
}

// Maps each list element through fn in list order, so the array has exactly one entry per element,
// and an empty list gives an empty array. It is used both with the helpers here and with inline
// lambdas for small nested structs.
template <class T, class Fn> QJsonArray array(const QList<T> &list, Fn fn)
{
    QJsonArray a;
    for (const T &e : list)
        a.append(fn(e));
    return a;
}

// Wraps each id in a one-key object whose key is name: ids 5 and 9 with name ctid become
// [{"ctid":5},{"ctid":9}]. This is the same shape as the nested elements the readers take the ids
// from.
QJsonArray idList(const QList<qint32> &ids, const QString &name)
{
    return array(ids, [&](qint32 id) { return QJsonObject{{name, id}}; });
}

// Writes a category tree, where each category holds its subcategory array. agency selects the
// agency form, in which every subcategory also carries lat, lon and range. This matches
// readCategories, which fills those fields only for agencies.
QJsonArray categories(const QList<RRCategory> &cats, bool agency)
{
    return array(cats, [agency](const RRCategory &c) {
        return QJsonObject{
            {QStringLiteral("cid"), c.cid},
            {QStringLiteral("cName"), c.cName},
            {QStringLiteral("subcats"), array(c.subcats, [agency](const RRSubcategory &s) {
                 QJsonObject o{{QStringLiteral("scid"), s.scid},
                               {QStringLiteral("scName"), s.scName}};
                 // Position fields are added only for agency subcategories, so county output never
                 // shows values the reader left at their defaults.
                 if (agency) {
                     o.insert(QStringLiteral("lat"), s.lat);
                     o.insert(QStringLiteral("lon"), s.lon);
                     o.insert(QStringLiteral("range"), s.range);
                 }
                 return o;
             })}};
    });
}

} // namespace

// Both fields are copied one to one, and the expiry date stays the text it was read as.
QJsonObject to_json(const RRUser &r)
{
    return {{QStringLiteral("username"), r.username},
            {QStringLiteral("subExpireDate"), r.subExpireDate}};
}

QJsonObject to_json(const RRTag &r)
{
    return {{QStringLiteral("tagId"), r.tagId}, {QStringLiteral("tagDescr"), r.tagDescr}};
}

QJsonObject to_json(const RRMode &r)
{
    return {{QStringLiteral("mode"), r.mode}, {QStringLiteral("modeName"), r.modeName}};
}

QJsonObject to_json(const RRSystemType &r)
{
    return {{QStringLiteral("sType"), r.sType}, {QStringLiteral("sTypeDescr"), r.sTypeDescr}};
}

QJsonObject to_json(const RRSystemFlavor &r)
{
    return {{QStringLiteral("sType"), r.sType},
            {QStringLiteral("sFlavor"), r.sFlavor},
            {QStringLiteral("sFlavorDescr"), r.sFlavorDescr}};
}

QJsonObject to_json(const RRSystemVoice &r)
{
    return {{QStringLiteral("sType"), r.sType},
            {QStringLiteral("sVoice"), r.sVoice},
            {QStringLiteral("sVoiceDescr"), r.sVoiceDescr}};
}

QJsonObject to_json(const RRState &r)
{
    return {{QStringLiteral("stid"), r.stid},
            {QStringLiteral("stateName"), r.stateName},
            {QStringLiteral("stateCode"), r.stateCode}};
}

// State info nests three summary lists, each written through the private helpers in list order;
// empty lists become empty arrays.
QJsonObject to_json(const RRStateInfo &r)
{
    return {{QStringLiteral("stid"), r.stid},
            {QStringLiteral("stateName"), r.stateName},
            {QStringLiteral("stateEntityType"), r.stateEntityType},
            {QStringLiteral("trsList"), array(r.trsList, [](const auto &e) { return toJson(e); })},
            {QStringLiteral("agencyList"),
             array(r.agencyList, [](const auto &e) { return toJson(e); })},
            {QStringLiteral("countyList"),
             array(r.countyList, [](const auto &e) { return toJson(e); })}};
}

// County categories are written without subcategory positions, while the county itself still
// carries its own lat, lon and range.
QJsonObject to_json(const RRCountyInfo &r)
{
    return {{QStringLiteral("ctid"), r.ctid},
            {QStringLiteral("countyName"), r.countyName},
            {QStringLiteral("countyHeader"), r.countyHeader},
            {QStringLiteral("stid"), r.stid},
            {QStringLiteral("lat"), r.lat},
            {QStringLiteral("lon"), r.lon},
            {QStringLiteral("range"), r.range},
            {QStringLiteral("lastUpdated"), r.lastUpdated},
            {QStringLiteral("cats"), categories(r.cats, false)},
            {QStringLiteral("trsList"), array(r.trsList, [](const auto &e) { return toJson(e); })},
            {QStringLiteral("agencyList"),
             array(r.agencyList, [](const auto &e) { return toJson(e); })}};
}

// Agency categories are written with subcategory positions, unlike county categories.
QJsonObject to_json(const RRAgencyInfo &r)
{
    return {{QStringLiteral("aid"), r.aid},
            {QStringLiteral("agencyName"), r.agencyName},
            {QStringLiteral("agencyType"), r.agencyType},
            {QStringLiteral("ctid"), r.ctid},
            {QStringLiteral("stid"), r.stid},
            {QStringLiteral("lat"), r.lat},
            {QStringLiteral("lon"), r.lon},
            {QStringLiteral("range"), r.range},
            {QStringLiteral("lastUpdated"), r.lastUpdated},
            {QStringLiteral("cats"), categories(r.cats, true)}};
}

// Licenses are plain strings on the record but are written as one-key objects. Site frequencies
// are written as objects with lcn, freq and use. Both match the element shapes the reader takes
// them from.
QJsonObject to_json(const RRSite &r)
{
    return {{QStringLiteral("siteId"), r.siteId},
            {QStringLiteral("sid"), r.sid},
            {QStringLiteral("siteNumber"), r.siteNumber},
            {QStringLiteral("siteDescr"), r.siteDescr},
            {QStringLiteral("siteNeighbors"), r.siteNeighbors},
            {QStringLiteral("siteLocation"), r.siteLocation},
            {QStringLiteral("siteCtid"), r.siteCtid},
            {QStringLiteral("siteCt"), r.siteCt},
            {QStringLiteral("siteModulation"), r.siteModulation},
            {QStringLiteral("siteNotes"), r.siteNotes},
            {QStringLiteral("lat"), r.lat},
            {QStringLiteral("lon"), r.lon},
            {QStringLiteral("range"), r.range},
            {QStringLiteral("siteLicenses"),
             array(r.siteLicenses,
                   [](const QString &l) {
                       return QJsonObject{{QStringLiteral("license"), l}};
                   })},
            {QStringLiteral("siteFreqs"), array(r.siteFreqs, [](const RRSiteFreq &f) {
                 return QJsonObject{{QStringLiteral("lcn"), f.lcn},
                                    {QStringLiteral("freq"), f.freq},
                                    {QStringLiteral("use"), f.use}};
             })}};
}

QJsonObject to_json(const RRTrsDetails &r)
{
    // Stays a null JSON value when the record has no fleet map, so the fleetmap key is still
    // written, but with null.
    QJsonValue fleetmap;
    if (r.hasFleetmap) {
        QJsonObject fm;
        // Each key is built from the block index: i = 3 gives key b3 holding fleetmap[3].
        for (int i = 0; i < 8; ++i)
            fm.insert(QStringLiteral("b%1").arg(i), r.fleetmap[size_t(i)]);
        fleetmap = fm;
    }
    // County and state ids go out as arrays of one-key objects through idList, not as bare
    // numbers.
    return {{QStringLiteral("sName"), r.sName},
            {QStringLiteral("sType"), r.sType},
            {QStringLiteral("sFlavor"), r.sFlavor},
            {QStringLiteral("sVoice"), r.sVoice},
            {QStringLiteral("sCity"), r.sCity},
            {QStringLiteral("sCounty"), idList(r.sCounty, QStringLiteral("ctid"))},
            {QStringLiteral("sState"), idList(r.sState, QStringLiteral("stid"))},
            {QStringLiteral("sCountry"), r.sCountry},
            {QStringLiteral("lat"), r.lat},
            {QStringLiteral("lon"), r.lon},
            {QStringLiteral("range"), r.range},
            {QStringLiteral("lastUpdated"), r.lastUpdated},
            {QStringLiteral("sysid"), array(r.sysid,
                                            [](const RRSysId &s) {
                                                return QJsonObject{
                                                    {QStringLiteral("sysid"), s.sysid},
                                                    {QStringLiteral("ct"), s.ct},
                                                    {QStringLiteral("wacn"), s.wacn}};
                                            })},
            {QStringLiteral("bandplan"), array(r.bandplan,
                                               [](const RRBandPlan &b) {
                                                   return QJsonObject{
                                                       {QStringLiteral("base"), b.base},
                                                       {QStringLiteral("offset"), b.offset},
                                                       {QStringLiteral("spacing"), b.spacing}};
                                               })},
            {QStringLiteral("fleetmap"), fleetmap}};
}

QJsonObject to_json(const RRTalkgroupCat &r)
{
    return {{QStringLiteral("tgCid"), r.tgCid},
            {QStringLiteral("sid"), r.sid},
            {QStringLiteral("tgCname"), r.tgCname},
            {QStringLiteral("tgSort"), r.tgSort},
            {QStringLiteral("tgSortBy"), r.tgSortBy},
            {QStringLiteral("lat"), r.lat},
            {QStringLiteral("lon"), r.lon},
            {QStringLiteral("range"), r.range},
            {QStringLiteral("lastUpdated"), r.lastUpdated}};
}

// Tag ids are wrapped as tagId objects, the same way as frequency tags.
QJsonObject to_json(const RRTalkgroup &r)
{
    return {{QStringLiteral("tgId"), r.tgId},
            {QStringLiteral("tgDec"), r.tgDec},
            {QStringLiteral("tgSubfleet"), r.tgSubfleet},
            {QStringLiteral("tgLtr"), r.tgLtr},
            {QStringLiteral("tgDescr"), r.tgDescr},
            {QStringLiteral("tgAlpha"), r.tgAlpha},
            {QStringLiteral("tgMode"), r.tgMode},
            {QStringLiteral("tags"), idList(r.tags, QStringLiteral("tagId"))},
            {QStringLiteral("tgCid"), r.tgCid},
            {QStringLiteral("tgSort"), r.tgSort},
            {QStringLiteral("tgDate"), r.tgDate}};
}

// The record's freqClass field goes out under the key class.
QJsonObject to_json(const RRFrequency &r)
{
    return {{QStringLiteral("fid"), r.fid},
            {QStringLiteral("out"), r.out},
            {QStringLiteral("in"), r.in},
            {QStringLiteral("callsign"), r.callsign},
            {QStringLiteral("descr"), r.descr},
            {QStringLiteral("alpha"), r.alpha},
            {QStringLiteral("tone"), r.tone},
            {QStringLiteral("mode"), r.mode},
            {QStringLiteral("class"), r.freqClass},
            {QStringLiteral("tags"), idList(r.tags, QStringLiteral("tagId"))},
            {QStringLiteral("sort"), r.sort},
            {QStringLiteral("lastUpdated"), r.lastUpdated}};
}

} // namespace jov
