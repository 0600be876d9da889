/*
 * Reads SOAP response XML, already parsed with pugixml, into the record structs. Each public
 * read_* function either resets one output record and fills it from a structure node, or passes an
 * array node to readArray. readArray sizes the output list and calls a per-element fill function.
 * Fill functions pull each field by name through Fields, which yields strings, clamped integers,
 * doubles or booleans. Several free-text fields have their commas turned into semicolons, and a
 * few fields get defaults when they are empty or hold the text Null.
 */
#include "webimport/rr_readers.h"

#include "core/memory/numbers.h"
#include "webimport/soap_envelope.h"

#include <QVarLengthArray>

#include <limits>

namespace jov {

namespace {

// The fields of one structure node.
struct Fields
{
    // Structure node whose children are the fields.
    pugi::xml_node node;
    // Lookup position passed to soapxml::child on every field read. It is mutable so the const
    // readers can update it, and it lasts as long as this Fields value, which is built per node.
    mutable pugi::xml_node cursor = {};

    pugi::xml_node field(const char *name) const { return soapxml::child(node, name, &cursor); }
    QString text(const char *name) const { return soapxml::text(field(name)); }
    QString textNoCommas(const char *name) const { return replace_commas(text(name)); }
    // Numbers are read from the value's text without building a string for it.
    double number(const char *name) const
    {
        const pugi::xml_node f = field(name);
        const pugi::xml_node t = f.first_child();
        // Takes the direct path only when the field holds exactly one plain text node. An empty
        // field, mixed content or CDATA goes through soapxml::text instead.
        if (!t || t.next_sibling() || t.type() != pugi::node_pcdata)
            return num_value(soapxml::text(f));
        const char *v = t.value();
        // Widens each byte to one UTF-16 unit in a buffer that stays on the stack up to 64
        // characters. Bytes are not decoded as UTF-8, which leaves ASCII digits, signs and points
        // unchanged.
        QVarLengthArray<char16_t, 64> wide;
        for (; *v; ++v)
            wide.append(char16_t(uchar(*v)));
        return num_value(QStringView(wide.constData(), wide.size()));
    }
    // Out-of-range values clamp instead of wrapping: a field of 3000000000 gives 2147483647.
    qint32 i32(const char *name) const { return saturate(number(name)); }
    qint16 i16(const char *name) const
    {
        // Clamped twice, first to int and then to qint16, so 40000 becomes 32767 and -40000
        // becomes -32768.
        const int v = saturate(number(name));
        return qint16(qBound(int(std::numeric_limits<qint16>::min()), v,
                             int(std::numeric_limits<qint16>::max())));
    }
    double dbl(const char *name) const { return number(name); }
    // Inside the range it truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Values at or
    // beyond either limit return that limit.
    static int saturate(double v)
    {
        if (v >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (v <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(v);
    }
    bool boolean(const char *name) const
    {
        // Trimmed so surrounding whitespace does not matter: " TRUE " reads as true, and so does
        // any text that int_value reads as nonzero.
        const QString t = text(name).trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || int_value(t) != 0;
    }
    // A nested list or structure; a null node for a missing or null value.
    pugi::xml_node nested(const char *name) const
    {
        // A null value is returned as a null node, so it reads the same as an absent field to
        // readArray and to the null checks of callers.
        const pugi::xml_node c = field(name);
        return soapxml::isNull(c) ? pugi::xml_node() : c;
    }
};

// An array of structures: one entry per element, each filled by its own reader.
template <class T, class Fill> void readArray(const pugi::xml_node &array, QList<T> &out, Fill fill)
{
    // Cleared first so a reused list never keeps old entries, even when the array is null.
    out.clear();
    if (soapxml::isNull(array))
        return;
    // Counts element children first so the list is sized once; non-element children such as
    // whitespace text are not counted.
    qsizetype count = 0;
    for (pugi::xml_node c = array.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++count;
    // Entries start default-constructed, so an element that resolves to null stays a default
    // entry.
    out.resize(count);
    qsizetype i = 0;
    for (pugi::xml_node c = array.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        // Each element goes through soapxml::resolve before it is read. A null result leaves its
        // slot at the default but still advances i, so entry i always matches the i-th element.
        const pugi::xml_node item = soapxml::resolve(c);
        if (!soapxml::isNull(item))
            fill(Fields{item}, out[i]);
        ++i;
    }
}

// Shared by state and county info for their trsList entries.
void fillTrsSummary(const Fields &f, RRTrsSummary &e)
{
    e.sid = f.i32("sid");
    e.sName = f.text("sName");
    e.sType = f.i16("sType");
    e.sFlavor = f.i16("sFlavor");
    e.sVoice = f.i16("sVoice");
    e.sCity = f.text("sCity");
    e.lastUpdated = f.text("lastUpdated");
}

void fillAgencySummary(const Fields &f, RRAgencySummary &e)
{
    e.aid = f.i32("aid");
    e.aName = f.text("aName");
    e.aType = f.i16("aType");
}

void fillCounty(const Fields &f, RRCounty &e)
{
    e.ctid = f.i32("ctid");
    e.countyName = f.text("countyName");
    e.countyHeader = f.text("countyHeader");
}

// Tag lists arrive as elements that each hold a tagId child, and only the ids are kept.
void readTagIds(const pugi::xml_node &n, QList<qint32> &out)
{
    readArray(n, out, [](const Fields &f, qint32 &id) { id = f.i32("tagId"); });
}

// agency chooses the agency form, in which subcategory names get their commas replaced and lat,
// lon and range are read. Otherwise names are kept as sent and positions stay at their defaults.
void readCategories(const pugi::xml_node &n, QList<RRCategory> &out, bool agency)
{
    readArray(n, out, [agency](const Fields &f, RRCategory &c) {
        c.cid = f.i32("cid");
        c.cName = f.text("cName");
        readArray(f.nested("subcats"), c.subcats, [agency](const Fields &g, RRSubcategory &s) {
            s.scid = g.i32("scid");
            if (agency) {
                s.scName = g.textNoCommas("scName");
                s.lat = g.dbl("lat");
                s.lon = g.dbl("lon");
                s.range = g.dbl("range");
            } else {
                s.scName = g.text("scName");
            }
        });
    });
}

} // namespace

// Replaces every comma with a semicolon, so "Fire, EMS" becomes "Fire; EMS". It is applied to
// agency and subcategory names, descriptions and alpha tags read from the service.
QString replace_commas(QString text)
{
    text.replace(u',', u';');
    return text;
}

void read_user(const pugi::xml_node &n, RRUser &out)
{
    // Reset first so a null node leaves a default record instead of leftover values from an
    // earlier read.
    out = RRUser();
    if (soapxml::isNull(n))
        return;
    const Fields f{n};
    out.username = f.text("username");
    out.subExpireDate = f.text("subExpireDate");
}

void read_tags(const pugi::xml_node &n, QList<RRTag> &out)
{
    readArray(n, out, [](const Fields &f, RRTag &e) {
        e.tagId = f.i32("tagId");
        e.tagDescr = f.text("tagDescr");
    });
}

void read_modes(const pugi::xml_node &n, QList<RRMode> &out)
{
    readArray(n, out, [](const Fields &f, RRMode &e) {
        e.mode = f.i16("mode");
        e.modeName = f.text("modeName");
    });
}

void read_system_types(const pugi::xml_node &n, QList<RRSystemType> &out)
{
    readArray(n, out, [](const Fields &f, RRSystemType &e) {
        e.sType = f.i16("sType");
        e.sTypeDescr = f.text("sTypeDescr");
    });
}

void read_system_flavors(const pugi::xml_node &n, QList<RRSystemFlavor> &out)
{
    readArray(n, out, [](const Fields &f, RRSystemFlavor &e) {
        e.sType = f.i16("sType");
        e.sFlavor = f.i16("sFlavor");
        e.sFlavorDescr = f.text("sFlavorDescr");
    });
}

void read_system_voices(const pugi::xml_node &n, QList<RRSystemVoice> &out)
{
    readArray(n, out, [](const Fields &f, RRSystemVoice &e) {
        e.sType = f.i16("sType");
        e.sVoice = f.i16("sVoice");
        e.sVoiceDescr = f.text("sVoiceDescr");
    });
}

void read_states(const pugi::xml_node &n, QList<RRState> &out)
{
    readArray(n, out, [](const Fields &f, RRState &e) {
        e.stid = f.i32("stid");
        e.stateName = f.text("stateName");
        e.stateCode = f.text("stateCode");
    });
}

void read_state_info(const pugi::xml_node &n, RRStateInfo &out)
{
    // Same reset-then-fill order as read_user. Each nested list goes through readArray, which
    // empties it when its field is absent or null.
    out = RRStateInfo();
    if (soapxml::isNull(n))
        return;
    const Fields f{n};
    out.stid = f.i32("stid");
    out.stateName = f.text("stateName");
    out.stateEntityType = f.text("stateEntityType");
    readArray(f.nested("trsList"), out.trsList, fillTrsSummary);
    readArray(f.nested("agencyList"), out.agencyList, fillAgencySummary);
    readArray(f.nested("countyList"), out.countyList, fillCounty);
}

void read_county_info(const pugi::xml_node &n, RRCountyInfo &out)
{
    out = RRCountyInfo();
    if (soapxml::isNull(n))
        return;
    const Fields f{n};
    out.ctid = f.i32("ctid");
    out.countyName = f.text("countyName");
    out.countyHeader = f.text("countyHeader");
    out.stid = f.i32("stid");
    out.lat = f.dbl("lat");
    out.lon = f.dbl("lon");
    out.range = f.dbl("range");
    out.lastUpdated = f.text("lastUpdated");
    // Categories are read in county form, without subcategory positions.
    readCategories(f.nested("cats"), out.cats, false);
    readArray(f.nested("trsList"), out.trsList, fillTrsSummary);
    readArray(f.nested("agencyList"), out.agencyList, fillAgencySummary);
}

void read_agency_info(const pugi::xml_node &n, RRAgencyInfo &out)
{
    out = RRAgencyInfo();
    if (soapxml::isNull(n))
        return;
    const Fields f{n};
    out.aid = f.i32("aid");
    // Only the agency name has commas replaced; agencyType is kept as sent.
    out.agencyName = f.textNoCommas("agencyName");
    out.agencyType = f.text("agencyType");
    out.ctid = f.i32("ctid");
    out.stid = f.i32("stid");
    out.lat = f.dbl("lat");
    out.lon = f.dbl("lon");
    out.range = f.dbl("range");
    out.lastUpdated = f.text("lastUpdated");
    // Agency form: subcategory positions are read, and names have commas replaced.
    readCategories(f.nested("cats"), out.cats, true);
}

void read_sites(const pugi::xml_node &n, QList<RRSite> &out)
{
    readArray(n, out, [](const Fields &f, RRSite &e) {
        e.siteId = f.i16("siteId");
        e.sid = f.i32("sid");
        e.siteNumber = f.i32("siteNumber");
        e.siteDescr = f.text("siteDescr");
        e.siteNeighbors = f.text("siteNeighbors");
        e.siteLocation = f.text("siteLocation");
        e.siteCtid = f.text("siteCtid");
        // The literal text Null means no county and is stored as an empty string.
        if (e.siteCtid == QLatin1String("Null"))
            e.siteCtid.clear();
        e.siteCt = f.text("siteCt");
        e.siteModulation = f.text("siteModulation");
        e.siteNotes = f.text("siteNotes");
        e.lat = f.dbl("lat");
        e.lon = f.dbl("lon");
        e.range = f.dbl("range");
        // Licenses arrive as elements with a license child; they are collected into a temporary
        // list and then assigned to the record.
        QList<QString> licenses;
        readArray(f.nested("siteLicenses"), licenses,
                  [](const Fields &g, QString &l) { l = g.text("license"); });
        e.siteLicenses = licenses;
        readArray(f.nested("siteFreqs"), e.siteFreqs, [](const Fields &g, RRSiteFreq &s) {
            s.lcn = g.i16("lcn");
            s.freq = g.dbl("freq");
            s.use = g.text("use");
        });
    });
}

void read_trs_details(const pugi::xml_node &n, RRTrsDetails &out)
{
    out = RRTrsDetails();
    if (soapxml::isNull(n))
        return;
    const Fields f{n};
    out.sName = f.text("sName");
    out.sType = f.i16("sType");
    out.sFlavor = f.i16("sFlavor");
    out.sVoice = f.i16("sVoice");
    out.sCity = f.text("sCity");
    readArray(f.nested("sCounty"), out.sCounty,
              [](const Fields &g, qint32 &id) { id = g.i32("ctid"); });
    readArray(f.nested("sState"), out.sState,
              [](const Fields &g, qint32 &id) { id = g.i32("stid"); });
    out.sCountry = f.text("sCountry");
    out.lat = f.dbl("lat");
    out.lon = f.dbl("lon");
    out.range = f.dbl("range");
    out.lastUpdated = f.text("lastUpdated");
    readArray(f.nested("sysid"), out.sysid, [](const Fields &g, RRSysId &s) {
        s.sysid = g.text("sysid");
        s.ct = g.text("ct");
        s.wacn = g.text("wacn");
    });
    readArray(f.nested("bandplan"), out.bandplan, [](const Fields &g, RRBandPlan &b) {
        b.base = g.text("base");
        b.offset = g.text("offset");
        // A missing or empty offset is stored as the text 0, so the record never holds an empty
        // offset.
        if (b.offset.isEmpty())
            b.offset = QStringLiteral("0");
        b.spacing = g.text("spacing");
    });
    // Present only when the fleetmap field exists and is not null. hasFleetmap records this, and
    // to_json writes null for the map when it is false.
    const pugi::xml_node fm = f.nested("fleetmap");
    if (fm) {
        out.hasFleetmap = true;
        const Fields g{fm};
        // The block names b0 to b7 match the eight slots of out.fleetmap by index.
        static const char *const blocks[8] = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"};
        for (int i = 0; i < 8; ++i)
            out.fleetmap[size_t(i)] = g.text(blocks[i]);
    }
}

void read_talkgroup_cats(const pugi::xml_node &n, QList<RRTalkgroupCat> &out)
{
    readArray(n, out, [](const Fields &f, RRTalkgroupCat &e) {
        e.tgCid = f.i32("tgCid");
        e.sid = f.i32("sid");
        e.tgCname = f.text("tgCname");
        // A category with no name is labelled All.
        if (e.tgCname.isEmpty())
            e.tgCname = QStringLiteral("All");
        e.tgSort = f.i16("tgSort");
        e.tgSortBy = f.i16("tgSortBy");
        e.lat = f.dbl("lat");
        e.lon = f.dbl("lon");
        e.range = f.dbl("range");
        e.lastUpdated = f.text("lastUpdated");
    });
}

void read_talkgroups(const pugi::xml_node &n, QList<RRTalkgroup> &out)
{
    readArray(n, out, [](const Fields &f, RRTalkgroup &e) {
        e.tgId = f.i32("tgId");
        e.tgDec = f.i32("tgDec");
        e.tgSubfleet = f.text("tgSubfleet");
        // Read with boolean, so true in any letter case, or text that int_value reads as nonzero,
        // sets it.
        e.tgLtr = f.boolean("tgLtr");
        e.tgDescr = f.textNoCommas("tgDescr");
        e.tgAlpha = f.textNoCommas("tgAlpha");
        e.tgMode = f.text("tgMode");
        readTagIds(f.nested("tags"), e.tags);
        e.tgCid = f.i32("tgCid");
        e.tgSort = f.i16("tgSort");
        e.tgDate = f.text("tgDate");
    });
}

// Description and alpha text have their commas replaced, and the class element fills freqClass.
void read_frequencies(const pugi::xml_node &n, QList<RRFrequency> &out)
{
    readArray(n, out, [](const Fields &f, RRFrequency &e) {
        e.fid = f.i32("fid");
        e.out = f.dbl("out");
        e.in = f.dbl("in");
        e.callsign = f.text("callsign");
        e.descr = f.textNoCommas("descr");
        e.alpha = f.textNoCommas("alpha");
        e.tone = f.text("tone");
        e.mode = f.text("mode");
        e.freqClass = f.text("class");
        readTagIds(f.nested("tags"), e.tags);
        e.sort = f.i16("sort");
        e.lastUpdated = f.text("lastUpdated");
    });
}

} // namespace jov
